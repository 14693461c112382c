/*
 * Checks the array routines of the language by running methods and comparing the variables they
 * leave. Small arrays are built inside the methods; arrays with values that are awkward to write
 * there are built as ValueArray and put in place with SetVariableValue between OpenWithMethods and
 * Run. Results come back as texts through Elements, or through typed access where a text or a
 * 32-bit number would lose something. LanguageError is checked next to the contents, because a
 * routine can fail and still let Run return true.
 */
#include <bit>
#include <cmath>
#include <limits>

#include "language/values/value_array.h"
#include "language/values/variables.h"
#include "support/engine/language_host.h"

// Arrays made, resized, copied, changed and sorted by methods.

namespace zq {
namespace {

class ArrayRoutines : public LanguageTest {
 protected:
  static std::vector<std::string> Elements(std::string_view name);
};

// Elements are numbered from 1 to Count, and element 0 is left out. Texts are taken as they are
// and other kinds go through AsLong, so this suits whole numbers but not fractions, large 64-bit
// integers or dates. A variable that holds no array gives an empty list, the same as an array with
// no elements.
std::vector<std::string> ArrayRoutines::Elements(std::string_view name) {
  std::vector<std::string> out;
  // Kept in a local for as long as the array pointer obtained from it is in use.
  const TypedValue value = Variable(name);
  const ValueArray* array = value.AsArray();
  if (!array) return out;
  for (int32_t i = 1; i <= array->Count(); ++i) {
    const TypedValue element = array->Get(i);
    out.push_back(element.IsText() ? std::string(element.AsText())
                                   : std::to_string(element.AsLong()));
  }
  return out;
}

using Texts = std::vector<std::string>;

PROCESS_TEST(ArrayRoutines, SortParallelArraysAndLeaveShorterOnesAlone) {
  OpenWithMethods({{"Sort", R"(Make an array of reals(price;5)
Make an array of texts(name;5)
Make an array of longints(short;3)
For (i;1;5)
price{i}:=Remainder of a division(i*7;5)
name{i}:="n"+Value written as text(i)
End for
For (i;1;3)
short{i}:=i
End for
Sort arrays together(price;<;name;short)
Make an array of texts(words;4)
words{1}:="pear"
words{2}:=""
words{3}:="Apple"
words{4}:="banana"
Sort arrays together(words)
Make an array of reals(one;1)
one{1}:=5
Sort arrays together(one;>))"}});
  ASSERT_TRUE(Run("Sort"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // 7 4 1 3 0 sorted downward: 4 (n3), 3 (n4), 2 (n1), 1 (n5), 0 (n2)... with i*7 mod 5.
  EXPECT_EQ(Elements("price"), (Texts{"4", "3", "2", "1", "0"}));
  // For i from 1 to 5 the prices are 2, 4, 1, 3 and 0, so going down takes the indexes 2, 4, 1, 3,
  // 5, and the names must follow in that order.
  EXPECT_EQ(Elements("name"), (Texts{"n2", "n4", "n1", "n3", "n5"}));
  // With 3 elements against 5 this array cannot follow the order, which would ask for its element
  // 4. It stays as it was and no error is raised.
  EXPECT_EQ(Elements("short"), (Texts{"1", "2", "3"}));
  EXPECT_EQ(Elements("words"), (Texts{"", "Apple", "banana", "pear"}));
  EXPECT_EQ(Elements("one"), (Texts{"5"}));
}

// Empty texts sort before every other going up and after them going down, however many there are
// among more elements than a few.
PROCESS_TEST(ArrayRoutines, EmptyTextsSortFirstGoingUpAndLastGoingDown) {
  Texts words;
  // Every third element is a letter and the rest are empty: 14 letters, all different, among 26
  // empty texts.
  for (int i = 0; i < 40; ++i) words.push_back(i % 3 ? "" : std::string(1, char('a' + i % 26)));
  ValueArray array(ValueKind::kTextArray, int32_t(words.size()));
  for (size_t i = 0; i < words.size(); ++i)
    (void)array.Set(int32_t(i + 1), TypedValue::Text(words[i]));
  OpenWithMethods({{"Sort", "Sort arrays together(up)\nSort arrays together(down;<)"}});
  SetVariableValue("up", TypedValue(array));
  SetVariableValue("down", TypedValue(array));
  ASSERT_TRUE(Run("Sort"));
  ASSERT_EQ(LanguageError(), kNoErr);
  Texts up = words;
  // Plain string order serves as the reference, since the letters are all lowercase and an empty
  // string is the smallest.
  std::ranges::sort(up);
  EXPECT_EQ(Elements("up"), up);
  // Equal elements here are identical empty texts, so the exact reverse of the upward order is the
  // one right answer.
  EXPECT_EQ(Elements("down"), Texts(up.rbegin(), up.rend()));
}

// The vector counts from 0 and the array from 1, hence i + 1; element 0 of the array is not set.
ValueArray RealArray(const std::vector<double>& values) {
  ValueArray array(ValueKind::kRealArray, static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i)
    (void)array.Set(int32_t(i + 1), TypedValue::Real(values[i]));
  return array;
}

// Compares as bits because == would call 0 and -0 equal and a NaN different from itself. The
// variable must hold an array of reals, as the pointer is used without a test.
std::vector<uint64_t> RealBits(std::string_view name) {
  std::vector<uint64_t> bits;
  const TypedValue array = GetVariableValue(name);
  for (const double value : array.AsArray()->Reals())
    bits.push_back(std::bit_cast<uint64_t>(value));
  return bits;
}

// An array sorted alone is sorted by its values; sorted with another array in step, through the
// list of its indexes. Both must give the same elements in the same order, down to the sign of a
// zero, and put what is not a number first going up and last going down.
PROCESS_TEST(ArrayRoutines, SortAloneAsInStepWithEqualAndSpecialValues) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> many;
  // 7919 leaves 7 when divided by 23, so the values step through all 23 remainders, giving -11.5
  // to 10.5. With 3000 elements each value comes about 130 times, which makes a long array full of
  // ties.
  for (int i = 0; i < 3000; ++i) many.push_back((i * 7919) % 23 - 11.5);
  // In turn: repeated values, infinities with very large and very small numbers, NaNs mixed with
  // zeros of both signs, and the long array.
  const std::vector<std::vector<double>> cases = {
      {3, 1, 3, 2, 1, 3, 2, 2},
      {kInf, 0, -kInf, 5, 0, -5, 1e308, -1e-308},
      {0, kNaN, -0.0, 1, kNaN, -1, -0.0, 0},
      many,
  };
  OpenWithMethods({{"Sort",
                    "Sort arrays together(up)\nSort arrays together(upInStep;pairUp)\n"
                    "Sort arrays together(down;<)\nSort arrays together(downInStep;<;pairDown)"}});
  for (const std::vector<double>& values : cases) {
    const ValueArray array = RealArray(values);
    // Sorting works in place, so all the variables are filled again for each case, the paired
    // arrays included. Those have the same length as the array they go with, or they would be left
    // out of the sort.
    for (const char* name : {"up", "upInStep", "down", "downInStep"})
      SetVariableValue(name, TypedValue(array));
    for (const char* name : {"pairUp", "pairDown"})
      SetVariableValue(name, TypedValue(RealArray(values)));
    ASSERT_TRUE(Run("Sort"));
    ASSERT_EQ(LanguageError(), kNoErr);
    EXPECT_EQ(RealBits("up"), RealBits("upInStep")) << values.size();
    EXPECT_EQ(RealBits("down"), RealBits("downInStep")) << values.size();
    const TypedValue upValue = Variable("up");
    const TypedValue downValue = Variable("down");
    const std::span<const double> up = upValue.AsArray()->Reals();
    const std::span<const double> down = downValue.AsArray()->Reals();
    // A NaN compares false with every number, so an order check is only meaningful on what is left
    // without them.
    const auto numbers = [](std::span<const double> sorted) {
      std::vector<double> out;
      for (const double value : sorted)
        if (!std::isnan(value)) out.push_back(value);
      return out;
    };
    EXPECT_TRUE(std::ranges::is_sorted(numbers(up)));
    EXPECT_TRUE(std::ranges::is_sorted(numbers(down), std::greater<>()));
    // This is 2 for the third case and 0 for the others, where the two checks below look at empty
    // ranges and pass.
    const auto nans = std::ranges::count_if(values, [](double v) { return std::isnan(v); });
    EXPECT_TRUE(std::all_of(up.begin(), up.begin() + nans, [](double v) { return std::isnan(v); }));
    EXPECT_TRUE(std::all_of(down.end() - nans, down.end(), [](double v) { return std::isnan(v); }));
  }
}

// Integers sort alone as they do in step; 64-bit ones by their whole value.
PROCESS_TEST(ArrayRoutines, SortWholeNumbersByValue) {
  OpenWithMethods({{"Sort", R"(Make an array of longints(longs;6)
longs{1}:=7
longs{2}:=-3
longs{3}:=7
longs{4}:=0
longs{5}:=2000000000
longs{6}:=-3
Sort arrays together(longs;<)
Sort arrays together(wide))"}});
  // From 2^53 on a double cannot hold every integer: 2^53 + 1 rounds to 2^53. The larger one is
  // placed first, so a comparison made through doubles would see a tie instead of swapping them.
  constexpr int64_t kLarge = int64_t{1} << 53;
  const std::vector<int64_t> wide = {kLarge + 1, -7, kLarge, 5, -kLarge};
  ValueArray array(ValueKind::kInt64Array, static_cast<int32_t>(wide.size()));
  for (size_t i = 0; i < wide.size(); ++i)
    (void)array.Set(int32_t(i + 1), TypedValue::Int64(wide[i]));
  SetVariableValue("wide", TypedValue(array));
  ASSERT_TRUE(Run("Sort"));
  ASSERT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Elements("longs"), (Texts{"2000000000", "7", "7", "0", "-3", "-3"}));
  std::vector<int64_t> sorted;
  const TypedValue held = Variable("wide");
  const ValueArray* after = held.AsArray();
  // Read with AsInt64, as Elements would pass these values through AsLong.
  for (int32_t i = 1; i <= after->Count(); ++i) sorted.push_back(after->Get(i).AsInt64());
  EXPECT_EQ(sorted, (std::vector<int64_t>{-kLarge, -7, 5, kLarge, kLarge + 1}));
}

// Integers by value, dates by their day in time with another array in step, booleans false first.
PROCESS_TEST(ArrayRoutines, SortIntegersDatesAndBooleans) {
  OpenWithMethods({{"Sort", R"(Make an array of integers(ints;4)
ints{1}:=3
ints{2}:=-1
ints{3}:=2
ints{4}:=0
Make an array of dates(days;3)
days{1}:=!03/01/2024!
days{2}:=!01/15/2024!
days{3}:=!12/31/2023!
Make an array of booleans(inStep;3)
inStep{1}:=The value true
inStep{2}:=The value false
inStep{3}:=The value false
Make an array of booleans(flags;4)
flags{1}:=The value true
flags{3}:=The value true
Sort arrays together(ints)
Sort arrays together(days;inStep)
Sort arrays together(flags))"}});
  ASSERT_TRUE(Run("Sort"));
  ASSERT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Elements("ints"), (Texts{"-1", "0", "2", "3"}));
  const TypedValue days = Variable("days");
  std::vector<int> years, months;
  for (int32_t i = 1; i <= days.AsArray()->Count(); ++i) {
    years.push_back(days.AsArray()->Get(i).AsDate().year);
    months.push_back(days.AsArray()->Get(i).AsDate().month);
  }
  // December 2023 must come before January 2024 although its month is larger, so an order by month
  // and day alone would fail here.
  EXPECT_EQ(years, (std::vector<int>{2023, 2024, 2024}));
  EXPECT_EQ(months, (std::vector<int>{12, 1, 3}));
  const auto truths = [](std::string_view name) {
    std::vector<bool> out;
    const TypedValue held = Variable(name);
    for (int32_t i = 1; i <= held.AsArray()->Count(); ++i)
      out.push_back(held.AsArray()->Get(i).AsBoolean());
    return out;
  };
  // The true belongs to the date in March, which moves from the first place to the last and takes
  // it along.
  EXPECT_EQ(truths("inStep"), (std::vector<bool>{false, false, true}));
  // Elements 2 and 4 were never assigned and count as false.
  EXPECT_EQ(truths("flags"), (std::vector<bool>{false, false, true, true}));
}

// A string array of another width takes no copy: error 61, and it keeps its elements.
PROCESS_TEST(ArrayRoutines, ACopyIntoAStringArrayOfAnotherWidthIsRefused) {
  OpenWithMethods({{"Copy", R"(Make an array of strings(10;narrow;2)
Make an array of strings(20;wide;2)
wide{1}:="kept"
Duplicate an array(narrow;wide)
after:=1)"}});
  // The result of Run is not asserted here; that the refused copy ends the method is seen from the
  // variable after, which the next line of the method would have set.
  Run("Copy");
  EXPECT_EQ(LanguageError(), Error(61));
  EXPECT_TRUE(Variable("after").IsUndefined());
  // The width is still that of capacity 20, 20 + 2 = 22, and not the 12 of the narrow array.
  EXPECT_EQ(Variable("wide").AsArray()->StringWidth(), 22);
  EXPECT_EQ(Elements("wide"), (Texts{"kept", ""}));
}

PROCESS_TEST(ArrayRoutines, InsertDeleteAndResize) {
  OpenWithMethods({{"Change", R"(Make an array of longints(a;10)
For (i;1;10)
a{i}:=i
End for
Delete elements of an array(a;8;5)
Make an array of longints(b;10)
For (i;1;10)
b{i}:=i
End for
Insert elements in an array(b;50;2)
Insert elements in an array(b;2)
Make an array of longints(c;10)
For (i;1;10)
c{i}:=i
End for
Make an array of longints(c;5)
Make an array of longints(c;8)
Make an array of texts(c2;3)
c2{1}:="x"
Make an array of longints(c2;2))"},
                   {"Outside", "Make an array of longints(a;3)\nDelete elements of an array(a;4)"},
                   {"Huge", "Make an array of reals(big;2147483647)"},
                   {"HugeInsert",
                    "Make an array of longints(few;2)\nfew{2}:=9\n"
                    "Insert elements in an array(few;1;2147483000)"}});
  ASSERT_TRUE(Run("Change"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // Five elements were asked for from position 8, but only 8, 9 and 10 exist, so the deletion
  // stops at the end and seven remain.
  EXPECT_EQ(Elements("a"), (Texts{"1", "2", "3", "4", "5", "6", "7"}));
  // Position 50 lies past the end, so the two new elements are appended. The second call gives no
  // count and inserts a single element at 2.
  EXPECT_EQ(Elements("b"),
            (Texts{"1", "0", "2", "3", "4", "5", "6", "7", "8", "9", "10", "0", "0"}));
  // Cutting to 5 drops the elements for good: growing to 8 afterwards gives zeros, not the old 6,
  // 7 and 8.
  EXPECT_EQ(Elements("c"), (Texts{"1", "2", "3", "4", "5", "0", "0", "0"}));
  // Making the array again with another kind replaces it, and the text is not carried over.
  EXPECT_EQ(Elements("c2"), (Texts{"0", "0"}));

  ASSERT_TRUE(Run("Outside"));
  // Position 4 of 3 elements is an error for a deletion, unlike an insertion past the end, and the
  // array keeps all its elements.
  EXPECT_EQ(LanguageError(), Error(53));
  EXPECT_EQ(Elements("a").size(), 3u);

  ASSERT_TRUE(Run("Huge"));
  EXPECT_EQ(LanguageError(), kErrMemoryFull);
  EXPECT_TRUE(Variable("big").IsUndefined());
  // An insertion that would take the array past the largest block is told, and inserts nothing.
  ASSERT_TRUE(Run("HugeInsert"));
  EXPECT_EQ(LanguageError(), kErrMemoryFull);
  // The new count would be 2 + 2147483000 = 2147483002, which still fits in 32 bits, so a check on
  // the count alone would let it through.
  EXPECT_EQ(Elements("few"), (Texts{"0", "9"}));
}

// A boolean array gives up its element 0 as well; other kinds refuse it. The count is cut to the
// elements from the position on, and element 0 always stays. Elements 0 to 3 start as true,
// false, true, false.
PROCESS_TEST(ArrayRoutines, DeleteAtTheEndsOfAnArray) {
  // The text in call is used twice: as the arguments of the deletion and as the name of the method
  // that makes it. After "b;0;2", for example, elements 0 and 1 are gone and the old 2 and 3, true
  // and false, become 0 and 1. A position below 0 or a count of 0 or less changes nothing and is
  // no error, while a position past the end is error 53.
  const struct {
    const char* call;
    Error error;
    std::vector<bool> left;  // elements 0 to the count
  } cases[] = {
      {"b;0", kNoErr, {false, true, false}},
      {"b;0;2", kNoErr, {true, false}},
      {"b;0;10", kNoErr, {false}},
      {"b;3", kNoErr, {true, false, true}},
      {"b;1;10", kNoErr, {true}},
      {"b;4", Error(53), {true, false, true, false}},
      {"b;-1", kNoErr, {true, false, true, false}},
      {"b;2;0", kNoErr, {true, false, true, false}},
      {"b;2;-3", kNoErr, {true, false, true, false}},
  };
  std::vector<Method> methods;
  for (const auto& c : cases) {
    // The cases share the variable b, and making an array again keeps the elements it has. Going
    // through size 0 clears those from 1 on, so that 1 and 3 are false again; element 0 survives
    // even that and is set explicitly.
    methods.push_back({c.call, std::string("Make an array of booleans(b;0)\n"
                                           "Make an array of booleans(b;3)\n"
                                           "b{0}:=The value true\nb{2}:=The value true\n"
                                           "Delete elements of an array(") +
                                   c.call + ")"});
  }
  methods.push_back({"Longints",
                     "Make an array of longints(a;2)\na{1}:=5\n"
                     "Delete elements of an array(a;0)"});
  OpenWithMethods(methods);
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(c.call));
    EXPECT_EQ(LanguageError(), c.error) << c.call;
    const TypedValue held = Variable("b");
    std::vector<bool> left;
    // Starts at 0, unlike Elements, because element 0 is part of what is tested.
    for (int32_t i = 0; i <= held.AsArray()->Count(); ++i)
      left.push_back(held.AsArray()->Get(i).AsBoolean());
    EXPECT_EQ(left, c.left) << c.call;
  }
  ASSERT_TRUE(Run("Longints"));
  EXPECT_EQ(LanguageError(), Error(53));
  EXPECT_EQ(Elements("a"), (Texts{"5", "0"}));
}

PROCESS_TEST(ArrayRoutines, CopyTwoDimensionalArraysDeeply) {
  OpenWithMethods({{"CopyDeeply", R"(Make an array of texts(grid;2;3)
grid{1}{2}:="x"
Duplicate an array(grid;copy)
copy{1}{2}:="y"
Insert elements in an array(copy;1)
a:=grid{1}{2}
b:=copy{2}{2}
Make an array of strings(300;s;2)
Make an array of strings(10;s10;2)
s10{1}:="abcdefghijklmnop"
Make an array of strings(0;s0;1)
s0{1}:="ab"
Make an array of strings(255;s255;1))"}});
  ASSERT_TRUE(Run("CopyDeeply"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // The copy's row 1 was changed after the duplication, so a row shared between the two would show
  // "y" here.
  EXPECT_EQ(Text("a"), "x");
  // The row inserted at 1 pushes the changed row to 2, which is why the method reads it from
  // there.
  EXPECT_EQ(Text("b"), "y");
  const TypedValue copy = Variable("copy");
  ASSERT_NE(copy.AsArray(), nullptr);
  EXPECT_EQ(copy.AsArray()->Count(), 3);
  // An inserted element of a two-dimensional array must itself be an array, with the 3 columns of
  // its neighbours, and not an empty value.
  ASSERT_NE(copy.AsArray()->Get(1).AsArray(), nullptr);  // the inserted row
  EXPECT_EQ(copy.AsArray()->Get(1).AsArray()->Count(), 3);
  // 300 is cut to the capacity 255; 255 + 2 = 257, and clearing the low bit gives 256, the same as
  // for s255 below.
  EXPECT_EQ(Variable("s").AsArray()->StringWidth(), 256);
  EXPECT_EQ(Variable("s10").AsArray()->StringWidth(), 12);
  // The capacity is 1 to 255: the width is capacity + 2 with the low bit cleared.
  EXPECT_EQ(Variable("s0").AsArray()->StringWidth(), 2);
  // Capacity 0 is raised to 1, so one character of "ab" is kept; the width is 1 + 2 = 3, made even
  // as 2.
  EXPECT_EQ(Elements("s0"), (Texts{"a"}));
  EXPECT_EQ(Variable("s255").AsArray()->StringWidth(), 256);
}

PROCESS_TEST(ArrayRoutines, DeclareVariablesOfAKind) {
  OpenWithMethods({{"Declare", R"(r:=3.75
Make longint variables(r)
t:="abcdefghijklmnopqrstuvwxyz0123"
Make string variables(10;t)
same:=2.5
Make real variables(same)
Make date variables(fresh))"}});
  ASSERT_TRUE(Run("Declare"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // A declaration converts the value a variable already has. 3.75 becomes 3, so the fraction is
  // dropped and not rounded.
  EXPECT_TRUE(Variable("r") == TypedValue::Longint(3));
  // The text of 30 characters is cut to the declared 10.
  EXPECT_EQ(Text("t"), "abcdefghij");
  EXPECT_EQ(Real("same"), 2.5);
  // A variable that had no value gets the empty date, so it is defined afterwards.
  EXPECT_TRUE(Variable("fresh") == TypedValue::Date({}));
}

// ${n} declares the parameters from n to the last; $9 of a method with three declares nothing.
PROCESS_TEST(ArrayRoutines, DeclareParametersFromOneOnToTheLast) {
  OpenWithMethods({{"Typed", "Make longint variables(${2})\nMake text variables($1)\n"
                             "first:=$1\nsecond:=$2\nthird:=$3\nMake real variables($9)"},
                   {"Caller", "Typed(1.5;2.7;\"x\")"}});
  ASSERT_TRUE(Run("Caller"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // The real 1.5 is not written out as text: declaring the parameter as text leaves it empty.
  EXPECT_TRUE(Variable("first") == TypedValue::Text(""));
  // ${2} covers the second and third parameters: 2.7 becomes 2, and the text "x", which is no
  // number, becomes 0.
  EXPECT_TRUE(Variable("second") == TypedValue::Longint(2));
  EXPECT_TRUE(Variable("third") == TypedValue::Longint(0));
}

}  // namespace
}  // namespace zq

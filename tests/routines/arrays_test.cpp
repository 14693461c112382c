#include "language/values/value_array.h"
#include "support/engine/language_host.h"

// Arrays made, resized, copied, changed and sorted by methods.

namespace zq {
namespace {

class ArrayRoutines : public LanguageTest {
 protected:
  static std::vector<std::string> Elements(std::string_view name);
};

std::vector<std::string> ArrayRoutines::Elements(std::string_view name) {
  std::vector<std::string> out;
  const TypedValue value = Variable(name);
  const ValueArray* array = value.AsArray();
  if (!array) return out;
  for (int32_t i = 1; i <= array->Count(); ++i) {
    const TypedValue element = array->Get(i);
    out.push_back(element.IsText() ? std::string(element.AsText()) : std::to_string(element.AsLong()));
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
  EXPECT_EQ(Elements("name"), (Texts{"n2", "n4", "n1", "n3", "n5"}));
  EXPECT_EQ(Elements("short"), (Texts{"1", "2", "3"}));
  EXPECT_EQ(Elements("words"), (Texts{"", "Apple", "banana", "pear"}));
  EXPECT_EQ(Elements("one"), (Texts{"5"}));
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
                   {"Huge", "Make an array of reals(big;2147483647)"}});
  ASSERT_TRUE(Run("Change"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Elements("a"), (Texts{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(Elements("b"), (Texts{"1", "0", "2", "3", "4", "5", "6", "7", "8", "9", "10", "0", "0"}));
  EXPECT_EQ(Elements("c"), (Texts{"1", "2", "3", "4", "5", "0", "0", "0"}));
  EXPECT_EQ(Elements("c2"), (Texts{"0", "0"}));

  ASSERT_TRUE(Run("Outside"));
  EXPECT_EQ(LanguageError(), Error(53));
  EXPECT_EQ(Elements("a").size(), 3u);

  ASSERT_TRUE(Run("Huge"));
  EXPECT_EQ(LanguageError(), kErrMemoryFull);
  EXPECT_TRUE(Variable("big").IsUndefined());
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
s10{1}:="abcdefghijklmnop")"}});
  ASSERT_TRUE(Run("CopyDeeply"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Text("a"), "x");
  EXPECT_EQ(Text("b"), "y");
  const TypedValue copy = Variable("copy");
  ASSERT_NE(copy.AsArray(), nullptr);
  EXPECT_EQ(copy.AsArray()->Count(), 3);
  ASSERT_NE(copy.AsArray()->Get(1).AsArray(), nullptr);  // the inserted row
  EXPECT_EQ(copy.AsArray()->Get(1).AsArray()->Count(), 3);
  EXPECT_EQ(Variable("s").AsArray()->StringWidth(), 256);
  EXPECT_EQ(Variable("s10").AsArray()->StringWidth(), 12);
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
  EXPECT_TRUE(Variable("r") == TypedValue::Longint(3));
  EXPECT_EQ(Text("t"), "abcdefghij");
  EXPECT_EQ(Real("same"), 2.5);
  EXPECT_TRUE(Variable("fresh") == TypedValue::Date({}));
}

// ${n} declares the parameters from n to the last; $9 of a method with three declares nothing.
PROCESS_TEST(ArrayRoutines, DeclareParametersFromOneOnToTheLast) {
  OpenWithMethods({{"Typed", "Make longint variables(${2})\nMake text variables($1)\n"
                             "first:=$1\nsecond:=$2\nthird:=$3\nMake real variables($9)"},
                   {"Caller", "Typed(1.5;2.7;\"x\")"}});
  ASSERT_TRUE(Run("Caller"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_TRUE(Variable("first") == TypedValue::Text(""));
  EXPECT_TRUE(Variable("second") == TypedValue::Longint(2));
  EXPECT_TRUE(Variable("third") == TypedValue::Longint(0));
}

}  // namespace
}  // namespace zq

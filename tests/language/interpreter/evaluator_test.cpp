#include "language/interpreter/operators.h"

#include "foundation/text/value_text.h"
#include "language/tokens/detokenizer.h"
#include "language/tokens/tokenizer.h"
#include "language/values/variables.h"
#include "platform/system/scoped.h"
#include "storage/structure/structure_files.h"
#include "support/engine/language_host.h"
#include "support/hex.h"

namespace zq {
namespace {

using V = TypedValue;
using Expressions = LanguageTest;

std::string Describe(const V& value) {
  const DateRecord date = value.AsDate();
  return std::to_string(int(value.Kind())) + " " + std::to_string(value.AsReal()) + " " +
         std::string(value.AsText()) + " " + std::to_string(date.year) + "-" +
         std::to_string(date.month) + "-" + std::to_string(date.day);
}

struct Case {
  const char* expression;
  V value;
};

PROCESS_TEST(Expressions, CombineStrictlyFromLeftToRight) {
  OpenWithMethods({});
  const Case cases[] = {
      {"2+3*4", V::Real(20)},
      {"1+2*3", V::Real(9)},
      {"2+(3*4)", V::Real(14)},
      {"-5+3", V::Real(-2)},
      {"2*-3", V::Real(-6)},
      {"0.1+0.2=0.3", V::Boolean(true)},
      {"5&3", V::Longint(1)},
      {"1<<4", V::Longint(16)},
      {"(255)?-0", V::Longint(254)},
      {"(4)?2", V::Boolean(true)},
      {"7\\2", V::Real(3)},
      {"7%2", V::Real(1)},
      {"0x07\\0x02", V::Longint(3)},
      {"0x07%0x00", V::Longint(0)},
      {"0x07\\0x00", V::Longint(0)},
      {"\"ab\"+\"cd\"", V::Text("abcd")},
      {"\"ab\"*3", V::Text("ababab")},
      {"\"abc\"\xB2"
       "2\xB3",
       V::Text("b")},
      {"\"abc\"\xB2"
       "3\xB3",
       V::Text("c")},
      {"\"abc\"\xB2"
       "9\xB3",
       V::Text("")},
      {"!03/03/2001!-1", V::Date({2, 3, 2001})},
      {"3-!03/03/2001!", V::Date({28, 2, 2001})},
      {"!03/03/2001!-!01/01/2001!", V::Real(61)},
      {"!03/03/2001!<!01/04/2001!", V::Boolean(false)},
      {"!03/03/2001!>=!03/03/2001!", V::Boolean(true)},
      {"!03/03/2001!#!03/04/2001!", V::Boolean(true)},
      {"(1=1)#(1=2)", V::Boolean(true)},
      {"(1=1)|(1=2)", V::Boolean(true)},
      {"(1=1)&(1=2)", V::Boolean(false)},
      {"\xA0"
       "01:00:00\xA0+\xA0"
       "00:00:30\xA0",
       V::Time(3630)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Evaluate(c.expression) == c.value)
        << c.expression << " gives " << Describe(Evaluate(c.expression));
    EXPECT_EQ(LanguageError(), kNoErr) << c.expression;
  }
}

// Longints keep to 32 bits and wrap; a time stays a time where it counts seconds; 64-bit integers
// keep to their own arithmetic. Operators that a kind does not take are refused.
PROCESS_TEST(Expressions, CombineWholeNumbersInTheirOwnKinds) {
  OpenWithMethods({});
  SetVariableInProcess("big", V::Int64(int64_t{1} << 40));
  SetVariableInProcess("two", V::Int64(2));
  SetVariableInProcess("small", V::Integer(7));  // as a variable read back from a document
  const auto time = [](std::string_view clock) { return "\xA0" + std::string(clock) + "\xA0"; };
  const std::string t = time("00:01:40");  // 100 seconds
  const std::string u = time("00:00:30");
  const std::pair<std::string, V> cases[] = {
      {"0x7FFFFFFF+0x01", V::Longint(INT32_MIN)},
      {"0x80000000-0x01", V::Longint(INT32_MAX)},
      {"0x00010000*0x00010000", V::Longint(0)},
      {"0x07/0x02", V::Real(3.5)},
      {"0x02^0x0A", V::Real(1024)},
      {"0x0C|0x03", V::Longint(15)},
      {"0x0C^|0x0A", V::Longint(6)},
      {"0x80000000>>0x1F", V::Longint(1)},
      {"0x01<<0x21", V::Longint(2)},  // the count is taken modulo 32
      {"(0x0F)?-0x00", V::Longint(14)},
      {"(0x00)?+0x03", V::Longint(8)},
      {"(0x08)?0x03", V::Boolean(true)},
      {"0x80000000\\0xFFFFFFFF", V::Longint(0)},  // where the machine would trap
      {"-0x07%0x03", V::Longint(-1)},
      {"0x07%0xFFFFFFFF", V::Longint(0)},
      {"0x07>=0x07", V::Boolean(true)},
      // A 16-bit integer takes part as a longint.
      {"small+small", V::Longint(14)},
      {"0x7FFFFFFF+small", V::Longint(INT32_MIN + 6)},
      {t + "-" + u, V::Time(70)},
      {t + "/" + u, V::Real(100.0 / 30)},
      {t + "*" + u, V::Real(3000)},
      {t + "^" + time("00:00:02"), V::Real(10000)},
      {t + "\\" + u, V::Time(3)},
      {t + "%" + u, V::Time(10)},
      {t + "%" + time("00:00:00"), V::Time(0)},
      {t + ">" + u, V::Boolean(true)},
      // Facing a number, a time counts as its seconds, and the result is no time.
      {t + "*2.5", V::Real(250)},
      {t + "+0x001E", V::Real(130)},
      {t + "-40", V::Real(60)},
      {t + "<40", V::Boolean(false)},
      {"big+big", V::Int64(int64_t{1} << 41)},
      {"big-two", V::Int64((int64_t{1} << 40) - 2)},
      {"big*big*big*big", V::Int64(0)},  // 2^160 wraps to 0
      {"big/two", V::Int64(int64_t{1} << 39)},
      {"big\\two", V::Int64(int64_t{1} << 39)},
      {"big%two", V::Int64(0)},
      {"two^two", V::Int64(4)},
      {"two<=big", V::Boolean(true)},
      {"-big", V::Int64(-(int64_t{1} << 40))},
      {"two*-big", V::Int64(-(int64_t{1} << 41))},
      // Facing a real, a 64-bit integer takes part as a real.
      {"big+0.5", V::Real(double(int64_t{1} << 40) + 0.5)},
      {"two*1.5", V::Real(3)},
      {"two<2.5", V::Boolean(true)},
  };
  for (const auto& [expression, value] : cases) {
    const V result = Evaluate(expression);
    EXPECT_TRUE(result == value) << expression << " gives " << Describe(result);
    EXPECT_EQ(LanguageError(), kNoErr) << expression;
  }
  for (const std::string& refused : std::vector<std::string>{t + "&" + u, "big&two", "big<<two"}) {
    Evaluate(refused);
    EXPECT_EQ(LanguageError(), kErrNumberOperator) << refused;
  }
}

PROCESS_TEST(Expressions, ReportTheOperatorThatCannotApply) {
  OpenWithMethods({});
  const std::pair<const char*, Error> cases[] = {
      {"2**3", Error(50)},
      {"\"a\"-\"b\"", kErrTextOperator},
      {"(1=1)+(1=1)", kErrBooleanOperator},
      {"(1=1)+1", kErrKindsDoNotCombine},
      {"!03/03/2001!*!03/03/2001!", kErrDateOperator},
      {"!03/03/2001!*2", kErrKindsDoNotCombine},
      {"!03/03/2001!+\"a\"", kErrKindsDoNotCombine},
      {"a:=1", Error(49)},
  };
  for (const auto& [expression, error] : cases) {
    Evaluate(expression);
    EXPECT_EQ(LanguageError(), error) << expression;
  }
}

// Two pointers are equal when they lead to the same thing: the same field of the same table, or a
// variable of the same name, scope and element.
PROCESS_TEST(Expressions, PointersAreEqualWhenTheyLeadToTheSameThing) {
  OpenWithMethods({});
  SetVariableInProcess("list", V(ValueArray(ValueKind::kRealArray, 3)));
  const std::pair<const char*, bool> cases[] = {
      {"(->x)=(->x)", true},
      {"(->x)=(->y)", false},
      {"(->x)=(->$x)", false},
      {"(->x)=(-><>x)", false},
      {"(->$x)=(-><>x)", false},
      {"(-><>x)=(-><>x)", true},
      {"(->list{2})=(->list{2})", true},
      {"(->list{2})=(->list{3})", false},
      {"(->list{2})=(->list)", false},
      {"(->[Items]Price)=(->[Items]Price)", true},
      {"(->[Items]Price)=(->[Items]Name)", false},
      {"(->[Items])=(->[Items]Number)", false},
      {"(->[Items]Price)=(->x)", false},
      {"(->x)#(->$x)", true},
      {"(->x)#(->x)", false},
  };
  for (const auto& [expression, equal] : cases) {
    EXPECT_TRUE(Evaluate(expression) == V::Boolean(equal)) << expression;
    EXPECT_EQ(LanguageError(), kNoErr) << expression;
  }
}

// A text that an operator would make longer than 32000 characters is cut there, not refused.
PROCESS_TEST(Expressions, ALongerTextIsCutAt32000Characters) {
  OpenWithMethods({});
  constexpr size_t kLongestText = 32000;
  SetVariableInProcess("t", V::Text(std::string(20000, 'x')));
  for (const char* expression : {"t+t", "\"ab\"*20000"}) {
    const V result = Evaluate(expression);
    EXPECT_EQ(LanguageError(), kNoErr) << expression;
    EXPECT_EQ(result.AsText().size(), kLongestText) << expression;
  }
}

// A repeat count is taken whole, never cut to 16 bits: whole copies while they fit in a text, on
// either side of the text; none for a count of 0 or less.
PROCESS_TEST(Expressions, ARepeatCountBeyondWhatATextHoldsFillsIt) {
  OpenWithMethods({});
  const std::pair<const char*, size_t> cases[] = {
      {"\"ab\"*15999", 31998},
      {"\"ab\"*16000", 32000},
      {"\"ab\"*16001", 32000},
      {"\"ab\"*32767", 32000},
      {"\"ab\"*32768", 32000},
      {"\"ab\"*65536", 32000},
      {"\"ab\"*65537", 32000},
      {"\"ab\"*4294967298", 32000},
      {"65537*\"ab\"", 32000},
      {"\"abc\"*65537", 31998},
      {"\"ab\"*0", 0},
      {"\"ab\"*-1", 0},
      {"\"ab\"*-65535", 0},
      {"\"\"*3000000000", 0},
      {"\"ab\"*0x00010001", 32000},
  };
  for (const auto& [expression, length] : cases) {
    const V result = Evaluate(expression);
    EXPECT_EQ(LanguageError(), kNoErr) << expression;
    EXPECT_TRUE(result.Is(ValueKind::kText)) << expression;
    EXPECT_EQ(result.AsText().size(), length) << expression;
  }
}

// The structure's constants: those of the lower lists are written by their numbers, those of the
// lists from 15000 on by their names, and both read back as the value that their item gives. A
// real's point is read as the system's decimal separator, a string keeps 80 characters, and the
// constants are those of the structure open: none of another one's stay.
PROCESS_TEST(Expressions, ReadTheStructuresConstantsHoweverTheyAreWritten) {
  OpenWithMethods({});
  ASSERT_EQ(CreateAbsentDatabaseResFile(), kNoErr);
  const std::string eightyOne(81, 'w');
  {
    const ScopedResFile sibling(StructureInUse().databaseResFile);
    ASSERT_EQ(AddLayerResource(
                  "ZQK#"_cc, 900,
                  test::Hex("0300 05 'One:1' 0A 'Word:abc:s' 58 'Long:" + eightyOne + ":s'")),
              kNoErr);
    ASSERT_EQ(AddLayerResource("ZQK#"_cc, 15001,
                               test::Hex("0300 09 'Named:7:r' 0A 'Half:2.5:r' 0B 'Phrase:hi:t'")),
              kNoErr);
  }
  {
    const ScopedValue comma(gDecimalSeparator, ',');
    Reopen();
  }
  const Case cases[] = {
      {"One+1", V::Real(2)},
      {"Named*2", V::Real(14)},
      {"Half*2", V::Real(5)},
      {"Phrase+\"!\"", V::Text("hi!")},
      {"Word+\"!\"", V::Text("abc!")},
      {"\"<\"+Word", V::Text("<abc")},
      {"Word=\"abc\"", V::Boolean(true)},
      {"Word#\"abc\"", V::Boolean(false)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Evaluate(c.expression) == c.value)
        << c.expression << " gives " << Describe(Evaluate(c.expression));
    EXPECT_EQ(LanguageError(), kNoErr) << c.expression;
  }
  const V doubled = Evaluate("Word+Word");
  EXPECT_TRUE(doubled.Is(ValueKind::kString));
  EXPECT_EQ(doubled.AsText(), "abcabc");
  EXPECT_EQ(DetokenizeLine(TokenizeLine("x:=One+Named")).text, "x:=One+Named");
  const V longest = Evaluate("Long");
  EXPECT_TRUE(longest.Is(ValueKind::kString));
  EXPECT_EQ(longest.AsText(), eightyOne.substr(0, 80));

  {
    const ScopedResFile sibling(StructureInUse().databaseResFile);
    for (const ResourceId id : {900, 15001}) {
      ASSERT_EQ(TbxRemoveResource(TbxGet1Resource("ZQK#"_cc, id)), kNoErr);
    }
    ASSERT_EQ(TbxUpdateResFile(StructureInUse().databaseResFile), kNoErr);
  }
  Reopen();
  EXPECT_FALSE(Evaluate("One+1") == V::Real(2));
  EXPECT_FALSE(Evaluate("Phrase") == V::Text("hi"));
}

TEST(Operators, ApplyToValuesOfEachKind) {
  using enum OperatorCode;
  V result;
  const V longMin = V::Longint(INT32_MIN);
  EXPECT_EQ(EvaluateOperator(longMin, V::Longint(-1), kLongDivide, result), kNoErr);
  EXPECT_TRUE(result == V::Longint(0));
  EXPECT_EQ(EvaluateOperator(longMin, V::Longint(-1), kModulo, result), kNoErr);
  EXPECT_TRUE(result == V::Longint(0));
  EXPECT_EQ(EvaluateOperator(V::Time(7), V::Time(0), kLongDivide, result), kNoErr);
  EXPECT_TRUE(result == V::Time(0));
  EXPECT_EQ(EvaluateOperator(V::Real(1e30), V::Real(3), kModulo, result), kNoErr);
  EXPECT_EQ(EvaluateOperator(V::Longint(7), {}, kPlus, result, true), kErrKindsDoNotCombine);
  EXPECT_EQ(EvaluateOperator({}, V::Longint(7), kTimes, result, true), kNoErr);
  EXPECT_TRUE(result == V::Longint(-7));

  // Two strings join as a string while they fit, and "=" honours the wildcard in strings only.
  // A join of exactly 255 characters still fits, with that capacity; one more makes a text.
  struct Join {
    size_t left, right;
    ValueKind kind;
  };
  for (const Join& join : {Join{100, 100, ValueKind::kString}, Join{127, 128, ValueKind::kString},
                           Join{128, 128, ValueKind::kText}, Join{200, 200, ValueKind::kText}}) {
    SCOPED_TRACE(join.left + join.right);
    const std::string left(join.left, 'a'), right(join.right, 'b');
    EXPECT_EQ(EvaluateOperator(V::String(left), V::String(right), kPlus, result), kNoErr);
    EXPECT_TRUE(result.Is(join.kind));
    EXPECT_EQ(result.AsText(), left + right);
    if (join.kind == ValueKind::kString) {
      EXPECT_EQ(result.Capacity(), join.left + join.right);
    }
  }
  EXPECT_EQ(EvaluateOperator(V::String("abc"), V::String("a@"), kEqual, result), kNoErr);
  EXPECT_TRUE(result == V::Boolean(true));
  EXPECT_EQ(EvaluateOperator(V::Text("abc"), V::Text("a@"), kEqual, result), kNoErr);
  EXPECT_TRUE(result == V::Boolean(false));
  const std::string long20000(20000, 'x');
  EXPECT_EQ(EvaluateOperator(V::Text(long20000), V::Text(long20000), kPlus, result), kNoErr);
  EXPECT_EQ(result.AsText().size(), kMaxOperatorText);
  const V pointer = V::Pointer(VariableRef{"a"});
  EXPECT_EQ(EvaluateOperator(pointer, V::Pointer(VariableRef{"A"}), kEqual, result), kNoErr);
  EXPECT_TRUE(result == V::Boolean(true));
  // A pointer to a field is never the same as one to a variable, whichever stands first.
  const V field = V::Pointer(FieldReference{.table = 1, .field = 2});
  EXPECT_EQ(EvaluateOperator(field, pointer, kEqual, result), kNoErr);
  EXPECT_TRUE(result == V::Boolean(false));
  EXPECT_EQ(EvaluateOperator(pointer, field, kNotEqual, result), kNoErr);
  EXPECT_TRUE(result == V::Boolean(true));
}

}  // namespace
}  // namespace zq

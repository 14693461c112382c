/*
 * Feeds expressions to the language and compares the typed values that come back, mostly from
 * tables of an expression and its expected value. Evaluate returns a value directly, while Execute
 * and Run store theirs in variables that are read afterwards. Failure messages carry the
 * expression and, where whole values are compared, a description of the one received. A few tests
 * reach past the language to check global settings or the character converters themselves.
 */
#include <cmath>
#include <ctime>
#include <numbers>
#include <set>

#include "foundation/text/value_text.h"
#include "foundation/text/windows_characters.h"
#include "support/engine/language_host.h"

// Routines on numbers, texts, dates and character sets, evaluated as a formula would call them.

namespace zq {
namespace {

using V = TypedValue;
using ValueRoutines = LanguageTest;

struct Case {
  std::string expression;
  V value;
};

// Reads the value as a number, a text and a date whatever its kind, and puts the kind first, so
// that a failure message shows a wrong kind as well as a wrong content.
std::string Describe(const V& value) {
  const DateRecord date = value.AsDate();
  return std::to_string(int(value.Kind())) + " " + std::to_string(value.AsReal()) + " [" +
         std::string(value.AsText()) + "] " + std::to_string(date.day) + "/" +
         std::to_string(date.month) + "/" + std::to_string(date.year);
}

PROCESS_TEST(ValueRoutines, ComputeNumbers) {
  OpenWithMethods({});
  // Whole part and cutting both go down, not towards zero: -1.231 cut to two places is -1.24.
  // Rounding takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3, and 1.005 must give
  // 1.01 although the nearest double lies just below it. The remainder takes the sign of the
  // number divided: -7 by 3 has the quotient -2, which leaves -1.
  const Case cases[] = {
      {"Whole part of a number(7.25)", V::Real(7)},
      {"Fractional part of a number(7.25)", V::Real(0.25)},
      {"Whole part of a number(-7.25)", V::Real(-8)},  // negatives go down
      // Texts in exponent form, whose digits before the point are not the whole part.
      {"Whole part of a number(1.5/1000000000000000000000)", V::Real(0)},
      {"Fractional part of a number(1.5/1000000000000000000000)", V::Real(1.5 / 1e21)},
      {"Whole part of a number(0.1*3*10)", V::Real(3)},
      {"Round a number to places(2.5;0)", V::Real(3)},
      {"Round a number to places(1.005;2)", V::Real(1.01)},
      {"Round a number to places(-2.5;0)", V::Real(-3)},
      {"Cut a number to places(1.239;2)", V::Real(1.23)},
      {"Cut a number to places(-1.231;2)", V::Real(-1.24)},
      {"Remainder of a division(-7;3)", V::Real(-1)},
      {"Remainder of a division(7.5;2)", V::Real(1.5)},
      // The quotient is whole already, and 7 times it rounds to 1e30 itself.
      {"Remainder of a division(1e30;7)", V::Real(0)},
  };
  for (const Case& c : cases) {
    const V value = Evaluate(c.expression);
    EXPECT_TRUE(value == c.value) << c.expression << " gives " << Describe(value);
    EXPECT_EQ(LanguageError(), kNoErr) << c.expression;
  }
  // By 0 the remainder a - 0 * (a / 0) is not a number, whatever the sign of a.
  for (const char* expression : {"Remainder of a division(7;0)", "Remainder of a division(-7.5;0)",
                                 "Remainder of a division(0;0)"}) {
    // A NaN is unequal even to itself, so these cases can't sit in the table above and are tested
    // by kind and isnan. Division by 0 must not raise a language error either.
    const V value = Evaluate(expression);
    EXPECT_TRUE(value.Is(ValueKind::kReal) && std::isnan(value.AsReal()))
        << expression << " gives " << Describe(value);
    EXPECT_EQ(LanguageError(), kNoErr) << expression;
  }
}

PROCESS_TEST(ValueRoutines, MathematicsConditionsAndChance) {
  OpenWithMethods({});
  const struct {
    const char* expression;
    double value;
  } cases[] = {
      {"Sine of an angle(Angle from its tangent(1)*2)", 1},
      {"Cosine of an angle(0)", 1},
      {"Tangent of an angle(Angle from its tangent(0.5))", 0.5},
      {"Angle from its tangent(1)*4", std::numbers::pi},
      {"E raised to a power(1)", std::numbers::e},
      {"Natural logarithm of a number(E raised to a power(2))", 2},
      {"Number without its sign(-2.5)", 2.5},
      {"Number without its sign(7)", 7},
      {"The number one+1", 2},
  };
  for (const auto& c : cases) {
    // These results carry rounding errors, so they are compared within 1e-12. The first case is
    // the sine of twice the angle whose tangent is 1, that is of a right angle.
    EXPECT_NEAR(Evaluate(c.expression).AsReal(), c.value, 1e-12) << c.expression;
    EXPECT_EQ(LanguageError(), kNoErr) << c.expression;
  }
  EXPECT_TRUE(Evaluate("Opposite of a condition(1=2)") == V::Boolean(true));
  EXPECT_TRUE(Evaluate("Opposite of a condition(1=1)") == V::Boolean(false));
  // Nothing ever assigns the first variable. The second holds 0, which must count as defined.
  Execute("never:=Is a value undefined(unassigned)");
  Execute("x:=0");
  Execute("assigned:=Is a value undefined(x)");
  EXPECT_TRUE(Variable("never").AsBoolean());
  EXPECT_FALSE(Variable("assigned").AsBoolean());
  // Drawn from 0 to 32767, and not the same each time.
  std::set<double> drawn;
  for (int i = 0; i < 20; ++i) {
    const double number = Evaluate("Number drawn at random").AsReal();
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 32767);
    drawn.insert(number);
  }
  // The set drops repeats, so a size above 1 means that at least two of the twenty draws differed.
  EXPECT_GT(drawn.size(), 1u);
}

// Longints stay longints: the remainder keeps the sign of the number and never traps, the
// smallest longint has no opposite, and a longint has no fraction.
PROCESS_TEST(ValueRoutines, LongintsStayLongints) {
  // The variables are declared as longints and the operands written in hexadecimal, so 0xFFFFFFF9
  // is -7 and its remainder by 3 is -1. Dividing 0x80000000 by -1 gives 2147483648, one more than
  // a longint holds, yet the remainder must come out as 0. A remainder by 0 is 0 here, where reals
  // give NaN.
  OpenWithMethods({{"Whole", R"m(Make longint variables(r;z;m;a;w;f)
r:=Remainder of a division(0xFFFFFFF9;0x00000003)
z:=Remainder of a division(0x00000007;0x00000000)
m:=Remainder of a division(0x80000000;0xFFFFFFFF)
a:=Number without its sign(0x80000000)
w:=Whole part of a number(0x00000007)
f:=Fractional part of a number(0x00000007))m"}});
  ASSERT_TRUE(Run("Whole"));
  EXPECT_EQ(LanguageError(), kNoErr);
  const std::pair<const char*, int32_t> cases[] = {
      {"r", -1}, {"z", 0}, {"m", 0}, {"a", INT32_MIN}, {"w", 7}, {"f", 0},
  };
  for (const auto& [name, value] : cases) {
    EXPECT_TRUE(Variable(name) == V::Longint(value)) << name << " is " << Describe(Variable(name));
  }
}

// The clock's date and time, and a date's day in the week (Sunday is 1).
PROCESS_TEST(ValueRoutines, TheClockAndTheWeek) {
  OpenWithMethods({});
  // Taken before the phrases read the clock, so their time can only be a little later; the
  // tolerance of 5 seconds below covers the delay.
  const std::time_t before = std::time(nullptr);
  Execute("today:=The date today");
  Execute("now:=The time now");
  const std::tm local = *std::localtime(&before);
  const DateRecord today = Variable("today").AsDate();
  // The C library counts years from 1900 and months from 0.
  EXPECT_EQ(today.year, local.tm_year + 1900);
  EXPECT_EQ(today.month, local.tm_mon + 1);
  EXPECT_EQ(today.day, local.tm_mday);
  // A time is a number of seconds since midnight: 13:05:09 is (13 * 60 + 5) * 60 + 9 = 47109.
  const int seconds = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
  EXPECT_EQ(Variable("now").Kind(), ValueKind::kTime);
  EXPECT_NEAR(Real("now"), seconds, 5);
  // Dates in an expression put the month first, while V::Date takes the day first. An empty text
  // reads as the null date, all zeros.
  const Case cases[] = {
      {"Day in the week of a date(!03/15/1999!)", V::Real(2)},
      {"Day in the week of a date(!02/29/2000!)", V::Real(3)},
      {"Day in the week of a date(!01/01/2000!)", V::Real(7)},
      {"Date read from text(\"03/15/1999\")", V::Date({15, 3, 1999})},
      {"Date read from text(\"\")", V::Date({0, 0, 0})},
  };
  for (const Case& c : cases) {
    const V value = Evaluate(c.expression);
    EXPECT_TRUE(value == c.value) << c.expression << " gives " << Describe(value);
  }
}

PROCESS_TEST(ValueRoutines, SetTheToleranceOfRealComparisons) {
  OpenWithMethods({});
  // The two numbers differ by 0.0000005, which the starting tolerance lets pass as equal.
  EXPECT_TRUE(Evaluate("1=1.0000005") == V::Boolean(true));
  Execute("Call the debugger(0.01)");  // coarser than allowed: no change
  // Had 0.01 been accepted, a difference of 0.005 would have counted as equal.
  EXPECT_TRUE(Evaluate("1=1.005") == V::Boolean(false));
  Execute("Call the debugger(0.0000001)");
  // With the tolerance at 0.0000001, the difference of 0.0000005 now counts, but 0.00000005 still
  // does not.
  EXPECT_TRUE(Evaluate("1=1.0000005") == V::Boolean(false));
  EXPECT_TRUE(Evaluate("1=1.00000005") == V::Boolean(true));
}

// Texts hold Mac characters, one byte each, so the change of case must also cover the accented
// letters above 127: \x8E is a small e acute and \x83 its capital.
PROCESS_TEST(ValueRoutines, WorkOnTexts) {
  OpenWithMethods({{"Double", "t:=\"a\"*20000\nt:=Replace a text within another(t;\"a\";\"bb\")"}});
  // Positions count from 1. One out of range is brought to the nearer end when cutting or
  // inserting, but writing over at 0 changes nothing, and writing over never lengthens the text:
  // "XYZ" at 5 in "abcdef" loses its Z. Searching ignores case. Replacing takes an optional limit
  // on the number of replacements. The literals with \xA0, which encloses a time, are split after
  // it because the escape would otherwise swallow the digits that follow.
  const Case cases[] = {
      {"Piece cut from a text(\"abcdef\";0;3)", V::Text("abc")},
      {"Piece cut from a text(\"abcdef\";7)", V::Text("")},
      {"Piece cut from a text(\"abcdef\";4)", V::Text("def")},
      {"Piece cut from a text(\"abcdef\";2;-1)", V::Text("")},
      {"Place of a text inside another(\"C\";\"abcd\")", V::Real(3)},
      {"Place of a text inside another(\"abcde\";\"abcd\")", V::Real(0)},
      {"Place of a text inside another(\"\";\"abcd\")", V::Real(0)},
      {"Place of a text inside another(\"\";\"\")", V::Real(1)},  // equal lengths
      {"Text in small letters(\"B\"+Character with a code(128))", V::Text("b\x8A")},
      {"Text in capitals(\"b\x8E\")", V::Text("B\x83")},
      {"Code of a character(\"\")", V::Real(0)},
      {"Character with a code(65)", V::Text("A")},
      {"Insert a text into another(\"abc\";\"XY\";100)", V::Text("abcXY")},
      {"Insert a text into another(\"abc\";\"XY\";-3)", V::Text("XYabc")},
      {"Delete characters of a text(\"abcdef\";2;100)", V::Text("a")},
      {"Replace a text within another(\"a.b.c\";\".\";\"--\")", V::Text("a--b--c")},
      {"Replace a text within another(\"a.b.c\";\".\";\"\";1)", V::Text("ab.c")},
      {"Replace a text within another(\"\";\"\";\"x\")", V::Text("")},
      {"Text in small letters(\"\x80\x81\x82\x83\x84\x85\x86\xAE\xAF\xCB\xCD\xCE\")",
       V::Text("\x8A\x8C\x8D\x8E\x96\x9A\x9F\xBE\xBF\x88\x9B\xCF")},
      {"Number of characters in a text(\"abc\"*3)", V::Real(9)},
      {"Number read from text(\"12.5kg\")", V::Real(12.5)},
      {"Write over characters of a text(\"abcdef\";\"XYZ\";5)", V::Text("abcdXY")},
      {"Write over characters of a text(\"abcdef\";\"XYZ\";0)", V::Text("abcdef")},
      {"Value written as text(12.5)", V::Text("12.5")},
      {"Value written as text(0x0007)", V::Text("7")},
      {"Value written as text(1234.5;\"###0.00\")", V::Text("1234.50")},
      {"Value written as text(-5;\"###;(###)\")", V::Text("(5)")},
      {"Value written as text(\xA0"
       "01:02:05\xA0)",
       V::Text("01:02:05")},
      {"Value written as text(\xA0"
       "01:02:05\xA0;3)",
       V::Text("1 hour 2 minutes 5 seconds")},
      // Capitals (-32768) and small letters (16384), of the ASCII characters (mask 1) or of all
      // (3).
      {"Change the script of a text(\"ab\x8E\";-32768;1)", V::Text("AB\x8E")},
      {"Change the script of a text(\"ab\x8E\";-32768;3)", V::Text("AB\x83")},
      {"Change the script of a text(\"AB\x83\";16384;2)", V::Text("AB\x8E")},
      {"Change the script of a text(\"ab\";4;240)", V::Text("ab")},
      {"Change the script of a text(\"\";-32768;1)", V::Text("")},
  };
  for (const Case& c : cases) {
    const V value = Evaluate(c.expression);
    EXPECT_TRUE(value == c.value) << c.expression << " gives " << Describe(value);
    EXPECT_EQ(LanguageError(), kNoErr) << c.expression;
  }
  // Replacing one character by two stops at the longest text.
  ASSERT_TRUE(Run("Double"));
  // 20000 letters doubled would make 40000. The limit is odd, so the last pair is cut in half, and
  // no "a" may remain.
  EXPECT_EQ(Text("t"), std::string(32767, 'b'));
}

PROCESS_TEST(ValueRoutines, WorkOnDates) {
  OpenWithMethods({});
  // The span is given as years, months and days. A day that the target month lacks becomes its
  // last one, so January 31 plus one month is February 28. Months carry into the year in both
  // directions: 13 back from March 1999 is February 1998.
  const Case cases[] = {
      {"Date shifted by a span(!01/31/1999!;0;1;0)", V::Date({28, 2, 1999})},
      {"Date shifted by a span(!02/29/2000!;1;0;0)", V::Date({28, 2, 2001})},
      {"Date shifted by a span(!03/15/1999!;0;-13;0)", V::Date({15, 2, 1998})},
      {"Date shifted by a span(!01/15/1999!;0;-1;0)", V::Date({15, 12, 1998})},
      {"Date shifted by a span(!12/31/1999!;0;0;1)", V::Date({1, 1, 2000})},
      {"Day in the month of a date(!03/15/1999!)", V::Real(15)},
      {"Time read from text(\"13:05:09\")", V::Time(47109)},
  };
  for (const Case& c : cases) {
    const V value = Evaluate(c.expression);
    EXPECT_TRUE(value == c.value) << c.expression << " gives " << Describe(value);
  }
  // A time, or a number of seconds, alone.
  for (const char* line : {"t:=Time written as text(47109)",
                           "t:=Time written as text(Time read from text(\"13:05:09\"))"}) {
    Execute(line);
    EXPECT_EQ(LanguageError(), kNoErr) << line;
    EXPECT_EQ(Text("t"), "13:05:09") << line;
  }
  Execute("Set the century for dates(19;130)");
  EXPECT_EQ(gDefaultCentury, 19);
  // The pivot is given as 130 and held as 30.
  EXPECT_EQ(gPivotYear, 30);
}

PROCESS_TEST(ValueRoutines, ConvertToWindowsCharactersAndBack) {
  OpenWithMethods({});
  // A return becomes a return and line feed, and the pair becomes a lone return on the way back.
  // The ellipsis 0xC9 spreads into three dots, which nothing can tell from typed ones afterwards,
  // hence its absence from the round trip below. A zero character ends the text.
  const Case cases[] = {
      {"Text in Windows characters(\"a\"+Character with a code(13)+\"b\")", V::Text("a\r\nb")},
      {"Text in Windows characters(Character with a code(0xAD))", V::Text("\x80")},
      {"Text in Windows characters(Character with a code(0xC9))", V::Text("...")},
      {"Text from Windows characters(Character with a code(0x80))", V::Text("\xAD")},
      {"Text from Windows characters(\"a\"+Character with a code(13)+Character with a code(10))",
       V::Text("a\r")},
      {"Text from Windows characters(\"a\"+Character with a code(0)+\"b\")", V::Text("a")},
  };
  for (const Case& c : cases) {
    const V value = Evaluate(c.expression);
    EXPECT_TRUE(value == c.value) << c.expression << " gives " << Describe(value);
  }
  // Every upper-half character but the ellipsis survives the way there and back.
  std::string all;
  // The counter is an int because a character type of one byte could never reach 256.
  for (int c = 128; c < 256; ++c)
    if (c != 0xC9) all += static_cast<char>(c);
  EXPECT_EQ(WindowsToMacChars(MacToWindowsChars(all)), all);
  std::string windows = MacToWindowsChars(all);
  std::ranges::sort(windows);
  // Sorting brings equal characters together, and unique then returns the leftover repeats. An
  // empty range means that no two characters were converted to the same one.
  EXPECT_EQ(std::ranges::unique(windows).begin(), windows.end());
}

}  // namespace
}  // namespace zq

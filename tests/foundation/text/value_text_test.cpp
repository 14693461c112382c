#include "foundation/text/value_text.h"

#include <gtest/gtest.h>

#include "foundation/text/number_format.h"
#include "platform/system/calendar.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

TEST(ValueText, NumbersAreReadLeniently) {
  EXPECT_EQ(TextToLong("1-2a3"), -123);
  EXPECT_EQ(TextToLong("--5"), 5);
  EXPECT_EQ(TextToReal("$1,234.5"), 1234.5);
  EXPECT_EQ(TextToReal("1-2"), 0);
  EXPECT_EQ(TextToReal("."), 0);
  const ScopedValue comma(gDecimalSeparator, ',');
  EXPECT_EQ(TextToReal("1,5"), 1.5);
  EXPECT_EQ(RealToText(-0.25), "-0,25");
}

TEST(ValueText, RealsLoseTheirBinaryNoise) {
  const std::pair<double, const char*> cases[] = {{2, "2"},
                                                  {100, "100"},
                                                  {-1.5, "-1.5"},
                                                  {0.1, "0.1"},
                                                  {0.3, "0.3"},
                                                  {0.00012, "0.00012"},
                                                  {1e20, "1.00000e+20"},
                                                  {std::nextafter(100, 0), "100"},
                                                  {19.99, "19.99"},
                                                  {1e15, "1000000000000000"},
                                                  {NAN, ""}};
  for (const auto& [value, text] : cases) EXPECT_EQ(RealToText(value), text);
}

TEST(ValueText, DatesFollowTheOrderAndThePivotYear) {
  EXPECT_EQ(TextToDate("5/3/98"), (DateRecord{3, 5, 1998}));
  EXPECT_EQ(TextToDate("5/3"), DateRecord{});
  EXPECT_EQ(DayNumberToDate(DateToDayNumber({28, 2, 2100}) + 1), (DateRecord{1, 3, 2100}));
  EXPECT_TRUE(IsValidDate({29, 2, 2000}) && IsValidDate({}));
  EXPECT_FALSE(IsValidDate({29, 2, 1900}) || IsValidDate({1, 13, 1998}));
  EXPECT_EQ(UnpackDate(PackDate({31, 12, 2026})), (DateRecord{31, 12, 2026 % 128}));

  const ScopedValue european(TbxIUGetIntl(),
                             {.dateSeparator = '.', .dateOrder = DateOrder::kDayMonthYear});
  EXPECT_EQ(DateToText({5, 3, 1998}), "05.03.98");
  EXPECT_EQ(DateToText({5, 3, 2001}), "05.03.2001");
  EXPECT_EQ(DateToText({}), "00.00.00");
  const ScopedValue century(gDefaultCentury, 19);
  const ScopedValue pivot(gPivotYear, 30);
  EXPECT_EQ(TextToDate("1.2.05"), (DateRecord{1, 2, 2005}));
  EXPECT_EQ(TextToDate("1.2.45"), (DateRecord{1, 2, 1945}));
}

TEST(ValueText, TimesAndBooleansUseTheToolsWords) {
  const test::ToolResources resources;
  EXPECT_EQ(TimeToText(3725), "01:02:05");
  EXPECT_EQ(TimeToText(3725, TimeFormat::kWordsWithSeconds), "1 hour 2 minutes 5 seconds");
  EXPECT_EQ(TimeToText(1800, TimeFormat::kTwelveHour), "12:30 AM");
  EXPECT_EQ(TextToTime("12:15 am"), 900);
  EXPECT_EQ(TextToTime("1:05 PM"), 47100);
  EXPECT_EQ(TextToTime("1:75"), 8100);
  EXPECT_FALSE(gTimeTextValid);
  // The words stay those of texts written before, whatever the routines 214 and 215 are called.
  EXPECT_EQ(BooleanToText(true), "True");
  EXPECT_EQ(BooleanToText(false), "False");
  EXPECT_TRUE(TextToBoolean("TRUE"));
  EXPECT_FALSE(TextToBoolean(BooleanToText(false)));
}

TEST(NumberFormat, LaysDigitsIntoPlaceholders) {
  const std::array<const char*, 3> cases[] = {
      {"1234.5", "###0.00", "1234.50"},
      {"1234.5", "##.#", "<<<<"},
      {"0.5", "#.##", ".5"},
      {"0.5", "0.##", "0.5"},
      {"0.5", "^.##", " .5"},
      {"3", "#.##", "3"},
      {"3.001", "#.^^", "3   "},
      {"100", "###,##0", "100"},
      {"1000", "###,##0", "1,000"},
      {"0", "###,##0", "0"},
      {"-5", "###", "-5"},
      {"-123", "#,###", "-123"},
      {"-123", "^^^,^^^", "   -123"},
      {"-5", "###;(###)", "(5)"},
      {"0", "#;-#;zero", "zero"},
      {"1e+20", "###", "1e+20"},
      {"255", "&$0000", "$00FF"},
      {"255", "&x", "0x00FF"},
      {"1234.5", "&2", " 1.2e+3"},
  };
  for (const auto& [text, format, expected] : cases) {
    EXPECT_EQ(FormatNumber(text, format), expected) << text << " in " << format;
  }
  EXPECT_EQ(FillTextMask("5551234", "### ###-####"), " 555-1234");
}

}  // namespace
}  // namespace zq

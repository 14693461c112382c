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
  // Without the script paths a point is no separator then, even in a text that is a number.
  EXPECT_EQ(TextToReal("1.5"), 15);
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
                                                  {1.0 / 3, "0.3333333333333333148"},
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
      {"5", "###;(###)", "5"},
      {"0", "###;(###)", ""},
      {"0.5", ".##", ".5"},
      {"-5", "#;;zero", ""},
      {"0", "#;-#;zero", "zero"},
      {"1e+20", "###", "1e+20"},
      {"255", "&$0000", "$00FF"},
      {"255", "&x", "0x00FF"},
      {"1234.5", "&2", " 1.2e+3"},
  };
  for (const auto& [text, format, expected] : cases) {
    EXPECT_EQ(FormatNumber(text, format), expected) << text << " in " << format;
  }
  // A hexadecimal format pads to its length less two, never cuts the digits, and pads to 32
  // digits at most.
  const std::array<std::string, 3> hexCases[] = {
      {"255", "&$0", "$FF"},
      {"255", "&$" + std::string(32, '0'), "$" + std::string(30, '0') + "FF"},
      {"255", "&$" + std::string(33, '0'), "$" + std::string(30, '0') + "FF"},
  };
  for (const auto& [text, format, expected] : hexCases) {
    EXPECT_EQ(FormatNumber(text, format), expected) << format.size();
  }
}

TEST(NumberFormat, FillsAMaskFromTheRight) {
  const std::string longMask = std::string(80, 'x') + "#";
  const std::array<std::string, 3> cases[] = {
      {"5551234", "### ###-####", " 555-1234"},
      {"12", "##-##", "-12"},
      // An empty value, or a mask shorter than two characters, leaves the value as it is.
      {"", "### ###-####", ""},
      {"57", "#", "57"},
      // The mask is cut to 80 characters.
      {"1", longMask, std::string(80, 'x')},
  };
  for (const auto& [value, mask, expected] : cases) {
    EXPECT_EQ(FillTextMask(value, mask), expected) << value << " in " << mask;
  }
}

// Entries of 32 bytes of name and 82 of format, each a text behind its length; a count that the
// bytes do not hold, or a length that passes its field, is damage.
TEST(NumberFormat, ReadsTheNamedFormatsAndRefusesADamagedList) {
  constexpr size_t kName = 2;  // behind the count
  constexpr size_t kFormat = kName + 32;
  const auto list = [](int16_t count, uint8_t nameLength) {
    Bytes bytes(kFormat + 82, 0);
    StoreInteger<int16_t>(bytes.data(), count, kNativeOrder);
    bytes[kName] = nameLength;
    std::ranges::copy(std::string_view("Money"), bytes.begin() + kName + 1);
    bytes[kFormat] = 4;
    std::ranges::copy(std::string_view("#.00"), bytes.begin() + kFormat + 1);
    return bytes;
  };
  const auto formats = DecodeNamedFormats(list(1, 5));
  ASSERT_TRUE(formats);
  ASSERT_EQ(formats->size(), 1u);
  EXPECT_EQ((*formats)[0].name, Str31("Money"));
  EXPECT_EQ((*formats)[0].format, Str255("#.00"));
  EXPECT_EQ(DecodeNamedFormats(list(0, 5))->size(), 0u);
  for (const auto& [count, nameLength] : {std::pair<int16_t, uint8_t>{2, 5}, {-1, 5}, {1, 32}}) {
    EXPECT_FALSE(DecodeNamedFormats(list(count, nameLength))) << count << " " << int(nameLength);
  }
}

// As the thermometer's format "#### ### ##0" shows a count.
TEST(NumberFormat, ACountGoesInGroupsOfThree) {
  const std::pair<int64_t, std::string_view> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1 000"},
      {123456, "123 456"},
      {1500000, "1 500 000"},
      {-1500000, "-1 500 000"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(FormatCount(count), text) << count;
}

// Bytes 0 to 3 are the placeholders, 5 the section separator, 6 the fill, 7 the special marker and
// 9 the minus; 4, the decimal point, and 8 are not taken. Fewer than ten bytes change nothing.
TEST(NumberFormat, TakesItsCharactersFromTheirTenBytes) {
  const ScopedValue kept(gFormatCharacters, FormatCharacters{});
  const Bytes tooShort{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
  InstallFormatCharacters(tooShort);
  EXPECT_EQ(gFormatCharacters.removable, '#');
  EXPECT_EQ(gFormatCharacters.minus, '-');
  const Bytes ten{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
  InstallFormatCharacters(ten);
  const FormatCharacters& c = gFormatCharacters;
  EXPECT_EQ(std::string({c.removable, c.blank, c.zero, c.plain, c.sectionSeparator, c.fill,
                         c.special, c.minus}),
            "ABCDFGHJ");
}

}  // namespace
}  // namespace zq

/*
 * Checks the conversions behind chart labels: format names to kinds, shares to percentages, typed
 * dates to day, month and year, and field values to strings. Settings reach the code through
 * gChart, which the fixture points at its own globals; a test changes the decimal sign or date
 * order there before it calls. Format names come from a resource file in a temporary folder that
 * serves as the default volume.
 */
#include "chartengine/scales/label_texts.h"

#include <gtest/gtest.h>

#include <limits>

#include "chart/chart_area.h"
#include "chart/module/chart_globals.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "support/chart/format_names.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

class LabelTexts : public testing::Test {
 protected:
  // gChart points into this object, so the destructor clears it before the globals member is
  // destroyed.
  LabelTexts() { gChart = &globals; }
  ~LabelTexts() override { gChart = nullptr; }

  // The host's list of format names, in a resource file of its own.
  void PutFormatNames() {
    // The name has no folder, so the file lands on the default volume, which the fixture has
    // already set to the temporary folder.
    ASSERT_EQ(TbxCreateResFile("host.rsr"), kNoErr);
    ASSERT_EQ(test::PutValueFormatNames(TbxOpenResFile("host.rsr")), kNoErr);
  }

  ChartModuleGlobals globals;
  ChartArea area;
  test::TempFolder folder;
  // Put back before the folder goes: a later test of the same process needs a volume that is.
  const ScopedDefaultVolume defaultVolume{*TbxOpenVolume(folder.Path())};
};

TEST_F(LabelTexts, FormatNamesGiveTheirKinds) {
  ValueFormat format;
  ParseValueFormat(area, "Format 20", format);  // no list: a number format
  EXPECT_EQ(format, (ValueFormat{0, 0, "Format 20"}));
  PutFormatNames();
  struct Case {
    std::string_view text;
    int item;
    uint8_t date, time;
  };
  // The item found decides the kind: 19 and 20 are dates, 29 is a time, and 3 is neither. Matching
  // ignores case, yet the text is kept as typed.
  for (const Case& c :
       {Case{"Format 20", 20, 2, 0}, Case{"format 19", 19, 1, 0}, Case{"Format 29", 29, 0, 5},
        Case{"Format 3", 3, 0, 0}, Case{"###.00", 0, 0, 0}}) {
    EXPECT_EQ(FindValueFormatIndex(area, c.text), c.item) << c.text;
    ParseValueFormat(area, c.text, format);
    EXPECT_EQ(format, (ValueFormat{c.date, c.time, std::string(c.text)})) << c.text;
    std::string text;
    GetValueFormatText(format, text);
    EXPECT_EQ(text, c.text);
  }
  ParseValueFormat(area, "", format);
  EXPECT_EQ(format, ValueFormat());
}

TEST_F(LabelTexts, PercentagesKeepTwoDecimalsAtMost) {
  globals.decimalChar = ',';
  struct Case {
    bool leadingReturn, inParentheses;
    double value, total;
    std::string_view text;
  };
  // A total of zero or less, or a NaN value, gives 0% instead of a division result. Trailing zeros
  // go: 25 of 200 is 12,5 and 50 of 200 is 25. Parentheses bring a space before them, and the text
  // is appended to what is there.
  for (const Case& c : {Case{false, true, 25, 200, " (12,5%)"}, Case{false, false, 50, 200, "25%"},
                        Case{true, false, 1, 3, "\r33,33%"}, Case{true, true, 5, 0, "\r (0%)"},
                        Case{false, false, 1, -4, "0%"}, Case{false, false, -1, 300, "-0,33%"},
                        Case{false, false, std::numeric_limits<double>::quiet_NaN(), 1, "0%"}}) {
    std::string text = "v";
    EXPECT_EQ(AppendPercentText(area, c.leadingReturn, c.inParentheses, c.value, c.total, text), 0);
    EXPECT_EQ(text, "v" + std::string(c.text)) << c.value << "/" << c.total;
  }
}

TEST_F(LabelTexts, TypedDatesFollowTheDateOrder) {
  struct Case {
    int16_t order;
    std::string_view text;
    bool valid;
    int16_t day, month, year;
  };
  // Orders 0 to 5 are m/d/y, d/m/y, y/m/d, m/y/d, d/y/m and y/d/m. A year typed with two digits
  // gets 1900 added, so 01 is 1901, but 097 has three and stays 97. The year 99999 does not fit an
  // int16_t.
  const Case cases[] = {
      {0, "12/31/97", true, 31, 12, 1997}, {1, "31/12/97", true, 31, 12, 1997},
      {2, "2001/2/3", true, 3, 2, 2001},   {3, "2/2001/3", true, 3, 2, 2001},
      {4, "3/01/2", true, 3, 2, 1901},     {5, "097/3/2", true, 3, 2, 97},
      {0, "1/2/3/4", false, 0, 0, 0},      {0, "1//3", false, 0, 0, 0},
      {0, "1/2/", false, 0, 0, 0},         {0, "1-2-3", false, 0, 0, 0},
      {0, "1/2", false, 0, 0, 0},          {0, "1/2/99999", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    globals.dateOrder = c.order;
    int16_t day = 0, month = 0, year = 0;
    EXPECT_EQ(ParseDateText(area, c.text, day, month, year), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(day, c.day) << c.text;
      EXPECT_EQ(month, c.month) << c.text;
      EXPECT_EQ(year, c.year) << c.text;
    }
  }
}

TEST_F(LabelTexts, ValuesReadByTheirKind) {
  const auto text = [&](HostFieldType kind, HostFieldValue value) {
    // The starting text shows whether the formatter wrote anything: a picture, or a value that
    // does not match its kind, must leave it alone.
    std::string out = "unchanged";
    FormatValueByKind(area, kind, value, out);
    return out;
  };
  EXPECT_EQ(text(HostFieldType::kAlpha, {.value = Str255("Paris")}), "Paris");
  EXPECT_EQ(text(HostFieldType::kReal, {.value = 2.50}), "2.5");
  EXPECT_EQ(text(HostFieldType::kReal, {.value = 1.0 / 3}), "0.333333");
  EXPECT_EQ(text(HostFieldType::kReal, {.value = 7.0}), "7");
  EXPECT_EQ(text(HostFieldType::kBoolean, {.value = true}), "TRUE");
  EXPECT_EQ(text(HostFieldType::kBoolean, {.value = false}), "FALSE");
  EXPECT_EQ(text(HostFieldType::kInteger, {.value = int16_t(-12)}), "-12");
  EXPECT_EQ(text(HostFieldType::kLongint, {.value = int32_t(70000)}), "70000");
  EXPECT_EQ(text(HostFieldType::kDate, {.value = HostDate{5, 3, 1998}}), "3/5/98");
  EXPECT_EQ(text(HostFieldType::kPicture, {.value = 1.0}), "unchanged");
  EXPECT_EQ(text(HostFieldType::kReal, {.value = true}), "unchanged");  // a value of another kind
  // Long text is cut to 255 characters, the most a Str255 can hold.
  const std::string longText(300, 'x');
  EXPECT_EQ(text(HostFieldType::kText, {.value = TbxNewHandleFrom(AsBytes(longText))}),
            std::string(255, 'x'));
}

}  // namespace
}  // namespace zq

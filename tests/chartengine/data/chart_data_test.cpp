#include <gtest/gtest.h>

#include <limits>

#include "chartengine/chart_values.h"
#include "chartengine/series_tables.h"

namespace zq {
namespace {

// Pictures are not chart values: an element would be a handle, which no stored array can carry.
TEST(ChartData, ElementsTakeTheSizeOfTheirKind) {
  struct Case {
    int16_t kind, alphaWidth, size;
  };
  const Case cases[] = {
      {0, 32, 32},  // 31 characters and their length byte
      {1, 0, 8},   {2, 0, 6}, {3, 0, 0}, {4, 0, 6},  {6, 0, 1},  {8, 0, 2},  {9, 0, 4},
      {11, 0, 4},  {5, 0, 0}, {7, 0, 0}, {10, 0, 0}, {-1, 0, 0}, {12, 0, 0}, {0, 257, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChartElementSize(c.kind, c.alphaWidth), c.size) << "kind " << c.kind;
  const ChartDataArray alpha = NewChartDataArray(0, 3, 32);
  EXPECT_EQ(alpha.elementSize, 32);
  EXPECT_EQ(alpha.count, 3);
}

TEST(ChartData, LogarithmicValuesAreZeroAtAndBelowZero) {
  ChartDataArray values = NewChartDataArray(kValueReal, 4);
  const double given[] = {-5, 1000, 0, 10};
  for (int32_t i = 0; i < 4; ++i)
    ASSERT_TRUE(SetChartDataItem(values, i, {HostFieldType::kReal, given[i]}));
  const double logs[] = {0, 3, 0, 1};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(GetChartDataValue(true, i, values), logs[i]) << given[i];
    EXPECT_EQ(GetChartDataValue(false, i, values), given[i]);
  }
}

TEST(ChartData, AddedFillsCycleThroughThePaletteFromTheOldCount) {
  const std::vector<FillAttributes> palette{{.kind = 1, .colour = 0x11000000},
                                            {.kind = 1, .colour = 0x22000000},
                                            {.kind = 1, .colour = 0x33000000}};
  const FillAttributes kept{.kind = 2, .colour = 0x44000000};
  std::vector<FillAttributes> table{kept, kept};
  SetFillTableCount(palette, 5, table);
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[0], kept);
  EXPECT_EQ(table[1], kept);
  EXPECT_EQ(table[2], palette[2]);
  EXPECT_EQ(table[3], palette[0]);
  EXPECT_EQ(table[4], palette[1]);

  SetFillTableCount(palette, 1, table);
  EXPECT_EQ(table, std::vector<FillAttributes>{kept});
  SetFillTableCount({}, 2, table);
  EXPECT_EQ(table[1], kDefaultChartFill) << "without a palette";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A value goes into an element of its array's kind: numbers into number arrays (cut to the
// element's range, a number that is no number as 0), dates into date arrays, texts into text and
// alphanumeric arrays. A value that its array cannot hold is refused and the element stays as it
// was; an element gives back what it holds.
TEST(ChartData, ElementsTakeOnlyValuesOfTheirKind) {
  const HostFieldValue text{HostFieldType::kAlpha, Str255("12")};
  const HostFieldValue date{HostFieldType::kDate, HostDate{3, 4, 2001}};
  const HostFieldValue huge{HostFieldType::kReal, 1e12};
  const HostFieldValue none{HostFieldType::kReal, std::numeric_limits<double>::quiet_NaN()};
  const HostFieldValue yes{HostFieldType::kBoolean, true};
  struct Case {
    const char* what;
    int16_t kind;
    HostFieldValue given;
    bool stored;
    double number;  // what the element then holds, as a number
  } const cases[] = {
      {"a text into reals", kValueReal, text, false, 0},
      {"a date into reals", kValueReal, date, false, 0},
      {"a boolean into reals", kValueReal, yes, true, 1},
      {"a date into integers", kValueInteger, date, false, 0},
      {"a huge real into integers", kValueInteger, huge, true, 32767},
      {"no number into integers", kValueInteger, none, true, 0},
      {"a huge real into a time", kValueTime, huge, true, 2147483647},
      {"a text into a time", kValueTime, text, false, 0},
      {"a real into booleans", kValueBoolean, {HostFieldType::kReal, 0.5}, true, 1},
      {"a text into booleans", kValueBoolean, text, false, 0},
      {"a number into dates", kValueDate, yes, false, 0},
      {"a text into a picture array", 3, text, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChartDataArray array = NewChartDataArray(c.kind, 2);
    const ChartDataArray before = array;
    EXPECT_EQ(SetChartDataItem(array, 1, c.given), c.stored);
    if (!c.stored) {
      EXPECT_EQ(array, before);
    } else if (c.kind == kValueBoolean || c.kind == kValueTime) {
      const HostFieldValue back = ChartElementValue(array, 1);
      EXPECT_EQ(back.type, c.kind == kValueTime ? HostFieldType::kTime : HostFieldType::kBoolean);
      const double held = std::holds_alternative<bool>(back.value)
                              ? double(std::get<bool>(back.value))
                              : double(std::get<int32_t>(back.value));
      EXPECT_EQ(held, c.number);
    } else {
      EXPECT_EQ(GetChartDataValue(false, 1, array), c.number);
    }
    EXPECT_FALSE(SetChartDataItem(array, 2, c.given)) << "past the end";
  }
  // A date comes back as its day, month and year; a picture array gives nothing.
  ChartDataArray dates = NewChartDataArray(kValueDate, 1);
  ASSERT_TRUE(SetChartDataItem(dates, 0, date));
  const HostFieldValue back = ChartElementValue(dates, 0);
  ASSERT_TRUE(std::holds_alternative<HostDate>(back.value));
  EXPECT_EQ(std::get<HostDate>(back.value).year, 2001);
  EXPECT_EQ(GetChartDataValue(false, 0, NewChartDataArray(3, 1)), 0);
}

}  // namespace
}  // namespace zq

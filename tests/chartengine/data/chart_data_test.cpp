#include <gtest/gtest.h>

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

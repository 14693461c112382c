/*
 * Sends the area kind its messages on a chart record and checks the values, stored options, hit
 * parts and drawn pixels that come back. The tests that draw start from one helper that sizes the
 * record, frames it, sets its options and recomputes it, in that order, so that the plot and the
 * scale are ready. They then turn a data value into a pixel position with axisMinimum and
 * pixelsPerUnit, and sample the canvas or send a hit test there, so they hold for whatever plot
 * the layout chose.
 */
#include "chartengine/kinds2d/area_chart.h"

#include <gtest/gtest.h>

#include "chartengine/parts/chart_parts.h"
#include "platform/graphics/port.h"
#include "platform/graphics/shapes.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/kind_charts.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using test::ChartWithSeries;
using test::Send;

// Red, green and blue fill the upper three bytes, while a canvas pixel has them in the lower
// three, so checks compare with the colour shifted right by 8: 0x0000FF00 becomes 0xFF.
constexpr PackedColour kRed = 0xFF000000, kBlue = 0x0000FF00;

// The frame and options must be set before kChartRecompute, which works from them. Only the first
// two series get a colour here; a third keeps the fill it has.
ChartRecord AreaOf(ChartArea& area, const std::vector<std::vector<double>>& series,
                   uint8_t stackMode = kAreaLayered) {
  ChartRecord chart = ChartWithSeries(kChartArea, series);
  EXPECT_EQ(Send(area, chart, kChartSizeRecord), 0);
  chart.frame = {0, 0, 200, 300};
  chart.seriesFills[0].colour = kRed;
  if (chart.seriesFills.size() > 1) chart.seriesFills[1].colour = kBlue;
  ChartOptionsBlock options{{0, stackMode}};
  EXPECT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
  EXPECT_EQ(Send(area, chart, kChartRecompute), 0);
  return chart;
}

TEST(AreaChart, StacksEachSideOfZeroApartAndScalesProportionsToAHundred) {
  const ChartRecord stacked = ChartWithSeries(kChartArea, {{2}, {-1}, {3}});
  // Each sign has its own running sum from zero: series 0 reaches 2, series 1 goes down to -1, and
  // series 2 continues from 2 to 5, not from 1.
  for (const auto& [k, reach] : {std::pair{0, 2.0}, {1, -1.0}, {2, 5.0}})
    EXPECT_EQ(AreaValue(stacked, {.stackMode = kAreaStacked}, k, 0), reach) << k;
  // A 0 and a fraction stack on the positive side.
  const ChartRecord small = ChartWithSeries(kChartArea, {{2}, {0}, {0.5}, {-1}});
  for (const auto& [k, reach] : {std::pair{1, 2.0}, {2, 2.5}, {3, -1.0}})
    EXPECT_EQ(AreaValue(small, {.stackMode = kAreaStacked}, k, 0), reach) << k;
  // The sum is 1 + 3 = 4, so the first series reaches 1/4, or 25, and the second, stacked on it,
  // 4/4, or 100.
  const ChartRecord shares = ChartWithSeries(kChartArea, {{1}, {3}});
  EXPECT_DOUBLE_EQ(AreaValue(shares, {.stackMode = kAreaProportional}, 0, 0), 25);
  EXPECT_DOUBLE_EQ(AreaValue(shares, {.stackMode = kAreaProportional}, 1, 0), 100);
  EXPECT_EQ(AreaValue(shares, {}, 1, 0), 3) << "layered: its own";
}

TEST(AreaChart, NeedsTwoCategories) {
  ChartArea area;
  ChartRecord one = ChartWithSeries(kChartArea, {{5}});
  EXPECT_EQ(Send(area, one, kChartSizeRecord), kErrTooFewCategories);
  EXPECT_EQ(Send(area, one, kChartAcceptData), kErrTooFewCategories);
  ChartRecord two = ChartWithSeries(kChartArea, {{5, 6}});
  ASSERT_EQ(Send(area, two, kChartSizeRecord), 0);
  // One value over one category: the chart that already holds two categories must refuse it before
  // it replaces anything.
  ChartDataBlock data{.series = {{.values = test::Reals({1})}}, .categories = test::Reals({1})};
  EXPECT_EQ(Send(area, two, kChartTakeData, &data), kErrTooFewCategories);
  EXPECT_EQ(two.series[0].values.count, 2) << "the old data stays";
  const Bytes damaged{1, 2, 3};
  EXPECT_NE(Send(area, two, kChartSizeRecord, &damaged), 0);
}

TEST(AreaChart, FillsEachSeriesDownToTheAxisAndFindsTheOneInFront) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = AreaOf(area, {{2, 8, 4}, {1, 2, 1}});
  TestCanvas canvas(360, 240);
  // Puts the chart's origin 40 pixels right and 10 down on the canvas, which leaves a margin on
  // each side of the 300 x 200 frame.
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "area_chart");
  const Rect& plot = chart.plot;
  const Point middle{plot.left + plot.Width() / 2, 0};
  const auto at = [&](double value) {
    return plot.bottom - int((value - chart.axisMinimum) * chart.pixelsPerUnit);
  };
  // At the middle category series 1 reaches 8 and series 2, drawn over it, 2.
  const Point low{middle.h, at(1.5)}, high{middle.h, at(6)};
  EXPECT_EQ(canvas.At(low.h, low.v), kBlue >> 8);
  EXPECT_EQ(canvas.At(high.h, high.v), kRed >> 8);
  // The value 1.5 lies within both series, and the later one wins; 6 lies within series 1 alone.
  // At a quarter of the width series 1 is still climbing from 2 to 8 and is below 7.5, so the plot
  // itself is hit.
  for (const auto& [point, part] :
       {std::pair{low, MakePartId(kPartSeries, 2)},
        {high, MakePartId(kPartSeries, 1)},
        {Point{plot.left + plot.Width() / 4, at(7.5)}, MakePartId(kPartPlot, 0)}}) {
    int32_t hit = 0;
    ASSERT_EQ(Send(area, chart, kChartHitTest, point, &hit), 0);
    EXPECT_EQ(hit, part) << point.v;
  }
  // Outside the plot, each block of axis labels is found as itself.
  const Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  int blocks = 0;
  for (int16_t k = 0; k < 2; ++k) {
    const Rect& block = part.labels[size_t(k)].rect;
    // An empty block has nothing to hit, and the centre of one that overlaps the plot could belong
    // to a series instead.
    if (block.IsEmpty() || block.Intersects(chart.plot)) continue;
    ++blocks;
    int32_t hit = 0;
    ASSERT_EQ(Send(area, chart, kChartHitTest, block.Centre(), &hit), 0);
    EXPECT_EQ(hit, MakePartId(kPartAxisLabels, k)) << k;
  }
  // Without this count the loop would also pass if it skipped both blocks.
  EXPECT_GT(blocks, 0);

  // A series with neither fill nor pen is not drawn, and is still found where it lies.
  chart.seriesFills[0].kind = 0;
  chart.seriesPens[0].kind = 0;
  // Wipes the first drawing, whose red would otherwise still be there at the sampled point.
  TbxEraseRect(TbxGetPort()->portRect);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  EXPECT_NE(canvas.At(high.h, high.v), kRed >> 8);
  EXPECT_EQ(canvas.At(low.h, low.v), kBlue >> 8);
  int32_t hit = 0;
  ASSERT_EQ(Send(area, chart, kChartHitTest, high, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPartSeries, 1));
}

// Lying down, the series grow to the right from the category axis at the left, and are found
// there; a selected series is marked at its points and the ends of its base.
TEST(AreaChart, LyingDownTheSeriesGrowToTheRight) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = AreaOf(area, {{2, 8, 4}, {1, 2, 1}});
  // The first option lays the chart down, the second is the stack mode. The helper laid the chart
  // out upright, so it has to be recomputed after the change.
  ChartOptionsBlock options{{1, kAreaLayered}};
  ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
  ASSERT_EQ(Send(area, chart, kChartRecompute), 0);
  TestCanvas canvas(360, 240);
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "area_chart_lying");
  const Rect& plot = chart.plot;
  const int middle = plot.top + plot.Height() / 2;
  // Values now run rightwards from the plot's left edge, so the offset is added, where the upright
  // chart subtracts it from the bottom.
  const auto at = [&](double value) {
    return plot.left + int((value - chart.axisMinimum) * chart.pixelsPerUnit);
  };
  const Point low{at(1.5), middle}, high{at(6), middle};
  EXPECT_EQ(canvas.At(low.h, low.v), kBlue >> 8);
  EXPECT_EQ(canvas.At(high.h, high.v), kRed >> 8);
  int32_t hit = 0;
  ASSERT_EQ(Send(area, chart, kChartHitTest, high, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPartSeries, 1));

  chart.selectedPart = MakePartId(kPartSeries, 2);
  // A second, blank canvas, so that any ink on it comes from the outlines alone.
  const TestCanvas marks(360, 240);
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDrawPartOutlines, {}), 0);
  // Series 2 has the value 2 at its middle category, so its handle is there; 1.5 is inside the
  // same series and must stay white.
  EXPECT_EQ(marks.At(at(2), middle), kBlackPixel) << "the middle point's handle";
  EXPECT_EQ(marks.At(low.h, low.v), kWhitePixel) << "the marks alone, not the series again";
}

TEST(AreaChart, KeepsItsOptionsAndStoresThem) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = AreaOf(area, {{2, 8}, {1, 2}}, kAreaStacked);
  ChartOptionsBlock options{{-1, 7}};  // out of range: left as they were
  ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
  ChartOptionsBlock read;
  ASSERT_EQ(Send(area, chart, kChartGetOptions, &read), 0);
  // Both bad values are passed over without an error, and the options given to the helper are
  // still in force.
  EXPECT_EQ(read.values, std::vector<int16_t>({0, kAreaStacked}));
  RawTailBlock raw;
  ASSERT_EQ(Send(area, chart, kChartGetRawTail, &raw), 0);
  EXPECT_EQ(raw.tail, Bytes({0, kAreaStacked}));
  // The second category stacks 8 + 2; the layered range would end at 8.
  EXPECT_EQ(chart.dataMaximum, 10) << "stacked data range";
}

TEST(AreaChart, LaysItsSeriesOutInDepth) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = AreaOf(area, {{2, 8, 4}, {1, 2, 1}, {3, 3, 3}});
  // One layer is 4 pixels to the right and 4 up.
  ShadowBlock shadow{4, -4};
  ASSERT_EQ(Send(area, chart, kChartSetShadow, &shadow), 0);
  TestCanvas canvas(360, 240);
  TbxSetOrigin(-40, -20);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "area_chart_depth");
  // The first series lies a layer back and the last one three: the frame is as deep as all.
  const Rect& plot = chart.plot;
  const auto at = [&](double value) {
    return Point{plot.left + plot.Width() / 2,
                 plot.bottom - int((value - chart.axisMinimum) * chart.pixelsPerUnit)};
  };
  int32_t hit = 0;
  ASSERT_EQ(Send(area, chart, kChartHitTest, at(7.5) + Point{4, -4}, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPartSeries, 1)) << "only series 1 reaches 7.5, one layer back";
  // Three layers back is 3 x 4 = 12 pixels each way, and series 3, with the value 3 throughout,
  // covers 1.5 there.
  ASSERT_EQ(Send(area, chart, kChartHitTest, at(1.5) + Point{12, -12}, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPartSeries, 3)) << "series 3, drawn last, tested first";
}

}  // namespace
}  // namespace zq

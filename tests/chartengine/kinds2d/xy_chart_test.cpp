/*
 * Drives the XY chart kind through messages and checks its data pairing, its stored tail, its
 * regression lines, and what it draws and hits. A record is sized first, then given a frame and
 * recomputed, after which its tail holds the x axis while the record itself holds the value axis.
 * The drawing tests take a copy of that tail and let XYPointPosition turn data values into pixels,
 * so expected places follow the layout instead of being fixed numbers. Those same positions serve
 * for reading the canvas and for hit tests.
 */
#include "chartengine/kinds2d/xy_chart.h"

#include <gtest/gtest.h>

#include "chart/documents/chart_document.h"
#include "chartengine/parts/chart_parts.h"
#include "foundation/numbers/extended_real.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/kind_charts.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using test::ChartWithSeries;
using test::Reals;
using test::Send;

// Red sits in the top byte of a packed colour and blue in the third, while a canvas pixel has no
// low spare byte. Comparisons therefore shift by 8: 0xFF000000 becomes 0xFF0000.
constexpr PackedColour kRed = 0xFF000000, kBlue = 0x0000FF00;

// An XY chart laid out in a frame of the size given, its series red and blue.
ChartRecord XYOf(ChartArea& area, int8_t kind, const std::vector<std::vector<double>>& series,
                 Rect frame = {0, 0, 200, 300}) {
  ChartRecord chart = ChartWithSeries(kind, series);
  // Sizing comes before the fills are touched, and the size checks below keep a chart with a
  // single fill from being indexed past its end.
  EXPECT_EQ(Send(area, chart, kChartSizeRecord), 0);
  chart.frame = frame;
  if (!chart.seriesFills.empty()) chart.seriesFills[0].colour = kRed;
  if (chart.seriesFills.size() > 1) chart.seriesFills[1].colour = kBlue;
  // The frame has to be in place by now, because the recompute derives the plot and the pixels per
  // unit from it. Rect lists top, left, bottom, right, so the default frame is 200 deep and 300
  // wide.
  EXPECT_EQ(Send(area, chart, kChartRecompute), 0);
  return chart;
}

TEST(XYChart, PairsItsSeriesOrSharesTheCategoriesAsX) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord paired = ChartWithSeries(kChartXY, {{1, 2}, {3, 4}, {5, 6}});
  ASSERT_EQ(Send(area, paired, kChartSizeRecord), 0);
  // Series 1 gives the x values and series 2 the y values, so point 1 is (2, 4). The third
  // argument of GetXYValue picks the axis, 0 for x and 1 for y, and the series and point after it
  // count from 0.
  XYTail tail = XYTailOf(paired);
  EXPECT_EQ(XYSeriesCount(paired, tail), 1) << "the third series is left out";
  EXPECT_EQ(GetXYValue(paired, tail, 0, 0, 1, false), 2);
  EXPECT_EQ(GetXYValue(paired, tail, 1, 0, 1, false), 4);
  ASSERT_EQ(paired.legend.entries.size(), 1u);
  EXPECT_EQ(paired.legend.entries[0].text, Bytes({'S', '1', '-', 'S', '2'}));

  // Kind 80 becomes 8 and takes its x values from the categories, after a reload too.
  ChartRecord shared = ChartWithSeries(kChartXYFromCategories, {{1, 2}, {3, 4}});
  // The categories must be numbers before the data is offered, since texts are refused as x
  // values, as the last part of this test shows.
  shared.categories = Reals({10, 20});
  ASSERT_EQ(Send(area, shared, kChartAcceptData), 0);
  ASSERT_EQ(Send(area, shared, kChartSizeRecord), 0);
  EXPECT_EQ(shared.kind, kChartXY);
  tail = XYTailOf(shared);
  EXPECT_EQ(tail.sharedX, 1);
  EXPECT_EQ(XYSeriesCount(shared, tail), 2);
  // Series 1 holds {3, 4}, yet its x at point 1 is 20: with a shared x no series is used up as x
  // values, and both count as y.
  EXPECT_EQ(GetXYValue(shared, tail, 0, 1, 1, false), 20);
  RawTailBlock raw;
  ASSERT_EQ(Send(area, shared, kChartGetRawTail, &raw), 0);
  ASSERT_TRUE(raw.tail);
  // This record starts as the plain XY kind, so only the stored tail can tell it that its x values
  // come from the categories. Without the tail the two series would make one pair.
  ChartRecord reloaded = ChartWithSeries(kChartXY, {{1, 2}, {3, 4}});
  reloaded.categories = Reals({10, 20});
  ASSERT_EQ(Send(area, reloaded, kChartSizeRecord, &*raw.tail), 0);
  tail = XYTailOf(reloaded);
  EXPECT_EQ(tail.sharedX, 1);
  EXPECT_EQ(GetXYValue(reloaded, tail, 0, 0, 0, false), 10);

  // Texts cannot be placed; one series cannot make a pair.
  ChartRecord texts = ChartWithSeries(kChartXYFromCategories, {{1, 2}});
  EXPECT_EQ(Send(area, texts, kChartAcceptData), kErrDataUnusable);
  ChartRecord single = ChartWithSeries(kChartXY, {{1, 2}});
  EXPECT_EQ(Send(area, single, kChartAcceptData), kErrTooFewSeries);
  EXPECT_EQ(single.kind, kChartXY) << "a refused check changes nothing";
  EXPECT_FALSE(single.tail);
}

TEST(XYChart, StoresItsRealsAsBigEndianExtendedRealsInEitherOrder) {
  XYTail tail;
  tail.xScaleKind = kScaleLogarithmic;
  tail.xAxisMinimum = -1;
  tail.xAxisMaximum = 3;
  tail.xMajorUnit = 4;
  tail.xMajorStep = 1;
  tail.sharedX = 1;
  tail.pointStyle = kPointsSquare;
  const Bytes little = WriteXYTail(tail, ByteOrder::kLittle);
  ASSERT_EQ(little.size(), kXYTailSize);
  const Extended80 three = DoubleToExtended80(3);
  // The maximum, 3, starts at byte 38 and has the same bytes in both orders; only the integer
  // words follow the writer's order. The major unit, 4, is a word at byte 60, so its low byte is
  // at 60 in little order and at 61 in big order.
  EXPECT_TRUE(std::equal(three.begin(), three.end(), little.begin() + 38));
  EXPECT_EQ(little[60], 4) << "the unit words in the writer's order";
  const Bytes big = WriteXYTail(tail, ByteOrder::kBig);
  EXPECT_TRUE(std::equal(three.begin(), three.end(), big.begin() + 38));
  EXPECT_EQ(big[61], 4);
  XYTail read;
  ASSERT_EQ(ReadXYTail(big, ByteOrder::kBig, read), kNoErr);
  EXPECT_EQ(read, tail);
  // One byte short of the full size is already an error; a partial tail is not filled up with
  // defaults.
  EXPECT_EQ(ReadXYTail(ByteSpan(little).first(kXYTailSize - 1), ByteOrder::kLittle, read),
            kErrChartReadPastEnd);
}

TEST(XYChart, FitsALeastSquaresLineAndAVerticalOneForEqualX) {
  ChartArea area;
  // The first pair has means 2 and 5, so its slope is 4 / 2 = 2 and its intercept 5 - 2 * 2 = 1.
  // In the second pair x is 2 throughout, the spread of x is 0 and no slope exists, hence a
  // vertical line at the mean x.
  ChartRecord chart = ChartWithSeries(kChartXY, {{1, 2, 3}, {3, 5, 7}, {2, 2, 2}, {1, 5, 9}});
  ASSERT_EQ(Send(area, chart, kChartSizeRecord), 0);
  XYTail tail = XYTailOf(chart);
  EXPECT_TRUE(BuildRegressionLines(chart, tail).empty()) << "not shown";
  tail.regressionShown = 1;
  const std::vector<RegressionLine> lines = BuildRegressionLines(chart, tail);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].vertical);
  EXPECT_DOUBLE_EQ(lines[0].slope, 2);
  EXPECT_NEAR(lines[0].intercept, 1, 1e-9);
  EXPECT_TRUE(lines[1].vertical);
  EXPECT_DOUBLE_EQ(lines[1].meanX, 2);

  // The ranges hold 0 unless they are dates.
  double minimum = 0, maximum = 0;
  // The x values of the two pairs run from 1 to 3, and the lower end is pulled down to 0.
  GetXYDataRange(chart, tail, 0, minimum, maximum);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 3);
}

TEST(XYChart, CorrectsOptionsRatherThanRefusingThem) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = XYOf(area, kChartXY, {{1, 2}, {1, 2}});
  // The values are point style, lines and regression. With all three at 0 nothing would be drawn,
  // so the points come back as style 1; points may stay 0 when lines are drawn, as in the last
  // case. The unknown style 9 becomes 1 and the unknown line value 7 becomes 0.
  const struct {
    std::vector<int16_t> given, stored;
  } cases[] = {{{0, 0, 0}, {1, 0, 0}},
               {{9, 1, 1}, {1, 1, 1}},
               {{2, 7, 0}, {2, 0, 0}},
               {{0, 2, 0}, {0, 2, 0}}};
  for (const auto& c : cases) {
    ChartOptionsBlock options{c.given};
    ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
    // The block is both input and output: the caller's own values are replaced by the ones that
    // were stored.
    EXPECT_EQ(options.values, c.stored) << "written back";
    ChartOptionsBlock read;
    ASSERT_EQ(Send(area, chart, kChartGetOptions, &read), 0);
    EXPECT_EQ(read.values, c.stored);
  }
}

TEST(XYChart, DrawsItsPointsWhereTheirValuesLieAndFindsThem) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = XYOf(area, kChartXY, {{1, 4, 8}, {2, 6, 3}, {2, 5, 9}, {7, 1, 5}});
  ChartOptionsBlock options{{kPointsSquare, kLinesArrowed, 1}};
  ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
  ASSERT_GT(chart.pixelsPerUnit, 0);
  // XYTailOf is called after the options are set, so that this copy includes them.
  const XYTail tail = XYTailOf(chart);
  ASSERT_GT(tail.xPixelsPerUnit, 0);
  EXPECT_EQ(tail.xAxisMinimum, 0) << "the x range holds 0";

  TestCanvas canvas(360, 240);
  TbxSetOrigin(-40, -10);  // room for the labels left of and below the plot
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "xy_chart");
  // The samples are point (4, 6) of the first pair and point (9, 5) of the second, so both colours
  // and both pairs are covered.
  for (const auto& [s, p, colour] : {std::tuple{0, 1, kRed}, {1, 2, kBlue}}) {
    const Point at = XYPointPosition(chart, tail, GetXYValue(chart, tail, 0, s, p, false),
                                     GetXYValue(chart, tail, 1, s, p, false));
    EXPECT_EQ(canvas.At(at.h - 1, at.v - 1), colour >> 8) << s << " " << p;
    int32_t hit = 0;
    ASSERT_EQ(Send(area, chart, kChartHitTest, at, &hit), 0);
    // Parts and value tips count series and categories from 1, whereas the loop counts from 0.
    EXPECT_EQ(hit, MakePartId(kPartSeries, int16_t(s + 1)));
    ValueTipRequest tip{.point = at};
    ASSERT_EQ(Send(area, chart, kChartValueTip, &tip), 0);
    EXPECT_EQ(tip.category, p + 1);
    EXPECT_EQ(tip.series, s + 1);
  }
  int32_t hit = 0;
  ASSERT_EQ(Send(area, chart, kChartHitTest, Point{1000, 1000}, &hit), 0);
  EXPECT_EQ(hit, 0);
}

// The x tick labels are measured into their block below the plot and drawn there; a block placed
// nowhere is neither measured nor drawn.
TEST(XYChart, TheXTickLabelsStandBelowThePlotUnlessPlacedNowhere) {
  test::ChartTestHost host;
  ChartArea area;
  Rect shown;
  // Placement 1 has to run first: the second pass compares its plot with the label block kept in
  // shown.
  for (const uint8_t placement : {1, 0}) {
    SCOPED_TRACE(int(placement));
    ChartRecord chart = ChartWithSeries(kChartXY, {{1, 4, 8}, {2, 6, 3}});
    ASSERT_EQ(Send(area, chart, kChartSizeRecord), 0);
    // The placement is set between sizing and recomputing, since the recompute is what measures
    // the labels and gives them room.
    std::get<Chart2DPart>(chart.part).labels[0].placement = placement;
    chart.frame = {0, 0, 200, 300};
    ASSERT_EQ(Send(area, chart, kChartRecompute), 0);
    const Rect labels = std::get<Chart2DPart>(chart.part).labels[0].rect;
    TestCanvas canvas(360, 240);
    TbxSetOrigin(-40, -10);
    ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
    if (placement == 1) {
      ASSERT_FALSE(labels.IsEmpty());
      EXPECT_GE(labels.top, chart.plot.bottom);
      EXPECT_GT(CountPixels(canvas.portBits, labels, kBlackPixel), 0) << "the labels' ink";
      shown = labels;
    } else {
      EXPECT_TRUE(labels.IsEmpty());
      // Vertical coordinates grow downwards, so a larger bottom means a deeper plot, one that
      // reaches into the rows the labels took before.
      EXPECT_GT(chart.plot.bottom, shown.top) << "the plot takes the labels' room";
    }
  }
}

// Between two points the line joining them is its series' part, as is a series' regression
// line away from its points; without lines or regression there is nothing there.
TEST(XYChart, TheLinesAndRegressionLinesAreHitAsTheirSeries) {
  test::ChartTestHost host;
  ChartArea area;
  struct Case {
    const char* what;
    uint8_t lines, regression;
    bool hit;
  } const cases[] = {
      {"a line", kLinesArrowed, 0, true},
      {"a regression line", kLinesNone, 1, true},
      {"neither", kLinesNone, 0, false},
  };
  for (const Case& c : cases) {
    // The points are (1, 1), (5, 5) and (9, 9). The probe at (3, 3) lies away from all of them, so
    // a hit on the series there must come from a line.
    ChartRecord chart = XYOf(area, kChartXY, {{1, 5, 9}, {1, 5, 9}});
    ChartOptionsBlock options{{kPointsNone, c.lines, c.regression}};
    ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
    const XYTail tail = XYTailOf(chart);
    // Halfway between the first two points, on both the line and the fitted y = x.
    const Point at = XYPointPosition(chart, tail, 3, 3);
    int32_t hit = 0;
    ASSERT_EQ(Send(area, chart, kChartHitTest, at, &hit), 0);
    // Class and index are compared together, so another part found at this place still counts as
    // no hit on the series.
    EXPECT_EQ(PartClassOf(hit) == kPartSeries && PartIndexOf(hit) == 1, c.hit) << c.what << hit;
  }
}

TEST(XYChart, AVerticalRegressionLineSpansTheValueAxisAtTheMeanX) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = XYOf(area, kChartXY, {{4, 4, 4}, {1, 5, 9}});
  // Points and joining lines are off, which leaves the regression line as the source of the red
  // counted in the column below.
  ChartOptionsBlock options{{kPointsNone, kLinesNone, 1}};
  ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
  TestCanvas canvas(360, 240);
  TbxSetOrigin(-40, -10);  // room for the labels left of and below the plot
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "xy_chart_vertical_regression");
  const XYTail tail = XYTailOf(chart);
  // Only the horizontal position is used, so the y value passed here does not matter.
  const int h = XYPointPosition(chart, tail, 4, 0).h;
  int red = 0;
  for (int v = chart.plot.top; v < chart.plot.bottom; ++v) red += canvas.At(h, v) == kRed >> 8;
  EXPECT_GE(red, chart.plot.Height() - 2) << "the whole height of the plot";
}

TEST(XYChart, APointAtTheAxisMaximumIsDrawnWhole) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = XYOf(area, kChartXY, {{1, 2, 3}, {10, 20, 30}});
  ChartOptionsBlock options{{kPointsSquare, kLinesNone, 1}};
  ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
  TestCanvas canvas(360, 240);
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "xy_chart_point_at_maximum");
  const XYTail tail = XYTailOf(chart);
  const Point top = XYPointPosition(chart, tail, 3, 30);
  // These two checks set the scene: the last point must lie exactly on the plot's top edge, or the
  // marker would not reach across it and the next check would prove nothing.
  ASSERT_EQ(chart.axisMaximum, 30);
  ASSERT_EQ(top.v, chart.plot.top);
  EXPECT_EQ(canvas.At(top.h - 1, top.v - 2), kRed >> 8) << "the marker's upper half";
  // The regression line stops at the plot's edge.
  int above = 0;
  for (int v = chart.plot.top - 8; v < chart.plot.top; ++v)
    for (int h = chart.plot.left; h <= chart.plot.right; ++h)
      above += std::abs(h - top.h) > 8 && canvas.At(h, v) == kRed >> 8;
  EXPECT_EQ(above, 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Star points are drawn as lines through the point, not as a filled square; labels that show a
// point's category stand above it and pick the series' labels.
TEST(XYChart, StarPointsAndCategoryLabelsAboveThePoints) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = XYOf(area, kChartXY, {{1, 4, 8}, {2, 6, 3}});
  ChartOptionsBlock options{{kPointsStar, kLinesNone, 0}};
  ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
  DataLabelBlock labels{.position = 1, .content = 3, .orientation = 0};  // above, the category
  ASSERT_EQ(Send(area, chart, kChartSetDataLabels, &labels), 0);
  // The message's content 3 is held in the part as 2, so the two numberings must not be mixed.
  ASSERT_EQ(std::get<Chart2DPart>(chart.part).dataLabels.content, 2);
  // Labels set after the first layout need another recompute, and the tail is read only after it
  // so that the positions match what is drawn.
  ASSERT_EQ(Send(area, chart, kChartRecompute), 0);
  const XYTail tail = XYTailOf(chart);
  TestCanvas canvas(360, 240);
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "xy_chart_stars");
  // The first point, (1, 2), labelled A.
  const Point at = XYPointPosition(chart, tail, GetXYValue(chart, tail, 0, 0, 0, false),
                                   GetXYValue(chart, tail, 1, 0, 0, false));
  EXPECT_EQ(canvas.At(at.h, at.v - 2), kRed >> 8) << "the upright stroke";
  // Two across and one up is neither on the upright or level line through the point nor on a
  // diagonal, but a filled square would cover it.
  EXPECT_EQ(canvas.At(at.h + 2, at.v - 1), kWhitePixel) << "off every stroke: no filled square";
  const Rect above{at.v - 20, at.h - 10, at.v - 4, at.h + 10};
  // The area is 20 wide and 16 deep, so fewer than 320 white pixels means that something was drawn
  // in it.
  EXPECT_LT(CountPixels(canvas.portBits, above, kWhitePixel), above.Width() * above.Height())
      << "the category's label";
  int32_t hit = 0;
  ASSERT_EQ(Send(area, chart, kChartHitTest, Point{at.h, at.v - 16}, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPartDataLabels, 1));
}

}  // namespace
}  // namespace zq

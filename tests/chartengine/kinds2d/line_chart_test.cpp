#include "chartengine/kinds2d/line_chart.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/parts/chart_parts.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/kind_charts.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using test::ChartWithSeries;
using test::Send;

constexpr PackedColour kRed = 0xFF000000, kBlue = 0x0000FF00;

ChartRecord LineOf(ChartArea& area, int8_t kind, const std::vector<std::vector<double>>& series) {
  ChartRecord chart = ChartWithSeries(kind, series);
  EXPECT_EQ(Send(area, chart, kChartSizeRecord), 0);
  chart.frame = {0, 0, 200, 300};
  chart.seriesFills[0].colour = kRed;
  if (chart.seriesFills.size() > 1) chart.seriesFills[1].colour = kBlue;
  EXPECT_EQ(Send(area, chart, kChartRecompute), 0);
  return chart;
}

TEST(LineChart, PutsEachPointInTheMiddleOfItsSlotAndStacksBySide) {
  ChartRecord chart = ChartWithSeries(kChartLine, {{1, 1, 1}});
  chart.plot = {0, 0, 100, 300};
  chart.axisMinimum = 0;
  chart.pixelsPerUnit = 10;
  const std::vector<Rect> markers = ComputeMarkerRects(chart);
  ASSERT_EQ(markers.size(), 3u);
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(markers[c].Centre().h, 50 + 100 * int(c));
    EXPECT_EQ(markers[c].Width(), 8);
  }
  EXPECT_EQ(markers[0].left, 46);
  EXPECT_EQ(markers[0].right, 54);
  EXPECT_EQ(markers[0].Centre().v, 90);

  ChartRecord stacked = ChartWithSeries(kChartLine, {{2}, {-1}, {3}});
  stacked.plot = {0, 0, 100, 300};
  stacked.axisMinimum = -5;
  stacked.pixelsPerUnit = 10;
  stacked.tail = Bytes{0, 0, 0, 0, 0, 1, 1, 0};
  const std::vector<Rect> points = ComputeMarkerRects(stacked);
  ASSERT_EQ(points.size(), 3u);
  for (const auto& [s, reach] : {std::pair{0, 2}, {1, -1}, {2, 5}})
    EXPECT_EQ(points[size_t(s)].Centre().v, 100 - (reach + 5) * 10) << s;
}

// The points divide the plot along the category axis: left to right in an upright chart, bottom
// to top in a horizontal one, and the other way when the category axis is reversed.
TEST(LineChart, TheCategoriesRunAlongTheirAxisInEitherOrientationAndDirection) {
  const struct {
    uint8_t horizontal, reversed;
    int along[3];
  } cases[] = {{0, 0, {50, 150, 250}},
               {0, 1, {250, 150, 50}},
               {1, 0, {250, 150, 50}},
               {1, 1, {50, 150, 250}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.horizontal) + " " + std::to_string(c.reversed));
    ChartRecord chart = ChartWithSeries(kChartLine, {{1, 1, 1}});
    chart.plot = {0, 0, 300, 300};
    chart.axisMinimum = 0;
    chart.pixelsPerUnit = 10;
    chart.tail = Bytes{0, 0, 0, 0, c.horizontal, 0, 1, 0};
    std::get<Chart2DPart>(chart.part).axes[0].reversed = c.reversed;
    const std::vector<Rect> markers = ComputeMarkerRects(chart);
    ASSERT_EQ(markers.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      const Point centre = markers[k].Centre();
      EXPECT_EQ(c.horizontal ? centre.v : centre.h, c.along[k]) << k;
      EXPECT_EQ(c.horizontal ? centre.h : centre.v, c.horizontal ? 10 : 290) << k;
    }
  }
}

// The legend names each series and shows its fill, in a new chart and after new data alike.
TEST(LineChart, TheLegendNamesEachSeriesInItsFill) {
  ChartArea area;
  for (const int8_t kind : {kChartLine, kChartMarkers}) {
    SCOPED_TRACE(int(kind));
    ChartRecord chart = ChartWithSeries(kind, {{1, 2}, {3, 4}});
    ASSERT_EQ(Send(area, chart, kChartSizeRecord), 0);
    ASSERT_EQ(chart.legend.entries.size(), 2u);
    EXPECT_EQ(chart.legend.entries[1].text, Bytes({'S', '2'}));
    EXPECT_EQ(chart.legend.entries[1].fill, chart.seriesFills[1]);

    ChartDataBlock data;
    for (int s = 0; s < 3; ++s) data.series.push_back({.values = test::Reals({1, 2})});
    data.categories = test::Texts({"A", "B"});
    data.seriesNames = test::Texts({"X", "Y", "Z"});
    ASSERT_EQ(Send(area, chart, kChartTakeData, &data), 0);
    ASSERT_EQ(chart.legend.entries.size(), 3u);
    EXPECT_EQ(chart.legend.entries[2].text, Bytes({'Z'}));
    EXPECT_EQ(chart.legend.entries[2].fill, chart.seriesFills[2]);
  }
}

// A line chart of one series has no series to name in its value tips; from two series on it has.
// A new line or area chart of more than ten categories turns its category labels to read
// upward; one of ten keeps them level.
TEST(LineChart, MoreThanTenCategoriesReadUpward) {
  test::StartedChart chart;
  const ObjectId area = chart.NewArea();
  struct Case {
    int32_t kind;
    int categories;
    bool up;
  } const cases[] = {{kChartLine, 10, false}, {kChartLine, 11, true}, {kChartArea, 10, false},
                     {kChartArea, 11, true},  {kChartLine, 2, false}};
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int i = 1; i <= c.categories; ++i) names.push_back(std::to_string(i));
    const int32_t id = chart.Command(
        kNewChartFromArraysSelector,
        {int32_t(area), c.kind, 2, HostArray::OfTexts(names), HostArray::OfTexts({"S"}),
         HostArray::OfReals(std::vector<double>(size_t(c.categories), 1.0))});
    ASSERT_EQ(chart.LastError(), 0) << c.kind << ", " << c.categories;
    const DrawObject* made = FindObjectById(chart.Area(area)->objects, false, id);
    ASSERT_NE(made, nullptr);
    const auto& part = std::get<Chart2DPart>(std::get<ChartRecord>(made->data).part);
    EXPECT_EQ(part.labels[0].arrangement == kLabelsReadUp, c.up) << c.kind << ", " << c.categories;
  }
}

TEST(LineChart, TipsNameTheSeriesFromTwoSeriesOn) {
  ChartArea area;
  for (const auto& [series, contents] :
       {std::pair{std::vector<std::vector<double>>{{1, 2}}, 5},
        std::pair{std::vector<std::vector<double>>{{1, 2}, {3, 4}}, 7}}) {
    ChartRecord chart = ChartWithSeries(kChartLine, series);
    chart.tips.contents = 7;
    ASSERT_EQ(Send(area, chart, kChartSizeRecord), 0);
    EXPECT_EQ(chart.tips.contents, contents) << series.size() << " series";
  }
}

TEST(LineChart, DrawsLinesAndMarkersAndFindsTheSeriesAtAMarker) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = LineOf(area, kChartLine, {{2, 8, 4}, {1, 3, 6}});
  TestCanvas canvas(360, 240);
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "line_chart");
  const std::vector<Rect> markers = ComputeMarkerRects(chart);
  ASSERT_EQ(markers.size(), 6u);
  EXPECT_EQ(canvas.At(markers[2].Centre().h, markers[2].Centre().v), kRed >> 8);
  EXPECT_EQ(canvas.At(markers[3].Centre().h, markers[3].Centre().v), kBlue >> 8);
  int32_t hit = 0;
  ASSERT_EQ(Send(area, chart, kChartHitTest, markers[3].Centre(), &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPartSeries, 2));
  // Beyond the plot's right edge, where no part of the chart lies, nothing is hit.
  ASSERT_EQ(Send(area, chart, kChartHitTest, Point{chart.plot.right + 10, chart.plot.top + 2}, &hit),
            0);
  EXPECT_EQ(hit, 0);
  ValueTipRequest tip{.point = markers[2].Centre()};
  ASSERT_EQ(Send(area, chart, kChartValueTip, &tip), 0);
  EXPECT_EQ(tip.category, 2);
  EXPECT_EQ(tip.series, 1);
  EXPECT_NE(tip.text.find('8'), std::string::npos) << tip.text;

  // In depth the lines become ribbons without markers or tips.
  ShadowBlock shadow{6, -6};
  ASSERT_EQ(Send(area, chart, kChartSetShadow, &shadow), 0);
  ValueTipRequest none{.point = markers[2].Centre()};
  ASSERT_EQ(Send(area, chart, kChartValueTip, &none), 0);
  EXPECT_TRUE(none.text.empty());
  TestCanvas deep(360, 240);
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(deep.portBits, "line_chart_ribbons");
}

// The lines are drawn inside the plot alone: a value above the scale's top ends its line at the
// plot's edge, not in the margin above it.
TEST(LineChart, LinesStopAtThePlotsEdge) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = LineOf(area, kChartLine, {{2, 8, 4}});
  ASSERT_GT(chart.plot.top, chart.bounds.top + 4) << "a margin above the plot";
  chart.series[0].values.reals[1] = 1000;  // far above the scale laid out for 8
  TestCanvas canvas(360, 240);
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  const Rect margin{chart.bounds.top, chart.plot.left, chart.plot.top, chart.plot.right};
  EXPECT_EQ(CountPixels(canvas.portBits, margin, kRed >> 8), 0);
  const Rect plot{chart.plot.top, chart.plot.left, chart.plot.top + 4, chart.plot.right};
  EXPECT_GT(CountPixels(canvas.portBits, plot, kRed >> 8), 0) << "the line runs up to the edge";
}

TEST(LineChart, MarkersAloneRefuseADepth) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = LineOf(area, kChartMarkers, {{2, 8, 4}});
  ShadowBlock shadow{6, -6};
  EXPECT_EQ(Send(area, chart, kChartSetShadow, &shadow), kErrKindAnswersNot);
  ChartOptionsBlock options{{0, 1, 2}};
  ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
  RawTailBlock raw;
  ASSERT_EQ(Send(area, chart, kChartGetRawTail, &raw), 0);
  EXPECT_EQ(raw.tail, Bytes({0, 0, 0, 0, 0, 1, 2, 0}));
  // Out of range, the direction and the stacking keep what they were; the markers byte is taken.
  ChartOptionsBlock wrong{{-1, 5, 7}};
  ASSERT_EQ(Send(area, chart, kChartSetOptions, &wrong), 0);
  ASSERT_EQ(Send(area, chart, kChartGetRawTail, &raw), 0);
  EXPECT_EQ(raw.tail, Bytes({0, 0, 0, 0, 0, 1, 7, 0}));
  const Bytes damaged{1, 2, 3, 4, 5};
  EXPECT_NE(Send(area, chart, kChartSizeRecord, &damaged), 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Data labels stand above their points: they are drawn, counted in the chart's bounds, hit
// before the points and marked when picked. In depth a click on a ribbon picks its series.
TEST(LineChart, DataLabelsStandAboveThePointsAndRibbonsAreHit) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = LineOf(area, kChartLine, {{2, 8, 4}, {1, 3, 6}});
  const Rect before = chart.bounds;
  DataLabelBlock labels{.position = 1, .content = 1, .orientation = 0};  // above, the value
  ASSERT_EQ(SetChartDataLabels(area, labels, chart), 0);
  ASSERT_EQ(Send(area, chart, kChartRecompute), 0);
  TestCanvas canvas(360, 240);
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "line_chart_labels");
  const std::vector<Rect> markers = ComputeMarkerRects(chart);
  ASSERT_EQ(markers.size(), 6u);
  const Rect point = markers[4];  // C of the first series: 4
  const Rect above{point.top - 16, point.left - 4, point.top, point.right + 4};
  EXPECT_LT(CountPixels(canvas.portBits, above, kWhitePixel), above.Width() * above.Height())
      << "its label";
  EXPECT_LE(chart.bounds.top, before.top) << "the labels are in the bounds";
  int32_t hit = 0;
  ASSERT_EQ(Send(area, chart, kChartHitTest, Point{point.Centre().h, point.top - 6}, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPartDataLabels, 1));

  chart.selectedPart = hit;
  TestCanvas marks(360, 240);
  TbxSetOrigin(-40, -10);
  ASSERT_EQ(Send(area, chart, kChartDrawPartOutlines), 0);
  EXPECT_GT(CountPixels(marks.portBits, above.Inset(-4), kBlackPixel), 0) << "its handles";

  ShadowBlock shadow{6, -6};
  ASSERT_EQ(Send(area, chart, kChartSetShadow, &shadow), 0);
  const std::vector<Rect> deep = ComputeMarkerRects(chart);
  // Half way along the first series' first segment, half way into its ribbon.
  const Point middle = Point{(deep[0].Centre().h + deep[2].Centre().h) / 2,
                             (deep[0].Centre().v + deep[2].Centre().v) / 2} +
                       Point{3, -3};
  chart.selectedPart = 0;
  ASSERT_EQ(Send(area, chart, kChartHitTest, middle, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPartSeries, 1));
}

}  // namespace
}  // namespace zq

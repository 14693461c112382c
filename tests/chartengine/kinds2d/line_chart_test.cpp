#include "chartengine/kinds2d/line_chart.h"

#include <gtest/gtest.h>

#include "chartengine/parts/chart_parts.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/kind_charts.h"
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
  const Bytes damaged{1, 2, 3, 4, 5};
  EXPECT_NE(Send(area, chart, kChartSizeRecord, &damaged), 0);
}

}  // namespace
}  // namespace zq

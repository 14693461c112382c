// Every 2D kind of this folder through a life of messages: made, laid out, drawn, given more
// series, stored and read back, hit and asked for tips everywhere, and changed into each other.

#include <gtest/gtest.h>

#include "chart/objects/chart_calls.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/kind_charts.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using test::ChartWithSeries;
using test::Reals;
using test::Send;

constexpr int8_t kKinds[] = {kChartArea, kChartLine,     kChartMarkers,
                             kChartPie,  kChartCircular, kChartXY};

void DrawAndProbe(ChartArea& area, ChartRecord& chart) {
  TestCanvas canvas(320, 240);
  TbxSetOrigin(-40, -20);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0) << int(chart.kind);
  for (int v = -20; v < 220; v += 23)
    for (int h = -40; h < 280; h += 23) {
      int32_t part = 0;
      EXPECT_EQ(Send(area, chart, kChartHitTest, Point{h, v}, &part), 0);
      ValueTipRequest tip{.point = {h, v}};
      const int16_t error = Send(area, chart, kChartValueTip, &tip);
      EXPECT_TRUE(error == 0 || error == kErrKindAnswersNot) << int(chart.kind);
      EXPECT_LE(tip.text.size(), 255u);
    }
  chart.selectedPart = int32_t(8) << 16 | 1;
  EXPECT_EQ(Send(area, chart, kChartDrawPartOutlines), 0);
  chart.selectedPart = 0;
}

TEST(Kinds2D, EveryKindLivesThroughMoreSeriesAReloadAndAChangeOfKind) {
  test::ChartTestHost host;
  for (const int8_t kind : kKinds) {
    ChartArea area;
    ChartRecord chart = ChartWithSeries(kind, {{1, 5, 3, 7}, {10, 80, 200, 370}});
    ASSERT_EQ(Send(area, chart, kChartSizeRecord), 0) << int(kind);
    chart.frame = {0, 0, 200, 260};
    chart.legend.shown = 1;
    ASSERT_EQ(Send(area, chart, kChartRecompute), 0);
    DrawAndProbe(area, chart);

    // More series than the tables were made for.
    ChartDataBlock data;
    for (int s = 0; s < 5; ++s) data.series.push_back({.values = Reals({1, 2, 3, 4, 5})});
    data.categories = Reals({1, 2, 3, 4, 5});
    data.seriesNames = Reals({1, 2, 3, 4, 5});
    ASSERT_EQ(Send(area, chart, kChartTakeData, &data), 0) << int(kind);
    ASSERT_EQ(Send(area, chart, kChartRecompute), 0);
    DrawAndProbe(area, chart);

    // Stored and read back into a new record of the same data.
    RawTailBlock raw;
    ASSERT_EQ(Send(area, chart, kChartGetRawTail, &raw), 0);
    ASSERT_TRUE(raw.tail) << int(kind);
    ChartRecord reloaded = chart;
    reloaded.tail.reset();
    ASSERT_EQ(Send(area, reloaded, kChartSizeRecord, &*raw.tail), 0) << int(kind);
    ASSERT_EQ(Send(area, reloaded, kChartRecompute), 0);
    DrawAndProbe(area, reloaded);

    for (const int8_t other : kKinds) {
      ChartRecord changed = chart;
      if (ChangeChartKind(area, other, changed) != 0) continue;
      ASSERT_EQ(Send(area, changed, kChartRecompute), 0);
      DrawAndProbe(area, changed);
    }
  }
}

}  // namespace
}  // namespace zq

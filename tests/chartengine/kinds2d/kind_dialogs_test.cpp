// The options dialogs of the round and line kinds, run from the test host's script.

#include <gtest/gtest.h>

#include "chartengine/kinds2d/area_chart.h"
#include "chartengine/kinds2d/line_chart.h"
#include "chartengine/kinds2d/pie_chart.h"
#include "chartengine/kinds2d/xy_chart.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/kind_charts.h"

namespace zq {
namespace {

using test::ChartTestHost;
using test::ChartWithSeries;
using test::Send;

// Gives each dialog a chart of two series by three categories whose tail exists before it opens.
// kChartSizeRecord goes without a stored tail, so the kind makes a new one, which PieTailOf and
// the other readers below depend on. The checks are EXPECT because a gtest ASSERT cannot stand in
// a function that returns a value.
ChartRecord Made(ChartArea& area, int8_t kind) {
  ChartRecord chart = ChartWithSeries(kind, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(Send(area, chart, kChartSizeRecord), 0);
  chart.frame = {0, 0, 200, 300};
  EXPECT_EQ(Send(area, chart, kChartRecompute), 0);
  return chart;
}

// The answer starts at -1, so a dialog that never writes it is told apart from a cancel, 0, and an
// OK, 1. The script for the dialog must be queued with ExpectDialog before this is called.
int32_t RunDialog(ChartArea& area, ChartRecord& chart) {
  int32_t accepted = -1;
  EXPECT_EQ(Send(area, chart, kChartRunOptionsDialog, int32_t(0), &accepted), 0);
  return accepted;
}

TEST(Kind2DDialogs, EachKindTakesWhatItsDialogSetsAndACancelChangesNothing) {
  ChartTestHost host;
  ChartArea area;

  ChartRecord pie = Made(area, kChartPie);
  const ChartRecord before = pie;
  // The angle is set before the cancel, so the run has a changed value to throw away; a bare
  // cancel would prove nothing about it.
  host.ExpectDialog("ct_PieOptions", {"vAngle", "vOk", "vCancel"},
                    {ChartTestHost::Set("vAngle", 45), ChartTestHost::Cancel()});
  EXPECT_EQ(RunDialog(area, pie), 0);
  EXPECT_EQ(pie, before) << "a cancel keeps every byte";
  host.ExpectDialog("ct_PieOptions", {"vAngle", "vOk", "vCancel"},
                    {ChartTestHost::Set("vAngle", 45), ChartTestHost::Ok()});
  EXPECT_EQ(RunDialog(area, pie), 1);
  EXPECT_EQ(PieTailOf(pie).startAngle, 45);

  ChartRecord areas = Made(area, kChartArea);
  // Proportions count only for stacked series, so vStack is set and hit before vProp. The two
  // boxes come back as one mode: both on reads as kAreaProportional.
  host.ExpectDialog(
      "ct_AreaChartOptions", {"vStack", "vProp", "vHoriz", "vOk", "vCancel"},
      {ChartTestHost::Set("vStack", 1), ChartTestHost::Hit("vStack"),
       ChartTestHost::Set("vProp", 1), ChartTestHost::Set("vHoriz", 1), ChartTestHost::Ok()});
  EXPECT_EQ(RunDialog(area, areas), 1);
  EXPECT_EQ(AreaTailOf(areas).stackMode, kAreaProportional);
  EXPECT_EQ(AreaTailOf(areas).horizontal, 1);

  ChartRecord lines = Made(area, kChartLine);
  // The radio buttons can change the record's kind and not just its tail: vRb1 turns the line
  // chart into kChartMarkers. The next run opens the same dialog on that markers chart, and vRb2
  // brings it back to kChartLine with the markers byte at 0.
  host.ExpectDialog("ct_LineChartOptions",
                    {"vStack", "vHoriz", "vRb1", "vRb2", "vRb3", "vOk", "vCancel"},
                    {ChartTestHost::Hit("vRb1"), ChartTestHost::Ok()});
  EXPECT_EQ(RunDialog(area, lines), 1);
  EXPECT_EQ(lines.kind, kChartMarkers) << "markers only";
  host.ExpectDialog("ct_LineChartOptions",
                    {"vStack", "vHoriz", "vRb1", "vRb2", "vRb3", "vOk", "vCancel"},
                    {ChartTestHost::Hit("vRb2"), ChartTestHost::Ok()});
  EXPECT_EQ(RunDialog(area, lines), 1);
  EXPECT_EQ(lines.kind, kChartLine);
  EXPECT_EQ(LineTailOf(lines).markers, 0);
  // Its two check boxes stack the series and lay the chart on its side, and clear them again.
  for (const int32_t box : {1, 0}) {
    // The order 1, then 0 matters: the second pass clears boxes that the first has set, so both
    // directions of the change are seen.
    host.ExpectDialog("ct_LineChartOptions",
                      {"vStack", "vHoriz", "vRb1", "vRb2", "vRb3", "vOk", "vCancel"},
                      {ChartTestHost::Set("vStack", box), ChartTestHost::Set("vHoriz", box),
                       ChartTestHost::Ok()});
    EXPECT_EQ(RunDialog(area, lines), 1);
    EXPECT_EQ(LineTailOf(lines).stackMode, box);
    EXPECT_EQ(LineTailOf(lines).horizontal, box);
  }

  ChartRecord xy = Made(area, kChartXY);
  const std::vector<std::string> items{"vShowLine", "pRB1", "pRB2", "pRB3", "pRB4",   "lRB1",
                                       "lRB2",      "lRB3", "vOK",  "vOk",  "vCancel"};
  // Both scripts are queued before the first run and are used in this order. Hitting pRB1 and lRB1
  // leaves neither points nor lines to show, the one state in which vOK must be disabled.
  host.ExpectDialog(
      "CT_XYOptions", items,
      {ChartTestHost::Hit("pRB1"), ChartTestHost::Hit("lRB1"), ChartTestHost::Cancel()});
  host.ExpectDialog("CT_XYOptions", items,
                    {ChartTestHost::Hit("pRB3"), ChartTestHost::Hit("lRB3"),
                     ChartTestHost::Set("vShowLine", 1), ChartTestHost::Ok()});
  EXPECT_EQ(RunDialog(area, xy), 0);
  // Read between the two runs, while the last dialog is still the cancelled one.
  EXPECT_FALSE(host.LastDialogItems().at("vOK").enabled) << "nothing to show: no OK";
  EXPECT_EQ(RunDialog(area, xy), 1);
  const XYTail tail = XYTailOf(xy);
  EXPECT_EQ(tail.pointStyle, kPointsSquare);
  EXPECT_EQ(tail.lineStyle, kLinesArrowed);
  EXPECT_EQ(tail.regressionShown, 1);
  EXPECT_TRUE(host.DialogsDone());
}


// The area chart's options open with "vStack" enabled unless the value scale holds dates, and
// "vProp" enabled only when, besides, the series are stacked.
TEST(Kind2DDialogs, TheAreaOptionsEnableProportionsOnlyForStackedNumbers) {
  ChartTestHost host;
  ChartArea area;
  // Each case gives the chart's state before the dialog opens and the two enabled flags expected
  // in it. The third differs from the second only in its dates, so it shows that a date scale
  // disables both boxes even when the series are stacked.
  struct Case {
    uint8_t stackMode;
    bool dates;
    bool stackEnabled, proportionEnabled;
  };
  const Case cases[] = {{kAreaLayered, false, true, false},
                        {kAreaStacked, false, true, true},
                        {kAreaStacked, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.stackMode) << (c.dates ? " dates" : ""));
    ChartRecord chart = Made(area, kChartArea);
    ChartOptionsBlock options{{0, c.stackMode}};
    ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
    // Set straight on the record once the stacking has been taken, so the dialog meets a chart
    // that is stacked and has dates at the same time.
    if (c.dates) chart.scaleKind = kScaleDate;
    // The script only cancels, so the flags read afterwards are those the dialog opened with and
    // no hit has altered them.
    host.ExpectDialog("ct_AreaChartOptions", {"vStack", "vProp", "vHoriz", "vOk", "vCancel"},
                      {ChartTestHost::Cancel()});
    EXPECT_EQ(RunDialog(area, chart), 0);
    EXPECT_EQ(host.LastDialogItems().at("vStack").enabled, c.stackEnabled);
    EXPECT_EQ(host.LastDialogItems().at("vProp").enabled, c.proportionEnabled);
  }
  EXPECT_TRUE(host.DialogsDone());
}

}  // namespace
}  // namespace zq

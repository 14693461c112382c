/*
 * Chooses Options in the Chart menu for five 3D chart setups and checks that OK stores the values
 * entered on the form while Cancel keeps the old ones. Each case makes a new area and chart,
 * scripts the dialog on the test host, dispatches the menu item and reads the options back with a
 * command. The script has to be handed to the host before the dispatch, because the form opens and
 * is answered inside that call.
 */
#include <gtest/gtest.h>

#include "chart/editor/chart_menus.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/chart_objects.h"
#include "chartengine/chart_values.h"
#include "chartengine/editing/chart_editing.h"
#include "support/chart/started_chart.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using test::ChartTestHost;

constexpr int kOptionsItem = 9;  // of the Chart menu

// The options of the selected 3D chart, as the Chart menu's Options item opens them on the kind's
// own form, and as command 86 reads them back (the count first, then the kind's values).
class KindOptionsMenu : public testing::Test {
 protected:
  // Points gChart at this fixture's globals. current_ is declared after chart, so the globals
  // exist when it is built and are still there when it is destroyed.
  KindOptionsMenu() : current_(gChart, chart.globals.get()) {}

  std::vector<int16_t> Options(ObjectId area, int32_t id) {
    ChartCommandArguments args{{int32_t(area), id, HostArray::OfIntegers({})}};
    chart.Command(kGetChartOptionsSelector, args);
    EXPECT_EQ(chart.LastError(), 0);
    std::vector<int16_t> values;
    // The command fills the array passed in empty as argument 2. Its elements run from 1 to count,
    // and one without a number becomes -1, so it shows as a mismatch and is not dropped.
    if (const HostArray* array = args.Array(2))
      for (int32_t i = 1; i <= array->count; ++i)
        values.push_back(int16_t(array->Number(i).value_or(-1)));
    return values;
  }

  const test::ToolResources resources;
  test::StartedChart chart{18000};

 private:
  static constexpr int32_t kGetChartOptionsSelector = 86;
  ScopedValue<ChartModuleGlobals*> current_;
};

TEST_F(KindOptionsMenu, TheOptionsFormStoresWhatTheUserSetUnlessCancelled) {
  struct Case {
    const char* what;
    int32_t kind;
    const char* form;
    std::vector<std::string> items;
    std::vector<ChartTestHost::Step> steps;
    std::vector<int16_t> before, after;
  };
  // In before and after the first number counts the rest: {2, 1, 75} holds the two values 1 and
  // 75. Setting vSerGap to 0 and vSerVal to 40 turns it into {2, 0, 40}.
  const Case cases[] = {
      {"3D line",
       kChart3DLine,
       "ct_3DLineOptions",
       {"vSerVal", "vSerGap", "vSerWidth", "vOk", "vCancel"},
       {ChartTestHost::Set("vSerGap", 0), ChartTestHost::Set("vSerVal", 40)},
       {2, 1, 75},
       {2, 0, 40}},
      {"3D line, a share past 100",
       kChart3DLine,
       "ct_3DLineOptions",
       {"vSerVal", "vSerGap", "vSerWidth", "vOk", "vCancel"},
       {ChartTestHost::Set("vSerVal", 140)},
       {2, 1, 75},
       {2, 1, 75}},
      {"surface",
       kChartSurface,
       "ct_3DSurfaceOptions",
       {"vTops", "vOk", "vCancel"},
       {ChartTestHost::Set("vTops", 0)},
       {1, 1},
       {1, 0}},
      {"spike",
       kChartSpike,
       "ct_3DSpikeOptions",
       {"vOval", "vSquare", "vOk", "vCancel"},
       {ChartTestHost::Set("vOval", 0), ChartTestHost::Set("vSquare", 1)},
       {1, 0},
       {1, 1}},
      {"triangle",
       kChartTriangle,
       "ct_3DTriangleOptions",
       {"vSerVal", "vSerGap", "vSerWidth", "vFlip", "vPlot", "vOk", "vCancel"},
       {ChartTestHost::Set("vFlip", 1), ChartTestHost::Set("vPlot", 1),
        ChartTestHost::Set("vSerGap", 0), ChartTestHost::Set("vSerVal", 10)},
       {4, 0, 0, 1, 75},
       {4, 1, 1, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectId area = chart.NewArea(1, {0, 0, 200, 400}, c.what);
    DrawObject* object = chart.NewChart(area, c.kind);
    ASSERT_NE(object, nullptr);
    // The menu item acts on the selected chart, so the new chart must be the selection before
    // anything is dispatched.
    ASSERT_EQ(SelectedChartObject(*chart.Area(area)), object);
    ASSERT_EQ(Options(area, object->id), c.before);

    // Cancelled, the same changes leave the chart as it was, and the area unchanged.
    chart.Area(area)->modified = false;
    std::vector<ChartTestHost::Step> steps = c.steps;
    steps.push_back(ChartTestHost::Cancel());
    chart.host.ExpectDialog(c.form, c.items, steps);
    EXPECT_EQ(DispatchMenuCommand(*chart.Area(area), kChartMenu, kOptionsItem), 0);
    EXPECT_TRUE(chart.host.DialogsDone());
    EXPECT_EQ(Options(area, object->id), c.before);
    EXPECT_FALSE(chart.Area(area)->modified);

    // Only the closing step changes from Cancel to OK, so both rounds make the same edits and
    // differ in nothing but the way the form is left.
    steps.back() = ChartTestHost::Ok();
    chart.host.ExpectDialog(c.form, c.items, steps);
    EXPECT_EQ(DispatchMenuCommand(*chart.Area(area), kChartMenu, kOptionsItem), 0);
    EXPECT_TRUE(chart.host.DialogsDone());
    EXPECT_EQ(Options(area, object->id), c.after);
    // OK marks the area modified even in the 140 case, whose values end as they began.
    EXPECT_TRUE(chart.Area(area)->modified);
  }
}

}  // namespace
}  // namespace zq

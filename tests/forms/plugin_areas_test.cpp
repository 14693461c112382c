#include "forms/plugin_areas.h"

#include <cstring>

#include <gtest/gtest.h>

#include "chart/module/chart_entry.h"
#include "chartengine/commands/command_table.h"
#include "forms/drawing/editing_painters.h"
#include "language/values/variables.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/process/process.h"
#include "support/chart/chart_test_host.h"
#include "support/engine/process_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

class PluginAreasTest : public ProcessTest {
 protected:
  ~PluginAreasTest() override {
    UnloadPluginPackages();
    gLoadedPackages.clear();
    gPluginCommands.clear();
  }

  static VariableObjectRecord Area(VariableObjectKind kind, std::string_view command) {
    VariableObjectRecord area;
    area.subKind = kind;
    area.varName = "vArea";
    area.text = command;
    area.rect = {10, 10, 50, 110};
    return area;
  }
  // What the test package's area routine noted: the last event, the description's code, the
  // start's table and the last update's width.
  static std::array<int32_t, 5> Noted() {
    std::array<int32_t, 5> words;
    std::memcpy(words.data(), gLoadedPackages[0].entry.workArea, sizeof words);
    return words;
  }
  static void Send(VariableObjectRecord& area, int what, AreaCall call = AreaCall::kEvent) {
    gExternalEvent = {.what = what};
    SendEventToAreaObject(area, call);
  }
};

// The routine that the area's title names hears of the object, takes the area at its start and
// gives it up at its end; its data is the area's variable.
PROCESS_TEST(PluginAreasTest, APluginAreaIsDrivenByThePackageRoutineThatItNames) {
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  VariableObjectRecord area = Area(VariableObjectKind::kPluginArea, "Area");
  SendObjectEventToPluginArea(area, 0, 1, 3, 1);
  EXPECT_EQ(Noted()[2], ZQ_OBJECT_DESCRIPTION);
  EXPECT_EQ(Noted()[1], 16) << "the start follows the description";
  EXPECT_EQ(Noted()[3], 3) << "the table comes as the time";
  EXPECT_EQ(area.area.data, 77);
  EXPECT_EQ(FindVariableInProcess("vArea").AsLong(), 77);

  Send(area, 6);
  EXPECT_EQ(Noted()[4], 100);
  Send(area, 40);
  Send(area, 21);
  EXPECT_TRUE(area.area.focused && area.area.selected);
  Send(area, 22);
  EXPECT_FALSE(area.area.selected);
  Send(area, 0, AreaCall::kClose);
  EXPECT_EQ(Noted()[1], 17);
  EXPECT_EQ(FindVariableInProcess("vArea").AsLong(), 0);

  // No such routine, or a package that is gone: nothing is called, and the message says so.
  VariableObjectRecord unnamed = Area(VariableObjectKind::kPluginArea, "No such");
  Send(unnamed, 6);
  EXPECT_EQ(gExternalEvent.message, kNoPluginAnswer);
  UnloadPluginPackages();
  Send(area, 6);
  EXPECT_EQ(gExternalEvent.message, kNoPluginAnswer);
  EXPECT_TRUE(user.errors.empty());
}

// In a dialog, the area's "#" variable may name a procedure to drive it instead; a number that
// names none calls nothing.
PROCESS_TEST(PluginAreasTest, ADialogsAreaMayBeDrivenByTheProcedureItsVariableNames) {
  VariableObjectRecord area = Area(VariableObjectKind::kPluginArea, "");
  int calls = 0;
  AreaCallback callback;
  callback.call = [&](int32_t& data, std::string_view name, const Rect& rect, EventRecord& event) {
    ++calls;
    data = 5;
    event.message = rect.Width();
    EXPECT_EQ(name, "vArea");
  };
  const ScopedMember dialog(gCurrentProcess->marks, ProcessMark::kInDialogContext);
  SetVariableInProcess("vArea#", TypedValue::Longint(callback.id));
  Send(area, 6);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(gExternalEvent.message, 100);
  EXPECT_EQ(FindVariableInProcess("vArea").AsLong(), 5);
  Send(area, kAreaDesignDrawCode);
  EXPECT_EQ(calls, 1) << "the design drawing is not the procedure's";

  SetVariableInProcess("vArea#", TypedValue::Longint(callback.id + 1000));
  Send(area, 6);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(gExternalEvent.message, kNoPluginAnswer);

  // The module's own events, 600 to 650, are not the procedure's either.
  SetVariableInProcess("vArea#", TypedValue::Longint(callback.id));
  for (const auto& [what, theProcedures] :
       {std::pair(599, true), {600, false}, {650, false}, {651, true}}) {
    const int before = calls;
    Send(area, what);
    EXPECT_EQ(calls - before, theProcedures ? 1 : 0) << what;
  }
}

// A chart area goes to the chart module's entry: unstarted, it draws the placeholder; started on a
// host, the start makes the module an area of its own.
PROCESS_TEST(PluginAreasTest, AChartAreaReachesTheChartModule) {
  VariableObjectRecord area = Area(VariableObjectKind::kChartArea, "");
  {
    TestCanvas canvas(200, 100);
    DrawChartAreaObject(area, area.rect);
    EXPECT_EQ(canvas.At(10, 30), kBlackPixel) << "the placeholder's frame";
    SaveScreenshot(canvas.portBits, "chart_area_placeholder");
  }
  test::ChartTestHost host;
  InstallChartEngine();
  ASSERT_EQ(DispatchChartModuleCall(kChartInitialise, {}, gHostChartGlobals, nullptr), kChartReady);
  SendObjectEventToPluginArea(area, 0, 1, 1, 1);
  EXPECT_NE(area.area.data, 0) << "the module's area";
  EXPECT_EQ(FindVariableInProcess("vArea").AsLong(), area.area.data);
  Send(area, 0, AreaCall::kClose);
  EXPECT_EQ(area.area.data, 0);
  IgnoreError(Error(DispatchChartModuleCall(kChartTerminate, {}, gHostChartGlobals, nullptr)));
}

}  // namespace
}  // namespace zq

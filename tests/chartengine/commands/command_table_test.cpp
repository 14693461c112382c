#include <gtest/gtest.h>

#include "chart/module/chart_globals.h"
#include "support/chart/started_chart.h"
#include "support/scoped_fault.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

TEST(CommandTable, SelectorsWithoutARoutineDoNothingAndACancelIsNoSuccess) {
  test::StartedChart chart;
  for (const int32_t selector : {1, 120, 499, 501}) {
    EXPECT_EQ(chart.Command(selector, {int32_t(-1)}), 0) << selector;
    EXPECT_EQ(chart.LastError(), 0) << selector;
  }
  // Withdrawing without a name asks the user which item; a cancel is never a success.
  chart.host.ExpectDialog("ct_HLChoose", {test::ChartTestHost::kAnyItems},
                          {test::ChartTestHost::Cancel()});
  chart.Command(kUnpublishLinkSelector, {int32_t(-1), Str255()});
  EXPECT_EQ(chart.LastError(), kCmdCancelled) << "never a success it did not earn";
}

TEST(CommandTable, AreaReferencesAreCheckedBeforeTheRoutineRuns) {
  test::StartedChart chart;
  const ObjectId area = chart.NewArea();
  EXPECT_EQ(chart.Command(kCountObjectsSelector, {int32_t(area), int32_t(-1)}), 0);
  EXPECT_EQ(chart.LastError(), 0);
  chart.Command(kCountObjectsSelector, {int32_t(-1), int32_t(-1)});
  EXPECT_EQ(chart.LastError(), 0) << "-1 is the default area";
  chart.Command(kCountObjectsSelector, {int32_t(area + 1000), int32_t(-1)});
  EXPECT_EQ(chart.LastError(), kCmdNoArea);
}

// A command whose result is a handle, short of memory at any one of its allocations, either gives
// the handle or fails: it never answers no error without the handle. Short of memory for the
// handle itself, it fails with the memory error.
TEST(CommandTable, AResultThatFindsNoMemoryIsAHandleOrAnError) {
  test::StartedChart chart;
  const ObjectId area = chart.NewArea();
  const int32_t ref = int32_t(area);
  ASSERT_NE(chart.NewChart(area, kChartColumn), nullptr);
  struct Case {
    const char* what;
    int32_t selector;
    std::vector<CommandValue> values;
  };
  const Case cases[] = {
      {"a picture of every object", kObjectsPictureSelector, {ref, int32_t(-2)}},
      {"a picture alone", kObjectsPictureSelector, {ref, int32_t(-3)}},
  };
  const auto run = [&](const Case& c, int failing, int* calls = nullptr) {
    ChartCommandArguments args{c.values};
    ChartCallResult result;
    {
      const test::ScopedFault fault(
          {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .first = failing});
      IgnoreError(Error(DispatchChartModuleCall(c.selector, &args, chart.globals, &result)));
      if (calls) *calls = fault.CallsSeen();
    }
    const bool handed = bool(result.picture);
    if (result.picture) TbxDisposeHandle(result.picture);
    return std::pair{handed, chart.LastError()};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    ASSERT_EQ(run(c, test::kForever, &calls), (std::pair<bool, int16_t>{true, 0}));
    ASSERT_GT(calls, 0);
    for (int failing = 1; failing <= calls; ++failing) {
      SCOPED_TRACE("allocation " + std::to_string(failing));
      const auto [handed, error] = run(c, failing);
      EXPECT_EQ(handed, error == 0);
    }
    EXPECT_EQ(run(c, calls).second, kErrMemoryFull) << "the handle of the result itself";
  }
}

// Each caller keeps its last failing code until its own next success; the named error procedure
// hears of every failure, with the area, the code and its text.
TEST(CommandTable, ErrorsAreKeptPerCallerAndReachTheErrorProcedure) {
  const test::ToolResources resources;
  test::StartedChart chart;
  const ObjectId area = chart.NewArea();
  chart.host.procedures["OnChartError"] = 7;
  chart.Command(kSetErrorProcedureSelector, {Str255("OnChartError")});

  chart.host.callerId = 1;
  chart.Command(kObjectsKindSelector, {int32_t(area), int32_t(42)});
  ChartCommandArguments query{{Str255()}};
  EXPECT_EQ(chart.Command(kLastErrorSelector, query), kCmdNoSuchObject);
  EXPECT_EQ(query.Text(0), "No object has that number.");
  ASSERT_EQ(chart.host.procedureCalls.size(), 1u);
  EXPECT_EQ(chart.host.procedureCalls[0],
            (std::vector<int32_t>{7, int32_t(area), kCmdNoSuchObject}));
  EXPECT_EQ(chart.host.procedureTexts, (std::vector<std::string>{"No object has that number."}));

  chart.host.callerId = 2;
  chart.Command(kCountObjectsSelector, {int32_t(area), int32_t(-1)});
  EXPECT_EQ(chart.LastError(), 0);
  chart.host.callerId = 1;
  EXPECT_EQ(chart.LastError(), kCmdNoSuchObject) << "another caller's success changes nothing";
  chart.Command(kCountObjectsSelector, {int32_t(area), int32_t(-1)});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_TRUE(chart.globals->callerErrors.empty());

  chart.Command(kSetErrorProcedureSelector, {Str255()});
  chart.Command(kObjectsKindSelector, {int32_t(area), int32_t(42)});
  EXPECT_EQ(chart.host.procedureCalls.size(), 1u) << "reporting is off";

  // A procedure that the host does not find, and a caller that the host cannot name: nothing is
  // reported, and the last result still tells what failed.
  chart.Command(kSetErrorProcedureSelector, {Str255("NoSuchMethod")});
  chart.host.callerId = 0;
  chart.Command(kObjectsKindSelector, {int32_t(area), int32_t(42)});
  EXPECT_EQ(chart.host.procedureCalls.size(), 1u);
  EXPECT_EQ(chart.LastError(), kCmdNoSuchObject);
}

}  // namespace
}  // namespace zq

#include "chartengine/editing/graph_window.h"

#include <gtest/gtest.h>

#include "chart/module/chart_entry.h"
#include "chartengine/commands/command_table.h"
#include "platform/ui/windows.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/plugins/plugin_runtime.h"
#include "support/engine/process_fixture.h"

// A graph window is a plug-in's window with a chart that the module makes in it. Here the
// test package's "Window" routine takes the windows, and a stand-in for the engine records the
// selectors that arrive and answers them.

namespace zq {
namespace {

class GraphWindow : public ProcessTest {
 protected:
  static inline std::vector<int32_t> sent;
  static inline int32_t fieldsAnswer = 7;   // the chart that 26 makes
  static inline int32_t creationAnswer = 0;  // what 500 answers; 0 is a chart made
  static inline int32_t arraysAnswer = 9;    // the chart that 27 makes
  // The counts of the categories, names and values that the last 27 was given.
  static inline std::vector<int32_t> arrayCounts;

  static void Record(int32_t selector, ChartCommandArguments* args, ChartCallResult* result) {
    sent.push_back(selector);
    if (selector == kNewChartFromArraysSelector && args) {
      arrayCounts.clear();
      for (size_t i = 3; i <= 5; ++i)
        arrayCounts.push_back(args->Array(i) ? args->Array(i)->count : -1);
    }
    if (!result) return;
    if (selector == kNewChartFromFieldsSelector) result->value = fieldsAnswer;
    if (selector == 500) result->value = creationAnswer;
    if (selector == kNewChartFromArraysSelector) result->value = arraysAnswer;
  }
  void EnterProcess() {
    ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
    routine = FindPluginCommandByName("Window");
    gHostChartGlobals = std::make_unique<ChartModuleGlobals>();
    gHostChartGlobals->commandsOn = true;
    gExecuteChartCommand = Record;
    sent.clear();
  }
  void LeaveProcess() {
    gHostChartGlobals.reset();
    gExecuteChartCommand = nullptr;
    UnloadPluginPackages();
    gLoadedPackages.clear();
    gPluginCommands.clear();
  }

  int routine = 0;
};

PROCESS_TEST(GraphWindow, AHostsChartShowsItsWindowOnlyOnceItIsMade) {
  // From a category field and value fields: 26, then the variant of graph type 2 (87).
  EXPECT_EQ(OpenGraphWindowFromHost(0, routine, 2, 1, 1, HostArray::OfIntegers({2, 3})), 7);
  EXPECT_EQ(sent, (std::vector<int32_t>{kNewChartFromFieldsSelector, 87}));
  Window* first = TbxFrontWindow();
  ASSERT_TRUE(IsExternalWindow(first));
  EXPECT_TRUE(first->visible);

  // No value fields: the creation routine makes the chart; when it refuses, only the window
  // just opened closes.
  sent.clear();
  creationAnswer = 20;
  EXPECT_EQ(OpenGraphWindowFromHost(0, routine, 2, 1, 1, HostArray::OfIntegers({})), 0);
  EXPECT_EQ(sent, (std::vector<int32_t>{500}));
  EXPECT_EQ(gExternalWindowCount, 1);
  creationAnswer = 0;
  EXPECT_EQ(OpenGraphWindowFromHost(0, routine, 2, 1, 0, HostArray::OfIntegers({2})), 1);
  EXPECT_TRUE(TbxFrontWindow()->visible);
  EXPECT_EQ(gExternalWindowCount, 2);

  // A pie that could not be made gets no data labels, and its window goes.
  sent.clear();
  fieldsAnswer = 0;
  EXPECT_EQ(OpenGraphWindowFromHost(0, routine, 7, 1, 1, HostArray::OfIntegers({2})), 0);
  EXPECT_EQ(sent, (std::vector<int32_t>{kNewChartFromFieldsSelector}));
  EXPECT_EQ(gExternalWindowCount, 2);
}

// From arrays: the window opens shown and counts among the staggered ones, and the chart is
// made in it by 27; a variant follows by 87, a pie's data labels by 109, and nothing follows a
// chart that could not be made.
PROCESS_TEST(GraphWindow, AChartOfArraysIsMadeInANewWindowAndGetsItsVariant) {
  const HostArray categories = HostArray::OfTexts({"A", "B"}), names = HostArray::OfTexts({"S"}),
                  values = HostArray::OfReals({1, 2});
  const int staggered = gGraphWindowsStaggered;
  EXPECT_EQ(OpenGraphWindow(0, routine, 3, categories, names, values), 9);
  EXPECT_EQ(sent, (std::vector<int32_t>{kNewChartFromArraysSelector, 87}));
  EXPECT_EQ(arrayCounts, (std::vector<int32_t>{2, 1, 2})) << "categories, names, values";
  Window* first = TbxFrontWindow();
  ASSERT_TRUE(IsExternalWindow(first));
  EXPECT_TRUE(first->visible);
  EXPECT_EQ(gGraphWindowsStaggered, staggered + 1);

  sent.clear();
  EXPECT_EQ(OpenGraphWindow(0, routine, 7, categories, names, values), 9);
  EXPECT_EQ(sent, (std::vector<int32_t>{kNewChartFromArraysSelector, 109}));
  EXPECT_NE(TbxFrontWindow(), first) << "a window of its own";
  EXPECT_EQ(gGraphWindowsStaggered, staggered + 2);

  sent.clear();
  arraysAnswer = 0;
  EXPECT_EQ(OpenGraphWindow(0, routine, 3, categories, names, values), 0);
  EXPECT_EQ(sent, (std::vector<int32_t>{kNewChartFromArraysSelector}));
  arraysAnswer = 9;
}

PROCESS_TEST(GraphWindow, ItsAreaBecomesAPlainView) {
  SetGraphTitles(5);
  EXPECT_EQ(sent, (std::vector<int32_t>{kResetAreaSelector, kSetEditFlagsSelector, 24, 24, 24,
                                        24, 24, 105}));
}

}  // namespace
}  // namespace zq

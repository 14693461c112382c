#include "chart/module/chart_entry.h"
#include "chartengine/commands/command_arguments.h"
#include "chartengine/commands/command_table.h"
#include "support/engine/language_host.h"

// Routine 298 sends its selectors through the chart module's entry; with the module started (here
// a stand-in for the engine that records what arrives) they come in the routine's order.

namespace zq {
namespace {

struct Sent {
  int32_t selector;
  std::vector<CommandValue> values;
};

class ChartRoutine : public LanguageTest {
 protected:
  static inline std::vector<Sent> sent;
  static inline int32_t statusAnswer = 1;
  static inline int32_t kindAnswer = 8;
  static inline int32_t kindOnceTyped = 0;  // the answer to 92 after a 93, when not 0

  static void Record(int32_t selector, ChartCommandArguments* args, ChartCallResult* result) {
    sent.push_back({selector, args ? args->values : std::vector<CommandValue>()});
    if (selector == 64) result->value = statusAnswer;
    if (selector == 92) {
      const bool typed =
          std::ranges::any_of(sent, [](const Sent& each) { return each.selector == 93; });
      result->value = typed && kindOnceTyped ? kindOnceTyped : kindAnswer;
    }
  }
  void StartModule() {
    gHostChartGlobals = std::make_unique<ChartModuleGlobals>();
    gHostChartGlobals->commandsOn = true;
    gExecuteChartCommand = Record;
    sent.clear();
  }
  void TearDown() override {
    gHostChartGlobals.reset();
    gExecuteChartCommand = nullptr;
    LanguageTest::TearDown();
  }
  static std::vector<int32_t> Selectors() {
    std::vector<int32_t> selectors;
    for (const Sent& each : sent) selectors.push_back(each.selector);
    return selectors;
  }
};

PROCESS_TEST(ChartRoutine, SendsScalesOptionsAndLabelsInItsOrder) {
  OpenWithMethods({{"Draw",
                    "area:=7\nDraw a chart(area;0;0;1;5;The value false;The value false;The value "
                    "true;\"Jan\";\"Feb\")"}});
  StartModule();
  ASSERT_TRUE(Run("Draw"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Selectors(), (std::vector<int32_t>{64, 92, 86, 93, 41, 32, 32, 95, 95}));
  ASSERT_EQ(sent.size(), 9u);
  EXPECT_EQ(std::get<int32_t>(sent[0].values[0]), 7) << "the area";
  EXPECT_EQ(std::get<int16_t>(sent[4].values[2]), 0) << "bounds 1 and 5 are not automatic";
  EXPECT_EQ(std::get<double>(sent[4].values[7]), 5);
  EXPECT_EQ(std::get<int16_t>(sent[6].values[4]), 1) << "option 2 takes argument 8";
  EXPECT_EQ(std::get<std::string>(sent[8].values[3]), "Feb");
}

// A line or markers chart given an x scale is first made an xy chart from its categories: its type
// word goes out as 80. A line chart is asked its kind again, and when that is xy (80 stands for 8)
// options 1, 1 and 0 go out.
PROCESS_TEST(ChartRoutine, ALineOrMarkersChartWithAnXScaleIsMadeXY) {
  OpenWithMethods({{"Draw",
                    "area:=7\nDraw a chart(area;0;0;1;5;The value true;The value false;The value "
                    "false)"}});
  const struct {
    int32_t kind, kindOnceTyped;
    std::vector<int32_t> selectors;
  } cases[] = {{4, 0, {64, 92, 93, 92, 41, 113, 32, 32}},
               {4, 8, {64, 92, 93, 92, 87, 41, 113, 32, 32}},
               {5, 8, {64, 92, 93, 41, 113, 32, 32}}};
  for (const auto& [kind, typed, selectors] : cases) {
    StartModule();
    const ScopedValue answer(kindAnswer, kind);
    const ScopedValue answerAgain(kindOnceTyped, typed);
    ASSERT_TRUE(Run("Draw"));
    EXPECT_EQ(LanguageError(), kNoErr);
    ASSERT_EQ(Selectors(), selectors) << kind << " " << typed;
    EXPECT_EQ(std::get<int32_t>(sent[2].values[2]), 80) << kind;
    if (selectors[4] == 87) {
      const HostArray& options = std::get<HostArray>(sent[4].values[2]);
      EXPECT_EQ(options.elements, HostArray::OfIntegers({1, 1, 0}).elements);
    }
  }
}

PROCESS_TEST(ChartRoutine, StopsWithoutAnAreaOrAChart) {
  OpenWithMethods(
      {{"None",
        "area:=0\nDraw a chart(area;0;0;0;0;The value true;The value false;The value false)"},
       {"Empty",
        "area:=3\nDraw a chart(area;0;0;0;0;The value true;The value false;The value false)"}});
  StartModule();
  ASSERT_TRUE(Run("None"));
  EXPECT_TRUE(sent.empty());
  statusAnswer = 0;
  ASSERT_TRUE(Run("Empty"));
  EXPECT_EQ(Selectors(), (std::vector<int32_t>{64}));
  statusAnswer = 1;

  // Without the module's globals, as in the program, nothing reaches the engine.
  gHostChartGlobals.reset();
  sent.clear();
  ASSERT_TRUE(Run("Empty"));
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace zq

#include "chart/objects/chart_objects.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/stand_in_kind.h"

namespace zq {
namespace {

// With the chart engine itself, on the chart module's test host: the routine finds the area's
// chart and sets its scale.
class ChartRoutineOnAChart : public LanguageTest {
 protected:
  void TearDown() override {
    if (gHostChartGlobals)
      IgnoreError(Error(DispatchChartModuleCall(kChartTerminate, {}, gHostChartGlobals, nullptr)));
    gHostChartGlobals.reset();
    gExecuteChartCommand = nullptr;
    LanguageTest::TearDown();
  }
};

PROCESS_TEST(ChartRoutineOnAChart, SetsTheScaleOfTheAreasChart) {
  test::ChartTestHost host;
  test::StandInKinds kinds{{kChartColumn}};
  InstallChartEngine();
  ASSERT_EQ(DispatchChartModuleCall(kChartInitialise, {}, gHostChartGlobals, nullptr), 0);
  ChartArea* area = nullptr;
  int32_t made = 0;
  {
    ChartCallResult result;
    ChartCommandArguments args;
    ASSERT_EQ(DispatchChartModuleCall(kNewAreaSelector, &args, gHostChartGlobals, &result), 0);
    const int32_t reference = result.value;
    ChartCommandArguments chart{{reference, 2, 2, HostArray::OfTexts({"Jan", "Feb"}),
                                 HostArray::OfTexts({"Sales"}), HostArray::OfReals({3, 4})}};
    IgnoreError(Error(
        DispatchChartModuleCall(kNewChartFromArraysSelector, &chart, gHostChartGlobals, &result)));
    made = result.value;
    const ScopedValue current(gChart, gHostChartGlobals.get());
    area = FindChartArea(reference);
    ASSERT_NE(area, nullptr);
    OpenWithMethods({{"Draw", "area:=" + std::to_string(reference) +
                                  "\nDraw a chart(area;0;0;10;90;The value false;The value "
                                  "false;The value true)"}});
  }
  ASSERT_GT(made, 0);
  ASSERT_TRUE(Run("Draw"));
  EXPECT_EQ(LanguageError(), kNoErr);
  const ScopedValue current(gChart, gHostChartGlobals.get());
  const ChartRecord& chart = *ChartOf(*FindObjectById(area->objects, false, made));
  EXPECT_EQ(chart.axisMinimum, 10);
  EXPECT_EQ(chart.axisMaximum, 90);
  EXPECT_EQ(chart.automatic[0], 0);
  EXPECT_EQ(chart.automatic[3], 1) << "the steps stay automatic";
  // Option 2 is the value axis's major grid.
  EXPECT_EQ(std::get<Chart2DPart>(chart.part).grids[3].shown, 1);
  EXPECT_EQ(std::get<Chart2DPart>(chart.part).grids[1].shown, 0);
}

}  // namespace
}  // namespace zq

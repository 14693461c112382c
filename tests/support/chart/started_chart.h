#pragma once

#include "chart/module/chart_entry.h"
#include "chartengine/commands/command_table.h"
#include "platform/memory/memory.h"
#include "support/chart/chart_test_host.h"

namespace zq::test {

// The chart module started on a test host, as a host would drive it: events go through the
// module's entry with the host's variables. Terminated at the end of the scope.
class StartedChart {
 public:
  explicit StartedChart(int16_t hostVersion = 1317) {
    InstallChartEngine();
    host.version = hostVersion;
    started = DispatchChartModuleCall(kChartInitialise, {}, globals, nullptr);
  }
  ~StartedChart() {
    if (globals) IgnoreError(Error(DispatchChartModuleCall(kChartTerminate, {}, globals, nullptr)));
  }
  StartedChart(const StartedChart&) = delete;
  StartedChart& operator=(const StartedChart&) = delete;

  // Sends one event; answers it as the module left it.
  ChartEvent Send(ChartEvent event, ObjectId& area, Rect rect = {0, 0, 200, 400},
                  std::string_view name = "Chart") {
    const Str255 areaName(name);
    const ChartEventBlock block{&event, &rect, &areaName, &area};
    IgnoreError(Error(DispatchChartModuleCall(kChartAreaEvent, block, globals, nullptr)));
    return event;
  }

  // A new interactive area in a form (table 1), or in a window of its own (table -1).
  ObjectId NewArea(int16_t table = 1, Rect rect = {0, 0, 200, 400},
                   std::string_view name = "Chart") {
    ObjectId area = 0;
    Send({kChartCreate, 0, table, {}, 1}, area, rect, name);
    return area;
  }

  // Sends a command selector with its arguments, which it may change; answers the result. A
  // handle that the command gives is taken back into the arguments' result handle.
  int32_t Command(int32_t selector, ChartCommandArguments& args) {
    ChartCallResult result;
    result.value = 0;
    IgnoreError(Error(DispatchChartModuleCall(selector, &args, globals, &result)));
    if (result.picture) {
      args.resultHandle.emplace(result.picture.Span().begin(), result.picture.Span().end());
      TbxDisposeHandle(result.picture);
    }
    return result.value;
  }
  int32_t Command(int32_t selector, std::vector<CommandValue> values) {
    ChartCommandArguments args{std::move(values)};
    return Command(selector, args);
  }
  // A chart of the kind on the area, made by the commands (placement 2) from two series over
  // three categories: A to C, S and T, the values 1 to 6. Null when none was made.
  DrawObject* NewChart(ObjectId area, int32_t kind) {
    const int32_t id =
        Command(kNewChartFromArraysSelector,
                {int32_t(area), kind, 2, HostArray::OfTexts({"A", "B", "C"}),
                 HostArray::OfTexts({"S", "T"}), HostArray::OfReals({1, 2, 3, 4, 5, 6})});
    return FindObjectById(Area(area)->objects, false, id);
  }
  // The error of the caller's last command, by selector 13.
  int16_t LastError() {
    ChartCommandArguments args{{Str255()}};
    return int16_t(Command(kLastErrorSelector, args));
  }

  ChartArea* Area(ObjectId id) const {
    const ScopedValue current(gChart, globals.get());
    return FindChartArea(id);
  }

  ChartTestHost host;
  ChartGlobalsVariable globals;
  int32_t started = -1;
};

}  // namespace zq::test

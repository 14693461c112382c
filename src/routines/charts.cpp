#include <vector>

#include "chart/module/chart_entry.h"
#include "chartengine/commands/command_arguments.h"
#include "forms/plugin_areas.h"
#include "language/dispatch/routine_call.h"
#include "platform/memory/memory.h"
#include "routines/install.h"

// Routine 298 draws a chart into a form's chart area: it sets the chart's value scales, two
// display options and its labels through the chart module's entry, by command selectors. The
// chart areas of forms send their events through the same entry. In this program no one starts
// the module, so its globals stay empty: the routine changes nothing, and an area gets only its
// placeholder drawn.

namespace zq {
namespace {

enum ChartRoutineSelector : int32_t {
  kSetDisplayOption = 32,
  kSetValueScale = 41,
  kListMemberId = 64,
  kGetOptionValues = 86,
  kSetOptionValues = 87,
  kGetKind = 92,
  kSetKindType = 93,
  kSetLegendText = 95,
  kSetXScale = 113,
};
constexpr int8_t kLineKind = 4, kMarkersKind = 5, kXYKind = 8;
constexpr int32_t kXYFromCategories = 80;
// The steps that selectors 41 and 113 receive and, with automatic steps, do not store; they must
// still be above 0 to pass the scale's check.
constexpr double kUnsetStep = 1.0;

constexpr int kAreaArgument = 1;
constexpr int kFirstLabelArgument = 9;

// One command through the module's entry; the result slot's value comes back.
int32_t Send(int32_t selector, ChartCommandArguments& args) {
  return SendHostChartCommand(selector, args);
}

// A scale whose bounds are both zero is automatic.
void SetScale(int32_t selector, int32_t area, int32_t status, double low, double high) {
  const int16_t automatic = low == 0 && high == 0;
  const int16_t on = 1;
  ChartCommandArguments args{
      {area, status, automatic, automatic, on, on, low, high, kUnsetStep, kUnsetStep}};
  Send(selector, args);
}

void DrawChartRoutine(RoutineCallFrame& frame) {
  // The variable (or array element) that holds the area's reference.
  const int32_t area = ValueAsLong(GetArgValue(frame, kAreaArgument));
  if (area == 0) return;
  const int16_t one = 1;
  int32_t status = -1;
  {
    ChartCommandArguments args{{area, status, one}};
    status = Send(kListMemberId, args);
  }
  if (status <= 0) return;
  const double x1 = GetArgReal(frame, 2), x2 = GetArgReal(frame, 3);
  const double y1 = GetArgReal(frame, 4), y2 = GetArgReal(frame, 5);
  const bool xScale = GetArgBoolean(frame, 6), second = GetArgBoolean(frame, 7);
  const int16_t optionValue0 = xScale && second;
  const int16_t optionValue2 = GetArgBoolean(frame, 8);

  ChartCommandArguments kindArgs{{area, status, one}};
  const int32_t kind = Send(kGetKind, kindArgs);
  if ((kind == kLineKind || kind == kMarkersKind) && xScale) {
    ChartCommandArguments type{{area, status, kXYFromCategories}};
    Send(kSetKindType, type);
    if (kind == kLineKind) {
      ChartCommandArguments again{{area, status, type.Long(2)}};
      const int32_t kind2 = Send(kGetKind, again);
      int32_t typeWord = again.Long(2);
      if (typeWord == kXYFromCategories) typeWord = kXYKind;
      if (typeWord == kind2) {
        ChartCommandArguments options{{area, status, HostArray::OfIntegers({1, 1, 0})}};
        Send(kSetOptionValues, options);
      }
    }
  }
  if (kind == kXYKind && !xScale) {
    ChartCommandArguments options{{area, status, HostArray::OfIntegers({})}};
    Send(kGetOptionValues, options);
    const HostArray* values = options.Array(2);
    const bool lines = values && values->Number(2).value_or(0) != 0;
    ChartCommandArguments type{{area, status, int32_t(lines ? kLineKind : kMarkersKind)}};
    Send(kSetKindType, type);
  }
  SetScale(kSetValueScale, area, status, y1, y2);
  if (xScale) SetScale(kSetXScale, area, status, x1, x2);
  for (const auto& [option, value] :
       {std::pair<int16_t, int16_t>{0, optionValue0}, {2, optionValue2}}) {
    ChartCommandArguments args{{area, status, option, one, value}};
    Send(kSetDisplayOption, args);
  }
  for (int i = kFirstLabelArgument; i <= frame.Count(); ++i) {
    ChartCommandArguments args{
        {area, status, int16_t(i - kFirstLabelArgument + 1), GetArgText(frame, i)}};
    Send(kSetLegendText, args);
  }
}

// An event of a form's chart area, through the module's entry; the module's answer comes back.
void SendChartAreaEvent(EventRecord& event, const Rect& rect, const Str255& name, int32_t& data) {
  ChartEvent chart{.code = int16_t(event.what),
                   .message = int32_t(event.message),
                   .time = int32_t(event.when),
                   .where = event.where,
                   .modifiers = uint16_t(event.modifiers)};
  ObjectId area = data;
  const ChartEventBlock block{&chart, &rect, &name, &area};
  IgnoreError(Error(DispatchChartModuleCall(kChartAreaEvent, block, gHostChartGlobals, nullptr)));
  data = area;
  event.message = uint32_t(chart.message);
  event.modifiers = chart.modifiers;
}

}  // namespace

void InstallChartRoutines() {
  InstallRoutine(298, DrawChartRoutine);
  gChartAreaEntry = SendChartAreaEvent;
}

}  // namespace zq

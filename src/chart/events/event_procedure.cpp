#include <array>
#include <string>

#include "chart/events/area_events.h"
#include "chart/host/host_services.h"
#include "chart/module/chart_globals.h"
#include "chart/text/pstring_edit.h"

// The host's event procedure hears of an area's events whose bit is set in its event mask. A
// host from version 1104 calls it by id with four long arguments; an older one is handed the
// call as a statement.

namespace zq {
namespace {

struct EventArguments {
  int32_t area = 0;
  int32_t eventBit = 0;
  int32_t first = 0;  // the table, or -1 for an area in a window of its own
  int32_t second = 0;
};

uint32_t EventBit(AreaEventCode code) {
  const int n = int(code);
  return n >= 1 && n <= 32 ? uint32_t(1) << (n - 1) : 0;
}

EventArguments GetEventProcedureArguments(const ChartArea& area) {
  EventArguments arguments{area.id, int32_t(EventBit(area.eventCode))};
  if (area.options.inWindow) {
    arguments.first = -1;
  } else if (area.displayMode != AreaDisplayMode::kByCommand) {
    arguments.first = area.tableNumber;
    arguments.second = area.fieldNumber;
  }
  return arguments;
}

void CallEventProcedure(const EventArguments& arguments) {
  const int32_t id = HostFindProcedure(gChart->eventProcName);
  if (id <= 0) return;
  const std::array<int32_t, 4> values{arguments.area, arguments.eventBit, arguments.first,
                                      arguments.second};
  IgnoreError(HostCallProcedure(id, values));
}

void CallEventProcedureOldHost(const EventArguments& arguments) {
  const std::string statement = gChart->eventProcName.ToString() + "(" + NumToText(arguments.area) +
                                ";" + NumToText(arguments.eventBit) + ";" +
                                NumToText(arguments.first) + ";" + NumToText(arguments.second) +
                                ")";
  IgnoreError(HostExecuteText(statement));
}

}  // namespace

bool NotifyEventProcedure(ChartArea& area) {
  const uint32_t bit = EventBit(area.eventCode);
  if (!(area.eventMask & bit)) return false;
  if (!gChart->eventProcName.empty()) {
    const EventArguments arguments = GetEventProcedureArguments(area);
    if (gChart->hostVersion >= kHostWithProcedureIds)
      CallEventProcedure(arguments);
    else
      CallEventProcedureOldHost(arguments);
  }
  return true;
}

}  // namespace zq

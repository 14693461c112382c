#pragma once

#include <functional>
#include <string_view>

#include "forms/format/form_object_record.h"
#include "platform/system/id_registry.h"
#include "platform/ui/events.h"
#include "shell/plugins/plugin_runtime.h"

// The chart and plug-in areas of forms: rectangles that a module draws and drives. Every event
// reaches an area through gExternalEvent, and the area's answer comes back in it. A chart area
// goes to the chart module; a plug-in area to the routine of a loaded package that its title
// names. An area without either gets nothing, and finds kNoPluginAnswer in the message.

namespace zq {

// How the event is sent: as it stands, or as the area's start, end or cursor question.
enum class AreaCall { kInitialise = 0, kEvent = 1, kClose = 2, kCursor = 3 };

// The events that the call sets, and those that turn the area's two flags.
enum PluginAreaEvent : int {
  kAreaUpdateCode = 6,
  kAreaInitialiseCode = 16,
  kAreaCloseCode = 17,
  kAreaCursorCode = 18,
  kAreaSelectCode = 21,
  kAreaDeselectCode = 22,
  kAreaDesignDrawCode = 26,
  kAreaPrintPageCode = 29,
  kAreaFocusCode = 40,
  kAreaUnfocusCode = 41,
  kAreaObjectEventCode = 602,
};
// An answer to the object event: the area wants no start event.
inline constexpr uint16_t kAreaNeedsNoStart = 1536;

// Sends gExternalEvent to the area. The area's data goes back into it and into its variable.
void SendPluginAreaEvent(VariableObjectRecord& area, AreaCall call);
// The form runtime's and the painters' name for it.
void SendEventToAreaObject(VariableObjectRecord& area, AreaCall call);
// Describes the object to its area's module (event 602), then starts the area (event 16) unless
// the module declines. The four values go in both events: the parameter as the message, the
// table as the time, the mode as the modifiers and the page as the vertical position.
void SendObjectEventToPluginArea(VariableObjectRecord& area, int32_t parameter, int mode, int table,
                                 int page);

// The chart module's entry for the events of chart areas, which the engine installs. `data` is
// the module's number for the area; `name` the area's variable. Without it a chart area is
// sent nothing.
using ChartAreaEntry = void (*)(EventRecord& event, const Rect& rect, const Str255& name,
                                int32_t& data);
inline ChartAreaEntry gChartAreaEntry = nullptr;

// A procedure that a dialog's area can be driven by instead of a module. The variable named
// after the area with "#" holds its id; a number that names no such procedure calls nothing.
struct AreaCallback : Pinned {
  std::function<void(int32_t& data, std::string_view name, const Rect& rect, EventRecord& event)>
      call;
  const RegisteredId<AreaCallback> id{this};
};

}  // namespace zq

// Events for the chart and plug-in areas of forms. One send, for either kind of module:
//
//   1. the call makes the event an area's start, end or cursor question, or leaves it as it is;
//   2. a dialog's area may be driven by a procedure that its "#" variable names;
//   3. else a chart area goes to the chart module, a plug-in area to its package's routine;
//   4. with neither, the message says so, and nothing is called;
//   5. the module's data for the area goes back into the area and into its variable; a module
//      that lets the area close gives it back as 0.
//
// A module draws in the area, clipped to it within the process's drawing rectangle.

#include "forms/plugin_areas.h"

#include <algorithm>

#include "forms/bound_variable.h"
#include "forms/drawing/form_offset.h"
#include "language/values/variables.h"
#include "platform/graphics/port_guards.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/process/process.h"

namespace zq {
namespace {

constexpr int kFirstModuleEvent = 600, kLastModuleEvent = 650;
constexpr std::string_view kCallbackSuffix = "#";

bool IsChartArea(const VariableObjectRecord& area) {
  return area.subKind == VariableObjectKind::kChartArea;
}

// The routine of a loaded package that a plug-in area's title names; 0 for none.
int AreaCommand(const VariableObjectRecord& area) {
  if (area.subKind != VariableObjectKind::kPluginArea || area.text.empty()) return 0;
  const int command = FindPluginCommandByName(area.text.View());
  if (command == 0) return 0;
  const int package = gPluginCommands[command - 1].package;
  const bool loaded = package >= 1 && package <= int(gLoadedPackages.size()) &&
                      gLoadedPackages[package - 1].Loaded();
  return loaded ? command : 0;
}

bool HasModule(const VariableObjectRecord& area) {
  return IsChartArea(area) ? gChartAreaEntry != nullptr : AreaCommand(area) != 0;
}

void PrepareEvent(VariableObjectRecord& area, AreaCall call) {
  switch (call) {
    case AreaCall::kInitialise:
      gExternalEvent.what = kAreaInitialiseCode;
      area.area.focused = area.area.selected = false;
      break;
    case AreaCall::kClose: gExternalEvent.what = kAreaCloseCode; break;
    case AreaCall::kCursor: gExternalEvent.what = kAreaCursorCode; break;
    case AreaCall::kEvent: break;
  }
  switch (gExternalEvent.what) {
    case kAreaSelectCode: area.area.selected = true; break;
    case kAreaDeselectCode: area.area.selected = false; break;
    case kAreaFocusCode: area.area.focused = true; break;
    case kAreaUnfocusCode: area.area.focused = false; break;
    default: break;
  }
}

// The procedure that a dialog's area is driven by, when its "#" variable names one.
AreaCallback* DialogCallback(const VariableObjectRecord& area) {
  const int what = gExternalEvent.what;
  if (!gCurrentProcess || !gCurrentProcess->inDialogContext() || what == kAreaDesignDrawCode ||
      (what >= kFirstModuleEvent && what <= kLastModuleEvent)) {
    return nullptr;
  }
  const std::string name = area.varName.ToString() + std::string(kCallbackSuffix);
  const TypedValue held = area.interprocess ? FindVariable(name) : FindVariableInProcess(name);
  return held.IsNumber() ? FindById<AreaCallback>(held.AsLong()) : nullptr;
}

Rect AreaRect(const VariableObjectRecord& area) {
  Rect rect = ToWindowRect(area.rect);
  if (gExternalEvent.what == kAreaPrintPageCode && TbxGetPort())
    rect = TbxGetPort()->ToGlobal(rect);
  return rect;
}

void CallPackageRoutine(VariableObjectRecord& area, int command, const Rect& rect,
                        const ZqObjectDescription* object) {
  ZqRect moduleRect = ToModuleRect(rect);
  ZqEvent event = ToModuleEvent(gExternalEvent);
  const PString<31> name(area.varName.View());
  unsigned char moduleName[32] = {static_cast<unsigned char>(name.size())};
  std::ranges::copy(name.View(), moduleName + 1);
  ZqAreaCallBlock block{&moduleRect, &event, moduleName, &area.area.data, object};
  int32_t result = 0;
  if (RunPluginCommand(command, &block, result) == kNoErr) TakeModuleAnswer(event, gExternalEvent);
}

void SendToModule(VariableObjectRecord& area, const ZqObjectDescription* object) {
  const Rect rect = AreaRect(area);
  std::optional<ScopedClip> clip;
  if (TbxGetPort()) {
    const Rect& drawing = gCurrentProcess ? gCurrentProcess->drawingRect : rect;
    clip.emplace(Region(drawing.IsEmpty() ? rect : rect.Intersection(drawing)));
  }
  if (AreaCallback* callback = DialogCallback(area)) {
    if (callback->call) callback->call(area.area.data, area.varName.View(), rect, gExternalEvent);
  } else if (IsChartArea(area)) {
    const Str255 name(area.varName.View());
    gChartAreaEntry(gExternalEvent, rect, name, area.area.data);
  } else {
    CallPackageRoutine(area, AreaCommand(area), rect, object);
  }
}

void SendWithDescription(VariableObjectRecord& area, AreaCall call,
                         const ZqObjectDescription* object) {
  PrepareEvent(area, call);
  if (!HasModule(area) && !DialogCallback(area)) return StampCurrentEventMessage();
  const EventRecord sent = gExternalEvent;
  SendToModule(area, object);
  // Only a change is written, so that the objects that show the variable are not redrawn for
  // every event.
  const TypedValue held = area.varName.empty() ? TypedValue() : FindBoundVariable(area).value;
  if (!area.varName.empty() && !(held.Is(ValueKind::kLongint) && held.AsLong() == area.area.data))
    SetBoundVariable(area, TypedValue::Longint(area.area.data));
  // The module answers in the message and the modifiers; the rest stays the caller's.
  gExternalEvent.when = sent.when;
  gExternalEvent.where = sent.where;
  gExternalEvent.window = sent.window;
}

ZqObjectDescription DescribeObject(const VariableObjectRecord& area) {
  return {.code = ZQ_OBJECT_DESCRIPTION,
          .objectType = int16_t(area.type),
          .subKind = int16_t(area.subKind),
          .rect = ToModuleRect(area.rect),
          .font = area.style.font,
          .size = area.style.size,
          .face = area.style.face,
          .justification = int16_t(area.style.justification),
          .valueSize = int32_t(area.defaultData.size()),
          .value = area.defaultData.data()};
}

}  // namespace

void SendPluginAreaEvent(VariableObjectRecord& area, AreaCall call) {
  SendWithDescription(area, call, nullptr);
}

void SendEventToAreaObject(VariableObjectRecord& area, AreaCall call) {
  SendPluginAreaEvent(area, call);
}

void SendObjectEventToPluginArea(VariableObjectRecord& area, int32_t parameter, int mode, int table,
                                 int page) {
  if (!HasModule(area)) return;
  const EventRecord values{.message = uint32_t(parameter),
                           .when = table,
                           .where = {0, page},
                           .modifiers = Modifiers(mode)};
  const ZqObjectDescription description = DescribeObject(area);
  gExternalEvent = values;
  gExternalEvent.what = kAreaObjectEventCode;
  SendWithDescription(area, AreaCall::kEvent, &description);
  if (gExternalEvent.modifiers == kAreaNeedsNoStart) return;
  gExternalEvent = values;
  SendPluginAreaEvent(area, AreaCall::kInitialise);
}

}  // namespace zq

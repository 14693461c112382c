#pragma once

// Chart and plug-in areas are run by a module of their own, which is told of events through
// gExternalEvent.

#include "formruntime/entry/entry_state.h"
#include "forms/plugin_areas.h"

namespace zq {

enum class AreaEvent : int {
  kIdle = 0,
  kUpdate = 6,
  kStart = 20,
  kSelect = 21,
  kDeselect = 22,
  kMoved = 25,
  kGetFocus = 40,
  kLoseFocus = 41,
  kEditMenu = 43,
  kSave = 70,
  kPageChange = 71,
  kAcceptsDrop = 80,
  kDragFeedback = 81,
  kDrop = 82,
};

bool IsAreaObject(const FormObjectRecord* object);

// Hands gExternalEvent to the area, and redraws the values that it says it has changed.
void CallObjectMethodAndRedraw(EntryState& state, VariableObjectRecord& area,
                               AreaCall call = AreaCall::kEvent);
// The same with a fresh event, drawing at the form's level. Gives the message that the area leaves.
uint32_t SendAreaEvent(EntryState& state, VariableObjectRecord& area, AreaEvent event,
                       uint32_t message = 0, Ticks detail = 0);

// Hands on a click, a key or a cursor request, and raises the form event that the area may ask for.
// The area's answer stays in gExternalEvent.
void PassEventToArea(EntryState& state, VariableObjectRecord& area, const EventRecord& event,
                     AreaCall call = AreaCall::kEvent);

// Tells the areas of all pages, with event 70, that the record is about to be saved.
void SendEvent70ToPluginAreas(EntryState& state);

}  // namespace zq

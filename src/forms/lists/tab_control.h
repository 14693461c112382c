#pragma once

#include "platform/graphics/geometry.h"

namespace zq {

struct EventRecord;
struct VariableObjectRecord;

// Lays a tab control out for the present contents of its array.
void UpdateArrayListObject(VariableObjectRecord& object);

// `rect` is in window coordinates.
void DrawTabControl(VariableObjectRecord& object, const Rect& rect);

// Both work at the present form offset; points are in window coordinates. True for another tab.
bool TrackTabControlClick(VariableObjectRecord& object, const EventRecord& event);
void ShowTabTip(Point point, const VariableObjectRecord& object);

}  // namespace zq

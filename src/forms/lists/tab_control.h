#pragma once

#include "platform/graphics/geometry.h"

namespace zq {

struct VariableObjectRecord;

// Lays a tab control out for the present contents of its array.
void UpdateArrayListObject(VariableObjectRecord& object);

// `rect` is in window coordinates.
void DrawTabControl(VariableObjectRecord& object, const Rect& rect);

}  // namespace zq

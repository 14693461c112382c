#pragma once

#include "forms/format/form_object_record.h"

// Drop-down lists and combo boxes.

namespace zq {

// `rect` is in window coordinates.
void DrawDropDownObject(const VariableObjectRecord& object, const Rect& rect);

}  // namespace zq

#pragma once

#include "forms/format/form_object_record.h"
#include "language/values/typed_value.h"

// A scrollable area lists an array's elements or, when its variable is a real, the numbered
// variables of the same name.

namespace zq {

inline constexpr int kObjectScrollBarWidth = 16;

struct AreaRows {
  int32_t count = 0;
  int32_t selected = 0;
};
// `value` is that of the area's variable.
AreaRows GetAreaRows(const VariableObjectRecord& area, const TypedValue& value);

// `rect` is in window coordinates.
void DrawScrollableArea(const VariableObjectRecord& area, const Rect& rect);

// Draws one element, from 1, into its row in the current font.
void DrawListElement(const VariableObjectRecord& area, const TypedValue& value, int32_t element,
                     const Rect& row);

}  // namespace zq

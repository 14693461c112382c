#pragma once

#include "forms/format/form_object_record.h"

// Drop-down lists and combo boxes.

namespace zq {

struct EventRecord;

// `rect` is in window coordinates.
void DrawDropDownObject(const VariableObjectRecord& object, const Rect& rect);
// Nothing here calls this: previews serve the form editor, which is not part of this program.
void DrawDropDownPreview(const VariableObjectRecord& object, const Rect& rect,
                         std::string_view title);
// Nothing here calls this: no drop-down here inverts its text area.
void InvertDropDownTextArea(const Rect& rect);

// Whether a point, in window coordinates like the rectangle, lies on the arrow.
bool IsClickOnDropDownArrow(const Rect& rect, Point point);
// What a combo box leaves for its text.
Rect GetDropDownTextRect(const Rect& rect);

// Both work at the present form offset, and are true when the list was shown or the choice changed.
bool HandleComboBoxClick(VariableObjectRecord& object);
bool HandleComboBoxKey(VariableObjectRecord& object, const EventRecord& event);

// The text with which entry in a combo box begins, and the storing of the one with which it ends.
std::string PrepareArrayObjectEntry(const VariableObjectRecord& object);
void ValidateArrayObjectValue(VariableObjectRecord& object, std::string_view typed);

}  // namespace zq

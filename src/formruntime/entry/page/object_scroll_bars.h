#pragma once

// The scroll bars of a page's objects: texts, subforms, scrollable areas and lists.

#include <string_view>
#include <vector>

#include "formruntime/entry/entry_state.h"

namespace zq {

Control* NewObjectScrollBar(const EntryState& state, const FormObjectRecord& object, int value,
                            int maximum);
// Null when the object has none.
Control* ScrollBarOfObject(EntryState& state, const FormObjectRecord& object);
// Null for the window's own controls.
FormObjectRecord* ObjectOfScrollBar(EntryState& state, const Control* control);
std::vector<Control*> PageControls(EntryState& state);

// Puts the object's scroll bar where the object is now, without drawing.
void PlaceObjectScrollBar(EntryState& state, const FormObjectRecord& object);

struct TextLines {
  int count = 0;
  int first = 0;  // that shows, at the object's scroll position
};
// The lines of a text that is wrapped in the object, in its font.
TextLines MeasureTextLines(std::string_view text, const DataObjectRecord& object);
// The value of a text field or variable; nothing for an object that shows something else.
std::optional<std::string> ScrollableTextOf(const EntryLevel& level,
                                            const DataObjectRecord& object);
// Sets the range for the present value.
void UpdateTextScrollBar(const EntryLevel& level, DataObjectRecord& object);
// Scrolls the page's texts back to their tops.
void ResetTextScrollBars(EntryState& state);

}  // namespace zq

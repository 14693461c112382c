#pragma once

#include "formruntime/entry/entry_state.h"
#include "platform/ui/controls.h"

namespace zq {

// Follows a mouse-down in a scroll bar: the window's, or that of a subform, text, area or list.
void HandleEntryControlClick(EntryContext& context, const ControlHit& hit);

// Each takes the position that its scroll bar is to show.
void ScrollEntryWindow(EntryState& state, Point position);
void ScrollListRows(EntryState& state, int firstRow);
// In a listed selection, the arrows move the rows by one, the page keys by the rows in view, and
// Home and End to either end. False for any other key.
bool ScrollListByKey(EntryState& state, char key);
void ScrollSubformRows(EntryState& state, SubformArea& area, int firstRow);
void ScrollObjectText(EntryState& state, DataObjectRecord& object, int firstLine);

}  // namespace zq

#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

// Takes `windowRect` and `contentRect` from the window.
void MeasureEntryWindow(EntryState& state);
void CreateWindowScrollBars(EntryState& state);
void SetWindowScrollRanges(EntryState& state);

// A listed selection shows the header of the output form, the rows of its detail band from
// `listFirstRow` on, and the footer under the last row. The header stays where it is; the rows
// scroll by whole rows.
struct ListLayout {
  int rowHeight = 0;
  int visibleRows = 1;   // whole rows under the header, at least one
  int lastFirstRow = 0;  // the first row that shows the last row and all of the footer
};
ListLayout MeasureList(const EntryState& state);

// After the window has changed its size: its scroll bars and the objects that follow its edges.
void RecomputeEntryArea(EntryState& state);
// Without `shownIn` the objects are not on the screen, and only their rectangles change.
void MoveResizableObjects(FormObjectSpan objects, Point growth, EntryState* shownIn);

// Brings the text edit and the objects' scroll bars to the present scroll position.
void MoveEntryCompanions(EntryState& state);
void RelayoutListsAfterScroll(EntryState& state);

}  // namespace zq

#pragma once

// Working on the rows of the current subform.

#include "formruntime/entry/entry_state.h"

namespace zq {

// Highlights and loads the row at a point of the window, in a subform that is only for display.
void SelectSubformRow(EntryState& state, SubformArea& area, Point point);
void EnterSubformFirstRow(EntryState& state, SubformRecord& subform);

void InsertSubformRow(EntryState& state);
void DeleteSubformRow(EntryState& state);

// Runs the area's current row, or a new one when it has none, as a form of its own.
void OpenSubformRow(EntryState& state, SubformArea& area);
// Hands the event to the level in which a row is open, and carries out what that level ends with.
void ForwardSubformEvent(EntryContext& context);

}  // namespace zq

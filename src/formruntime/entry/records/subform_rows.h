#pragma once

// Working on the rows of the current subform.

#include "formruntime/entry/entry_state.h"

namespace zq {

// Highlights and loads the row at a point of the window, in a subform that is only for display.
void SelectSubformRow(EntryState& state, SubformArea& area, Point point);
void EnterSubformFirstRow(EntryState& state, SubformRecord& subform);

void InsertSubformRow(EntryState& state);
// The fields of the table's current record that relate to another table automatically take the
// value of that table's current record.
void CopyAutomaticRelationValues(const EntryState& state, int table);
void DeleteSubformRow(EntryState& state);

// Runs the area's current row, or a new one when it has none, as a form of its own.
void OpenSubformRow(EntryState& state, SubformArea& area);
// Hands the event to the level in which a row is open, and carries out what that level ends with.
void ForwardSubformEvent(EntryContext& context);

// Shows a record in the level of the entered area: a record of the related table, kNewRecord for a
// new row, or 0 for the area's current subrecord. With `start` the level opens; without, the level
// that is open ends its record and takes the new one.
void EnterSubformLayout(EntryState& state, int32_t record, int page, bool start);
// Keeps or drops what the level did to its row, and with `closeNested` closes the level.
void UpdateSubformRows(EntryState& state, bool closeNested);
// Opens the row of the level anew, on the level's current page.
// Nothing here calls this: no row's entry ends with a page action; its buttons turn pages in place.
void ReenterSubformRow(EntryState& state);
// The transaction of a row ends with the row, unless it was begun before the row was opened.
void ValidateSubformTransaction(EntryState& level);
void CancelSubformTransaction(EntryState& level);
// The subrecord of the field before the given one; null for the first one or one not in the list.
RecordBuffer* PreviousSubrecord(const EntryState& state, int field, const RecordBuffer* subrecord);

}  // namespace zq

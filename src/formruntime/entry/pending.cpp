// Records cannot be entered yet, the rows of subforms can only be shown and typed into, and
// indicators and pictures cannot be dragged.

#include "formruntime/entry/input/value_tracking.h"
#include "formruntime/entry/record_entry.h"
#include "formruntime/entry/records/subform_rows.h"

namespace zq {

bool RunRecordEntry(int, const RecordEntryOptions&) { return false; }

void SelectSubformRow(EntryState&, SubformArea&, Point) {}
void EnterSubformFirstRow(EntryState& state, SubformRecord& subform) {
  state.currentSubform = &subform;
}
void InsertSubformRow(EntryState&) {}
void DeleteSubformRow(EntryState&) {}
void OpenSubformRow(EntryState&, SubformArea&) {}

// There is no open row to take the event, so the entry returns to its own form.
void ForwardSubformEvent(EntryContext& context) {
  context.state.enteredSubformArea = 0;
  context.state.subformLevelRunning = false;
}

bool TrackIndicator(EntryState&, VariableObjectRecord&, Point) { return false; }
void AdjustPictureOnBackground(EntryState&, DataObjectRecord&, Point) {}

}  // namespace zq

// The rows of subforms can only be shown and typed into.

#include "formruntime/entry/records/subform_rows.h"

namespace zq {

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


}  // namespace zq

// A row of a subform cannot be opened in a level of its own yet.

#include "formruntime/entry/records/subform_rows.h"

namespace zq {

void OpenSubformRow(EntryState&, SubformArea&) {}

// There is no open row to take the event, so the entry returns to its own form.
void ForwardSubformEvent(EntryContext& context) {
  context.state.enteredSubformArea = 0;
  context.state.subformLevelRunning = false;
}


}  // namespace zq

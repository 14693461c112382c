// Rows of subforms cannot be opened yet.

#include "formruntime/entry/records/subform_rows.h"

namespace zq {

// There is no open row to take the event, so the entry returns to its own form.
void ForwardSubformEvent(EntryContext& context) {
  context.state.enteredSubformArea = 0;
  context.state.subformLevelRunning = false;
}

}  // namespace zq

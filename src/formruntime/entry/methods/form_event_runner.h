#pragma once

#include "formruntime/entry/entry_state.h"
#include "formruntime/entry/form_event.h"

namespace zq {

// Runs the object's method (null: no object), then the table's and the form's, redraws what they
// changed and tells a dialog's filter. With `row` the object lies in that subform's current row.
// A click, a keystroke or a data change leaves the variable's name in `currentObjectName`.
void RunFormEvent(EntryState& state, FormObjectRecord* object, FormEvent event,
                  SubformArea* row = nullptr);

}  // namespace zq

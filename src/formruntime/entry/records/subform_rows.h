#pragma once

// Working on the rows of a subform.

#include "formruntime/entry/entry_state.h"

namespace zq {

// Hands the event to the level in which a row is open, and carries out what that level ends with.
void ForwardSubformEvent(EntryContext& context);

}  // namespace zq

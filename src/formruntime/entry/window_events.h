#pragma once

// The events of an entry that concern its window as a whole.

#include "formruntime/entry/entry_state.h"
#include "shell/windows/window_list.h"

namespace zq {

void HandleEntryMouseDown(EntryContext& context);
void ActivateEntry(EntryContext& context);
// Brings the window back within the form's size limits.
void ConstrainEntryWindowSize(EntryState& state);

// Hands an event to the entry that runs in another window of the process. False when none does.
bool ForwardToWindowEntry(const Window* window, EventRecord& event);

}  // namespace zq

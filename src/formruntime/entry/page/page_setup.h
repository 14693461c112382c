#pragma once

// What the objects of the current page need while it is shown.

#include "formruntime/entry/entry_state.h"

namespace zq {

// The scroll bars of texts, the list of areas, and an element for each subform that can be shown.
void SetupFormPage(EntryState& state);
// Frees all that this and SetupPageObjects have made.
void TearDownFormPage(EntryState& state);
void BuildEntryKeySet(EntryState& state);

// Shows another page, scrolled to its corner, and enters its first object.
void GotoFormPage(EntryState& state, int page);
// The page buttons. Nothing happens when the current object's value is refused.
void GoToPageByAction(EntryState& state, StandardAction action);

}  // namespace zq

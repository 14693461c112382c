#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

struct ClickRecord;

// A mouse-down in the content of a window.
void HandleEntryContentClick(EntryContext& context);
// Begins entry in the object, scrolls it into view and gives it a pseudo click.
void EnterObjectByPseudoClick(EntryState& state, FormObjectRecord& object);
// Runs the event of a click that took effect, and what follows from it.
void RunButtonClickEvent(FormObjectRecord& object, ClickRecord& click);

}  // namespace zq

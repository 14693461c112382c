#pragma once

// Drawing an entry's window, which is the current port.

#include "formruntime/entry/entry_state.h"

namespace zq {

// The update event, also that of another window of the process.
void HandleEntryUpdate(EntryContext& context);
// Draws what is invalid now.
void UpdateEntryWindow(EntryState& state);

// Draws everything, after a change of the scroll position too.
void RedrawEntryWindow(EntryState& state);
// The text edit or the focus mark.
void RedrawCurrentEntryObject(EntryState& state);
void DrawPageControls(EntryState& state);

// Scrolls until the current subform, else the current object, shows.
void ScrollObjectIntoView(EntryState& state);

}  // namespace zq

#pragma once

#include "formruntime/entry/entry_state.h"
#include "formruntime/entry/page/buttons.h"

namespace zq {

// The horizontal coordinates of clicks that no mouse has made. They operate nothing.
inline constexpr int kPseudoClickOnObject = -1000;
inline constexpr int kPseudoClickOnSubform = -1001;

// A mouse-down in the content of a window, as it comes from the layer.
void HandleEntryContentClick(EntryContext& context);

// From here on the event's point is in window coordinates.
void HandleFormClick(EntryContext& context);
// A click on a known object. The event is a key when the keyboard has made the click.
void ClickFormObject(EntryContext& context, FormObjectRecord& target);

// Begins entry in the object, scrolls it into view and gives it a pseudo click.
void EnterObjectByPseudoClick(EntryState& state, FormObjectRecord& object);

// Runs the event of a click that took effect, and what follows from it.
void RunButtonClickEvent(FormObjectRecord& object, ClickRecord& click);
// Withdraws an accepting end of the entry that a method has refused, or that leaves a mandatory
// field empty.
void ConfirmEndOfEntry(EntryState& state);

}  // namespace zq

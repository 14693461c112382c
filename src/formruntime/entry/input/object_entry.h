#pragma once

// The focus arriving in an object, and leaving it.

#include "formruntime/entry/entry_state.h"

namespace zq {

// Enters the object that is requested, else `nextEntryObject`, else the first enterable one.
void ActivateEntryObject(EntryState& state);
// Makes the object of the entered form the current one, entering it afresh when it was already.
void ActivateFormObject(FormObjectRecord& object, EntryState& state);
// The object lies in the current row of `currentSubform`, if there is one.
void BeginObjectEntry(EntryState& state, FormObjectRecord& object);

// Whether the focus also leaves the subform row that it is in.
enum class RowExit : bool { kStay, kLeave };
// False when the value is refused, and the object keeps the focus.
bool EndObjectEntry(EntryState& state, RowExit exit);

// The rectangle is in window coordinates.
void InvalidateFocusFrame(const Rect& rect);

// Takes the focus out of the current subform.
void LeaveSubform(EntryState& state);

}  // namespace zq

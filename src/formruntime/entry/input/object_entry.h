#pragma once

// The focus arriving in an object, and leaving it.

#include "formruntime/entry/entry_state.h"

namespace zq {

// Enters the object that is requested, else `nextEntryObject`, else the first enterable one.
void ActivateEntryObject(EntryState& state);
// The object lies in the current row of `currentSubform`, if there is one.
void BeginObjectEntry(EntryState& state, FormObjectRecord& object);

// Whether the focus also leaves the subform row that it is in.
enum class RowExit : bool { kStay, kLeave };
// False when the value is refused, and the object keeps the focus.
bool EndObjectEntry(EntryState& state, RowExit exit);

// The rectangle is in form coordinates.
void InvalidateFocusFrame(const Rect& rect);

// Each puts the present value of the current object into its text edit.
void SetVariableEntryText(EntryState& state, const VariableObjectRecord& object);
void SetFieldEntryText(EntryState& state, const FieldObjectRecord& object,
                       const ObjectField& field);

}  // namespace zq

#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

// Whether the focus is leaving the object, or its value is only needed.
enum class EntryEnd : bool { kStaying, kLeaving };
// Checks and stores what was entered in the current object, if it has changed, and raises its data
// change event. False when the value is refused. Once the entry is cancelled nothing is checked.
bool ValidateEnteredValue(EntryState& state, EntryEnd end);
// The same with the focus staying. It leaves the name of a text's variable in `currentObjectName`.
bool CheckCurrentEntryValue(EntryState& state);
// False when a method has marked the object as rejected.
bool IsValueNotRejected(const EntryState& state, const FormObjectRecord* object);
// True when an empty mandatory field was found, and reported.
bool CheckMandatoryFields(EntryState& state);

}  // namespace zq

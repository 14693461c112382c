#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

// Checks and stores what was typed into the current object. False when it is refused.
bool CheckCurrentEntryValue(EntryState& state);
// False when a method has marked the object as rejected.
bool IsValueNotRejected(const EntryState& state, const FormObjectRecord* object);
// True when an empty mandatory field was found, and reported.
bool CheckMandatoryFields(EntryState& state);

}  // namespace zq

#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

// Lets the user drag the object, or the row under the point, which is in window coordinates. A drop
// on an object that accepts it is left in the `drop` of that object's entry.
void TrackObject(EntryState& state, DataObjectRecord& object, Point start);

// Tells the target of `state.drop`.
void RunDropEvent(EntryState& state);

}  // namespace zq

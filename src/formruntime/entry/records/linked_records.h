#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

// After a value was stored in a field that is related to another table: makes the related record
// current and, where the field demands that there is one, offers to create it. False when the value
// is left without the record that it needs.
bool FollowEnteredRelation(EntryState& state, const FieldObjectRecord& object);

// Saves the related table's new record and makes it the selection. One that cannot be saved is
// dropped, and the value that would have linked to it must be refused.
[[nodiscard]] bool SaveLinkedRecord(int table);

}  // namespace zq

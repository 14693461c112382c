#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

// Whether a field of the record, or of any of its subrecords, has changed since it was saved.
bool MarkChangedFields(const RecordBuffer* record);
// Sets `recordModified` when the entered record has anything to save; never clears it.
void CheckEntryModified(EntryState& state);

}  // namespace zq

#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

void EntryIdle(EntryState& state);
void RunValidationRequest(EntryState& state);
void AdjustEntryCursorAndTips(EntryState& state);
// At the end of an event that set `refreshAfterEvent`.
void UpdateEntryValues(EntryState& state);

}  // namespace zq

#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

void HandleEntryKey(EntryContext& context);
void UpdateEditMenu(EntryState& state);

}  // namespace zq

#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

// Tells the target of `state.drop`.
void RunDropEvent(EntryState& state);

}  // namespace zq

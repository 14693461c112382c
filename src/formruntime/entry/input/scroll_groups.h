#pragma once

// Scrollable areas that are chained together scroll and select as one.

#include "formruntime/entry/entry_state.h"

namespace zq {

// Keeps the selected row in view, and sets the area's scroll bar.
void UpdateAreaScrollBarOfObject(VariableObjectRecord& area);
// The same after the area's variable has changed; the others of its group follow.
void SyncScrollGroup(FormObjectSpan objects, VariableObjectRecord& area);

}  // namespace zq

#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

// Gives the variables of the form's active objects their start values, which does not count as a
// change. In a dialog, values that are there already stay.
void InitFormObjectValues(EntryState& state);
// Prepares the active objects of the current page: their values, scroll bars and lists.
void SetupPageObjects(EntryState& state);

// The last chart area that holds the point, which is in form coordinates.
// Nothing here calls this: a click finds its chart area like any object (FindObjectAtPoint).
VariableObjectRecord* FindPluginAreaAt(FormObjectSpan objects, Point point);

}  // namespace zq

#pragma once

// Work that may assign fields and variables is bracketed by a watch, whose end redraws just the
// objects that show them. Watches nest: gViewCount is the level, and level n owns bit 31 - n of a
// variable's change mask. From level 32 on everything counts as changed.

#include "formruntime/entry/entry_state.h"

namespace zq {

void BeginValueWatch(const EntryLevel& level);
// Each closes the innermost watch. The first redraws, at the present form offset and within the
// drawing rectangle, and asks for the focus to leave an object that can no longer have it.
void DrawObjectValue(EntryState& state, const EntryLevel& level);
void AbandonValueWatch();

// Since the innermost watch began.
bool HasVariableChanged(std::string_view name, bool interprocess = false);
// Whether a field was set since this was last asked on this level.
bool TakeFieldChanges();

}  // namespace zq

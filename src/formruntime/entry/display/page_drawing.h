#pragma once

#include "formruntime/entry/entry_state.h"

namespace zq {

// The visible part of the page, with its subforms.
void DrawFormPage(EntryState& state);

// Both leave the current record and position of the rows' table as they were.
void DrawIncludedSubform(EntryState& state, SubformArea& area);
void DrawSubformRow(EntryState& state, SubformArea& area, int row);
// Beside the current subform. Drawing it again removes it.
void DrawSubformRowMarker(EntryState& state);

// Takes the window's visible controls out of the current port's clip.
void ExcludeControlRects(const EntryState& state);

}  // namespace zq

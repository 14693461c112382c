#pragma once

// Scrollable areas that are chained together scroll and select as one.

#include "formruntime/entry/entry_state.h"

namespace zq {

// Keeps the selected row in view, and sets the scroll bar of the area's group.
void UpdateAreaScrollBarOfObject(FormObjectSpan objects, VariableObjectRecord& area);
// The same after the area's variable has changed; the others of its group follow.
void SyncScrollGroup(FormObjectSpan objects, VariableObjectRecord& area);

// The area that carries the scroll bar of the group; an area that stands alone is its own.
VariableObjectRecord& FindFlaggedContainer(FormObjectSpan objects, VariableObjectRecord& area);
// Shows the rows from `firstRow` + 1 on in each area of the group.
void ScrollAreaGroup(VariableObjectRecord& head, int firstRow);
// Selects the row at a height in the window, or below the rows none, in each area of the group.
bool ClickAreaRow(FormObjectSpan objects, VariableObjectRecord& area, int v);

int AreaLineHeight(const VariableObjectRecord& area);
int VisibleAreaRows(const VariableObjectRecord& area);

}  // namespace zq

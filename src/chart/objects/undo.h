#pragma once

#include <vector>

#include "chart/chart_area.h"

// The undo record of an area: one editing action, undone and redone until the next one commits
// it. Adding and removing objects are undone here; the other kinds keep the editor's own data.

namespace zq {

void MarkAreaModified(ChartArea& area);

// Commits what is pending, then records an action of that kind as done. The objects' selection is
// saved (kObjectSavedSelection) for the action.
void BeginUndoableAction(ChartArea& area, UndoKind kind);
// Makes the last action permanent: what was kept to undo it is freed. Twice does nothing.
void CommitUndoState(ChartArea& area);

// Records objects just added to the area's list as one action.
void RecordAddedObjects(ChartArea& area, std::vector<DrawObject*> added);
// Takes the objects (of the area's own list) out as one action of kind cleared or cut. The
// published items stop naming them until the action is undone.
void RemoveObjectsWithUndo(ChartArea& area, const std::vector<DrawObject*>& objects, UndoKind kind);

bool CanUndoObjects(const ChartArea& area);
// Undoes the pending action of adding or removing objects, or redoes it when it was undone.
// Answers false, changing nothing, for any other kind.
bool UndoLastAction(ChartArea& area);

}  // namespace zq

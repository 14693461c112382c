#pragma once

#include <vector>

#include "chart/chart_area.h"

// The undo record of an area: one editing action, undone and redone until the next one commits
// it. Edit item 1 (and F1) undoes the action when it is done and redoes it when it is undone.

namespace zq {

void MarkAreaModified(ChartArea& area);
// The object alone (not its members) is changed since the published items were last refreshed,
// and so is the area's list.
void MarkObjectChanged(ChartArea& area, DrawObject& object);

// Commits what is pending, then records an action of that kind as done. The objects' selection is
// saved (kObjectSavedSelection) for the action.
void BeginUndoableAction(ChartArea& area, UndoKind kind);
// Makes the last action permanent: what was kept to undo it is freed. Twice does nothing.
void CommitUndoState(ChartArea& area);
// The published items take back the lists they had before a removal (and keep the others, for a
// redo); the host hears of each item that changed when asked.
void RestorePublishedData(ChartArea& area, bool notify);

// Records objects just added to the area's list as one action.
void RecordAddedObjects(ChartArea& area, std::vector<DrawObject*> added);
// Takes the objects (of the area's own list) out as one action of kind cleared or cut. The
// published items stop naming them until the action is undone.
void RemoveObjectsWithUndo(ChartArea& area, const std::vector<DrawObject*>& objects, UndoKind kind);

// Records what the editor just did to objects that stay in the area.
void RecordMove(ChartArea& area, std::vector<DrawObject*> moved, int32_t dh, int32_t dv);
void RecordResize(ChartArea& area, std::vector<DrawObject*> resized, const DocRect& oldRect);
void RecordLineEndMove(ChartArea& area, DrawObject& line, int16_t end, DocPoint oldPoint);
// Before a change of the list's order: the order as it is now.
void RecordOrderChange(ChartArea& area, UndoKind kind, uint8_t direction);
void RecordAttributeChange(ChartArea& area, AttributeChangeList changes);
// Before a change of a text object's text or its styles. Keys typed one after the other into the
// same text make one action.
void RecordTextChange(ChartArea& area, DrawObject& text, UndoKind kind);
// The edits of the text being typed in (kind 10): typing and inserting, cutting, copying.
enum class TextUndoOperation : uint8_t { kTyping = 1, kCutting = 2, kCopying = 3, kInserting = 4 };
// Before an edit of the text being typed in: begins kind 10 unless one is pending for it, keeping
// its text and its selection, so that an undo or a redo puts the selection back where it was.
void BeginTextUndo(ChartArea& area, TextUndoOperation operation);
// The selection of the text being typed in, as the undo record keeps it for the other side.
void SaveTextSelection(ChartArea& area);

// Puts each element's value on its object and keeps the value it replaced in the element, from
// the last element to the first, so that applying the list again reverses it. Objects that are
// gone are passed over.
void ApplyAttributeChangeList(ChartArea& area, AttributeChangeList& changes);
// Reads an attribute of an object into an element, the current value.
AttributeChange ReadAttribute(const DrawObject& object, AttributeKind kind);

// What a resize works on: one object's own (unturned) bounds, or the rectangle round several.
DocRect ResizeFrameOf(const std::vector<DrawObject*>& objects);
// The bounds of the objects, set to a new rectangle: one object directly, several scaled within
// the rectangle round them.
void SetObjectsRect(const std::vector<DrawObject*>& objects, const DocRect& rect);

// Groups the selected objects of the area's list into one group (selected, in the place of the
// frontmost member), or takes the selected groups apart; each as one undoable action.
bool GroupSelection(ChartArea& area);
bool UngroupSelection(ChartArea& area);

bool CanUndo(const ChartArea& area);
// Undoes the pending action, or redoes it when it was undone. Answers false, changing nothing,
// when there is nothing to undo.
bool UndoLastAction(ChartArea& area);

}  // namespace zq

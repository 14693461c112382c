#pragma once

#include "chart/objects/draw_object.h"

// The order of an object list is the drawing order: index 0 lies at the back. These move the
// selected objects of a list within it, keeping the order among them.

namespace zq {

// Whether the selected objects already form the front (the end) or the back (the start).
bool SelectionIsAtFront(const ObjectList& list);
bool SelectionIsAtBack(const ObjectList& list);

// Moves every selected object to the front or to the back. Answers whether anything moved.
bool MoveSelectedToEnd(ObjectList& list, bool toFront);

// Moves every selected object one place forward (or back) past an unselected neighbour; with
// `testOnly` it only answers whether that would move anything.
bool StepSelectedForward(ObjectList& list, bool testOnly = false);
bool StepSelectedBackward(ObjectList& list, bool testOnly = false);

}  // namespace zq

#include <span>

#include "chart/chart_area.h"

namespace zq {

// The Arrange menu's orders on an area: the selected objects to the front or back, or one layer,
// with the same change in every published item that names more than one object, as one undoable
// action. Answer whether anything moved.
bool MoveSelectionToFrontOrBack(ChartArea& area, bool toFront);
bool MoveSelectionOneLayer(ChartArea& area, bool forward);
// The published items' own orders, as the area's list changes.
void ReorderPublishedItemsToEnd(ChartArea& area, bool toFront);
void StepPublishedItems(ChartArea& area, bool forward);
// In every published item that names the group, its members in its place.
void ReplaceGroupInPublishedItems(ChartArea& area, const DrawObject& group);

// Over the area's list: whether a picked group (kObjectPicked) stands in it, whether anything
// else does, and how many objects the list would hold with every picked group replaced by its
// members.
struct SelectionGroupState {
  bool anyPickedGroup = false;
  bool anyOther = false;
  size_t count = 0;
};
SelectionGroupState GetSelectionGroupState(const ChartArea& area);
// Marks the selected objects of the area's list picked, and every member of theirs.
void PickSelectedObjects(ChartArea& area);
// The area's list with every picked group replaced by its members, in its place and in the
// published items. The members of a selected group are selected with `selectMembers`; those of an
// unselected one are deselected. The group records, emptied, are handed back with `keep` and
// freed without.
ObjectList RegroupSelection(ChartArea& area, bool selectMembers, bool keep);

// Alignment codes: 1 left (top), 2 centre (middle), 3 right (bottom); any other gives 0.
DocPoint GetAlignmentPoint(int horizontal, int vertical, const DocRect& rect);
// Moves each object so that its own alignment point lies on the point; kChangedPosition when any
// moved.
uint32_t AlignObjectsToPoint(ChartArea& area, int horizontal, int vertical, DocPoint point,
                             std::span<DrawObject* const> list);
// Whether every object (members of groups one by one) would still meet the area's page once
// aligned.
bool FindAlignmentReference(ChartArea& area, int horizontal, int vertical, DocPoint point,
                            std::span<DrawObject* const> list);
// Aligns the selection, the objects' positions kept for undo.
uint32_t AlignSelection(ChartArea& area, int horizontal, int vertical, DocPoint point);

// Turns the object by the angle (to it, when absolute), about its centre or, with `aboutPoint`,
// about the point, whose turn then moves the centre. A group turns its members with it.
void RotateObject(ChartArea& area, DrawObject& object, int16_t angle, bool absolute,
                  bool aboutPoint, DocPoint point);
// Nothing here calls this: only turning a group uses it; no menu, tool or command turns one.
void RotateGroupMembers(ChartArea& area, int16_t angle, DocPoint point, ObjectList& members);
// kChangedRotation, or 0 for an empty list.
// Nothing here calls this: no menu, tool or command turns objects.
uint32_t RotateObjectList(ChartArea& area, bool absolute, int16_t angle,
                          std::span<DrawObject* const> list);

// Anchors: 1 the left (top) edge stays, 2 the centre, 3 the right (bottom) edge; 0 leaves that
// dimension. A size is absolute or added to the present one; sizes are kept within 1 to 7776
// pixels. A group whose members are turned differently keeps its proportions.
uint32_t ResizeObject(ChartArea& area, bool absolute, int anchorH, int anchorV, int32_t width,
                      int32_t height, DrawObject& object);
uint32_t ResizeObjectList(ChartArea& area, bool absolute, int anchorH, int anchorV, int32_t width,
                          int32_t height, std::span<DrawObject* const> list);
// The object takes the rectangle, its own geometry scaled to it; a chart is laid out in it.
void SetObjectRectThroughList(ChartArea& area, const DocRect& rect, DrawObject& object);
void SetRectWidthAnchored(int32_t width, int anchor, DocRect& rect);
void SetRectHeightAnchored(int32_t height, int anchor, DocRect& rect);
// The present size times the 16.16 factors, through ResizeObject.
void ScaleObjectSize(ChartArea& area, int anchorH, int anchorV, Fixed factorH, Fixed factorV,
                     DrawObject& object);

// Every chart of the list (groups entered) whose placement code is `code` takes the bounds.
// Answers whether any chart changed.
bool SetPlacedChartsRect(ChartArea& area, uint8_t code, const DocRect& rect,
                         std::span<DrawObject* const> list);

}  // namespace zq

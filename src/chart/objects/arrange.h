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

#pragma once

#include "chart/chart_area.h"

// Which object a click lands on. Shapes are hit where they draw ink: each candidate that the
// bounding box does not rule out is drawn solid black, with lines at least two pixels wide, into
// a one-pixel probe under the click.

namespace zq {

// The topmost visible object of the list under the screen point, or null; for a member of a
// group, the group.
DrawObject* PickObjectAtPoint(ChartArea& area, Point point, ObjectList& list);

// Whether the document point lies in the rectangle, edges included.
bool PointInDocRect(DocPoint point, const DocRect& rect);

}  // namespace zq

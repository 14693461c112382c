#pragma once

#include <span>

#include <vector>

#include "chart/chart_area.h"

// Which object a click lands on. Shapes are hit where they draw ink: each candidate that the
// bounding box does not rule out is drawn solid black, with lines at least two pixels wide, into
// a one-pixel probe under the click.

namespace zq {

// The topmost visible object of the list under the screen point, or null; for a member of a
// group, the group.
DrawObject* PickObjectAtPoint(ChartArea& area, Point point, ObjectList& list);

// Which end of an arc under 360 degrees lies within the tolerance (pixels, on both axes) of the
// screen point, the end tried first: 2 the end, 1 the start, 0 neither (nor for an oval). The ends
// are taken where they show, turned with the object; `at` gets the hit end's screen point.
int HitTestArcEnds(const ChartArea& area, int tolerance, Point point, const DrawObject& arc,
                   Point* at = nullptr);

// The page that objects must meet, in document units.
const DocRect& GetAreaPageRect(const ChartArea& area);
// Every object of the list, and every member of a group on its own, overlaps the rectangle once
// moved by (dh, dv).
bool ListOverlapsRectWhenMoved(int32_t dh, int32_t dv, std::span<DrawObject* const> list,
                               const DocRect& rect);
// The object (each member of a group) overlaps the area's page.
bool ObjectOverlapsPage(const ChartArea& area, const DrawObject& object);
// Every object of the list overlaps the area's page.
bool ListOverlapsPage(const ChartArea& area, std::span<DrawObject* const> list);

// Whether the document point lies in the rectangle, edges included.
bool PointInLongRect(DocPoint point, const DocRect& rect);

}  // namespace zq

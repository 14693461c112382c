#pragma once

#include "platform/graphics/region.h"
#include "platform/graphics/shapes.h"

// The pixels that shapes cover. Each is worked out only for the rows of `window`, so that the cost
// follows what can be seen and not the shape's coordinates.

namespace zq {

struct Edge {
  Point from;
  Point to;
};

// The track of a pen of the given size.
Region LineRegion(Edge line, Point pen, const Rect& window);

// With an oval of size zero this is a rectangle, and with one of the rectangle's size an oval.
Region RoundRectRegion(const Rect& rect, Point oval, const Rect& window);
Region RoundRectFrameRegion(const Rect& rect, Point oval, Point pen, const Rect& window);

// What lies of `area` between two angles, seen from the middle of `rect`.
Region WedgePart(const Region& area, const Rect& rect, int startAngle, int arcAngle);

// The pixels whose middles have an odd number of edges to their left.
Region EdgesRegion(std::span<const Edge> edges, const Rect& window);
Region PolygonRegion(const Polygon& polygon, const Rect& window);

}  // namespace zq

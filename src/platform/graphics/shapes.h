#pragma once

#include <vector>

#include "platform/graphics/pattern.h"
#include "platform/graphics/region.h"

// Lines and shapes in the current port; none is smoothed. Frame draws with the pen just inside the
// shape, Paint fills it with the pen's pattern and mode, Erase with the background pattern, Fill
// with a given one, and Invert inverts it. Only lines move the pen.

namespace zq {

struct Polygon {
  std::vector<Point> points;

  Rect Bounds() const;
  [[nodiscard]] Polygon Moved(Point delta) const;
};

// A line includes both its ends.
void TbxMoveTo(int h, int v);
void TbxLineTo(int h, int v);
void TbxLine(int dh, int dv);
inline void TbxMoveTo(Point point) { TbxMoveTo(point.h, point.v); }
inline void TbxLineTo(Point point) { TbxLineTo(point.h, point.v); }
// Lines from the first point through the others; a single point draws the pen once.
void DrawPolyline(std::initializer_list<Point> points);

void TbxFrameRect(const Rect& rect);
void TbxPaintRect(const Rect& rect);
void TbxEraseRect(const Rect& rect);
void TbxInvertRect(const Rect& rect);
void TbxFillRect(const Rect& rect, const Pattern& pattern);

// The corners are quarters of an oval of the given size.
void TbxFrameRoundRect(const Rect& rect, int ovalWidth, int ovalHeight);
void TbxPaintRoundRect(const Rect& rect, int ovalWidth, int ovalHeight);
void TbxEraseRoundRect(const Rect& rect, int ovalWidth, int ovalHeight);
void TbxInvertRoundRect(const Rect& rect, int ovalWidth, int ovalHeight);
void TbxFillRoundRect(const Rect& rect, int ovalWidth, int ovalHeight, const Pattern& pattern);

void TbxFrameOval(const Rect& rect);
void TbxPaintOval(const Rect& rect);
void TbxInvertOval(const Rect& rect);
void TbxFillOval(const Rect& rect, const Pattern& pattern);

// Degrees, clockwise from twelve o'clock; 45 points at the rectangle's top right corner. Frame
// draws the curve alone, the others the wedge.
void TbxFrameArc(const Rect& rect, int startAngle, int arcAngle);
void TbxPaintArc(const Rect& rect, int startAngle, int arcAngle);
void TbxInvertArc(const Rect& rect, int startAngle, int arcAngle);
void TbxFillArc(const Rect& rect, int startAngle, int arcAngle, const Pattern& pattern);
int TbxPtToAngle(const Rect& rect, Point point);  // 0 to 359

// Frame draws the lines from point to point and does not close them. The inside is even-odd.
void TbxFramePoly(const Polygon& polygon);
void TbxPaintPoly(const Polygon& polygon);
void TbxInvertPoly(const Polygon& polygon);
void TbxFillPoly(const Polygon& polygon, const Pattern& pattern);

void TbxFrameRgn(const Region& region);
void TbxPaintRgn(const Region& region);
void TbxEraseRgn(const Region& region);
void TbxInvertRgn(const Region& region);
void TbxFillRgn(const Region& region, const Pattern& pattern);

// Between Open and Close the pen is hidden. Lines become the polygon; closed runs of lines and
// framed shapes (but for arcs) become the region's outline.
void TbxOpenPoly();
Polygon TbxClosePoly();
void TbxOpenRgn();
Region TbxCloseRgn();

}  // namespace zq

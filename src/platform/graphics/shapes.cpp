/*
 * Passes each line or shape, with a verb for what to do, to the current drawing procedures; no
 * pixel is touched here. Fill calls first leave their pattern in the port, because the procedures
 * take no pattern argument. Polygons and regions are recorded between an Open and a Close call:
 * Open puts an empty recording in the port and hides the pen, and Close takes the recording out,
 * shows the pen and returns the result.
 */
#include "platform/graphics/shapes.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_recordings.h"

namespace zq {
namespace {

using enum DrawVerb;

// Looked up anew for each call, so a change of port or procedures takes effect with the next
// shape.
DrawProcs& Procs() { return CurrentDrawProcs(); }

// The pattern must be in the port before the procedure runs, and it stays there afterwards.
DrawProcs& ProcsFilling(const Pattern& pattern) {
  TbxGetPort()->fillPattern = pattern;
  return Procs();
}

}  // namespace

Rect Polygon::Bounds() const {
  if (points.empty()) return {};
  // Starting from a real point, not from zero, keeps a polygon far from the origin from stretching
  // back to it.
  Point low = points.front();
  Point high = low;
  for (const Point point : points) {
    low = {std::min(low.h, point.h), std::min(low.v, point.v)};
    high = {std::max(high.h, point.h), std::max(high.v, point.v)};
  }
  return Rect::FromCorners(low, high);
}

Polygon Polygon::Moved(Point delta) const {
  Polygon moved = *this;
  for (Point& point : moved.points) point += delta;
  return moved;
}

// Sets the pen's place directly and calls no drawing procedure.
void TbxMoveTo(int h, int v) { TbxGetPort()->pen.location = {h, v}; }
void TbxLineTo(int h, int v) { Procs().LineProc({h, v}); }
// Relative to the pen: from (10, 20), a call with 5 and 0 draws to (15, 20).
void TbxLine(int dh, int dv) { TbxLineTo(TbxGetPen() + Point{dh, dv}); }

void DrawPolyline(std::initializer_list<Point> points) {
  if (points.size() == 0) return;
  TbxMoveTo(*points.begin());
  // The first point is skipped because the pen is already there, so three points give two lines. A
  // lone point is kept and becomes a line to itself.
  const std::span<const Point> ends = std::span(points).subspan(points.size() > 1 ? 1 : 0);
  for (const Point end : ends) TbxLineTo(end);
}

void TbxFrameRect(const Rect& rect) { Procs().RectProc(kFrame, rect); }
void TbxPaintRect(const Rect& rect) { Procs().RectProc(kPaint, rect); }
void TbxEraseRect(const Rect& rect) { Procs().RectProc(kErase, rect); }
void TbxInvertRect(const Rect& rect) { Procs().RectProc(kInvert, rect); }
void TbxFillRect(const Rect& rect, const Pattern& pattern) {
  ProcsFilling(pattern).RectProc(kFill, rect);
}

void TbxFrameRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
  Procs().RoundRectProc(kFrame, rect, {ovalWidth, ovalHeight});
}
void TbxPaintRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
  Procs().RoundRectProc(kPaint, rect, {ovalWidth, ovalHeight});
}
void TbxEraseRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
  Procs().RoundRectProc(kErase, rect, {ovalWidth, ovalHeight});
}
void TbxInvertRoundRect(const Rect& rect, int ovalWidth, int ovalHeight) {
  Procs().RoundRectProc(kInvert, rect, {ovalWidth, ovalHeight});
}
void TbxFillRoundRect(const Rect& rect, int ovalWidth, int ovalHeight, const Pattern& pattern) {
  ProcsFilling(pattern).RoundRectProc(kFill, rect, {ovalWidth, ovalHeight});
}

void TbxFrameOval(const Rect& rect) { Procs().OvalProc(kFrame, rect); }
void TbxPaintOval(const Rect& rect) { Procs().OvalProc(kPaint, rect); }
void TbxInvertOval(const Rect& rect) { Procs().OvalProc(kInvert, rect); }
void TbxFillOval(const Rect& rect, const Pattern& pattern) {
  ProcsFilling(pattern).OvalProc(kFill, rect);
}

// The angles go on as given, without being brought into 0 to 359.
void TbxFrameArc(const Rect& rect, int startAngle, int arcAngle) {
  Procs().ArcProc(kFrame, rect, startAngle, arcAngle);
}
void TbxPaintArc(const Rect& rect, int startAngle, int arcAngle) {
  Procs().ArcProc(kPaint, rect, startAngle, arcAngle);
}
void TbxInvertArc(const Rect& rect, int startAngle, int arcAngle) {
  Procs().ArcProc(kInvert, rect, startAngle, arcAngle);
}
void TbxFillArc(const Rect& rect, int startAngle, int arcAngle, const Pattern& pattern) {
  ProcsFilling(pattern).ArcProc(kFill, rect, startAngle, arcAngle);
}

void TbxFramePoly(const Polygon& polygon) { Procs().PolyProc(kFrame, polygon); }
void TbxPaintPoly(const Polygon& polygon) { Procs().PolyProc(kPaint, polygon); }
void TbxInvertPoly(const Polygon& polygon) { Procs().PolyProc(kInvert, polygon); }
void TbxFillPoly(const Polygon& polygon, const Pattern& pattern) {
  ProcsFilling(pattern).PolyProc(kFill, polygon);
}

void TbxFrameRgn(const Region& region) { Procs().RegionProc(kFrame, region); }
void TbxPaintRgn(const Region& region) { Procs().RegionProc(kPaint, region); }
void TbxEraseRgn(const Region& region) { Procs().RegionProc(kErase, region); }
void TbxInvertRgn(const Region& region) { Procs().RegionProc(kInvert, region); }
void TbxFillRgn(const Region& region, const Pattern& pattern) {
  ProcsFilling(pattern).RegionProc(kFill, region);
}

int TbxPtToAngle(const Rect& rect, Point point) {
  // Each distance from the centre is multiplied by the other side's length, which makes the
  // rectangle a square. At 100 wide and 50 high, the top right corner lies 50 across and 25 up;
  // both products are 2500, hence 45 degrees. The minimum of 1 keeps a flat rectangle from wiping
  // out an axis.
  const double x = (point.h - (rect.left + rect.right) / 2.0) * std::max(rect.Height(), 1);
  const double y = ((rect.top + rect.bottom) / 2.0 - point.v) * std::max(rect.Width(), 1);
  // With x before y, atan2 counts clockwise from twelve o'clock, from -180 to 180. Adding 360 and
  // taking the remainder turns -90, straight left, into 270. The centre itself gives 0.
  return int(std::lround(std::atan2(x, y) * 180 / std::numbers::pi) + 360) % 360;
}

void TbxOpenPoly() {
  auto& recording = TbxGetPort()->recordings->polygon;
  // Opening again starts the recording afresh but does not hide the pen a second time, since Close
  // shows it only once.
  if (!recording) TbxHidePen();
  recording = Polygon{};
}

Polygon TbxClosePoly() {
  auto recording = std::exchange(TbxGetPort()->recordings->polygon, std::nullopt);
  // A Close without an Open returns an empty polygon and leaves the pen's visibility alone.
  if (!recording) return {};
  TbxShowPen();
  return std::move(*recording);
}

void TbxOpenRgn() {
  auto& recording = TbxGetPort()->recordings->region;
  // As with polygons, a second Open must not hide the pen again.
  if (!recording) TbxHidePen();
  recording = RegionRecording{};
}

Region TbxCloseRgn() {
  const auto recording = std::exchange(TbxGetPort()->recordings->region, std::nullopt);
  if (!recording) return {};
  TbxShowPen();
  // Exclusive or makes overlaps cancel: a shape framed inside a closed run of lines becomes a
  // hole. The wide rectangle lets the outline reach over the whole plane.
  return recording->shapes.Xor(EdgesRegion(recording->edges, kWideOpenRect));
}

}  // namespace zq

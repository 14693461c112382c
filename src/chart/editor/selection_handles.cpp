#include "chart/editor/selection_handles.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chart/editor/tracking.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"

namespace zq {
namespace {

// A handle is hit when the mouse is this close to its point on both axes.
constexpr int kHandleTolerance = 2;
// What the coarse test lets pass round an object's bounds: 8 pixels at 100 %.
constexpr int32_t kNearObjectSlack = 8192;
constexpr uint8_t kReshapeHandles = 3;

struct HandlePlace {
  DocPoint point;
  uint8_t horizontalEdge;
  uint8_t verticalEdge;
  int16_t vertex;  // -1 for a frame handle
};

DocPoint ArcEnd(const ArcData& arc, int degrees) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  return {Saturated(int64_t(arc.centre.h) + int64_t(arc.radiusH * std::cos(radians))),
          Saturated(int64_t(arc.centre.v) + int64_t(arc.radiusV * std::sin(radians)))};
}

// The eight frame handles, from the top-left corner clockwise.
std::vector<HandlePlace> FrameHandlePlaces(const DocRect& b) {
  const int32_t midH = int32_t((int64_t(b.left) + b.right) / 2);
  const int32_t midV = int32_t((int64_t(b.top) + b.bottom) / 2);
  return {
      {{b.left, b.top}, kEdgeLeft, kEdgeTop, -1},         {{midH, b.top}, 0, kEdgeTop, -1},
      {{b.right, b.top}, kEdgeRight, kEdgeTop, -1},       {{b.right, midV}, kEdgeRight, 0, -1},
      {{b.right, b.bottom}, kEdgeRight, kEdgeBottom, -1}, {{midH, b.bottom}, 0, kEdgeBottom, -1},
      {{b.left, b.bottom}, kEdgeLeft, kEdgeBottom, -1},   {{b.left, midV}, kEdgeLeft, 0, -1}};
}

// A line shows its two ends; in the reshape mode a polygon shows its points and an arc its two
// ends; everything else its frame.
std::vector<HandlePlace> HandlePlaces(const DrawObject& object, uint8_t mode) {
  if (const auto* line = std::get_if<LineData>(&object.data))
    return {{line->start, 0, 0, 0}, {line->end, 0, 0, 1}};
  if (mode == kReshapeHandles) {
    if (const auto* polygon = std::get_if<PolygonData>(&object.data)) {
      std::vector<HandlePlace> places;
      for (size_t i = 0; i < polygon->points.size(); ++i)
        places.push_back({polygon->points[i], 0, 0, int16_t(i)});
      return places;
    }
    if (const auto* arc = std::get_if<ArcData>(&object.data); arc && !IsOvalArc(object))
      return {{ArcEnd(*arc, arc->start), 0, 0, 0}, {ArcEnd(*arc, arc->start + arc->extent), 0, 0, 1}};
  }
  return FrameHandlePlaces(object.bounds);
}

// Where a handle shows: turned with its object about the centre of its bounds.
DocPoint ShownPlace(const DrawObject& object, DocPoint point) {
  if (object.angle == 0 || object.type == DrawObjectType::kLine) return point;
  const DocRect& b = object.bounds;
  const DocPoint centre{int32_t((int64_t(b.left) + b.right) / 2),
                        int32_t((int64_t(b.top) + b.bottom) / 2)};
  return RotatePoint(point, centre, object.angle);
}

Rect HandleRect(const ChartArea& area, DocPoint point) {
  const Point centre = DocToScreenPoint(area, point);
  const int half = kHandleSize / 2;
  return {centre.v - half, centre.h - half, centre.v - half + kHandleSize,
          centre.h - half + kHandleSize};
}

bool NearHandle(const ChartArea& area, Point mouse, const DrawObject& object, DocPoint place) {
  const Point at = DocToScreenPoint(area, ShownPlace(object, place));
  return std::abs(mouse.h - at.h) <= kHandleTolerance && std::abs(mouse.v - at.v) <= kHandleTolerance;
}

}  // namespace

bool PointNearObject(const DrawObject& object, DocPoint point) {
  const DocRect near = InsetDocRect(GetTurnedObjectBounds(object), -kNearObjectSlack, -kNearObjectSlack);
  return near.left <= point.h && point.h <= near.right && near.bottom <= point.v &&
         point.v <= near.top;
}

bool HitTestObjectHandles(ChartArea& area, Point point, DrawObject& object, uint8_t mode,
                          HandleHit& hit) {
  hit = {&object};
  const std::vector<HandlePlace> places = HandlePlaces(object, mode);
  const bool vertices = !places.empty() && places.front().vertex >= 0;
  // Frame handles are tried from the last (the middle of the left edge) to the first; points
  // from the first.
  for (size_t n = 0; n < places.size(); ++n) {
    const HandlePlace& place = places[vertices ? n : places.size() - 1 - n];
    if (!NearHandle(area, point, object, place.point)) continue;
    const bool frame = place.vertex < 0;
    const bool oval = object.type == DrawObjectType::kArc && IsOvalArc(object);
    hit.kind = !frame ? HitKind::kVertex
               : mode == kReshapeHandles && !oval ? HitKind::kVertex
                                                  : HitKind::kFrameHandle;
    hit.horizontalEdge = place.horizontalEdge;
    hit.verticalEdge = place.verticalEdge;
    hit.vertex = frame ? 0 : place.vertex;
    hit.grabbed = place.point;  // unturned, even for a turned object
    return true;
  }
  return false;
}

HandleHit FindHandleAtPoint(ChartArea& area, Point point) {
  if (!area.selection) return {};
  const DocPoint at = ScreenToDocPoint(area, point);
  // The frontmost object's handles win.
  const std::vector<DrawObject*>& members = area.selection->members;
  for (auto each = members.rbegin(); each != members.rend(); ++each) {
    DrawObject& object = **each;
    if (object.Has(kObjectHidden) || !PointNearObject(object, at)) continue;
    HandleHit hit;
    if (HitTestObjectHandles(area, point, object, area.handleMode, hit)) return hit;
  }
  return {};
}

void DrawObjectHandles(ChartArea& area, const DrawObject& object) {
  if (object.Has(kObjectHidden)) return;
  const ScopedPen saved;
  TbxPenNormal();
  for (const HandlePlace& place : HandlePlaces(object, area.handleMode))
    TbxPaintRect(HandleRect(area, ShownPlace(object, place.point)));
}

void DrawSelectionHandles(ChartArea& area) {
  if (!area.selection) return;
  // The text being typed in shows its caret instead.
  for (const DrawObject* object : area.selection->members)
    if (!object->Has(kObjectTextEditing)) DrawObjectHandles(area, *object);
}

}  // namespace zq

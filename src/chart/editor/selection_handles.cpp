#include "chart/editor/selection_handles.h"

#include <array>
#include <vector>

#include "chart/editor/tracking.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"

namespace zq {
namespace {

struct HandlePlace {
  DocPoint point;
  uint8_t horizontalEdge;
  uint8_t verticalEdge;
  int16_t vertex;  // -1 for a frame handle
};

std::vector<HandlePlace> HandlePlaces(const DrawObject& object) {
  if (const auto* line = std::get_if<LineData>(&object.data))
    return {{line->start, 0, 0, 0}, {line->end, 0, 0, 1}};
  const DocRect& b = object.bounds;
  const int32_t midH = int32_t((int64_t(b.left) + b.right) / 2);
  const int32_t midV = int32_t((int64_t(b.top) + b.bottom) / 2);
  return {
      {{b.left, b.top}, kEdgeLeft, kEdgeTop, -1},         {{midH, b.top}, 0, kEdgeTop, -1},
      {{b.right, b.top}, kEdgeRight, kEdgeTop, -1},       {{b.right, midV}, kEdgeRight, 0, -1},
      {{b.right, b.bottom}, kEdgeRight, kEdgeBottom, -1}, {{midH, b.bottom}, 0, kEdgeBottom, -1},
      {{b.left, b.bottom}, kEdgeLeft, kEdgeBottom, -1},   {{b.left, midV}, kEdgeLeft, 0, -1}};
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

}  // namespace

HandleHit FindHandleAtPoint(ChartArea& area, Point point) {
  if (!area.selection) return {};
  // The frontmost object's handles win.
  const std::vector<DrawObject*>& members = area.selection->members;
  for (auto at = members.rbegin(); at != members.rend(); ++at) {
    for (const HandlePlace& place : HandlePlaces(**at)) {
      if (!HandleRect(area, ShownPlace(**at, place.point)).Contains(point)) continue;
      HandleHit hit{*at,
                    place.vertex >= 0 ? HitKind::kVertex : HitKind::kFrameHandle,
                    place.horizontalEdge,
                    place.verticalEdge,
                    place.vertex,
                    place.point};
      if (hit.kind == HitKind::kVertex) hit.vertex = place.vertex;
      return hit;
    }
  }
  return {};
}

void DrawObjectHandles(ChartArea& area, const DrawObject& object) {
  const ScopedPen saved;
  TbxPenNormal();
  for (const HandlePlace& place : HandlePlaces(object))
    TbxPaintRect(HandleRect(area, ShownPlace(object, place.point)));
}

void DrawSelectionHandles(ChartArea& area) {
  if (!area.selection) return;
  // The text being typed in shows its caret instead.
  for (const DrawObject* object : area.selection->members)
    if (!object->Has(kObjectTextEditing)) DrawObjectHandles(area, *object);
}

}  // namespace zq

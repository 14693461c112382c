#include "chart/editor/selection_handles.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "chart/editor/area_clicks.h"
#include "chart/editor/tracking.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/object_drawing.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/scoped.h"

namespace zq {
namespace {

// A handle is hit when the mouse is this close to its point on both axes.
constexpr int kHandleTolerance = 2;
// What the coarse test lets pass round an object's bounds: 8 pixels at 100 %.
constexpr int32_t kNearObjectSlack = 8192;
constexpr uint8_t kReshapeHandles = 3;

DocPoint Midpoint(DocPoint a, DocPoint b) {
  return {int32_t((int64_t(a.h) + b.h) / 2), int32_t((int64_t(a.v) + b.v) / 2)};
}

struct FrameHandle {
  DocPoint point;
  uint8_t horizontalEdge;
  uint8_t verticalEdge;
};

// The eight frame handles, from the top-left corner clockwise, with the edges each one moves.
std::array<FrameHandle, 8> FrameHandles(const DocRect& b) {
  const int32_t midH = int32_t((int64_t(b.left) + b.right) / 2);
  const int32_t midV = int32_t((int64_t(b.top) + b.bottom) / 2);
  return {{{{b.left, b.top}, kEdgeLeft, kEdgeTop},
           {{midH, b.top}, 0, kEdgeTop},
           {{b.right, b.top}, kEdgeRight, kEdgeTop},
           {{b.right, midV}, kEdgeRight, 0},
           {{b.right, b.bottom}, kEdgeRight, kEdgeBottom},
           {{midH, b.bottom}, 0, kEdgeBottom},
           {{b.left, b.bottom}, kEdgeLeft, kEdgeBottom},
           {{b.left, midV}, kEdgeLeft, 0}}};
}

// The points that carry their own handles: a line's two ends, and in the reshape mode a
// polygon's points and an arc's two ends; none for everything else, which shows its frame.
std::vector<DocPoint> VertexPoints(const DrawObject& object, uint8_t mode) {
  if (const auto* line = std::get_if<LineData>(&object.data)) return {line->start, line->end};
  if (mode != kReshapeHandles) return {};
  if (const auto* polygon = std::get_if<PolygonData>(&object.data)) return polygon->points;
  if (const auto* arc = std::get_if<ArcData>(&object.data); arc && !IsOvalArc(object)) {
    const ArcEnds ends = GetArcEndPoints(*arc);
    return {ends.start, ends.end};
  }
  return {};
}

// Where a handle shows: turned with its object about the centre of its bounds.
DocPoint ShownPlace(const DrawObject& object, DocPoint point) {
  if (object.angle == 0 || object.type == DrawObjectType::kLine) return point;
  const DocRect& b = object.bounds;
  return RotatePoint(point, Midpoint({b.left, b.top}, {b.right, b.bottom}), object.angle);
}

// The corners of an object's bounds turned with it: top-left, top-right, bottom-right,
// bottom-left.
std::array<DocPoint, 4> TurnedCorners(const DrawObject& object) {
  const DocRect& b = object.bounds;
  return {ShownPlace(object, {b.left, b.top}), ShownPlace(object, {b.right, b.top}),
          ShownPlace(object, {b.right, b.bottom}), ShownPlace(object, {b.left, b.bottom})};
}

bool WithinTolerance(Point mouse, Point at, int tolerance) {
  return std::abs(mouse.h - at.h) <= tolerance && std::abs(mouse.v - at.v) <= tolerance;
}

}  // namespace

bool PointNearObject(const DrawObject& object, DocPoint point) {
  return PointInLongRect(
      point, InsetDocRect(GetObjectBounds(object), -kNearObjectSlack, -kNearObjectSlack));
}

int HitTestVertexHandles(const ChartArea& area, int tolerance, Point point, uint8_t mode,
                         const DrawObject& object, Point* handlePoint) {
  // An arc's ends are tried from its end.
  if (object.type == DrawObjectType::kArc && mode == kReshapeHandles)
    return HitTestArcEnds(area, tolerance, point, object, handlePoint);
  const std::vector<DocPoint> points = VertexPoints(object, mode);
  for (size_t i = 0; i < points.size(); ++i) {
    const Point at = DocToScreenPoint(area, ShownPlace(object, points[i]));
    if (!WithinTolerance(point, at, tolerance)) continue;
    if (handlePoint) *handlePoint = at;
    return int(i) + 1;
  }
  return 0;
}

bool HitTestResizeHandles(const ChartArea& area, int tolerance, Point point, HandleHit& hit,
                          const DrawObject& object) {
  const std::array<FrameHandle, 8> handles = FrameHandles(object.bounds);
  // From the last (the middle of the left edge) to the first.
  for (auto each = handles.rbegin(); each != handles.rend(); ++each) {
    const Point shown = DocToScreenPoint(area, ShownPlace(object, each->point));
    if (!WithinTolerance(point, shown, tolerance)) continue;
    hit.handlePoint = shown;
    hit.horizontalEdge = each->horizontalEdge;
    hit.verticalEdge = each->verticalEdge;
    hit.grabbed = each->point;  // unturned, even for a turned object
    return true;
  }
  return false;
}

bool HitTestObjectHandles(ChartArea& area, Point point, DrawObject& object, uint8_t mode,
                          HandleHit& hit) {
  hit = {&object};
  const std::vector<DocPoint> vertices = VertexPoints(object, mode);
  if (!vertices.empty()) {
    const int index =
        HitTestVertexHandles(area, kHandleTolerance, point, mode, object, &hit.handlePoint);
    if (index == 0) return false;
    hit.kind = HitKind::kVertex;
    hit.vertex = int16_t(index - 1);
    hit.grabbed = vertices[size_t(index - 1)];
    return true;
  }
  if (!HitTestResizeHandles(area, kHandleTolerance, point, hit, object)) return false;
  // In the reshape mode frame handles count as vertices, except an oval's.
  const bool oval = object.type == DrawObjectType::kArc && IsOvalArc(object);
  hit.kind = mode == kReshapeHandles && !oval ? HitKind::kVertex : HitKind::kFrameHandle;
  return true;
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

void DrawHandle(int h, int v) {
  const int half = kHandleSize / 2;
  TbxPaintRect({v - half, h - half, v - half + kHandleSize, h - half + kHandleSize});
}

void DrawFrameHandles(const ChartArea& area, const DocRect& rect) {
  for (const FrameHandle& handle : FrameHandles(rect)) {
    const Point at = DocToScreenPoint(area, handle.point);
    DrawHandle(at.h, at.v);
  }
}

void DrawTurnedFrameHandles(const ChartArea& area, const std::array<DocPoint, 4>& corners) {
  std::array<Point, 4> screen;
  for (size_t i = 0; i < 4; ++i) screen[i] = DocToScreenPoint(area, corners[i]);
  // Each corner, then the middle between it and the next one, clockwise.
  for (size_t i = 0; i < 4; ++i) {
    const Point next = screen[(i + 1) % 4];
    DrawHandle(screen[i].h, screen[i].v);
    DrawHandle((screen[i].h + next.h) / 2, (screen[i].v + next.v) / 2);
  }
}

void DrawObjectOutline(const ChartArea& area, const DrawObject& object) {
  if (object.angle == 0)
    DrawFrameHandles(area, object.bounds);
  else
    DrawTurnedFrameHandles(area, TurnedCorners(object));
}

void DrawObjectSelectionHandles(const ChartArea& area, uint8_t mode, const DrawObject& object) {
  if (object.Has(kObjectHidden)) return;
  // The text being typed in shows its caret instead.
  if (object.type == DrawObjectType::kText && object.Has(kObjectTextEditing)) return;
  if (object.type == DrawObjectType::kChart && gChartKindCalls.drawChartFeedback) {
    // Drawing a chart moves its record into place and back; nothing of it stays changed.
    return gChartKindCalls.drawChartFeedback(const_cast<ChartArea&>(area), object);
  }
  const std::vector<DocPoint> vertices = VertexPoints(object, mode);
  if (vertices.empty()) return DrawObjectOutline(area, object);
  for (const DocPoint& vertex : vertices) {
    const Point at = DocToScreenPoint(area, ShownPlace(object, vertex));
    DrawHandle(at.h, at.v);
  }
}

void DrawSelectionHandlesInRect(const ChartArea& area, const DocRect& rect, uint8_t mode,
                                const std::vector<DrawObject*>& objects) {
  const ScopedPen saved;
  TbxPenNormal();
  TbxPenMode(TransferMode::kPatXor);
  for (const DrawObject* object : objects)
    if (TestRectsOverlap(GetObjectBounds(*object), rect))
      DrawObjectSelectionHandles(area, mode, *object);
}

void FrameObjectBoundsGray(ChartArea& area, const DrawObject& object) {
  const ScopedPen pen;
  TbxPenSize(1, 1);
  TbxPenPat(kDragOutlinePattern);
  const std::array<DocPoint, 4> corners = TurnedCorners(object);
  for (size_t i = 0; i < corners.size(); ++i) {
    TbxMoveTo(DocToScreenPoint(area, corners[i]));
    TbxLineTo(DocToScreenPoint(area, corners[(i + 1) % corners.size()]));
  }
}

void DrawObjectOutlineXor(ChartArea& area, bool frameOnly, const DrawObject& object) {
  const DrawStateRecord saved = SaveDrawState(area);
  const AreaTransform transform = area.settings.transform;
  TbxPenMode(TransferMode::kPatXor);
  switch (object.type) {
    case DrawObjectType::kLine:
    case DrawObjectType::kRectangle:
    case DrawObjectType::kPolygon:
    case DrawObjectType::kArc:
      if (frameOnly && object.type != DrawObjectType::kLine) {
        FrameObjectBoundsGray(area, object);
      } else {
        // The shape itself, unfilled, in black lines of its own width.
        const ScopedOutlineDrawing outline(area);
        DrawObjectByType(area, object);
      }
      break;
    case DrawObjectType::kGroup:
      if (frameOnly) {
        FrameObjectBoundsGray(area, object);
      } else if (const auto* group = std::get_if<GroupData>(&object.data)) {
        DrawListOutlinesXor(area, frameOnly, group->members);
      }
      break;
    default: FrameObjectBoundsGray(area, object); break;
  }
  area.settings.transform = transform;
  RestoreDrawState(area, saved);
}

void DrawListOutlinesXor(ChartArea& area, bool frameOnly, const ObjectList& list) {
  for (const auto& object : list)
    if (object && !object->Has(kObjectHidden)) DrawObjectOutlineXor(area, frameOnly, *object);
}

namespace {

// How far the chart's own coordinates lie from where the object stands on the screen.
Point ChartOffset(const ChartArea& area, const DrawObject& object, const ChartRecord& chart) {
  return DocToScreenPoint(area, {object.bounds.left, object.bounds.top}) - chart.bounds.TopLeft();
}

}  // namespace

int32_t HitTestChartObject(ChartArea& area, Point point, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || !DocToScreenRect(area, object.bounds).Contains(point)) return 0;
  int32_t part = 0;
  const Point inChart = point - ChartOffset(area, object, *chart);
  IgnoreError(DispatchChartMessage(area, kChartHitTest, inChart, part, *chart));
  return part;
}

bool ClickChartObjectPart(ChartArea& area, Point point, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || !gChartKindCalls.dragChartPart) return false;
  const Point offset = ChartOffset(area, object, *chart);
  if (!gChartKindCalls.dragChartPart(area, offset.h, offset.v, point, *chart)) return false;
  RecomputeChartObject(area, object);
  return true;
}

}  // namespace zq

#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// The handles of selected objects: small black squares on the corners and edge middles of an
// object's frame, or on the two ends of a line. They are drawn over the objects whenever the view
// is drawn; a change of the selection draws the view again.

namespace zq {

inline constexpr int kHandleSize = 5;  // pixels

enum class HitKind : uint8_t { kNone = 0, kBody = 1, kFrameHandle = 2, kVertex = 3 };

// What a click in the content landed on.
struct HandleHit {
  DrawObject* object = nullptr;
  HitKind kind = HitKind::kNone;
  uint8_t horizontalEdge = 0;  // kEdgeLeft or kEdgeRight, 0 for a middle handle
  uint8_t verticalEdge = 0;    // kEdgeTop or kEdgeBottom
  int16_t vertex = 0;          // a line's or an arc's end (0 start, 1 end), a polygon's point from 0
  DocPoint grabbed;            // the handle's document point
};

// The handle of a selected object under the screen point, in the area's handle mode (2 frame
// handles; 3 reshape handles: a polygon's points and an arc's ends, and frame handles reported as
// vertices); kNone when there is none.
HandleHit FindHandleAtPoint(ChartArea& area, Point point);
// Within the object's bounds (turned, for a turned object) grown by 8 pixels: only then are its
// handles tried.
bool PointNearObject(const DrawObject& object, DocPoint point);
bool HitTestObjectHandles(ChartArea& area, Point point, DrawObject& object, uint8_t mode,
                          HandleHit& hit);
void DrawObjectHandles(ChartArea& area, const DrawObject& object);
void DrawSelectionHandles(ChartArea& area);

}  // namespace zq

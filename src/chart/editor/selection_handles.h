#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pattern.h"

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
  int16_t vertex = 0;  // a line's or an arc's end (0 start, 1 end), a polygon's point from 0
  DocPoint grabbed;    // the handle's document point
  Point handlePoint;   // where the handle hit shows on the screen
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
// The 1-based index of the first of the object's own handle points (a line's start then end; in
// the reshape mode a polygon's points from the first, an arc's two ends) within the tolerance of
// the screen point on both axes, with that handle's screen point; 0 when none.
int HitTestVertexHandles(const ChartArea& area, int tolerance, Point point, uint8_t mode,
                         const DrawObject& object, Point* handlePoint);
// The frame handle within the tolerance, tried from the middle of the left edge back to the
// top-left corner: fills the edges it moves and the unturned document point it grabs.
bool HitTestResizeHandles(const ChartArea& area, int tolerance, Point point, HandleHit& hit,
                          const DrawObject& object);

// Handles are 5 by 5 squares centred on their points, painted in the current pen.
void DrawHandle(int h, int v);
// The eight frame handles of an unturned document rectangle.
void DrawFrameHandles(const ChartArea& area, const DocRect& rect);
// A turned frame: the four turned corners (top-left, top-right, bottom-right, bottom-left) and the
// screen middles between them.
void DrawTurnedFrameHandles(const ChartArea& area, const std::array<DocPoint, 4>& corners);
// The frame handles of one object, turned with it.
void DrawObjectOutline(const ChartArea& area, const DrawObject& object);
// One object's handles in the handle mode: a line's ends, in the reshape mode a polygon's points
// and an arc's ends, else its frame; none for a hidden object or the text being typed in.
void DrawObjectSelectionHandles(const ChartArea& area, uint8_t mode, const DrawObject& object);
// The handles of the objects whose bounds meet the document rectangle, in XOR: drawing them
// twice leaves nothing.
void DrawSelectionHandlesInRect(const ChartArea& area, const DocRect& rect, uint8_t mode,
                                const std::vector<DrawObject*>& objects);

// Dragged objects show in XOR, so that drawing them again takes them away. Texts, pictures,
// charts and bitmaps show their turned frame in light gray; shapes are drawn themselves, unfilled,
// in black lines of their own width; groups show their members. With `frameOnly` every object
// but a line shows its frame.
void DrawObjectOutlineXor(ChartArea& area, bool frameOnly, const DrawObject& object);
void DrawListOutlinesXor(ChartArea& area, bool frameOnly, const ObjectList& list);
void FrameObjectBoundsGray(ChartArea& area, const DrawObject& object);
// Light gray: rows of 0xDD and 0x77 in turn.
inline constexpr Pattern kDragOutlinePattern{0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77};

// The part of the chart object under the screen point, 0 for none or outside the chart.
int32_t HitTestChartObject(ChartArea& area, Point point, DrawObject& object);
// Lets the chart object drag its selected part from the screen point; when the part moved, the
// chart is computed again. Answers whether it moved.
bool ClickChartObjectPart(ChartArea& area, Point point, DrawObject& object);

}  // namespace zq

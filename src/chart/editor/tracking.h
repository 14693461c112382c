#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// The mouse tracking of the editor: rubber-banding new shapes and lines, dragging the selection,
// resizing it by a handle, moving a line's end, and the arrow-key variants. Every loop draws its
// feedback in XOR, polls the mouse, redraws at most once a tick and only when the geometry
// changed, and ends with one undoable action or with nothing.

namespace zq {

// The largest extent that tracking gives an object (7776 pixels at 100 %).
inline constexpr int32_t kLargestTrackedExtent = 7962624;
inline constexpr int32_t kKeyboardStep = kDocUnitsPerPixel;

// Waits until the mouse leaves the press point or the button is released; false when it was
// released without a move.
bool WaitMouseMoveOrRelease(Point start, Point& point);
// The same with a grabbed handle shown pressed meanwhile.
bool WaitWithHandlePressed(Point start, Point handle, Point& point);
// Screen to document, snapped to the grid from the ruler origin when the grid is on.
DocPoint MouseToDocPoint(const ChartArea& area, Point screen);
// Snapped from an anchor, when the grid is on.
DocPoint SnapToGridFrom(const ChartArea& area, DocPoint anchor, DocPoint point);
// Makes the move from the anchor horizontal, vertical or diagonal, whichever it is nearest.
void ConstrainTo45Degrees(int32_t anchorH, int32_t anchorV, int32_t& h, int32_t& v);
// The rectangle spanned by two document points; top is the larger v.
DocRect RectFromAnchor(DocPoint anchor, DocPoint point);

// Sizes the object (a copy of the tool's prototype) by rubber band from the press; null when the
// press made no rectangle or the shape would leave the page.
std::unique_ptr<DrawObject> TrackNewShape(ChartArea& area, std::unique_ptr<DrawObject> object,
                                          Point press);
std::unique_ptr<DrawObject> TrackNewLine(ChartArea& area, Point press);
// A drag gives the first side; then each click a point. Enter ends it (closed with Option),
// a click on the last point ends it open, one near the first point closes it, Backspace takes the
// last point back. Fewer than three points make nothing.
std::unique_ptr<DrawObject> TrackNewPolygon(ChartArea& area, Point press);
void TrackPolygonClicks(ChartArea& area, DocPoint first, DocPoint last,
                        std::vector<DocPoint>& points, bool& closed);

// Drags the selection; a move is made when the mouse is released elsewhere.
void DragSelection(ChartArea& area, Point press);
void MoveObjectList(ChartArea& area, int32_t dh, int32_t dv, const std::vector<DrawObject*>& list);
// Arrow keys 28 to 31: one pixel, or one grid step.
bool NudgeSelection(ChartArea& area, bool byGrid, char key);
bool NudgeResize(ChartArea& area, bool byGrid, char key);

// Which edges a resize handle moves.
enum HandleEdge : uint8_t {
  kEdgeNone = 0,
  kEdgeTop = 1,
  kEdgeLeft = 2,
  kEdgeBottom = 4,
  kEdgeRight = 8,
};
// Resizes the selection by the handle of those edges, grabbed at the document point.
// The handle at `handle` shows pressed (drawn again in XOR) until the mouse moves or comes up.
void TrackResize(ChartArea& area, Point press, Point handle, DocPoint grabbed,
                 uint8_t horizontalEdge, uint8_t verticalEdge);
// Whether the selection may be resized by an edge, not only keeping its aspect.
bool FreeResizeAllowed(const ChartArea& area);
// Sets the selection's new rectangle as one action; false, changing nothing, when it would leave
// the page.
bool CommitResize(ChartArea& area, const DocRect& oldRect, const DocRect& newRect);

// Moves one end (0 start, 1 end) of a selected line; the other stays.
void TrackVertex(ChartArea& area, DrawObject& object, Point press, Point handle, int16_t vertex);
// From the mouse point where the drag stands once it has moved.
void DragLineEnd(ChartArea& area, DrawObject& line, Point mouse, int16_t end);
// A line from the anchor follows the mouse until the button comes up; Shift keeps it at a
// multiple of 45 degrees (not for a turned line). Answers its end.
DocPoint TrackRubberLine(ChartArea& area, Point mouse, DocPoint anchor, const DrawObject* line);
// The reshaped line's bounds; one that leaves the page is put back and reported.
void FinishLineReshape(ChartArea& area, DrawObject& line, const DocRect& before);

// Error 23: what tracking made would leave the page.
void ReportObjectOffPage(ChartArea& area);

}  // namespace zq

#pragma once

#include "chart/chart_area.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pattern.h"

// Drawing of objects by type, in the area's current port. A turned object is drawn with its
// turn composed into the area's transform, which is put back afterwards.

namespace zq {


// Outline mode, for drag feedback: while the nesting is below 0 shapes draw no fills and all
// their lines in black with the caller's pattern and mode.
void BeginOutlineDrawing(ChartArea& area);
void EndOutlineDrawing(ChartArea& area);
class [[nodiscard]] ScopedOutlineDrawing {
 public:
  explicit ScopedOutlineDrawing(ChartArea& area) : area_(area) { BeginOutlineDrawing(area_); }
  ~ScopedOutlineDrawing() { EndOutlineDrawing(area_); }
  ScopedOutlineDrawing(const ScopedOutlineDrawing&) = delete;
  ScopedOutlineDrawing& operator=(const ScopedOutlineDrawing&) = delete;

 private:
  ChartArea& area_;
};

// The pen and the fill of an object's attributes; the fill answers the pattern to fill with.
void ApplyObjectPen(ChartArea& area, const PenAttributes& pen);
Pattern ApplyObjectFill(const ChartArea& area, const FillAttributes& fill);

// Composes the object's turn about its centre (taken through the transform) into the area's
// transform; nothing for an unturned object. Callers keep the transform to put it back.
void ApplyObjectTurn(ChartArea& area, const DrawObject& object);
// The same for a scope.
class [[nodiscard]] ScopedObjectTurn {
 public:
  ScopedObjectTurn(ChartArea& area, const DrawObject& object);
  ~ScopedObjectTurn();
  ScopedObjectTurn(const ScopedObjectTurn&) = delete;
  ScopedObjectTurn& operator=(const ScopedObjectTurn&) = delete;

 private:
  ChartArea& area_;
  AreaTransform saved_;
};

// Picture comments of the objects.
enum ChartPictureComment : int16_t {
  kCommentGroupBegin = 140,
  kCommentGroupEnd = 141,
  kCommentTextBegin = 150,
  kCommentTextEnd = 151,
  kCommentPolygonBegin = 160,
  kCommentPolygonEnd = 161,
  kCommentPolygonClose = 165,
  kCommentArrowAtEnd = 170,
  kCommentArrowAtStart = 171,
  kCommentArrowsAtBoth = 172,
  kCommentArrowEnd = 173,
  kCommentBitmapBegin = 142,
  kCommentBitmapEnd = 143,
  kCommentTextCentre = 154,
  kCommentPostScriptBegin = 190,
  kCommentPostScriptEnd = 191,
  kCommentTurnBegin = 200,
  kCommentTurnEnd = 201,
  kCommentTurnCentre = 202,
};

// Printers that turn objects themselves are given each turned object unturned, between the
// comments 202 and 200 and the comment 201, hidden from the screen and from a replay; the turned
// drawing follows between 190 and 191.
int16_t RotationCommentAngle(int16_t angle);  // 90 gives 270, -90 gives 90
void EmitRotationComments(ChartArea& area, const DrawObject& object);

// The screen rectangle of the bounds; for a turned object the box round its four turned corners.
Rect GetObjectDrawRect(ChartArea& area, const DrawObject& object);
// The draw rectangle grown by what the pen inks outside it: a text's frame width, half the pen of
// shapes, twice the pen and 8 pixels for a line with arrowheads; a group's members together.
Rect GetObjectInkRect(ChartArea& area, const DrawObject& object);
// The ink rectangle with room for the selection handles, 5 pixels on every side.
inline constexpr int16_t kHandleMargin = 5;
Rect GetObjectScreenRect(ChartArea& area, const DrawObject& object);
Rect GetListInkRect(ChartArea& area, const ObjectList& list);  // empty for no objects
Rect GetListScreenRect(ChartArea& area, const ObjectList& list);

// The turned image of a text, picture or bitmap object, made at 100 % when it has none that fits
// the object and the part of it that falls in the current port's window (at one bit when the
// screen's depth cannot be had); false when none could be made or none of it shows. Only that part
// is turned, so that the work is the window's whatever the object's size (stored bounds are a
// file's to choose); a part of more pixels than this is made at the scale that brings it to them.
inline constexpr int64_t kMostTurnedImagePixels = int64_t(1) << 20;
bool RenderTurnedObjectBitmap(ChartArea& area, const DrawObject& object, TurnedImage& image);
// Where a turned image goes: its whole centred on the object's draw rectangle at the area's zoom,
// the part that it holds at its place in it.
Rect GetTurnedBitmapRect(ChartArea& area, const TurnedImage& image, const DrawObject& object);
// The turned image copied to the port (XOR in a pattern-XOR pen, else over what is there); an
// object without one is a white box with a frame.
void DrawObjectFromBitmap(ChartArea& area, const DrawObject& object, const TurnedImage& image);
// With the object's turn: the turned bounds filled white when `erase`, stroked when `frame`.
void DrawObjectWithTransform(ChartArea& area, bool erase, bool frame, const DrawObject& object);

// Nothing for a hidden object. Charts draw through their kind, which the chart engine gives.
void DrawObjectByType(ChartArea& area, const DrawObject& object);
// How a chart object draws: installed by the chart engine; without it a chart draws nothing.
inline void (*gDrawChartObject)(ChartArea& area, const DrawObject& object) = nullptr;
void DrawGroupMembers(ChartArea& area, const ObjectList& members);
// Every object that meets the rectangle, entering groups without testing them.
void DrawObjectsInRect(ChartArea& area, const DocRect& rect, const ObjectList& list);
// Whether some object of the list, or a member of one of its groups, meets the rectangle.
bool ObjectListMeetsRect(const ObjectList& list, const DocRect& rect);

}  // namespace zq

/*
 * Runs the mouse and key gestures that make, move and resize objects in a chart area, and commits
 * their results. The trackers wait for the mouse to leave the press point, hand FollowMouse a
 * function from mouse to geometry and one that draws it in XOR, and get back the last geometry
 * with its feedback erased. The commit steps then change the objects, record the undo, recompute
 * the selection's bounds and invalidate the old and new places. Results that would leave the page
 * are refused through ReportObjectOffPage. Geometry is kept in document units, whose vertical axis
 * grows upward, so top is the larger number.
 */
#include "chart/editor/tracking.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <type_traits>

#include "chart/editor/selection_handles.h"
#include "chart/host/module_alerts.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "chart/view/grid_snapping.h"
#include "chart/view/rulers.h"
#include "chart/view/scrolling.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr Error kModuleErrorOffPage{23};
// A Fixed number, 39321 / 65536, used by ConstrainTo45Degrees to tell a nearly straight line from
// a slanted one.
constexpr Fixed kConstrainRatio = 39321;  // 0.6
// A polygon closes on a click within 3 pixels of its first point.
constexpr int32_t kPolygonClosingDistance = 3 * kDocUnitsPerPixel;
// Mouse-downs and -ups and keys end a polygon's segments.
constexpr EventMask kPolygonEventMask = 62;

// XOR feedback in the area's port: drawing it twice leaves the pixels as they were.
class XorPen {
 public:
  // saved_ is built before this body runs, so it holds the caller's pen and brings it back when
  // the guard goes.
  XorPen() {
    TbxPenNormal();
    TbxPenMode(TransferMode::kPatXor);
  }

 private:
  ScopedPen saved_;
};

// Spaces out the redraws so that erasing and drawing fall at the start of a tick and the feedback
// flickers less.
void WaitForNextTick() {
  const Ticks start = TbxTickCount();
  while (TbxTickCount() == start) TbxDelay(1);
}

// The modifiers are read live, so pressing or letting go of a key in the middle of a drag takes
// effect on the next pass.
bool ShiftDown() { return TbxGetModifiers() & kShiftKey; }
bool OptionDown() { return TbxGetModifiers() & kOptionKey; }

// A tracked geometry with the way it is shown: with Option, the objects themselves in outline;
// without, their frame. A change of either draws the feedback again.
template <typename T>
struct Shown {
  T geometry;
  bool objects = false;
  // Comparing both fields makes FollowMouse draw again when only Option changes and the mouse
  // stands still.
  bool operator==(const Shown&) const = default;
};

// Copies of the dragged objects, moved along to be drawn in outline.
class MovedCopies {
 public:
  // Objects that give no copy are left out of the outline.
  explicit MovedCopies(const std::vector<DrawObject*>& list) {
    for (const DrawObject* object : list)
      if (std::unique_ptr<DrawObject> copy = DuplicateObject(*object))
        copies_.push_back(std::move(copy));
  }
  // Moves the copies by the difference from their last offset: 3 and then 5 moves them by 3 and
  // then by 2. The same offset twice moves them by 0 and so draws over the same pixels, which is
  // how FollowMouse erases.
  void DrawAt(ChartArea& area, DocPoint offset) {
    for (const auto& copy : copies_) OffsetObject(*copy, offset.h - at_.h, offset.v - at_.v);
    at_ = offset;
    DrawListOutlinesXor(area, false, copies_);
  }

 private:
  ObjectList copies_;
  DocPoint at_;
};

// low must not exceed high, as std::clamp requires.
int32_t Clamp(int64_t value, int64_t low, int64_t high) {
  return int32_t(std::clamp(value, low, high));
}

// A copy of the list of pointers, not of the objects, so a caller's loop is not upset by changes
// to the selection's own list.
std::vector<DrawObject*> Selected(ChartArea& area) {
  return area.selection ? area.selection->members : std::vector<DrawObject*>();
}

// The sums are made in 64 bits and saturated, so a rectangle near the limit of the coordinates
// stops there and does not wrap round.
DocRect Offset(const DocRect& rect, int32_t dh, int32_t dv) {
  return {Saturated(int64_t(rect.top) + dv), Saturated(int64_t(rect.left) + dh),
          Saturated(int64_t(rect.bottom) + dv), Saturated(int64_t(rect.right) + dh)};
}

void FrameDocRect(const ChartArea& area, const DocRect& rect) {
  Rect screen = DocToScreenRect(area, rect);
  // A rectangle without width or height would frame nothing; one pixel keeps it visible at the
  // start of a drag.
  if (screen.right <= screen.left) screen.right = screen.left + 1;
  if (screen.bottom <= screen.top) screen.bottom = screen.top + 1;
  TbxFrameRect(screen);
}

// A 1-pixel light-gray frame.
void FrameDocRectGray(const ChartArea& area, const DocRect& rect) {
  // Only the pattern changes here, so the XOR mode set by FollowMouse still holds and a second
  // drawing erases the frame.
  const ScopedPen pen;
  TbxPenPat(kDragOutlinePattern);
  FrameDocRect(area, rect);
}

// The width that a rubber line is drawn with: the pen's, or 1024 units for a pen of kind 0.
int16_t TrackingPenWidth(const PenAttributes& pen) { return pen.kind == 0 ? 1024 : pen.width; }

// A line in a pen of the width, hanging about the line as the objects' lines do.
void DrawWideDocLine(const ChartArea& area, int16_t width, DocPoint from, DocPoint to) {
  const int pixels = std::max(1, DocToScreenLength(area, width));
  // The pen hangs to the right of and below its point, so the line is moved back by half its
  // width: 5 pixels go back by 2, and 4 by 1.
  const int half = (pixels - 1) >> 1;
  TbxPenSize(pixels, pixels);
  TbxMoveTo(DocToScreenPoint(area, from) - Point{half, half});
  TbxLineTo(DocToScreenPoint(area, to) - Point{half, half});
  // The pen is back at one pixel for whatever is drawn next under the same XorPen.
  TbxPenSize(1, 1);
}

void DrawDocLine(const ChartArea& area, DocPoint from, DocPoint to) {
  TbxMoveTo(DocToScreenPoint(area, from));
  TbxLineTo(DocToScreenPoint(area, to));
}

// How far each object may travel each way before it no longer meets the page.
struct DragLimits {
  // Starting from the largest extent caps the travel even where the page would allow more.
  int64_t left = kLargestTrackedExtent, right = kLargestTrackedExtent;
  int64_t up = kLargestTrackedExtent, down = kLargestTrackedExtent;
};
void NarrowDragLimits(const ChartArea& area, const std::vector<DrawObject*>& objects,
                      DragLimits& limits) {
  const DocRect& page = GetAreaPageRect(area);
  for (DrawObject* object : objects) {
    // A group narrows the limits by its members, at any depth, and not by its own bounds, so each
    // member goes on meeting the page.
    if (ObjectList* members = object->Members()) {
      std::vector<DrawObject*> inner;
      for (const auto& member : *members) inner.push_back(member.get());
      NarrowDragLimits(area, inner, limits);
      continue;
    }
    const DocRect b = GetObjectBounds(*object);
    // The object may go left until its right edge reaches the page's left one. For an object from
    // 100 to 300 on a page from 0 to 1000 that is 300 to the left and 900 to the right. The least
    // over the objects counts.
    limits.left = std::min(limits.left, int64_t(b.right) - page.left);
    limits.right = std::min(limits.right, int64_t(page.right) - b.left);
    limits.up = std::min(limits.up, int64_t(page.top) - b.bottom);
    limits.down = std::min(limits.down, int64_t(b.top) - page.bottom);
  }
}

void InvalidateDocRect(const ChartArea& area, const DocRect& rect) {
  // Grown by 3 pixels on each side for drawing that reaches a little past the bounds.
  TbxInvalRect(DocToScreenRect(area, rect).Inset(-3));
}

// Trackers that take no keys leave them in the queue.
struct NoKeys {
  void operator()(char) const {}
};

// The loop of every tracker: follows the mouse until the button comes up, redrawing the XOR
// feedback at most once a tick and only when the geometry changed (a position that `at` refuses
// keeps the last one). Keys typed meanwhile go to `onKey`, before the geometry is computed again.
// Answers the last geometry, its feedback erased.
template <typename T, typename At, typename Draw, typename OnKey = NoKeys>
T FollowMouse(ChartArea& area, T current, At at, Draw draw, OnKey onKey = {}) {
  // The rule of this loop is that the feedback for `current` is on the screen exactly once at the
  // start of each pass. So `draw` must give the same pixels for the same geometry, and each change
  // is an erasing, an assignment and a drawing.
  const XorPen pen;
  draw(area, current);
  while (TbxStillDown()) {
    if constexpr (!std::is_same_v<OnKey, NoKeys>) {
      // Taken before `at` runs, so a key works on the geometry of this same pass.
      EventRecord key;
      while (TbxGetNextEvent(kKeyMask, key)) onKey(key.Character());
    }
    const Point mouse = TbxGetMouse();
    UpdateRulerMarkers(area, mouse, true, false, true, false);
    int dh = 0, dv = 0;
    if (area.settings.autoScroll && GetAutoScrollAmounts(area, mouse, dh, dv)) {
      // The feedback is in document units: it goes before the view moves and comes back after.
      draw(area, current);
      {
        // Scrolling and the scroll bars must not be drawn in XOR; the inner guard gives them a
        // normal pen and then restores the XOR one.
        const ScopedPen normal;
        TbxPenNormal();
        ScrollContentBy(area, dh, dv);
        UpdateScrollBars(area);
      }
      WaitForNextTick();
      draw(area, current);
    }
    // Computed after the scrolling, so the same mouse position gives a new document point and the
    // drag goes on while the mouse rests at the edge.
    const std::optional<T> next = at(mouse);
    if (!next || *next == current) {
      TbxSystemTask();
      continue;
    }
    WaitForNextTick();
    draw(area, current);
    current = *next;
    draw(area, current);
  }
  draw(area, current);
  return current;
}

// Added in 64 bits, since two large coordinates of one sign would overflow 32.
DocPoint RectCentre(const DocRect& r) {
  return {int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2)};
}

// A turned object turns about the centre of its bounds, which a resize moves: the object is moved
// so that the corner that the handle did not move stays where it was on the screen.
void KeepFixedCornerInPlace(ChartArea& area, DrawObject& object, const DocRect& before,
                            const DocRect& after, uint8_t horizontalEdge, uint8_t verticalEdge) {
  // The corner opposite the handle. Without an edge in a direction the left or the top serves, as
  // neither has moved.
  const auto fixedCorner = [&](const DocRect& r) {
    return DocPoint{horizontalEdge == kEdgeLeft ? r.right : r.left,
                    verticalEdge == kEdgeTop ? r.bottom : r.top};
  };
  // An example turned half round: a frame from 0 to 100 widened to 200 has its left corner at 100
  // before, about the centre 50, and at 200 after, about the centre 100. The object is then moved
  // by 100 - 200 = -100.
  const DocPoint was = RotatePoint(fixedCorner(before), RectCentre(before), object.angle);
  const DocPoint now = RotatePoint(fixedCorner(after), RectCentre(after), object.angle);
  const int32_t dh = Saturated(int64_t(was.h) - now.h), dv = Saturated(int64_t(was.v) - now.v);
  if (dh == 0 && dv == 0) return;
  OffsetObject(object, dh, dv);
  RecomputeSelectionBounds(area);
}

}  // namespace

void ReportObjectOffPage(ChartArea& area) {
  // Kept on the area in either mode, so the error can be read from there even when no alert is
  // shown.
  area.shownError = kModuleErrorOffPage;
  // Commands report their errors to their caller instead.
  if (!gChart || gChart->mode != kChartModeCommands) ShowModuleError(&area, kModuleErrorOffPage);
}

bool WaitWithHandlePressed(Point start, Point handle, Point& point) {
  // Each flash has its own XorPen, so the pen is the caller's again during the wait; the second
  // flash takes the mark away.
  const auto flash = [&] {
    const XorPen pen;
    DrawHandle(handle.h, handle.v);
  };
  flash();
  const bool moved = WaitMouseMoveOrRelease(start, point);
  flash();
  return moved;
}

// True once the mouse leaves the start with the button still down. A release answers false even
// when the mouse was let go elsewhere, and `point` is then the place of the release.
bool WaitMouseMoveOrRelease(Point start, Point& point) {
  while (TbxStillDown()) {
    point = TbxGetMouse();
    if (point != start) return true;
    TbxSystemTask();
  }
  point = TbxGetMouse();
  return false;
}

// Snaps to the grid itself, which suits the first point of a gesture; later points go through
// SnapToGridFrom.
DocPoint MouseToDocPoint(const ChartArea& area, Point screen) {
  const DocPoint point = ScreenToDocPoint(area, screen);
  return area.settings.gridOn ? SnapToGrid(area, point) : point;
}

// Snaps the distance from the anchor and not the place, so an anchor off the grid keeps its own
// remainder. With a step of 300, an anchor at 1000 and a point at 1700, the distance 700 becomes
// 600 and the point 1600.
DocPoint SnapToGridFrom(const ChartArea& area, DocPoint anchor, DocPoint point) {
  if (!area.settings.gridOn) return point;
  const int32_t step = area.settings.gridStep;
  return {Saturated(int64_t(anchor.h) + RoundToStep(Saturated(int64_t(point.h) - anchor.h), step)),
          Saturated(int64_t(anchor.v) + RoundToStep(Saturated(int64_t(point.v) - anchor.v), step))};
}

void ConstrainTo45Degrees(int32_t anchorH, int32_t anchorV, int32_t& h, int32_t& v) {
  const int64_t dh = int64_t(h) - anchorH, dv = int64_t(v) - anchorV;
  const int64_t adh = std::llabs(dh), adv = std::llabs(dv);
  const int64_t d = std::llabs(adh - adv);
  const auto atLeast = [&](int64_t of) { return d * kFixedOne >= of * kConstrainRatio; };
  // Both tests hold when the smaller extent is at most 0.4 of the larger, which is within about 22
  // degrees of an axis. Extents of 100 and 30 differ by 70, at least 60, and give a straight line;
  // 100 and 50 differ by 50 and give a diagonal of 100 by 100.
  if (atLeast(adh) && atLeast(adv)) {
    if (adv <= adh)
      v = anchorV;
    else
      h = anchorH;
    return;
  }
  // The larger extent goes both ways, each with its own sign, so the line stays in its quadrant
  // and does not shrink.
  const int64_t m = std::max(adh, adv);
  h = Saturated(anchorH + (dh < 0 ? -m : m));
  v = Saturated(anchorV + (dv < 0 ? -m : m));
}

// Takes the two corners in either order. The fields are top, left, bottom, right, with the larger
// vertical value as the top.
DocRect RectFromAnchor(DocPoint anchor, DocPoint point) {
  return {std::max(anchor.v, point.v), std::min(anchor.h, point.h), std::min(anchor.v, point.v),
          std::max(anchor.h, point.h)};
}

// Takes over the object and gives it back sized. Null means that nothing was made: no object came
// in, the press was a plain click, the rectangle ended empty or it missed the page.
std::unique_ptr<DrawObject> TrackNewShape(ChartArea& area, std::unique_ptr<DrawObject> object,
                                          Point press) {
  Point mouse = press;
  if (!object || !WaitMouseMoveOrRelease(press, mouse)) return nullptr;
  const DocPoint anchor = MouseToDocPoint(area, press);
  // "H" and "V" typed during the drag hold the width or the height where it is, and let it go.
  std::optional<int32_t> heldH, heldV;
  DocPoint lastEnd = anchor;
  const auto rectAt = [&](Point at) {
    DocPoint end = SnapToGridFrom(area, anchor, ScreenToDocPoint(area, at));
    end.h = Clamp(end.h, int64_t(anchor.h) - kLargestTrackedExtent,
                  int64_t(anchor.h) + kLargestTrackedExtent);
    end.v = Clamp(end.v, int64_t(anchor.v) - kLargestTrackedExtent,
                  int64_t(anchor.v) + kLargestTrackedExtent);
    // A held extent replaces the mouse's one after snapping and limiting, before the square is
    // made.
    if (heldH) end.h = *heldH;
    if (heldV) end.v = *heldV;
    // Kept before the square is applied, so H or V holds what the mouse reached and not the
    // squared value.
    lastEnd = end;
    // A template that is turned is sized as a square whether or not Shift is down.
    if (ShiftDown() || object->angle != 0) {
      // A square: the larger extent both ways.
      const int64_t dh = int64_t(end.h) - anchor.h, dv = int64_t(end.v) - anchor.v;
      // From an anchor at 0, 0 an end at 300, -120 becomes 300, -300: the larger extent with each
      // direction's own sign.
      const int64_t m = std::max(std::llabs(dh), std::llabs(dv));
      end = {Saturated(anchor.h + (dh < 0 ? -m : m)), Saturated(anchor.v + (dv < 0 ? -m : m))};
    }
    return Shown<DocRect>{RectFromAnchor(anchor, end), !OptionDown()};
  };
  // The shape itself follows the mouse; with Option, only its rectangle.
  const auto draw = [&](const ChartArea&, const Shown<DocRect>& shown) {
    if (!shown.objects) return FrameDocRect(area, shown.geometry);
    // The object itself is resized for the drawing, so during the drag it holds the last rectangle
    // drawn this way.
    SetObjectRect(*object, shown.geometry);
    DrawObjectOutlineXor(area, false, *object);
  };
  const auto onKey = [&](char key) {
    // The cast matters because toupper is undefined for a negative char.
    const char upper = char(std::toupper(static_cast<unsigned char>(key)));
    // The same key sets the hold and lifts it again.
    if (upper == 'H') heldH = heldH ? std::nullopt : std::optional(lastEnd.h);
    if (upper == 'V') heldV = heldV ? std::nullopt : std::optional(lastEnd.v);
  };
  const DocRect rect =
      FollowMouse(
          area, rectAt(mouse), [&](Point at) { return std::optional(rectAt(at)); }, draw, onKey)
          .geometry;
  if (rect.right <= rect.left || rect.top <= rect.bottom) return nullptr;
  // Set once more, since with Option down the last passes drew only the frame and left the object
  // at an older size.
  SetObjectRect(*object, rect);
  if (!ObjectOverlapsPage(area, *object)) {
    ReportObjectOffPage(area);
    return nullptr;
  }
  return object;
}

std::unique_ptr<DrawObject> TrackNewLine(ChartArea& area, Point press) {
  Point mouse = press;
  if (!WaitMouseMoveOrRelease(press, mouse)) return nullptr;
  const DocPoint anchor = MouseToDocPoint(area, press);
  // No line is passed, so the feedback takes the area's default pen and Shift may constrain the
  // direction.
  const DocPoint end = TrackRubberLine(area, mouse, anchor, nullptr);
  if (end == anchor) return nullptr;
  std::unique_ptr<DrawObject> line = NewLineObject(anchor, end, area.settings.defaultTag);
  if (!ObjectOverlapsPage(area, *line)) {
    ReportObjectOffPage(area);
    return nullptr;
  }
  return line;
}

// The first segment can be dragged out with the press; a plain click gives just the first point.
// The rest comes from TrackPolygonClicks.
std::unique_ptr<DrawObject> TrackNewPolygon(ChartArea& area, Point press) {
  const DocPoint first = MouseToDocPoint(area, press);
  std::vector<DocPoint> points;
  DocPoint last = first;
  Point mouse = press;
  if (WaitMouseMoveOrRelease(press, mouse)) {
    const DocPoint end = TrackRubberLine(area, mouse, first, nullptr);
    if (end != first) {
      points = {first, end};
      last = end;
    }
  }
  bool closed = false;
  TrackPolygonClicks(area, first, last, points, closed);
  // Two points make no polygon, so such a gesture ends without an object.
  if (points.size() < 3) return nullptr;
  std::unique_ptr<DrawObject> polygon =
      NewPolygonObject(std::move(points), closed, area.settings.defaultTag);
  if (!ObjectOverlapsPage(area, *polygon)) {
    ReportObjectOffPage(area);
    return nullptr;
  }
  return polygon;
}

void TrackPolygonClicks(ChartArea& area, DocPoint first, DocPoint last,
                        std::vector<DocPoint>& points, bool& closed) {
  closed = false;
  // Makes sure of at least one point, because the loop below works from points.back() throughout.
  if (points.empty() || points.back() != last) points.push_back(last);
  // Divided by the zoom, so the distance stays 3 pixels on the screen: at double zoom it is half
  // as many units. The lower bound of 1 avoids a division by zero.
  const int64_t closing =
      int64_t(kPolygonClosingDistance) * kFixedOne / std::max(area.settings.zoom, 1);
  const auto pointAt = [&](Point at) {
    // Each point is snapped and constrained from the one before it, not from the first.
    DocPoint point = SnapToGridFrom(area, points.back(), ScreenToDocPoint(area, at));
    if (ShiftDown()) ConstrainTo45Degrees(points.back().h, points.back().v, point.h, point.v);
    return point;
  };
  const XorPen pen;
  const int16_t width = TrackingPenWidth(area.settings.defaultPen);
  DocPoint rubber = pointAt(TbxGetMouse());
  DrawWideDocLine(area, width, points.back(), rubber);
  for (;;) {
    EventRecord event;
    // Without an event the rubber line just follows the mouse, drawn again at most once a tick.
    if (!TbxGetNextEvent(kPolygonEventMask, event)) {
      const DocPoint next = pointAt(TbxGetMouse());
      if (next != rubber) {
        WaitForNextTick();
        DrawWideDocLine(area, width, points.back(), rubber);
        rubber = next;
        DrawWideDocLine(area, width, points.back(), rubber);
      } else {
        TbxSystemTask();
      }
      continue;
    }
    if (event.what == kKeyDown || event.what == kAutoKey) {
      const char key = char(event.message & 0xFF);
      if (key == kEnterKey) {
        // Enter ends the polygon without adding the point under the mouse; Option with it closes
        // the shape.
        closed = event.modifiers & kOptionKey;
        break;
      }
      if (key == kBackspaceKey || key == kDeleteKey) {
        DrawWideDocLine(area, width, points.back(), rubber);
        if (points.size() <= 1) break;
        const DocPoint dropped = points.back();
        points.pop_back();
        DrawWideDocLine(area, width, points.back(), dropped);  // the committed segment, erased
        // The rubber line now starts from the point before the dropped one, with its free end
        // where it was.
        DrawWideDocLine(area, width, points.back(), rubber);
      }
      continue;
    }
    // Releases and key-ups are taken from the queue and dropped, so they are not left over for
    // later.
    if (event.what != kMouseDown) continue;
    const DocPoint clicked = pointAt(TbxGlobalToLocal(event.where));
    // A click on the last point ends an open polygon, so a double click works: its first press
    // adds the point and its second one finds it there.
    if (clicked == points.back()) break;
    // Needs two points, or a click near the start would close a shape with a single segment. The
    // click itself is not added, as the closing runs to the first point.
    if (points.size() >= 2 && std::llabs(int64_t(clicked.h) - first.h) <= closing &&
        std::llabs(int64_t(clicked.v) - first.v) <= closing) {
      closed = true;
      break;
    }
    DrawWideDocLine(area, width, points.back(), rubber);
    DrawWideDocLine(area, width, points.back(), clicked);  // stays until the view is drawn again
    points.push_back(clicked);
    rubber = clicked;
    DrawWideDocLine(area, width, points.back(), rubber);
  }
  // A final click or Enter leaves the loop with the rubber line still drawn, and drawing it once
  // more takes it away.
  DrawWideDocLine(area, width, points.back(), rubber);
}

void MoveObjectList(ChartArea& area, int32_t dh, int32_t dv, const std::vector<DrawObject*>& list) {
  // A move of nothing records no undo and leaves the area unmodified, so DragSelection may pass on
  // a drag that came back to its start.
  if (list.empty() || (dh == 0 && dv == 0)) return;
  MarkAreaModified(area);
  // Must be read before the objects move, as the old place has to be drawn again too.
  const DocRect before = GetObjectListBounds(list);
  RecordMove(area, list, dh, dv);
  OffsetObjectList(dh, dv, list);
  for (DrawObject* object : list) SetObjectChangedFlag(*object, true);
  area.changeMask |= 0x3C0;
  RecomputeSelectionBounds(area);
  InvalidateDocRect(area, before);
  InvalidateDocRect(area, Offset(before, dh, dv));
  area.eventCode = AreaEventCode::kObjectsMoved;
}

void DragSelection(ChartArea& area, Point press) {
  const std::vector<DrawObject*> list = Selected(area);
  Point mouse = press;
  if (list.empty() || !WaitMouseMoveOrRelease(press, mouse)) return;
  const DocRect start = GetObjectListBounds(list);
  DragLimits limits;
  NarrowDragLimits(area, list, limits);
  const DocPoint anchor = ScreenToDocPoint(area, press);
  const auto offsetAt = [&](Point at) {
    const DocPoint now = ScreenToDocPoint(area, at);
    // Works on the selection's top left corner and not on the mouse, so the selection keeps its
    // distance from the pointer wherever it was grabbed.
    DocPoint corner{Saturated(int64_t(start.left) + now.h - anchor.h),
                    Saturated(int64_t(start.top) + now.v - anchor.v)};
    corner = SnapToGridFrom(area, {start.left, start.top}, corner);
    if (ShiftDown()) ConstrainTo45Degrees(start.left, start.top, corner.h, corner.v);
    // Limited after the grid and Shift, so the page wins over both and the offset need not be a
    // whole number of steps.
    const int32_t dh = Clamp(int64_t(corner.h) - start.left, -limits.left, limits.right);
    // Upward is positive, so the limit for down is the negative end.
    const int32_t dv = Clamp(int64_t(corner.v) - start.top, -limits.down, limits.up);
    return Shown<DocPoint>{{dh, dv}, OptionDown()};
  };
  // The frame round the selection follows the mouse; with Option, copies of the objects.
  std::optional<MovedCopies> copies;
  const auto draw = [&](const ChartArea&, const Shown<DocPoint>& shown) {
    const DocPoint by = shown.geometry;
    if (!shown.objects) return FrameDocRectGray(area, Offset(start, by.h, by.v));
    // Made at the first drawing with Option and then kept for the whole drag; a drag without it
    // copies nothing.
    if (!copies) copies.emplace(list);
    copies->DrawAt(area, by);
  };
  const DocPoint offset =
      FollowMouse(
          area, offsetAt(mouse), [&](Point at) { return std::optional(offsetAt(at)); }, draw)
          .geometry;
  MoveObjectList(area, offset.h, offset.v, list);
}

bool NudgeSelection(ChartArea& area, bool byGrid, char key) {
  const std::vector<DrawObject*> list = Selected(area);
  if (list.empty()) return false;
  // A grid step of 0 or less still moves by one unit.
  const int32_t step = byGrid ? std::max(area.settings.gridStep, 1) : kKeyboardStep;
  int32_t dh = 0, dv = 0;
  switch (key) {
    case kLeftArrowKey: dh = -step; break;
    case kRightArrowKey: dh = step; break;
    case kUpArrowKey: dv = step; break;
    case kDownArrowKey: dv = -step; break;
    // Another key answers false without a report, the same answer as a move that the page refuses.
    default: return false;
  }
  // Tested before anything changes, so a refused nudge has nothing to put back.
  if (!ListOverlapsRectWhenMoved(dh, dv, list, GetAreaPageRect(area))) {
    ReportObjectOffPage(area);
    return false;
  }
  MoveObjectList(area, dh, dv, list);
  return true;
}

// Tells whether the sides may change independently. One object may, even turned; one group may
// when its direct members share its angle; several objects may when none is turned at any depth of
// grouping. Otherwise TrackResize allows just the corners, in proportion, and NudgeResize does
// nothing.
bool FreeResizeAllowed(const ChartArea& area) {
  if (!area.selection) return false;
  const std::vector<DrawObject*>& list = area.selection->members;
  if (list.size() == 1) {
    const DrawObject& only = *list.front();
    if (only.type != DrawObjectType::kGroup) return true;
    for (const auto& member : std::get<GroupData>(only.data).members)
      if (member->angle != only.angle) return false;
    return true;
  }
  // The lambda takes itself as an argument because it has no name to call itself by.
  const auto turned = [](auto& self, const DrawObject& object) -> bool {
    if (object.angle != 0) return true;
    if (const auto* group = std::get_if<GroupData>(&object.data))
      for (const auto& member : group->members)
        if (self(self, *member)) return true;
    return false;
  };
  return std::ranges::none_of(list, [&](const DrawObject* o) { return turned(turned, *o); });
}

// False means that an object would have missed the page and the old geometry was put back; telling
// the user is the caller's part. An unchanged rectangle or no selection counts as success.
bool CommitResize(ChartArea& area, const DocRect& oldRect, const DocRect& newRect) {
  if (EqualDocRects(oldRect, newRect) || !area.selection) return true;
  const std::vector<DrawObject*> list = area.selection->members;
  // Each object's geometry as it was, to put back when the result would leave the page.
  std::vector<std::unique_ptr<DrawObject>> saved;
  for (DrawObject* object : list) saved.push_back(DuplicateObject(*object));
  SetObjectsRect(list, newRect);
  const bool meets =
      std::ranges::all_of(list, [&](const DrawObject* o) { return ObjectOverlapsPage(area, *o); });
  if (!meets) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (!saved[i]) continue;
      // The copy takes the live object's id and flags before it replaces the contents. The object
      // stays at its address, so the selection's pointers remain good.
      saved[i]->id = list[i]->id;
      saved[i]->flags = list[i]->flags;
      *list[i] = std::move(*saved[i]);
    }
    return false;
  }
  FitResizedCharts(area, list);
  MarkAreaModified(area);
  // The undo is recorded only after the page test, so a refused resize leaves none behind.
  RecordResize(area, list, oldRect);
  area.changeMask |= 0x30003F0;
  RecomputeSelectionBounds(area);
  InvalidateDocRect(area, oldRect);
  InvalidateDocRect(area, newRect);
  area.eventCode = AreaEventCode::kObjectsResized;
  return true;
}

void TrackResize(ChartArea& area, Point press, Point handle, DocPoint grabbed,
                 uint8_t horizontalEdge, uint8_t verticalEdge) {
  if (!area.selection) return;
  const bool free = FreeResizeAllowed(area);
  const bool corner = horizontalEdge != kEdgeNone && verticalEdge != kEdgeNone;
  // A side handle cannot resize in proportion, so it does nothing for a selection that may not be
  // stretched freely.
  if (!free && !corner) return;
  Point mouse = press;
  if (!WaitWithHandlePressed(press, handle, mouse)) return;
  const DocRect start = ResizeFrameOf(area.selection->members);
  const int64_t width = int64_t(start.right) - start.left,
                height = int64_t(start.top) - start.bottom;
  // A single turned object is resized in its own frame: the mouse is turned back about its centre.
  const DrawObject* turned =
      area.selection->members.size() == 1 && area.selection->members.front()->angle != 0
          ? area.selection->members.front()
          : nullptr;
  const DocPoint centre = RectCentre(start);
  const auto intoFrame = [&](DocPoint point) {
    // The opposite turn brings the mouse into the object's unturned frame, where the edges are
    // upright and level.
    return turned ? RotatePoint(point, centre, int16_t(-turned->angle)) : point;
  };
  const auto rectAt = [&](Point at) {
    const DocPoint now = SnapToGridFrom(area, grabbed, intoFrame(ScreenToDocPoint(area, at)));
    int64_t left = start.left, right = start.right, top = start.top, bottom = start.bottom;
    // Edges move by the travel from the grabbed point, so an edge does not jump when the handle
    // was caught beside it.
    const int64_t dh = int64_t(now.h) - grabbed.h, dv = int64_t(now.v) - grabbed.v;
    if (horizontalEdge == kEdgeLeft) left += dh;
    if (horizontalEdge == kEdgeRight) right += dh;
    if (verticalEdge == kEdgeTop) top += dv;
    if (verticalEdge == kEdgeBottom) bottom += dv;
    // Dragging an edge across the opposite one turns the rectangle over and does not make it
    // inverted.
    if (left > right) std::swap(left, right);
    if (bottom > top) std::swap(bottom, top);
    // The positive width and height guard the divisions below.
    const bool proportional = corner && (!free || ShiftDown()) && width > 0 && height > 0;
    if (proportional) {
      // The axis in which the mouse is farther from the fixed corner drives the other.
      const int64_t fixedH = horizontalEdge == kEdgeLeft ? start.right : start.left;
      const int64_t fixedV = verticalEdge == kEdgeTop ? start.bottom : start.top;
      const int64_t w = right - left, h = top - bottom;
      // Compares w / width with h / height without dividing. A frame of 200 by 100 dragged to 300
      // by 120 gives 300 * 100 = 30000 against 120 * 200 = 24000, so the width leads and the
      // height becomes 300 * 100 / 200 = 150.
      if (w * height >= h * width) {
        const int64_t nh = w * height / width;
        if (verticalEdge == kEdgeTop)
          top = fixedV + nh;
        else
          bottom = fixedV - nh;
        if (verticalEdge == kEdgeTop)
          bottom = fixedV;
        else
          top = fixedV;
      } else {
        const int64_t nw = h * width / height;
        if (horizontalEdge == kEdgeLeft)
          left = fixedH - nw;
        else
          right = fixedH + nw;
        if (horizontalEdge == kEdgeLeft)
          right = fixedH;
        else
          left = fixedH;
      }
    }
    // Both extents are capped, measured from the left and the top.
    right = std::min(right, left + kLargestTrackedExtent);
    bottom = std::max(bottom, top - kLargestTrackedExtent);
    return Shown<DocRect>{{Saturated(top), Saturated(left), Saturated(bottom), Saturated(right)},
                          OptionDown()};
  };
  // The frame follows the mouse, through the turn; with Option, resized copies of the objects,
  // made afresh from the originals for each drawing so that a second drawing takes them away.
  const auto frame = [&](const ChartArea& a, const Shown<DocRect>& shown) {
    const DocRect& r = shown.geometry;
    if (shown.objects) {
      ObjectList copies;
      std::vector<DrawObject*> resized;
      for (const DrawObject* object : area.selection->members)
        if (std::unique_ptr<DrawObject> copy = DuplicateObject(*object)) {
          resized.push_back(copy.get());
          copies.push_back(std::move(copy));
        }
      // Sized together as one list, just as CommitResize does with the objects, so the outline
      // shows the result to come.
      SetObjectsRect(resized, r);
      return DrawListOutlinesXor(area, false, copies);
    }
    if (!turned) return FrameDocRect(a, r);
    // A turned frame is no upright rectangle, so it is drawn as four lines between its turned
    // corners.
    const DocPoint corners[4] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int i = 0; i < 4; ++i)
      DrawDocLine(a, RotatePoint(corners[i], centre, turned->angle),
                  RotatePoint(corners[(i + 1) % 4], centre, turned->angle));
  };
  const DocRect rect =
      FollowMouse(
          area, rectAt(mouse), [&](Point at) { return std::optional(rectAt(at)); }, frame)
          .geometry;
  if (rect.right <= rect.left || rect.top <= rect.bottom) return;
  if (!CommitResize(area, start, rect)) {
    ReportObjectOffPage(area);
    return;
  }
  // Comes after the commit, because it compares the old and new frames of an object that already
  // has its new size. The object was changed in place, so the pointer still holds.
  if (turned)
    KeepFixedCornerInPlace(area, *area.selection->members.front(), start, rect, horizontalEdge,
                           verticalEdge);
}

// Moves the right and the bottom edges, while the left and the top stay. Left and up shrink the
// frame, right and down enlarge it.
bool NudgeResize(ChartArea& area, bool byGrid, char key) {
  if (!area.selection || !FreeResizeAllowed(area)) return false;
  const int32_t step = byGrid ? std::max(area.settings.gridStep, 1) : kKeyboardStep;
  const DocRect old = ResizeFrameOf(area.selection->members);
  DocRect rect = old;
  switch (key) {
    case kLeftArrowKey:
      // A step that would leave no width is refused: from 400 to 500 with a step of 100 nothing
      // changes.
      if (int64_t(rect.right) - step <= rect.left) return false;
      rect.right -= step;
      break;
    case kRightArrowKey: rect.right = Saturated(int64_t(rect.right) + step); break;
    case kUpArrowKey:
      if (int64_t(rect.bottom) + step >= rect.top) return false;
      rect.bottom += step;
      break;
    case kDownArrowKey: rect.bottom = Saturated(int64_t(rect.bottom) - step); break;
    default: return false;
  }
  if (CommitResize(area, old, rect)) return true;
  ReportObjectOffPage(area);
  return false;
}

void TrackVertex(ChartArea& area, DrawObject& object, Point press, Point handle, int16_t vertex) {
  // Only a line's ends are reshaped here; a polygon's points are the commands'.
  Point mouse = press;
  // Done for objects of other types too, so their handle still shows the press although no drag
  // follows.
  const bool moved = WaitWithHandlePressed(press, handle, mouse);
  if (moved && object.type == DrawObjectType::kLine) DragLineEnd(area, object, mouse, vertex);
}

DocPoint TrackRubberLine(ChartArea& area, Point mouse, DocPoint anchor, const DrawObject* line) {
  // A turned line's coordinates do not run along the screen's directions, so Shift does not
  // constrain it.
  const bool mayConstrain = !line || line->angle == 0;
  const auto endAt = [&](Point at) -> std::optional<DocPoint> {
    DocPoint end = SnapToGridFrom(area, anchor, ScreenToDocPoint(area, at));
    if (mayConstrain && ShiftDown()) ConstrainTo45Degrees(anchor.h, anchor.v, end.h, end.v);
    if (std::llabs(int64_t(end.h) - anchor.h) > kLargestTrackedExtent ||
        std::llabs(int64_t(end.v) - anchor.v) > kLargestTrackedExtent)
      return std::nullopt;
    return end;
  };
  // The new line takes the area's default pen, a reshaped one keeps its own.
  const int16_t width = TrackingPenWidth(line && std::holds_alternative<LineData>(line->data)
                                             ? std::get<LineData>(line->data).pen
                                             : area.settings.defaultPen);
  // Starts from the anchor when the first mouse position is already out of reach. The answer
  // equals the anchor when no line was drawn out.
  return FollowMouse(
      area, endAt(mouse).value_or(anchor), endAt,
      [&](const ChartArea& a, DocPoint to) { DrawWideDocLine(a, width, anchor, to); });
}

void DragLineEnd(ChartArea& area, DrawObject& object, Point mouse, int16_t end) {
  auto* line = std::get_if<LineData>(&object.data);
  if (!line) return;
  // Number 0 is the line's start and another number its end; the opposite one is the anchor.
  const DocPoint fixed = end == 0 ? line->end : line->start;
  const DocPoint old = end == 0 ? line->start : line->end;
  DocPoint point = TrackRubberLine(area, mouse, fixed, &object);
  if (point == old) return;
  // A line keeps at least a pixel of length.
  if (std::llabs(int64_t(point.h) - fixed.h) < kDocUnitsPerPixel &&
      std::llabs(int64_t(point.v) - fixed.v) < kDocUnitsPerPixel) {
    // A line pulled to a point is laid level towards the side where the moved end was, or upright
    // if it had been upright. With the fixed end at 5000, 2000 and the old one at 9000, 2000, the
    // new end lies one pixel's units to the right of 5000, at height 2000.
    if (old.h != fixed.h)
      point = {Saturated(int64_t(fixed.h) + (old.h > fixed.h ? 1 : -1) * kDocUnitsPerPixel),
               fixed.v};
    else
      point = {fixed.h,
               Saturated(int64_t(fixed.v) + (old.v > fixed.v ? 1 : -1) * kDocUnitsPerPixel)};
  }
  // Closes the undo that was open before, so the record below stands alone and FinishLineReshape
  // can take back exactly this change.
  CommitUndoState(area);
  MarkAreaModified(area);
  RecordLineEndMove(area, object, end, old);
  // Read before the end is changed, so that the old place is drawn again.
  const DocRect before = GetObjectBounds(object);
  (end == 0 ? line->start : line->end) = point;
  FinishLineReshape(area, object, before);
}

// Expects the move to be recorded already as the last action, because a line off the page is put
// back by undoing that action.
void FinishLineReshape(ChartArea& area, DrawObject& line, const DocRect& before) {
  // First, since the page test and the invalidation below go by the bounds.
  RecomputeObjectBounds(line);
  if (!ObjectOverlapsPage(area, line)) {
    // Put back as it was, and nothing to undo.
    (void)UndoLastAction(area);
    CommitUndoState(area);
    ReportObjectOffPage(area);
    return;
  }
  SetObjectChangedFlag(line, true);
  area.changeMask |= 0x30003F0;
  RecomputeSelectionBounds(area);
  InvalidateDocRect(area, before);
  InvalidateDocRect(area, GetObjectBounds(line));
  area.eventCode = AreaEventCode::kLineEndMoved;
}

}  // namespace zq

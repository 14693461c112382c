// Moving, resizing and zooming by the user. A gesture is a state, not a loop: the program goes on
// getting its events meanwhile, and so redraws what is uncovered as it happens.

#include "platform/ui/frame.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/window_look.h"

namespace zq {
namespace {

// A resizable window can be caught this many pixels outside its border, which makes a thin border
// easier to hit.
constexpr int kEdgeReach = 4;     // outside the border
constexpr int kCornerReach = 14;  // along an edge
constexpr int kKeptInView = 60;   // of a title bar that is dragged to the side
constexpr int kDoubleClickSlack = 4;

enum class GestureKind { kNone, kMove, kResize, kZoomBox };

// The window is held by id, so one that closes during the gesture is just not found. Each step
// counts from start and startRect instead of from the step before, so a limit met on the way
// leaves no drift.
struct Gesture {
  GestureKind kind = GestureKind::kNone;
  ObjectId window = 0;
  Point start;
  Rect startRect;
  Point edges;  // which edges a resize moves: -1 left or top, 1 right or bottom
};
Gesture gGesture;

struct TitleClick {
  Point where;
  Ticks when = 0;
};
std::optional<TitleClick> gTitleClick;
ObjectId gResizedWindow = 0;

// The strongest claim is tested first: a menu that has the pointer, then an exclusive window, then
// the frame's hook, then a visible modal window in front. The window must be in the list, because
// the walk ends on reaching it.
bool MayHandle(Window* window) {
  if (layer::gMenuHasPointer) return false;
  if (layer::gExclusiveWindow) return window == layer::gExclusiveWindow;
  if (gFrameHooks.mayHandleWindow) return gFrameHooks.mayHandleWindow(window);
  for (Window* front = TbxFirstWindow(); front != window; front = front->nextWindow) {
    if (front->visible && layer::StyleOf(*front).modal) return false;
  }
  return true;
}

// With low 100 and high 300, a value below 114 gives -1, one from 286 up gives 1, and one between
// gives 0.
int NearEnd(int value, int low, int high) {
  return value < low + kCornerReach ? -1 : value >= high - kCornerReach ? 1 : 0;
}

struct EdgeHit {
  Window* window = nullptr;
  Point edges;
};

// The frontmost visible window that holds the point settles the matter, even if it has no edge to
// offer there, so an edge covered by another window cannot be caught.
EdgeHit FindEdge(Point where) {
  if (where.v < kMenuBarHeight) return {};
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    if (!window->visible) continue;
    const Rect rect = window->StructureRect();
    const bool resizable = layer::StyleOf(*window).resizable;
    if (!rect.Inset(resizable ? -kEdgeReach : 0).Contains(where)) continue;
    const bool inside = rect.Inset(layer::kWindowBorder).Contains(where);
    if (!resizable || (inside && !layer::GrowBoxRect(*window).Contains(where))) return {};
    // The grow box pulls the bottom right corner. On the border, a point near a corner moves two
    // edges and one farther along moves a single edge.
    Point edges = inside ? Point{1, 1}
                         : Point{NearEnd(where.h, rect.left, rect.right),
                                 NearEnd(where.v, rect.top, rect.bottom)};
    if (!window->resizesHorizontally) edges.h = 0;
    if (!window->resizesVertically) edges.v = 0;
    return edges != Point{} && MayHandle(window) ? EdgeHit{window, edges} : EdgeHit{};
  }
  return {};
}

std::optional<CursorShape> CursorForEdges(Point edges) {
  if (edges == Point{}) return {};
  if (edges.v == 0) return CursorShape::kSizeHorizontal;
  if (edges.h == 0) return CursorShape::kSizeVertical;
  // Equal signs mean top left or bottom right, which lie on the falling diagonal.
  return edges.h == edges.v ? CursorShape::kSizeFalling : CursorShape::kSizeRising;
}

// The limits are sizes, not a place: left and top hold the least width and height, right and
// bottom the greatest. If they conflict, the least wins.
Point LimitSize(Point size, const Rect& limits) {
  return {std::max(limits.left, std::min(size.h, limits.right)),
          std::max(limits.top, std::min(size.v, limits.bottom))};
}

// Where content may lie with its title bar still within the user's reach.
Rect Reachable(const Window& window, const Rect& content) {
  const Rect area = GetFrameWorkArea();
  const int highest = area.top + layer::StyleOf(window).titleHeight;
  // With a work area from 0 to 640 and a window 200 wide, left stays between -140 and 580, so 60
  // pixels remain in view at either side.
  const int left = std::min(content.left, area.right - kKeptInView);
  return content.MovedTo({std::max(left, area.left + kKeptInView - content.Width()),
                          std::max(highest, std::min(content.top, area.bottom))});
}

Rect ResizedRect(const Window& window, Point delta) {
  const auto [kind, id, start, from, edges] = gGesture;
  // A top edge pulled upwards stops where the title bar would leave the work area.
  if (edges.v < 0) delta.v = Reachable(window, from.Moved(delta)).top - from.top;
  // The sign in edges turns movement into growth: a left edge (-1) pulled 10 pixels left (-10)
  // adds 10 to the width, while 0 leaves that side alone.
  const Point size = LimitSize(
      {from.Width() + edges.h * delta.h, from.Height() + edges.v * delta.v}, window.sizeLimits);
  Rect rect = from;
  // The moved edge is set from the limited size, so the opposite edge stays where it was even when
  // a limit is met.
  if (edges.h < 0) rect.left = from.right - size.h;
  if (edges.h > 0) rect.right = from.left + size.h;
  if (edges.v < 0) rect.top = from.bottom - size.v;
  if (edges.v > 0) rect.bottom = from.top + size.v;
  return rect;
}

Rect ZoomedRect(const Window& window) {
  Rect area = GetFrameWorkArea();
  area.top += layer::StyleOf(window).titleHeight;
  area = {area.top, area.left + layer::kWindowBorder, area.bottom - layer::kWindowBorder,
          area.right - layer::kWindowBorder};
  const Rect now = window.ContentRect();
  const Point size = LimitSize({area.Width(), area.Height()}, window.sizeLimits);
  // A direction in which the window cannot be resized keeps its present size.
  return Rect::FromSize(area.TopLeft(), window.resizesHorizontally ? size.h : now.Width(),
                        window.resizesVertically ? size.v : now.Height());
}

// An empty restoredRect is what marks a window as not zoomed.
WindowPart ZoomPart(const Window& window) {
  return window.restoredRect.IsEmpty() ? WindowPart::kZoomOut : WindowPart::kZoomIn;
}

// The program hears of the new size as a mouse press at kResizedMark. TbxFindWindow answers that
// with kGrow and the window noted here, and TbxGrowWindow then returns the present size without
// tracking the mouse.
void AnnounceResize(Window* window) {
  gResizedWindow = window->id;
  TbxPostEvent({.what = kMouseDown, .where = kResizedMark});
  if (gFrameHooks.windowResized) gFrameHooks.windowResized(window);
}

void ToggleZoom(Window* window) {
  TbxZoomWindow(window, ZoomPart(*window));
  AnnounceResize(window);
}

bool IsSecondTitleClick(Point where, Ticks when) {
  // This click replaces the remembered one at once, so a click that comes too late or too far off
  // still counts as the first of a new pair.
  const std::optional<TitleClick> first = std::exchange(gTitleClick, TitleClick{where, when});
  if (!first || when - first->when > TbxGetDblTime()) return false;
  const Point distance = where - first->where;
  if (std::max(std::abs(distance.h), std::abs(distance.v)) > kDoubleClickSlack) return false;
  // Forgetting the pair keeps a third quick click from zooming again.
  gTitleClick.reset();
  return true;
}

void Begin(GestureKind kind, Window* window, Point start, Point edges = {}) {
  gGesture = {kind, window->id, start, window->ContentRect(), edges};
}

// Holds the caller until the button is released and tells whether the mouse was last seen inside
// the box. The window is looked up by id on each pass, because it may close while the loop waits.
bool TrackTitleBox(Window* window, Point start, const Rect& box, WindowPart part) {
  const ObjectId id = window->id;
  bool inside = box.Contains(start);
  while (TbxStillDown() && FindById<Window>(id)) {
    inside = box.Contains(TbxGetGlobalMouse());
    layer::DrawWindowFrame(window, inside ? part : WindowPart::kDesk);
  }
  if (!FindById<Window>(id)) return false;
  layer::DrawWindowFrame(window);
  return inside;
}

}  // namespace

namespace layer {

// Edges are tried before window parts, because they reach outside the window, where TbxFindWindow
// would name whatever lies behind.
bool BeginWindowGesture(Point where, Ticks when) {
  if (const EdgeHit edge = FindEdge(where); edge.window) {
    Begin(GestureKind::kResize, edge.window, where, edge.edges);
    return true;
  }
  const auto [part, window] = TbxFindWindow(where);
  if (!window || !MayHandle(window)) return false;
  if (part == WindowPart::kZoomIn || part == WindowPart::kZoomOut) {
    Begin(GestureKind::kZoomBox, window, where);
    DrawWindowFrame(window, part);
    return true;
  }
  if (part != WindowPart::kDrag) return false;
  // The click is recorded before the zoom box is checked, and a second click on a window without
  // one begins a move.
  if (IsSecondTitleClick(where, when) && !ZoomBoxRect(*window).IsEmpty()) {
    ToggleZoom(window);
    return true;
  }
  // A move has begun although the answer is false. TbxDragWindow finds it in progress and keeps
  // its starting point.
  Begin(GestureKind::kMove, window, where);
  return false;
}

void ContinueWindowGesture(Point where) {
  Window* window = FindById<Window>(gGesture.window);
  if (!window) {
    const bool overMenus = gMenuHasPointer || where.v < kMenuBarHeight;
    const bool busy = ProgramCursor().shape == CursorShape::kWatch && !gMenuHasPointer;
    // Over the menus a busy program keeps its watch, since FindEdge finds nothing up there and so
    // no cursor overrides it.
    OverrideCursor(overMenus && !busy ? CursorShape::kArrow
                                      : CursorForEdges(FindEdge(where).edges));
    return;
  }
  const Point delta = where - gGesture.start;
  if (gGesture.kind == GestureKind::kZoomBox) {
    DrawWindowFrame(window,
                    ZoomBoxRect(*window).Contains(where) ? ZoomPart(*window) : WindowPart::kDesk);
  } else if (gGesture.kind == GestureKind::kResize) {
    SetWindowContentRect(window, ResizedRect(*window, delta), true);
  } else if (delta != Point{} || window->ContentRect() != gGesture.startRect) {
    // The place comes from startRect, so bringing the mouse back brings the window back, while the
    // size is the present one. A press without movement does not get here and cannot shift a
    // window that lies partly out of reach.
    const Rect moved = window->ContentRect().MovedTo(gGesture.startRect.TopLeft() + delta);
    SetWindowContentRect(window, Reachable(*window, moved), true);
  }
}

bool EndWindowGesture(Point where) {
  // The gesture is cleared first, so that whatever the zoom or the announcement sets off finds
  // none in progress.
  const Gesture gesture = std::exchange(gGesture, {});
  Window* window = FindById<Window>(gesture.window);
  if (!window || gesture.kind == GestureKind::kMove) return false;
  if (gesture.kind == GestureKind::kZoomBox) {
    DrawWindowFrame(window);
    if (ZoomBoxRect(*window).Contains(where)) ToggleZoom(window);
  } else if (window->ContentRect() != gesture.startRect) {
    // A window resized by hand no longer counts as zoomed. The announcement comes once, at the
    // end, and only if the size or place really changed.
    window->restoredRect = {};
    DrawWindowFrame(window);
    AnnounceResize(window);
  }
  return true;
}

// The window stays where the gesture has brought it.
void CancelWindowGesture() { gGesture = {}; }

// Centred windows take half of the growth across and a third of it down: a frame 200 wider and 90
// taller moves them by 100 and 30. Others move only if they would be out of reach.
void FollowFrameSize(Point growth) {
  const Rect area = GetFrameWorkArea();
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    Rect content = window->ContentRect();
    // A window wholly left of or above the screen was put there on purpose and is left alone.
    const bool parked = content.right < 0 || content.bottom < 0;
    const bool centred = StyleOf(*window).modal || window->definition == kShadowBoxWindow;
    if (parked || !(centred || StyleOf(*window).takesHighlight)) continue;
    if (centred) {
      // It stays in view whole, because it may have no title bar to pull it back by.
      content = content.Moved(growth.h / 2, growth.v / 3);
      content = content.MovedTo({std::max(0, std::min(content.left, area.right - content.Width())),
                                 std::min(content.top, area.bottom - content.Height())});
    }
    SetWindowContentRect(window, Reachable(*window, content), true);
  }
}

Window* LatestResizedWindow() { return FindById<Window>(gResizedWindow); }

}  // namespace layer

bool TbxTrackGoAway(Window* window, Point start) {
  return IsLiveWindow(window) &&
         TrackTitleBox(window, start, layer::CloseBoxRect(*window), WindowPart::kGoAway);
}

bool TbxTrackBox(Window* window, Point start, WindowPart part) {
  return IsLiveWindow(window) && TrackTitleBox(window, start, layer::ZoomBoxRect(*window), part);
}

void TbxDragWindow(Window* window, Point start) {
  if (!IsLiveWindow(window)) return;
  // BeginWindowGesture has usually begun the move already. The loop below only waits, as the
  // moving is done by ContinueWindowGesture.
  if (gGesture.kind == GestureKind::kNone) Begin(GestureKind::kMove, window, start);
  while (TbxStillDown()) continue;
  layer::CancelWindowGesture();
}

Point TbxGrowWindow(Window* window, Point start, const Rect& limits) {
  if (!IsLiveWindow(window)) return {};
  const Point size{window->portRect.Width(), window->portRect.Height()};
  if (start == kResizedMark) return LimitSize(size, limits);
  Point end = start;
  while (TbxStillDown()) end = TbxGetGlobalMouse();
  // A 300 by 200 window pulled 40 right and 10 up gives 340 by 190, within the limits. An unmoved
  // mouse gives zero, which TbxSizeWindow ignores.
  return end == start ? Point{} : LimitSize(size + end - start, limits);
}

void TbxZoomWindow(Window* window, WindowPart part, bool select) {
  if (!IsLiveWindow(window)) return;
  // Asking for the state that the window is already in changes nothing, though it may still be
  // selected.
  if (part == ZoomPart(*window)) {
    const bool out = part == WindowPart::kZoomOut;
    const Rect target = out ? ZoomedRect(*window) : window->restoredRect;
    // The target has to be taken before this line overwrites restoredRect, and the new state has
    // to be set before the resize repaints the frame.
    window->restoredRect = out ? window->ContentRect() : Rect{};
    layer::SetWindowContentRect(window, target, true);
  }
  if (select) TbxSelectWindow(window);
}

}  // namespace zq

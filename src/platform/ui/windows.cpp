// Every change to the windows ends in Repaint, which shares the frame out among them from front to
// back. What a window has gained since the last time gets its border drawn and its content erased
// and marked for an update.

#include "platform/ui/windows.h"

#include "platform/graphics/copy_bits.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/compositor.h"
#include "platform/ui/internal/dialog_state.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/theme.h"
#include "platform/ui/internal/window_look.h"

namespace zq {
namespace {

constexpr int kLargestWindowSide = 32000;

struct WindowList {
  Window* first = nullptr;  // owns them all
  Window* active = nullptr;
  // What was bare and painted at the last Repaint, so that only newly bared desk is filled.
  Region desk;
};
WindowList gWindows;

Point ContentOrigin(const Window& window) { return window.ContentRect().TopLeft(); }

// Counted from the content's top left corner.
Region ShownContent(const Window& window) {
  return window.shownRgn.Intersection(window.ContentRect()).Moved(-ContentOrigin(window));
}

// During an update drawing is narrowed to the region being updated. The result is moved into the
// port's own coordinates, whose origin need not be zero.
void CalculateVisRgn(Window& window) {
  Region visible = ShownContent(window);
  if (window.beingUpdated) visible = visible.Intersection(*window.beingUpdated);
  window.visRgn = visible.Moved(window.portRect.TopLeft());
}

// Leaving out the content keeps a redrawn frame from touching what the program has drawn.
void PaintFrameWithin(const Window& window, const Region& area, WindowPart pressedPart) {
  const Region border = area.Difference(window.ContentRect());
  if (border.IsEmpty()) return;
  const theme::ScopedCanvas canvas(layer::ChromePort());
  TbxSetClip(border);
  layer::PaintWindowFrame(window, pressedPart);
}

void FillFrame(const Region& area, Pixel colour) {
  if (area.IsEmpty()) return;
  const theme::ScopedCanvas canvas(layer::ChromePort());
  theme::Fill(area, colour);
}

void Repaint() {
  Rect belowMenuBar = GetScreenRect();
  belowMenuBar.top = kMenuBarHeight;
  Region free = belowMenuBar;
  for (Window* window = gWindows.first; window; window = window->nextWindow) {
    // A hidden window gets an empty region, so all of it counts as exposed when it is shown again.
    const Region shown = window->visible ? free.Intersection(window->StructureRect()) : Region();
    // If a window in front uncovers columns 200 to 300 of this one, only those columns are drawn
    // and marked; the rest keeps its pixels.
    const Region exposed = shown.Difference(window->shownRgn);
    free = free.Difference(shown);
    window->shownRgn = shown;
    CalculateVisRgn(*window);

    const Region content = exposed.Intersection(window->ContentRect());
    PaintFrameWithin(*window, exposed, WindowPart::kDesk);
    FillFrame(content, window->contentColour.ToPixel());
    // Kept relative to the content's corner, so that the mark stays right when the window moves.
    window->updateRgn = window->updateRgn.Union(content.Moved(-ContentOrigin(*window)));
  }
  FillFrame(free.Difference(gWindows.desk), theme::Desk());
  gWindows.desk = free;
}

void RepaintAround(const Window& window) {
  layer::NoteShadowChange(window.StructureRect());
  Repaint();
}

// The window must be in the list, as the walk has no other end.
void Unlink(Window* window) {
  Window** link = &gWindows.first;
  while (*link != window) link = &(*link)->nextWindow;
  *link = std::exchange(window->nextWindow, nullptr);
}

void Link(Window* window, WindowPlace place) {
  Window** link = &gWindows.first;
  // Behind B in A, B, C gives A, B, window, C. If the window named is null or not in the list, the
  // walk runs to the end and the new one goes to the back.
  if (!place.inFront) {
    while (*link && *link != place.behind) link = &(*link)->nextWindow;
    if (*link) link = &(*link)->nextWindow;
  }
  window->nextWindow = std::exchange(*link, window);
}

void Reorder(Window* window, WindowPlace place) {
  // A window placed behind itself would be unlinked, then not found by Link, and so land at the
  // back.
  if (!IsLiveWindow(window) || place.behind == window) return;
  Unlink(window);
  Link(window, place);
  RepaintAround(*window);
}

// The highlight belongs to the frontmost visible window whose style takes it. Either side may be
// null, which TbxHiliteWindow ignores as not live.
void MoveHighlightToFront() {
  Window* front = gWindows.first;
  while (front && !(front->visible && layer::StyleOf(*front).takesHighlight)) {
    front = front->nextWindow;
  }
  if (front == gWindows.active) return;
  TbxHiliteWindow(gWindows.active, false);
  TbxHiliteWindow(front, true);
  // Needs both the old and the new window, so it comes before active is replaced.
  layer::PostActivation(gWindows.active, front);
  gWindows.active = front;
}

// Keeps the port's origin and changes only its size, with each side held between 0 and 32000. The
// screen bits are set anew, which RepaintAllWindows relies on.
void PlaceContent(Window& window, const Rect& global) {
  window.portBits = gScreenBits;
  window.portRect =
      Rect::FromSize(window.portRect.TopLeft(), std::clamp(global.Width(), 0, kLargestWindowSide),
                     std::clamp(global.Height(), 0, kLargestWindowSide));
  window.PlaceAt(global.TopLeft());
}

WindowPart PartAt(const Window& window, Point global) {
  // Tested before the content, so that it wins where the two overlap.
  if (layer::GrowBoxRect(window).Contains(global)) return WindowPart::kGrow;
  if (window.ContentRect().Contains(global)) return WindowPart::kContent;
  if (layer::CloseBoxRect(window).Contains(global)) return WindowPart::kGoAway;
  if (layer::ZoomBoxRect(window).Contains(global)) {
    return window.restoredRect.IsEmpty() ? WindowPart::kZoomOut : WindowPart::kZoomIn;
  }
  // What remains is the frame: above the content of a titled window it drags, and elsewhere it
  // counts as content.
  const bool inTitle = layer::StyleOf(window).titleHeight && global.v < window.ContentRect().top;
  return inTitle ? WindowPart::kDrag : WindowPart::kContent;
}

}  // namespace

Window::Window() = default;
Window::~Window() = default;

namespace layer {

// The list owns the new window, and CloseWindow deletes it. Linking comes before showing, because
// TbxShowHide ignores a window that is not in the list.
Window* NewWindow(const WindowSpec& spec) {
  auto* window = new Window;
  window->title = spec.title;
  window->definition = spec.definition;
  window->hasCloseBox = spec.hasCloseBox;
  window->reference = spec.reference;
  PlaceContent(*window, spec.bounds);
  Link(window, spec.place);
  if (spec.visible) ShowWindow(window);
  return window;
}

void CloseWindow(Window* window) {
  if (!IsLiveWindow(window)) return;
  // Keeps the window alive to the end of the function, since its place is still needed for the
  // repaint after it has left the list.
  const std::unique_ptr<Window> owned(window);
  Unlink(window);
  // Cleared first, so that MoveHighlightToFront neither redraws the closing window nor posts a
  // deactivation for it.
  if (gWindows.active == window) gWindows.active = nullptr;
  ForgetEventsOf(window);
  MoveHighlightToFront();
  RepaintAround(*window);
}

// Unlike TbxShowHide alone, this also passes the highlight on.
void ShowWindow(Window* window) {
  TbxShowHide(window, true);
  MoveHighlightToFront();
}

void HideWindow(Window* window) {
  TbxShowHide(window, false);
  MoveHighlightToFront();
}

void SelectWindow(Window* window) {
  TbxBringToFront(window);
  MoveHighlightToFront();
}

Window* FrontWindow() {
  Window* window = gWindows.first;
  while (window && !window->visible) window = window->nextWindow;
  return window;
}

void BeginUpdate(Window* window) {
  if (!IsLiveWindow(window)) return;
  // The marks are taken out before drawing starts, so anything invalidated meanwhile gathers for
  // the next update. EndUpdate must follow, or drawing stays confined to this region.
  window->beingUpdated = std::exchange(window->updateRgn, {});
  CalculateVisRgn(*window);
}

void EndUpdate(Window* window) {
  if (!IsLiveWindow(window)) return;
  window->beingUpdated.reset();
  CalculateVisRgn(*window);
}

void InvalRect(const Rect& rect) { InvalRgn(rect); }

void InvalRgn(const Region& region) {
  Window* window = CurrentPortWindow();
  if (!window) return;
  // Turns port coordinates into content ones: with the port's origin at 50 down, a mark at 60 is
  // kept at 10. Covered parts are dropped, since Repaint marks them once they are exposed.
  const Region area = region.Moved(-window->portRect.TopLeft());
  window->updateRgn = window->updateRgn.Union(area.Intersection(ShownContent(*window)));
}

void CloseAllWindows() {
  while (gWindows.first) delete std::exchange(gWindows.first, gWindows.first->nextWindow);
  gWindows = {};
}

void RepaintAllWindows() {
  for (Window* window = gWindows.first; window; window = window->nextWindow) {
    // The place stays the same, but the port takes up the present screen bits. With the shown
    // regions and the desk emptied, Repaint draws everything again.
    PlaceContent(*window, window->ContentRect());
    window->shownRgn = {};
  }
  gWindows.desk = {};
  Repaint();
}

// A mark on a part that is now covered does not count.
bool NeedsUpdate(const Window* window) {
  return !window->updateRgn.IsEmpty() &&
         !window->updateRgn.Intersection(ShownContent(*window)).IsEmpty();
}

Window* WindowNeedingUpdate() {
  Window* window = gWindows.first;
  while (window && !NeedsUpdate(window)) window = window->nextWindow;
  return window;
}

// The content's pixels move with the window, as far as they were and remain in view.
void SetWindowContentRect(Window* window, const Rect& global, bool update) {
  const Rect before = window->ContentRect();
  if (global == before) return;
  const Point delta = global.TopLeft() - before.TopLeft();
  const Region shownBefore = window->shownRgn.Intersection(before);
  // The old pixels have to be saved before the repaint below draws over them.
  const PixelBuffer pixels(gScreenBits, shownBefore.Bounds());
  NoteShadowChange(window->StructureRect());

  PlaceContent(*window, global);
  const Region kept = shownBefore.Moved(delta).Intersection(window->ContentRect());
  // Claiming the moved part as shown already keeps Repaint from erasing it. The border is not in
  // it and so is drawn afresh at the new place.
  window->shownRgn = kept;
  RepaintAround(*window);
  // Without update, only marks within the old size stay: growing from 200 to 250 wide erases the
  // new 50 columns but does not mark them.
  if (!update) window->updateRgn = window->updateRgn.Intersection(before.MovedTo({}));

  if (delta == Point{} || pixels.IsEmpty()) return;
  const theme::ScopedCanvas canvas(ChromePort());
  ChromePort()->colours = {};
  // The saved pixels fill a whole bounding box, which may include other windows' pixels. The clip
  // lets through only what was this window's and is still in view.
  TbxSetClip(kept.Intersection(window->shownRgn));
  TbxCopyBits(pixels.Bits(), ChromePort()->portBits, pixels.Bounds(), pixels.Bounds().Moved(delta));
}

void DrawWindowFrame(Window* window, WindowPart pressedPart) {
  PaintFrameWithin(*window, window->shownRgn, pressedPart);
}

}  // namespace layer

Window* TbxFirstWindow() { return gWindows.first; }

// Compares pointers without reading through the one given, so it can be asked about a window that
// is already closed; null gives false.
bool IsLiveWindow(const Window* wanted) {
  Window* window = gWindows.first;
  while (window && window != wanted) window = window->nextWindow;
  return window != nullptr;
}

Window* WindowOfPort(Port* port) {
  Window* window = gWindows.first;
  while (window && window != port) window = window->nextWindow;
  return window;
}

// Leaves the highlight where it is; the layer's ShowWindow and HideWindow move it afterwards.
void TbxShowHide(Window* window, bool visible) {
  if (!IsLiveWindow(window) || window->visible == visible) return;
  window->visible = visible;
  RepaintAround(*window);
}

void TbxBringToFront(Window* window) { Reorder(window, WindowPlace::InFront()); }
void TbxSendBehind(Window* window, Window* behind) { Reorder(window, WindowPlace::Behind(behind)); }

void TbxHiliteWindow(Window* window, bool hilited) {
  if (!IsLiveWindow(window) || window->hilited == hilited) return;
  window->hilited = hilited;
  layer::DrawWindowFrame(window);
}

void TbxSetWTitle(Window* window, std::string_view title) {
  if (!IsLiveWindow(window)) return;
  window->title = title;
  layer::DrawWindowFrame(window);
}

void TbxMoveWindow(Window* window, int left, int top, bool select) {
  if (!IsLiveWindow(window)) return;
  layer::SetWindowContentRect(window, window->ContentRect().MovedTo({left, top}), true);
  if (select) TbxSelectWindow(window);
}

void TbxSizeWindow(Window* window, int width, int height, bool update) {
  // Both sides zero is TbxGrowWindow's answer for no change.
  if (!IsLiveWindow(window) || (width == 0 && height == 0)) return;
  layer::SetWindowContentRect(window, Rect::FromSize(ContentOrigin(*window), width, height),
                              update);
}

WindowHit TbxFindWindow(Point global) {
  if (global == kMenuBarMark) return {WindowPart::kMenuBar};
  // Not a real point but the mark posted by AnnounceResize, so it is settled before any window is
  // searched. If the resized window has closed since, the answer is the desk.
  if (global == kResizedMark) {
    Window* resized = layer::LatestResizedWindow();
    return {resized ? WindowPart::kGrow : WindowPart::kDesk, resized};
  }
  if (GetScreenRect().Contains(global) && global.v < kMenuBarHeight) return {WindowPart::kMenuBar};
  for (Window* window = gWindows.first; window; window = window->nextWindow) {
    if (window->visible && window->StructureRect().Contains(global)) {
      return {PartAt(*window, global), window};
    }
  }
  return {};
}

void TbxValidRect(const Rect& rect) {
  Window* window = CurrentPortWindow();
  if (!window) return;
  // The same shift as in InvalRgn, needed because the marks are kept in content coordinates.
  window->updateRgn = window->updateRgn.Difference(rect.Moved(-window->portRect.TopLeft()));
}

}  // namespace zq

#include "shell/windows/window_chrome.h"

#include "foundation/dialogs/dialog_items.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/icon.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "shell/appearance/icon_drawing.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

constexpr int kGrowBoxSize = 15;
constexpr int kLargestSide = 32000;
constexpr int kCellSize = 22;
constexpr int16_t kCornerButtonIcon = 301;
constexpr int16_t kPressedCornerButtonIcon = 3301;
constexpr int16_t kPressedCornerIcon = 400;
constexpr int16_t kCornerIcon = 401;

Rect GrowBoxRect() {
  const Point corner = TbxGetPort()->portRect.BottomRight();
  return Rect::FromCorners(corner - Point{kGrowBoxSize, kGrowBoxSize}, corner);
}

Rect CornerButtonRect() {
  const Rect& port = TbxGetPort()->portRect;
  return Rect::FromSize({port.left - 1, port.bottom - kGrowBoxSize}, 16, 16);
}

void PlotIconWithin(const Rect& rect, int16_t id) {
  const ScopedClip clip(rect);
  const Rect whole = Rect::FromSize(rect.TopLeft(), kIconSize, kIconSize);
  if (const ColourIcon* icon = GetCachedIcon(id)) return PlotColourIcon(whole, icon);
  TbxPlotIcon(whole, TbxGetIcon(id));
}

template <class Draw>
bool TrackPress(const Rect& rect, Draw drawPressed) {
  bool inside = false;
  do {
    if (rect.Contains(TbxGetMouse()) != inside) drawPressed(inside = !inside);
  } while (TbxStillDown());
  if (inside) drawPressed(false);
  return inside;
}

void PlaceBar(Control* bar, const Rect& rect) {
  if (!bar) return;
  const bool wasVisible = bar->visible;
  TbxHideControl(bar);
  PlaceControlInRect(bar, rect);
  if (wasVisible) TbxShowControl(bar);
}

}  // namespace

void DrawGrowBox() {
  Window* window = CurrentPortWindow();
  if (!window) return;
  const ScopedClip clip(GrowBoxRect());
  TbxPenNormal();
  TbxDrawGrowIcon(window);
}

void EraseGrowBox() { TbxEraseRect(GrowBoxRect()); }

bool GrowWindowWithinSizes(const EventRecord& event, Point least, Point most) {
  TbxSetPort(gCurrentWindow);
  const Point size = TbxGrowWindow(gCurrentWindow, event.where, {least.v, least.h, most.v, most.h});
  if (size == Point{}) return false;
  TbxSizeWindow(gCurrentWindow, size.h, size.v);
  InvalidateWholeWindow(gCurrentWindow);
  return true;
}

bool GrowWindowInRect(const EventRecord& event, const Rect& least) {
  return GrowWindowWithinSizes(event, least.BottomRight(), {kLargestSide, kLargestSide});
}

void InvalidateWholeWindow(Window* window) {
  TbxSetPort(window);
  TbxInvalRect(window->portRect);
}

void ZoomWindowInFrame(Rect& userState) {
  const Rect now = gCurrentWindow->ContentRect();
  const bool isZoomed = now == StandardWindowRect();
  if (!isZoomed) userState = now;
  const Rect wanted = isZoomed ? userState : StandardWindowRect();
  TbxMoveWindow(gCurrentWindow, wanted.left, wanted.top);
  TbxSizeWindow(gCurrentWindow, wanted.Width(), wanted.Height());
  InvalidateWholeWindow(gCurrentWindow);
}

void PlaceScrollBars(const Rect& area, Control* vertical, Control* horizontal) {
  Rect& entryArea = gCurrentProcess->entryArea;
  entryArea = gCurrentWindow->portRect;
  entryArea.right -= kGrowBoxSize;
  entryArea.bottom -= kGrowBoxSize;
  PlaceBar(vertical, {area.top - 1, area.right, area.bottom + 1, area.right + kScrollBarWidth});
  PlaceBar(horizontal, {area.bottom, area.left - 1, area.bottom + kScrollBarWidth, area.right + 1});
}

void DrawCornerButton(bool pressed) {
  PlotIconWithin(CornerButtonRect(), pressed ? kPressedCornerButtonIcon : kCornerButtonIcon);
}

bool PointInCornerButton(Point local) { return CornerButtonRect().Contains(local); }

void DrawCornerIcon(const Rect& rect, bool pressed) {
  PlotIconWithin(rect, pressed ? kPressedCornerIcon : kCornerIcon);
  const ScopedColours black(PortColours{});
  TbxFrameRect(rect);
}

bool TrackCornerButton() { return TrackPress(CornerButtonRect(), DrawCornerButton); }

bool TrackRectInvert(const Rect& rect) {
  return TrackPress(rect, [&](bool) { TbxInvertRect(rect); });
}

Rect FitPictureInFrame(const Rect& picture, const Rect& frame) {
  if (picture.IsEmpty()) return {};
  const double scale =
      std::min(double(frame.Width()) / picture.Width(), double(frame.Height()) / picture.Height());
  return Rect::FromSize({}, int(picture.Width() * scale), int(picture.Height() * scale))
      .CentredIn(frame);
}

void DrawCellGridBackground(int cellCount, int columns, int scrollOffset) {
  const ScopedColours black({.back = TbxGetBackColor()});
  Region uncovered = TbxGetPort()->portRect;
  for (int cell = 0; cell < cellCount && columns > 0; ++cell) {
    const Point corner{cell % columns * kCellSize, cell / columns * kCellSize - scrollOffset};
    const Rect frame = Rect::FromSize(corner, kCellSize + 1, kCellSize + 1);
    uncovered = uncovered.Difference(frame);
    TbxFrameRect(frame);
  }
  TbxEraseRgn(uncovered);
}

}  // namespace zq

/*
 * Derives a window's look from its definition number and paints its frame. StyleOf is the base:
 * the rectangles of title bar, zoom box and grow box follow from it, and the painting follows from
 * the rectangles, with an empty one standing for a part that is not there. Nothing is cached, so a
 * change to the window's members shows in the next call. Frame geometry is global and painted in
 * whatever port is current, whereas the grow icon selects the window's own port and converts to
 * local coordinates.
 */
#include "platform/ui/internal/window_look.h"

#include "platform/ui/internal/theme.h"

namespace zq {
namespace layer {
namespace {

constexpr int kPaletteTitleHeight = 18;
constexpr int kTitleIndent = 10;
constexpr int kSmallTitleSize = 10;

bool IsPalette(int definition) {
  return (definition >= 720 && definition <= 735) || (definition >= 1984 && definition <= 1999);
}

// The boxes are squares, counted from the title bar's right end.
Rect TitleBox(const Window& window, int index) {
  // Each box is as wide as the bar is high: in a bar 20 high that ends at 200, index 0 spans 180
  // to 200 and index 1 spans 160 to 180. Without a title bar the height is 0 and the box comes out
  // empty.
  const Rect bar = TitleBarRect(window);
  const int right = bar.right - index * bar.Height();
  return {bar.top, right - bar.Height(), bar.bottom, right};
}

void PaintCloseBox(const Rect& box, bool pressed, Pixel ink) {
  if (pressed) theme::FillRounded(box.Inset(3), 4, theme::kPressed);
  // A palette's box is 16 high, its title height of 18 less the border and the rule, and so gets
  // the smaller cross.
  const float arm = box.Height() < kPaletteTitleHeight ? 2.5f : 3.5f;
  theme::Stroke(box.Centre(), {{-arm, -arm}, {arm, arm}}, 1.3f, ink);
  theme::Stroke(box.Centre(), {{-arm, arm}, {arm, -arm}}, 1.3f, ink);
}

void PaintZoomBox(const Rect& box, bool pressed, bool zoomed, Pixel ink) {
  if (pressed) theme::FillRounded(box.Inset(3), 4, theme::kPressed);
  // Grows the centre point into a square 8 pixels wide, or 6 when the window is zoomed.
  theme::Outline(Rect::FromSize(box.Centre(), 0, 0).Inset(zoomed ? -3 : -4), ink);
}

void PaintTitleBar(const Window& window, WindowPart pressedPart) {
  const Rect bar = TitleBarRect(window);
  const Rect closeBox = CloseBoxRect(window);
  const Rect zoomBox = ZoomBoxRect(window);
  const Pixel ink = window.hilited ? theme::Text() : theme::kDisabledText;
  theme::Fill(bar, window.hilited ? theme::kPaper : theme::Face());
  theme::Fill(Rect{bar.bottom, bar.left, bar.bottom + 1, bar.right}, theme::kRule);

  Rect label = bar.Inset(kTitleIndent, 0);
  // A missing box is empty and has width 0, so the title gets its room.
  label.right -= closeBox.Width() + zoomBox.Width();
  // Face and size must be set before DrawLabel, which measures the title to cut it.
  TbxTextFace(kFaceBold);
  if (IsPalette(window.definition)) TbxTextSize(kSmallTitleSize);
  theme::DrawLabel(window.title, label, ink);

  if (!closeBox.IsEmpty()) PaintCloseBox(closeBox, pressedPart == WindowPart::kGoAway, ink);
  if (!zoomBox.IsEmpty()) {
    const bool pressed = pressedPart == WindowPart::kZoomIn || pressedPart == WindowPart::kZoomOut;
    // A restoredRect that is not empty marks the window as zoomed.
    PaintZoomBox(zoomBox, pressed, !window.restoredRect.IsEmpty(), ink);
  }
}

}  // namespace

WindowStyle StyleOf(const Window& window) {
  const WindowStyle document{.titleHeight = kWindowTitleBarHeight, .takesHighlight = true};
  WindowStyle style = document;
  switch (window.definition) {
    // The cases build on one another: a zoomable document is also resizable, and a dialog box is a
    // movable dialog without its title bar.
    case kZoomDocumentWindow: style.zoomable = true; [[fallthrough]];
    case kDocumentWindow: style.resizable = true; return style;
    case kDialogBoxWindow: style.titleHeight = 0; [[fallthrough]];
    case kMovableDialogWindow: style.modal = true; return style;
    case kFixedDocumentWindow: return document;
    case kPlainBoxWindow: return {.castsShadow = false};
    default:
      // Dividing by 8 drops the low three bits, so a whole block of eight numbers counts as
      // rounded windows.
      if (window.definition / 8 == kRoundedWindow / 8) return document;
      return {.titleHeight = IsPalette(window.definition) ? kPaletteTitleHeight : 0};
  }
}

// A rule of one pixel lies between it and the content.
Rect TitleBarRect(const Window& window) {
  const int height = StyleOf(window).titleHeight;
  if (height == 0) return {};
  const Rect content = window.ContentRect();
  // With the content at 100 and a title height of 18, the frame starts at 82, the bar fills rows
  // 83 to 98 and the rule takes row 99.
  return {content.top - height + kWindowBorder, content.left, content.top - 1, content.right};
}

Rect CloseBoxRect(const Window& window) {
  return window.hasCloseBox ? TitleBox(window, 0) : Rect{};
}

Rect ZoomBoxRect(const Window& window) {
  const bool zooms =
      StyleOf(window).zoomable && (window.resizesHorizontally || window.resizesVertically);
  // Without a close box the zoom box moves up to the right end.
  return zooms ? TitleBox(window, window.hasCloseBox ? 1 : 0) : Rect{};
}

Rect GrowBoxRect(const Window& window) {
  if (!StyleOf(window).resizable) return {};
  const Point corner = window.ContentRect().BottomRight();
  return Rect::FromCorners(corner - Point{kGrowBoxSize, kGrowBoxSize}, corner);
}

void PaintWindowFrame(const Window& window, WindowPart pressedPart) {
  const bool plain = window.definition == kPlainBoxWindow;
  const Pixel border = window.hilited ? theme::kStrongOutline : theme::kOutline;
  theme::Outline(window.StructureRect(), plain ? theme::kRule : border);
  if (StyleOf(window).titleHeight > 0) PaintTitleBar(window, pressedPart);
}

}  // namespace layer

Rect Window::StructureRect() const {
  Rect rect = ContentRect().Inset(-layer::kWindowBorder);
  // The title height already includes the upper border, so the two are not added. The minimum
  // keeps that border when the height is 0.
  rect.top = std::min(rect.top, ContentRect().top - layer::StyleOf(*this).titleHeight);
  return rect;
}

void TbxDrawGrowIcon(Window* window) {
  if (!IsLiveWindow(window) || !layer::StyleOf(*window).resizable) return;
  const theme::ScopedCanvas canvas(window);
  const Rect box = window->ToLocal(layer::GrowBoxRect(*window));
  theme::Fill(box, theme::Face());
  for (const float reach : {6.0f, 10.0f}) {
    // Draws two parallel diagonals counted from the corner, the first from (-7, -3) to (-3, -7).
    theme::Stroke(box.BottomRight(), {{-reach - 1, -3}, {-3, -reach - 1}}, 1,
                  theme::kStrongOutline);
  }
}

}  // namespace zq

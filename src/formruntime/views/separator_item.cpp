/*
 * Draws a divider bar and lets the mouse drag it along one axis. Normalised fixes both direction
 * and thickness whenever a rectangle is set, and the cursor, the drawing and the drag all follow
 * that direction. A drag moves only an XOR outline; the real rectangle changes on release, and
 * then the parent lays out and redraws its items.
 */
#include "formruntime/views/separator_item.h"

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/view_look.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/cursors.h"
#include "platform/ui/windows.h"
#include "shell/process/scheduler.h"

namespace zq::views {
namespace {

constexpr int kRowResizeCursor = 352;
constexpr int kColumnResizeCursor = 500;

// Painting in XOR mode twice over the same rectangle restores the pixels, so every call that shows
// the outline needs a second one with the same rectangle.
void PaintFeedback(const Rect& rect) {
  const ScopedPen pen;
  TbxPenSize(1, 1);
  TbxPenPat(kGrayPattern);
  TbxPenMode(TransferMode::kPatXor);
  TbxPaintRect(rect);
}

Point Pinned(const Rect& area, Point point) {
  // The inner max keeps the upper bound from falling below the lower one, for which std::clamp is
  // undefined. An area from 10 to 10 pins to 10.
  return {std::clamp(point.h, area.left, std::max(area.left, area.right - 1)),
          std::clamp(point.v, area.top, std::max(area.top, area.bottom - 1))};
}

}  // namespace

Rect SeparatorItem::Normalised(Rect rect) {
  // The direction is taken from the incoming rectangle before its thickness is forced. A rectangle
  // 100 wide and 8 high becomes horizontal and 5 high; a square one becomes vertical.
  horizontal_ = rect.Height() < rect.Width();
  if (horizontal_) {
    rect.bottom = rect.top + kThickness;
  } else {
    rect.right = rect.left + kThickness;
  }
  return rect;
}

bool SeparatorItem::Setup(std::string_view, const ItemStyle*) {
  rect_ = Normalised(rect_);
  if (const Window* window = GetWindow()) limitRect_ = window->portRect;
  return true;
}

void SeparatorItem::SetRect(Rect rect, bool redraw) {
  DialogItem::SetRect(Normalised(rect), redraw);
}

void SeparatorItem::DrawContent() {
  const ScopedDrawingState saved;
  TbxRGBForeColor(kBlackRGB);
  TbxPenNormal();
  TbxRGBBackColor(ViewBackgroundColour());
  TbxEraseRect(rect_);
  const int middle = horizontal_ ? (rect_.top + rect_.bottom) / 2 : (rect_.left + rect_.right) / 2;
  if (horizontal_) {
    DrawEtchedLine({rect_.left, middle}, {rect_.right, middle}, {0, 1});
  } else {
    DrawEtchedLine({middle, rect_.top}, {middle, rect_.bottom}, {1, 0});
  }
}

void SeparatorItem::AdjustCursor(Point, Modifiers) {
  if (const Cursor* cursor = TbxGetCursor(horizontal_ ? kRowResizeCursor : kColumnResizeCursor)) {
    TbxSetCursor(*cursor);
  }
}

// The bar follows the mouse on its own axis, and stops its own thickness short of the window's
// edges.
void SeparatorItem::HandleMouse(Point& point, Modifiers, bool isMouseUp) {
  if (isMouseUp) return;
  Rect allowed = limitRect_;
  if (horizontal_) {
    allowed.top += rect_.Height();
    allowed.bottom -= rect_.Height();
  } else {
    allowed.left += rect_.Width();
    allowed.right -= rect_.Width();
  }
  Rect feedback = rect_;
  Point last = Pinned(allowed, point);
  // A button already released ends here, before any outline is painted or the layout touched.
  if (!TbxStillDown()) return;
  PaintFeedback(feedback);
  while (TbxStillDown()) {
    const Point mouse = Pinned(allowed, TbxGetMouse());
    if (mouse != last) {
      PaintFeedback(feedback);
      // Both points are pinned, so the outline stops at the limit. From 100 to 107 on the bar's
      // axis it moves by 7; movement across the axis adds nothing.
      feedback =
          horizontal_ ? feedback.Moved(0, mouse.v - last.v) : feedback.Moved(mouse.h - last.h, 0);
      PaintFeedback(feedback);
      last = mouse;
    }
    CheckTimeSlice();
  }
  // Removes the last outline before the items are drawn again. SetRect then skips its own redraw
  // because DrawItems follows.
  PaintFeedback(feedback);
  SetRect(feedback, false);
  parent_->ClearTrackedItem();
  parent_->Layout();
  parent_->DrawItems();
}

}  // namespace zq::views

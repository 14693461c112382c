/*
 * Draws an etched frame or an etched line, chosen by the shape set at construction.
 */
#include "formruntime/views/shape_item.h"

#include "formruntime/views/view_look.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"

namespace zq::views {

void ShapeItem::DrawContent() { shape_ == Shape::kRect ? DrawEtchedFrame() : DrawLine(); }

void ShapeItem::DrawEtchedFrame() const {
  const Rect& r = rect_;
  const ScopedColours colours;
  TbxRGBForeColor(kWhiteRGB);
  DrawPolyline({{r.left + 1, r.bottom - 2}, {r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}});
  DrawPolyline({{r.left, r.bottom - 1}, {r.right, r.bottom - 1}, {r.right, r.top - 1}});
  TbxRGBForeColor(kDarkGreyRGB);
  // For a rectangle 100 wide and 20 high, the dark frame covers columns 0 to 98 and rows 0 to 18.
  // The white lines lie one pixel further right and down, which gives the etched look.
  TbxFrameRect({r.top, r.left, r.bottom - 1, r.right - 1});
}

void ShapeItem::DrawLine() const {
  const ScopedPen pen;
  TbxPenSize(penWidth_, penHeight_);
  const Rect& r = rect_;
  // The line lies on the top or left edge, not in the middle; a square gets a vertical line.
  if (r.Height() < r.Width()) {
    DrawEtchedLine({r.left, r.top}, {r.right, r.top}, {0, 1});
  } else {
    DrawEtchedLine({r.left, r.top}, {r.left, r.bottom}, {1, 0});
  }
}

}  // namespace zq::views

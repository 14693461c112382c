#pragma once

#include "formruntime/views/dialog_item.h"

// Etched shapes that only decorate: they take no clicks and keep no area from the background. A
// rectangle item is an etched frame; a line item runs along its rectangle's longer side.

namespace zq::views {

class ShapeItem : public DialogItem {
 public:
  enum class Shape { kRect, kLine };
  static constexpr FourCC kRectKind = "Rect"_cc;
  static constexpr FourCC kLineKind = "Line"_cc;

  explicit ShapeItem(Shape shape) : shape_(shape) {
    kind_ = shape == Shape::kRect ? kRectKind : kLineKind;
  }

  bool HitTest(Point) const override { return false; }
  bool GetRegion(Region&) const override { return false; }
  void DrawContent() override;

 private:
  void DrawEtchedFrame() const;
  void DrawLine() const;

  Shape shape_;
  int penHeight_ = 1;
  int penWidth_ = 1;
};

}  // namespace zq::views

#pragma once

#include "platform/ui/controls.h"

namespace zq::layer {

// Where the parts of a scroll bar lie, as distances along it.
struct ScrollBarLayout {
  explicit ScrollBarLayout(const Control& bar);

  int Along(Point point) const { return upright ? point.v - rect.top : point.h - rect.left; }
  Rect Span(int from, int to) const;
  // How far the thumb can move.
  int Travel() const { return length - 2 * arrow - thumbLength; }

  Rect rect;
  bool upright;
  int length;
  int arrow;  // the length of each
  int thumbStart = 0;
  int thumbLength = 0;  // 0: there is no thumb
};

// Draws in the current port, over what was there.
void PaintControl(const Control& control);

}  // namespace zq::layer

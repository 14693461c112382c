#pragma once

#include <set>
#include <string_view>

#include "forms/looks/grey_ramp.h"
#include "forms/looks/look.h"
#include "platform/graphics/graphics.h"
#include "support/screenshot.h"

// Blocks as the form painters fill them, drawn into the current port.

namespace zq::test {

constexpr Pixel Ramp(int entry) { return RampGrey(entry).ToPixel(); }

inline LookParamBlock Block(LookKind kind, const Rect& rect, std::string_view text = {},
                            int16_t value = 0) {
  return {.kind = kind,
          .rect = rect,
          .enabled = true,
          .hasIndicatorValue = true,
          .text = text,
          .value = value,
          .foreground = kLookTextColour,
          .background = kLookBackColour};
}

struct Drawn {
  LookParamBlock block;
  bool leftToCaller = false;
};

// With the pen normal and the block's colours, as a painter sets them before it sends the block.
inline Drawn DrawBlock(int look, LookParamBlock block) {
  TbxPenNormal();
  ApplyColors(block.foreground, block.background, LookProcForNumber(look));
  const LookDrawn drawn = LookProcForNumber(look)->Draw(block);
  return {block, drawn == LookDrawn::kLeftToCaller};
}

inline LookParamBlock Draw(int look, const LookParamBlock& block) {
  return DrawBlock(look, block).block;
}

// The colours that a rectangle of the canvas holds.
using Colours = std::set<Pixel>;

inline Colours ColoursIn(const TestCanvas& canvas, const Rect& area) {
  Colours colours;
  for (int v = area.top; v < area.bottom; ++v) {
    for (int h = area.left; h < area.right; ++h) colours.insert(canvas.At(h, v));
  }
  return colours;
}

}  // namespace zq::test

#pragma once

#include <memory>

#include "platform/graphics/port.h"

namespace zq {

// An offscreen world: a port that owns its pixels. They never move, so there is nothing to lock.
class GWorld : public Port {
 public:
  explicit GWorld(PixelBuffer pixels) : Port(pixels.Bits()), pixels_(std::move(pixels)) {}

 private:
  PixelBuffer pixels_;
};

// A white world whose coordinates are `bounds`. Null when they are empty or too large.
std::unique_ptr<GWorld> TbxNewGWorld(const Rect& bounds, Depth depth = Depth::kColour);

}  // namespace zq

/*
 * Makes the pixels first, so an empty buffer gives null, not a port.
 */
#include "platform/graphics/gworld.h"

namespace zq {

std::unique_ptr<GWorld> TbxNewGWorld(const Rect& bounds, Depth depth) {
  PixelBuffer pixels(bounds, depth);
  return pixels.IsEmpty() ? nullptr : std::make_unique<GWorld>(std::move(pixels));
}

}  // namespace zq

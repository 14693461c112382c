#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/region.h"

namespace zq {

// Copies pixels, scaled from one rectangle to the other; the two may overlap. Black and white in
// the source come out as the current port's foreground and background colours. When `destination`
// is the current port's own `portBits` the copy is clipped and recorded like any drawing. `mask` is
// in the destination's coordinates.
void TbxCopyBits(const BitMap& source, const BitMap& destination, const Rect& sourceRect,
                 const Rect& destinationRect, TransferMode mode = TransferMode::kSrcCopy,
                 const Region* mask = nullptr);

// Moves the visible pixels of a rectangle of the current port within it. What they leave is erased
// and returned; nothing is invalidated.
Region TbxScrollRect(const Rect& rect, int dh, int dv);

// The black pixels of a bitmap.
Region TbxBitMapToRegion(const BitMap& bits);

}  // namespace zq

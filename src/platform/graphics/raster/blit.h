#pragma once

#include "platform/graphics/raster/transfer.h"

// The loops that change pixels. Each stays within the bitmap's bounds and notes the change.

namespace zq {

// Round all that drawing in the port can reach now; empty while its pen is hidden.
Rect PaintableBounds(const Port& port);
// What drawing in the port would reach of an area.
Region PaintablePart(const Port& port, const Region& area);

void BlitPattern(const BitMap& bits, const Region& area, const Pattern& pattern,
                 const Transfer& transfer);

// Changes only what lies in `area` and has a source pixel.
void BlitImage(const BitMap& source, const BitMap& destination, const Rect& sourceRect,
               const Rect& destinationRect, const Region& area, const Transfer& transfer);

}  // namespace zq

#pragma once

#include "platform/graphics/region.h"

// Clearing part of the current port. While the 3D look is on they use a button's face colour, and
// leave the port with black on white.

namespace zq {

void EraseRectGuarded(const Rect& rect);
// Light grey without the 3D look.
void FillRectGuarded(const Region& region);

}  // namespace zq

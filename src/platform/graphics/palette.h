#pragma once

#include <vector>

#include "platform/graphics/colour.h"

// The screen has direct colour, so a palette is only a list of colours to choose from.

namespace zq {

using Palette = std::vector<RGBColor>;

// 256 colours: a 6 x 6 x 6 cube from white down, ramps of red, green, blue and grey, then black.
const Palette& StandardPalette();
// The 'pltt' resource, or the standard palette when there is none.
Palette TbxGetNewPalette(int16_t id);
// Entries count from 0. Black for one that the palette does not have.
RGBColor TbxGetEntryColor(const Palette& palette, int entry);

// Entries of the standard palette.
void TbxPmForeColor(int entry);
// Nothing here calls this: backgrounds here are set as RGB colours, not palette entries.
void TbxPmBackColor(int entry);

}  // namespace zq

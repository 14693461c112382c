#pragma once

#include "platform/graphics/icon.h"

namespace zq {

// Loaded once and kept for good. Null when there is no such icon.
const ColourIcon* GetCachedIcon(int16_t id);

// Both draw the icon at its own size from the rectangle's top left corner, and nothing for null.
void PlotColourIcon(const Rect& rect, const ColourIcon* icon);
// Dark greys turn mid grey, the face grey stays and all else turns white.
void PlotColourIconDisabled(const Rect& rect, const ColourIcon* icon);

}  // namespace zq

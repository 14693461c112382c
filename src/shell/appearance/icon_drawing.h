#pragma once

#include "shell/appearance/icon_cache.h"

namespace zq {

// Both draw the icon at its own size from the rectangle's top left corner, and nothing for null.
void PlotColourIcon(const Rect& rect, const ColourIcon* icon);
// Dark greys turn mid grey, the face grey stays and all else turns white.
void PlotColourIconDisabled(const Rect& rect, const ColourIcon* icon);

}  // namespace zq

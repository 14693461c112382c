#pragma once

#include <string_view>

#include "platform/graphics/region.h"

namespace zq {

// Draws at the pen. A text that is not narrower than `width` is cut and ends in "...".
void DrawTruncatedText(std::string_view text, int width);

// Nothing here calls this: the pictures of forms clip to their rectangle within the clip through
// ScopedClipWithin.
void ClipToRectWithin(const Region& region, const Rect& rect);
// Nothing here calls this: no picture here is clipped to an oval.
void ClipToOvalWithin(const Region& region, const Rect& oval);
// Nothing here calls this: painters here draw whatever the clip cuts, without asking first.
bool RectIntersectsClip(const Rect& rect);

}  // namespace zq

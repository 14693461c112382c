#pragma once

#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"

// What the items of a dialog view take from the current look.

namespace zq::views {

RGBColor ViewBackgroundColour();
// The back colour that the current look's standard colour pair gives the current port; the
// port's colours are left as they were.
RGBColor GetLookBackColour();
// The sunken frame of an edit field, a list and a framed item.
void DrawSunkenFrame(const Rect& rect);
// A line one pixel wide: dark, with a light one beside it in the 3D look.
void DrawEtchedLine(Point from, Point to, Point lightOffset);

inline constexpr RGBColor kDarkGreyRGB{16384, 16384, 16384};
inline constexpr RGBColor kLightGreyRGB{49152, 49152, 49152};

}  // namespace zq::views

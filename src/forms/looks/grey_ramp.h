#pragma once

#include <cstdint>

#include "platform/graphics/colour.h"

// Look 4 is drawn in fourteen greys: entry 0 is white and the light edge, 2 the face of controls
// and the background, 7 the dark edge and what is disabled, and 13 black, for outlines and text.

namespace zq {

inline constexpr uint16_t kLookGreyRamp[] = {0xFFFF, 0xEEEE, 0xDDDD, 0xCCCC, 0xBBBB,
                                             0xAAAA, 0x9999, 0x8888, 0x7777, 0x6666,
                                             0x5555, 0x4444, 0x2222, 0x0000};

constexpr RGBColor RampGrey(int entry) { return RGBColor::Grey(kLookGreyRamp[entry]); }
// The same, with a blue cast in entries 2, 5, 8, 10 and 12.
RGBColor GreyScaleVariant(int entry);

// Each from 0 to 65535; the hue is a fraction of the colour wheel.
struct HSLColor {
  uint16_t hue = 0;
  uint16_t saturation = 0;
  uint16_t lightness = 0;
};
HSLColor RGBToHSL(RGBColor colour);
RGBColor HSLToRGB(HSLColor colour);

// The colour's hue and saturation with the lightness of a ramp entry.
RGBColor ShadeOfColour(int entry, RGBColor base);
// The same for a colour number; the look's own colours give the ramp itself.
RGBColor ShadeOfColourNumber(int entry, int32_t colour);

}  // namespace zq

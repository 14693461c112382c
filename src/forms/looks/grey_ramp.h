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

// What the greys of look 4 are for. The bevels step through the entries between them.
enum class Grey : uint8_t {
  kLightEdge = 0,  // white
  kHighlight = 1,
  kFace = 2,  // of controls, and the background of forms
  kLightShade = 3,
  kDimShade = 4,
  kShade = 5,  // the inner side of a bevel
  kDeepShade = 6,
  kDarkEdge = 7,
  kDisabled = 7,
  kDimOutline = 8,
  kPressedFace = 9,
  kPressedEdge = 10,
  kPressedDarkEdge = 11,
  kOutline = 13,  // black, for text too
};
constexpr RGBColor RampGrey(Grey role) { return RampGrey(static_cast<int>(role)); }
// Outlines and text, dimmed when the object is disabled; the second for boxes and arrows.
constexpr RGBColor OutlineGrey(bool enabled) {
  return RampGrey(enabled ? Grey::kOutline : Grey::kDisabled);
}
constexpr RGBColor BoxOutlineGrey(bool enabled) {
  return RampGrey(enabled ? Grey::kOutline : Grey::kDimOutline);
}
constexpr RGBColor ShadeGrey(bool enabled) {
  return RampGrey(enabled ? Grey::kShade : Grey::kDimShade);
}
// The same, with a blue cast in entries 2, 5, 8, 10 and 12.
// Nothing here calls this: no look here takes its greys from the tinted ramp.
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

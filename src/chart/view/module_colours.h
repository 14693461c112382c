#pragma once

#include <cstdint>

#include "chart/objects/attributes.h"
#include "platform/graphics/colour.h"

// The module's colours drawn with colour drawing or without it. Without it the port knows the
// eight classic colours only: a colour that is not exactly one of them is drawn black.

namespace zq {

// The number (33 black, 30 white, 205 red, ...) of the classic colour with exactly these
// components, 0 for any other colour.
int32_t RgbToClassicColour(const RGBColor& colour);
// The components of a classic colour number; black for any other number.
RGBColor ClassicColourToRgb(int32_t number);
PackedColour ClassicColourToPacked(int32_t number);
int32_t PackedToClassicColour(PackedColour colour);
// A colour of the command interface, 0x00BBGGRR (red in the low byte).
RGBColor ColorRefToRgb(uint32_t colorRef);

void SetForeColourRgb(const RGBColor& colour);
void SetChartForeColour(PackedColour colour);
void SetForeColourBlack();
RGBColor GetForeColourRgb();
PackedColour GetForeColourPacked();

}  // namespace zq

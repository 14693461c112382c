#pragma once

#include <cstdint>

#include "platform/graphics/colour.h"

// Stored forms name their colours by number: 0 to 7 the standard ones, 256 and up the program's
// palette, 1000 and 1001 the look's own. A colour value is 0xRRGGBB, or negative for the look's.

namespace zq {

struct ColourValues {
  int32_t fore = 0;
  int32_t back = 0;
};

constexpr RGBColor LongToRGB(int32_t value) { return RGBColor::FromPixel(value); }
constexpr int32_t RGBToLong(RGBColor colour) { return colour.ToPixel(); }

ColourValues ColorNumbersToRGB(int foreNumber, int backNumber);
int32_t PaletteEntryToRGB(int index);

// These two set the current port's colours; the first to black on white.
void ResetColors();
void SetColorByNumber(int foreNumber, int backNumber);

}  // namespace zq

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/graphics/colour.h"

// The attribute records of objects, of the area's defaults and of chart parts.

namespace zq {

// Colours inside the module are packed 0xRRGGBB00. Between them and the layer's colours a byte b
// becomes b * 257, and a component gives its high byte.
using PackedColour = uint32_t;
constexpr RGBColor PackedRgbToRgbColor(PackedColour colour) {
  return {uint16_t((colour >> 24 & 0xFF) * 257), uint16_t((colour >> 16 & 0xFF) * 257),
          uint16_t((colour >> 8 & 0xFF) * 257)};
}
constexpr PackedColour RgbColorToPacked(const RGBColor& colour) {
  return PackedColour(colour.red >> 8) << 24 | PackedColour(colour.green >> 8) << 16 |
         PackedColour(colour.blue >> 8) << 8;
}

// How a line or a fill is drawn. Kind 0 draws nothing; kind 1 the colour, solid when the shade
// (the first 16 bits of the pattern, high byte first) is not 0 and empty when it is; kind 2 the
// colour in the record's own pattern.
struct PenAttributes {
  uint8_t kind = 1;
  uint8_t spare = 0;
  PackedColour colour = 0;
  std::array<uint8_t, 8> pattern{0x27, 0x10};  // shade 10000
  int16_t width = 256;                         // 1/1024 pixel; 256 is the hairline

  int16_t Shade() const { return int16_t(pattern[0] << 8 | pattern[1]); }
  void SetShade(int16_t shade) {
    pattern[0] = uint8_t(uint16_t(shade) >> 8);
    pattern[1] = uint8_t(shade);
  }
  constexpr bool operator==(const PenAttributes&) const = default;
};
struct FillAttributes {
  uint8_t kind = 1;
  uint8_t spare = 0;
  PackedColour colour = 0;
  std::array<uint8_t, 8> pattern{0x27, 0x10};

  int16_t Shade() const { return int16_t(pattern[0] << 8 | pattern[1]); }
  constexpr bool operator==(const FillAttributes&) const = default;
};
inline constexpr int16_t kDefaultShade = 10000;

// The text attributes of the area's defaults and of chart parts.
struct TextAttributes {
  int16_t font = 1;
  int16_t size = 9;
  int16_t style = 0;
  PackedColour colour = 0;
  constexpr bool operator==(const TextAttributes&) const = default;
};

// Text attributes as chart parts pass them out: the colour in 16-bit components.
struct ExternalTextAttributes {
  int16_t font = 0;
  int16_t style = 0;
  int16_t size = 0;
  uint16_t red = 0, green = 0, blue = 0;
  constexpr bool operator==(const ExternalTextAttributes&) const = default;
};

// An 8x8 pattern, a byte a row, top row first, high bit leftmost.
using PatternBytes = std::array<uint8_t, 8>;
inline constexpr size_t kPalettePatterns = 33;

}  // namespace zq

#pragma once

#include <vector>

#include "chart/chart_area.h"
#include "chartengine/commands/command_arguments.h"

// What the command routines share: object references, command coordinates, colours and palette
// items.

namespace zq {

// Object references: an id above 0, or one of these.
enum ObjectReference : int32_t {
  kReferSelection = 0,
  kReferAllObjects = -1,
  kReferDefaults = -2,
  kReferEditedText = -3,
};

// The objects that a reference names: the area's list, the selection, or the one object of an
// id (looked up into groups when `searchGroups`). The error 11, 12, 15 or 16 leaves it empty.
Error FindCommandObject(ChartArea& area, bool searchGroups, int32_t reference,
                        std::vector<DrawObject*>& objects);
// One object of the type: the first of the list or of the selection, or the id's (not in groups).
Error GetCommandObject(ChartArea& area, DrawObjectType type, int32_t reference,
                       DrawObject*& object);

// The text being edited for -3, else the text object of the reference (13 for another type).
Error GetCommandTextObject(ChartArea& area, int32_t reference, DrawObject*& object);

// Fills a text output that a command could not fill: the module's no-value text, or "*****"
// without it.
void SetNoValueText(ChartCommandArguments& args, size_t i);

// Command coordinates are pixels at 100 % from the ruler origin, y downwards.
DocPoint CommandOrigin(const ChartArea& area);
// x and y in pixels to document units, truncated toward zero; nothing when not a number or
// beyond what a document holds.
std::optional<int32_t> CommandLength(double pixels);
// Argument `i` as such a length.
inline std::optional<int32_t> ReadScaledArgument(const ChartCommandArguments& args, size_t i) {
  return CommandLength(args.Real(i));
}
// Left, top, right and bottom at `first`; -32000.0 in all four without a rectangle.
void RectToCommandCoordinates(const ChartArea& area, const DocRect* rect, size_t first,
                              ChartCommandArguments& args);

// Colours cross as 0x00BBGGRR; inside they are 0xRRGGBB00.
constexpr PackedColour ColourFromCommand(int32_t colour) {
  const uint32_t c = uint32_t(colour);
  return (c & 0xFF) << 24 | (c >> 8 & 0xFF) << 16 | (c >> 16 & 0xFF) << 8;
}
constexpr int32_t ColourToCommand(PackedColour colour) {
  return int32_t((colour >> 24 & 0xFF) | (colour >> 16 & 0xFF) << 8 | (colour >> 8 & 0xFF) << 16);
}

// Pen and fill menu items: 1 nothing painted, 2 empty, 3 solid, 4 and up the palette's patterns.
inline constexpr int16_t kLastPaletteItem = 3 + int16_t(kPalettePatterns);
template <class Attributes>
void ResolvePaletteItem(int16_t item, const std::array<PatternBytes, kPalettePatterns>& palette,
                        Attributes& attributes) {
  if (item <= 1) {
    attributes.kind = 0;
  } else if (item <= 3) {
    attributes.kind = 1;
    const int16_t shade = item == 2 ? 0 : kDefaultShade;
    attributes.pattern = {uint8_t(uint16_t(shade) >> 8), uint8_t(shade)};
  } else {
    attributes.kind = 2;
    attributes.pattern = palette[size_t(std::min<int16_t>(item, kLastPaletteItem) - 4)];
  }
}
// The item of a pen or fill; -32000 for a pattern that the palette does not hold.
template <class Attributes>
int16_t PaletteItemOf(const Attributes& attributes,
                      const std::array<PatternBytes, kPalettePatterns>& palette) {
  if (attributes.kind == 0) return 1;
  if (attributes.kind == 1) return attributes.Shade() == 0 ? 2 : 3;
  for (size_t i = 0; i < palette.size(); ++i)
    if (palette[i] == attributes.pattern) return int16_t(i + 4);
  return int16_t(kNoValue);
}

// The largest document side that prints at the area's zoom (at least 100 %), in document units.

}  // namespace zq

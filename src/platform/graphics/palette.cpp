/*
 * Builds the standard palette once, reads others from resources, and looks entries up with black
 * as the fallback. The two port setters take their entries from the standard palette, whatever
 * other palettes have been loaded.
 */
#include "platform/graphics/palette.h"

#include "platform/graphics/port.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

// A 'pltt' resource is a count and the entries, each filled up to this size.
constexpr size_t kStoredEntrySize = 16;

Palette MakeStandardPalette() {
  Palette palette;
  // The cube gives 215 entries and each of the four ramps 10, which with the final black makes
  // 256.
  constexpr int kCubeColours = 6 * 6 * 6 - 1;  // black comes last of all
  for (int i = 0; i < kCubeColours; ++i) {
    // Step 0 is 0xFFFF and step 5 is 0. Blue changes fastest, so entry 1 is full red and green
    // with blue at 0xCCCC.
    const auto level = [](int step) { return uint16_t((5 - step) * 0x3333); };
    palette.push_back({level(i / 36), level(i / 6 % 6), level(i % 6)});
  }
  for (const Pixel unit : {0x110000, 0x001100, 0x000011, 0x111111}) {
    for (int step = 14; step > 0; --step) {
      // Every third step is a multiple of 0x33, a level the cube already has, so adding it would
      // duplicate an entry.
      const bool inCube = step % 3 == 0;
      if (!inCube) palette.push_back(RGBColor::FromPixel(unit * step));
    }
  }
  palette.push_back(kBlackRGB);
  return palette;
}

}  // namespace

const Palette& StandardPalette() {
  static const Palette palette = MakeStandardPalette();
  return palette;
}

Palette TbxGetNewPalette(int16_t id) {
  ByteReader reader(TbxGetResource("pltt"_cc, id).Span(), kNativeOrder);
  const int count = reader.I16();
  reader.Seek(kStoredEntrySize);
  // Tested before the vector is made, so a count that the bytes cannot back allocates nothing.
  if (!reader.Holds(count, kStoredEntrySize)) return StandardPalette();
  Palette palette(count);
  for (RGBColor& colour : palette) {
    // A reader of its own for each entry leaves the outer one at the next entry, though just 6 of
    // the 16 bytes are used.
    ByteReader entry(reader.Take(kStoredEntrySize), kNativeOrder);
    colour = {entry.U16(), entry.U16(), entry.U16()};
  }
  return palette;
}

RGBColor TbxGetEntryColor(const Palette& palette, int entry) {
  // The cast turns a negative entry into a huge number, so one comparison covers both ends.
  return static_cast<size_t>(entry) < palette.size() ? palette[entry] : kBlackRGB;
}

void TbxPmForeColor(int entry) { TbxRGBForeColor(TbxGetEntryColor(StandardPalette(), entry)); }
void TbxPmBackColor(int entry) { TbxRGBBackColor(TbxGetEntryColor(StandardPalette(), entry)); }

}  // namespace zq

#include "forms/format/stored_fields.h"

#include <map>

#include "foundation/drawing/colours.h"
#include "platform/graphics/picture.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

constexpr int16_t kStandardColours = 8;
constexpr int16_t kFirstPaletteNumber = 256;
constexpr int16_t kPaletteColours = 256;
constexpr int16_t kLookForeNumber = 1000;
constexpr int16_t kLookBackNumber = 1001;

int Distance(int32_t a, int32_t b) {
  int sum = 0;
  for (const int shift : {0, 8, 16}) sum += std::abs((a >> shift & 0xFF) - (b >> shift & 0xFF));
  return sum;
}

template <class ColourOf>
int16_t NearestColourNumber(int32_t colour, ColourOf colourOf) {
  int16_t best = 0;
  const auto consider = [&](int16_t first, int16_t count) {
    for (int16_t number = first; number < first + count; ++number) {
      if (Distance(colourOf(number), colour) < Distance(colourOf(best), colour)) best = number;
    }
  };
  consider(0, kStandardColours);
  if (colourOf(best) != colour) consider(kFirstPaletteNumber, kPaletteColours);
  return best;
}

// The search reads the palette for each number: its answers are kept while the resources stay.
int16_t NearestNumber(int32_t colour, bool fore) {
  static std::map<std::pair<int32_t, bool>, int16_t> known;
  static uint32_t generation = 0;
  constexpr size_t kMostKept = 4096;
  if (std::exchange(generation, TbxResourceGeneration()) != TbxResourceGeneration() ||
      known.size() >= kMostKept) {
    known.clear();
  }
  const auto [found, fresh] = known.try_emplace({colour, fore}, 0);
  if (fresh) {
    const auto foreOf = [](int16_t number) { return ColorNumbersToRGB(number, 0).fore; };
    const auto backOf = [](int16_t number) { return ColorNumbersToRGB(0, number).back; };
    found->second =
        fore ? NearestColourNumber(colour, foreOf) : NearestColourNumber(colour, backOf);
  }
  return found->second;
}

}  // namespace

void ReadColourNumbers(ByteReader& reader, int32_t& foreColor, int32_t& backColor) {
  const int16_t fore = reader.I16();
  const int16_t back = reader.I16();
  const auto colours = ColorNumbersToRGB(fore, back);
  foreColor = colours.fore;
  backColor = colours.back;
}

void WriteColourNumbers(ByteWriter& writer, int32_t foreColor, int32_t backColor) {
  writer.I16(foreColor < 0 ? kLookForeNumber : NearestNumber(foreColor, true));
  writer.I16(backColor < 0 ? kLookBackNumber : NearestNumber(backColor, false));
}

Bytes ReadEmbeddedPicture(ByteReader& reader) {
  const ByteSpan stored = reader.Take(reader.U32());
  Bytes picture(stored.begin(), stored.end());
  if (reader.Order() != kNativeOrder && picture.size() > kPictureHeaderSize)
    TbxSwap16Array(std::span(picture).first(kPictureHeaderSize));
  return picture;
}

void WriteEmbeddedPicture(ByteWriter& writer, ByteSpan picture) {
  writer.U32(static_cast<uint32_t>(picture.size()));
  writer.Append(picture);
}

KeyEquivalent ReadKeyEquivalent(ByteReader& reader) {
  return {reader.U8(), reader.U8(), reader.U16()};
}

void WriteKeyEquivalent(ByteWriter& writer, const KeyEquivalent& key) {
  writer.U8(key.character);
  writer.U8(key.keyCode);
  writer.U16(key.modifiers);
}

}  // namespace zq

/*
 * Converts the small values that several stored layouts share: colour numbers, embedded pictures
 * and key equivalents. Reading a colour number is a direct lookup, while writing one needs a
 * search through the numbers, whose results ColourNumber caches. Callers test a pair with
 * HaveColourNumbers before WriteColourNumbers.
 */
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
constexpr int32_t kLookForeValue = -1;
constexpr int32_t kLookBackValue = -2;

// The first number that stands for the colour, of the standard ones, then the palette's.
template <class ColourOf>
std::optional<int16_t> FindColourNumber(int32_t colour, ColourOf colourOf) {
  for (const auto& [first, count] :
       {std::pair{int16_t{0}, kStandardColours}, std::pair{kFirstPaletteNumber, kPaletteColours}}) {
    // Tries 0 to 7, then 256 to 511, so a colour found in both ranges gets the lower number.
    for (int16_t number = first; number < first + count; ++number) {
      if (colourOf(number) == colour) return number;
    }
  }
  return std::nullopt;
}

// The search reads the palette for each number: its answers are kept while the resources stay.
std::optional<int16_t> ColourNumber(int32_t colour, bool fore) {
  // Negative values are marks, not colours, and depend on the side: -1 has number 1000 in front
  // but none behind.
  if (colour < 0) {
    if (colour == (fore ? kLookForeValue : kLookBackValue))
      return fore ? kLookForeNumber : kLookBackNumber;
    return std::nullopt;
  }
  static std::map<std::pair<int32_t, bool>, std::optional<int16_t>> known;
  static uint32_t generation = 0;
  constexpr size_t kMostKept = 4096;
  // The exchange stores the current generation and yields the previous one, so a change empties
  // the cache once.
  if (std::exchange(generation, TbxResourceGeneration()) != TbxResourceGeneration() ||
      known.size() >= kMostKept) {
    known.clear();
  }
  // A failed search is kept too, as an empty answer, and is not repeated.
  const auto [found, fresh] = known.try_emplace({colour, fore}, std::nullopt);
  if (fresh) {
    const auto foreOf = [](int16_t number) { return ColorNumbersToRGB(number, 0).fore; };
    const auto backOf = [](int16_t number) { return ColorNumbersToRGB(0, number).back; };
    found->second = fore ? FindColourNumber(colour, foreOf) : FindColourNumber(colour, backOf);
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

bool HaveColourNumbers(int32_t foreColor, int32_t backColor) {
  // Tests whether a number exists, not its value: colour number 0 counts.
  return ColourNumber(foreColor, true) && ColourNumber(backColor, false);
}

// Colours without a number are refused before anything is written.
void WriteColourNumbers(ByteWriter& writer, int32_t foreColor, int32_t backColor) {
  writer.I16(ColourNumber(foreColor, true).value_or(0));
  writer.I16(ColourNumber(backColor, false).value_or(0));
}

Bytes ReadEmbeddedPicture(ByteReader& reader) {
  const ByteSpan stored = reader.Take(reader.U32());
  Bytes picture(stored.begin(), stored.end());
  // Only the header is swapped; the data behind it stay in stored order, as does a picture no
  // longer than the header.
  if (reader.Order() != kNativeOrder && picture.size() > kPictureHeaderSize)
    TbxSwap16Array(std::span(picture).first(kPictureHeaderSize));
  return picture;
}

void WriteEmbeddedPicture(ByteWriter& writer, ByteSpan picture) {
  writer.U32(static_cast<uint32_t>(picture.size()));
  writer.Append(picture);
}

KeyEquivalent ReadKeyEquivalent(ByteReader& reader) {
  // The braces guarantee evaluation from left to right, which the order of the stored bytes relies
  // on; function arguments in parentheses would not.
  return {reader.U8(), reader.U8(), reader.U16()};
}

void WriteKeyEquivalent(ByteWriter& writer, const KeyEquivalent& key) {
  writer.U8(key.character);
  writer.U8(key.keyCode);
  writer.U16(key.modifiers);
}

}  // namespace zq

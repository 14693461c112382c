/*
 * Turns the bytes of the settings resource into a CustSettings by reading each field at its fixed
 * offset and passing over the offsets that no member uses.
 */
#include "foundation/settings/cust_settings.h"

#include "platform/memory/byte_reader.h"

namespace zq {
namespace {

// A new reader for each field keeps a read beyond the end of a short resource from affecting the
// next field.
template <class T>
T FieldAt(ByteSpan resource, size_t offset) {
  ByteReader reader(resource, kNativeOrder);
  reader.Seek(offset);
  return reader.Read<T>();
}

}  // namespace

CustSettings DecodeCustSettings(ByteSpan resource) {
  const auto word = [&](size_t offset) { return FieldAt<int16_t>(resource, offset); };
  // Two words in a row: key(6) takes the character at 6 and the modifiers at 8. The cast keeps the
  // bits, so a word read as -32768 becomes 32768.
  const auto key = [&](size_t offset) { return CustKey{word(offset), uint16_t(word(offset + 2))}; };
  return {
      .menusWhilePrinting = word(0),
      .trackMenusWhileBusy = word(2),
      .showsBusyCursor = word(4),
      .addRowKey = key(6),
      .acceptKey = key(10),
      .cancelKey = key(14),
      .scriptNumberMode = word(20),
      .pageOffsetH = word(22),
      .pageOffsetV = word(24),
      .userStackSize = FieldAt<int32_t>(resource, 40),
      .memoryAmount = FieldAt<int32_t>(resource, 44),
      .sortSetting = word(54),
      .minimumLineHeight = word(60),
      .usesShortDates = word(62),
      .keepsPictureBackground = word(68),
      .lineUnit = word(72),
      .lineMultiplier = word(74),
      .noiseDigits = word(78),
      .zoneSizeUnits = word(82),
      .memoryBlockCount = word(84),
      .memorySizeKb = word(86),
  };
}

}  // namespace zq

/*
 * Packs the one or two bytes of a character into a number, unpacks them again, and looks such a
 * number up among the first characters of a string list.
 */
#include "foundation/text/character_codes.h"

#include "foundation/resources/indexed_strings.h"
#include "platform/memory/byte_reader.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

constexpr ResourceId kSymbolList = 104;

CodedCharacter FirstCharacter(std::string_view text) {
  CodedCharacter first;
  while (first.size < text.size() &&
         (first.size == 0 || TbxCharByte(text, first.size) == CharByteKind::kSecondOfTwo)) {
    // The bytes 0x81 and 0x40 give 0x8140 when the second belongs to the first; otherwise the loop
    // stops after one byte.
    first.code = first.code << 8 | static_cast<uint8_t>(text[first.size++]);
  }
  return first;
}

}  // namespace

std::string OSTypeToText(CharacterCode code) {
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>(code));
  } while (code >>= 8);
  return text;
}

CharacterCode TextToOSTypeSimple(std::string_view text) { return FirstCharacter(text).code; }

CodedCharacter TextToOSType(std::string_view text, size_t offset) {
  if (offset >= text.size()) return {};
  const auto [code, size] = FirstCharacter(text.substr(offset));
  return {code == 0 ? 1 : code, size};
}

int FindCodeInTypeList(CharacterCode code) {
  const int count = ByteReader(TbxGetResource("STR#"_cc, kSymbolList).Span(), kNativeOrder).I16();
  // Code 0 is also what an empty string yields, so it is kept from matching an empty item.
  for (int item = 1; item <= count && code != 0; ++item) {
    if (TextToOSTypeSimple(GetIndexedString(kSymbolList, item)) == code) return item;
  }
  return 0;
}

}  // namespace zq

/*
 * Converts text between Mac Roman and UTF-8, one character at a time by way of its Unicode code
 * point. A single table serves both directions: indexed to leave Mac Roman, searched to return to
 * it.
 */
#include "platform/text/charset.h"

#include <bit>
#include <cstdint>

namespace zq {
namespace {

constexpr uint8_t kFirstHighCharacter = 0x80;
constexpr char kUnknownCharacter = '?';

// Index i holds character 0x80 + i: é at index 14 is 0x8E. Each entry must be a single UTF-16 unit
// for this to hold.
constexpr std::u16string_view kHighCharacters =
    u"ÄÅÇÉÑÖÜáàâäãåçéè"
    u"êëíìîïñóòôöõúùûü"
    u"†°¢£§•¶ß®©™´¨≠ÆØ"
    u"∞±≤≥¥µ∂∑∏π∫ªºΩæø"
    u"¿¡¬√ƒ≈∆«»…\u00A0ÀÃÕŒœ"
    u"–—“”‘’÷◊ÿŸ⁄€‹›ﬁﬂ"
    u"‡·‚„‰ÂÊÁËÈÍÎÏÌÓÔ"
    u"\uF8FFÒÚÛÙıˆ˜¯˘˙˚¸˝˛ˇ";
static_assert(kHighCharacters.size() == 128);

char ToMacRomanOrUnknown(std::optional<char32_t> codePoint) {
  return codePoint ? UnicodeToMacRoman(*codePoint).value_or(kUnknownCharacter) : kUnknownCharacter;
}

}  // namespace

char32_t MacRomanToUnicode(uint8_t character) {
  if (character < kFirstHighCharacter) return character;
  return kHighCharacters[character - kFirstHighCharacter];
}

std::optional<uint8_t> UnicodeToMacRoman(char32_t codePoint) {
  if (codePoint < kFirstHighCharacter) return uint8_t(codePoint);
  // Without this the cast below would drop the high bits, and 0x100C4 would pass for Ä, 0xC4.
  if (codePoint > UINT16_MAX) return std::nullopt;
  const size_t index = kHighCharacters.find(char16_t(codePoint));
  if (index == kHighCharacters.npos) return std::nullopt;
  return uint8_t(kFirstHighCharacter + index);
}

std::optional<char32_t> TakeUtf8Character(std::string_view& text) {
  constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  const uint8_t lead = text.front();
  text.remove_prefix(1);
  // The leading one bits give the length; a single one marks a continuation byte, which cannot
  // start a character. C3 A9 has length 2: 3 << 6 | 0x29 is 0xE9, é.
  const size_t length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4 || length - 1 > text.size()) return std::nullopt;

  char32_t codePoint = lead & (0x7F >> length);
  for (const uint8_t next : text.substr(0, length - 1)) {
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  // Refuses a character written longer than it needs, such as C0 80 for 0.
  if (codePoint < kLeastOfLength[length]) return std::nullopt;
  text.remove_prefix(length - 1);
  return codePoint;
}

std::string TbxTranslateText(std::string_view text) {
  std::string utf8;
  for (const uint8_t character : text) {
    const char32_t code = MacRomanToUnicode(character);
    if (code < 0x80) {
      utf8 += char(code);
    } else if (code < 0x800) {
      utf8 += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    } else {
      utf8 +=
          {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    }
  }
  return utf8;
}

std::string TbxConvertText(std::string_view utf8) {
  std::string text;
  while (!utf8.empty()) text += ToMacRomanOrUnknown(TakeUtf8Character(utf8));
  return text;
}

}  // namespace zq

/*
 * Decides which characters belong to a word, and builds the names of files on 8.3 disks. A short
 * name is made in a fixed order: capitals, the cut at the first dot, the abbreviation of a base
 * over eight characters, and last the replacement of forbidden characters, which so covers what
 * the abbreviation put in. With a script system active the capitals are left out, and the dropping
 * of vowels, which looks at single bytes, gives way to a truncation.
 */
#include "storage/access/name_rules.h"

#include <numeric>

#include "foundation/text/truncate_text.h"
#include "platform/resources/resources.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

constexpr size_t kShortBaseLength = 8;
constexpr size_t kShortExtensionLength = 4;  // with the dot
constexpr int kCheckCharacterCount = 95;
constexpr size_t kWordTableSize = 256 / 8;
constexpr ResourceId kRomanScript = 0;

constexpr std::string_view kForbidden = " \\:?/*";
constexpr std::string_view kVowels = "AEIOUY\x80\x81\x83\x85\x86\xCB\xCC\xCD\xCE";
constexpr std::string_view kWordSigns = "$_[]'\xD7\xCB\xCC\xCD\xA7\xBE\xAE";

bool Holds(std::string_view set, char character) { return set.find(character) != set.npos; }
bool Within(uint8_t code, uint8_t first, uint8_t last) { return code >= first && code <= last; }

bool IsDropped(char character) {
  return Holds(kVowels, character) || Within(character, 229, 244) || Holds(kForbidden, character);
}

std::string Abbreviate(std::string base) {
  if (gScriptSystemActive) return std::string(TruncateText(base, kShortBaseLength));
  std::erase_if(base, IsDropped);
  if (base.size() <= kShortBaseLength) return base;
  const ByteSpan codes = AsBytes(base);
  const int sum = std::accumulate(codes.begin(), codes.end(), 0);
  // The last place holds a check character computed from all the remaining codes, so that names
  // alike in their first seven characters can still differ. "CUSTOMERORDERS" loses its vowels and
  // becomes "CSTMRRDRS", whose codes add up to 708; 708 % 95 is 43, '!' + 43 is 'L', and the
  // result is "CSTMRRDL".
  return base.substr(0, kShortBaseLength - 1) + char('!' + sum % kCheckCharacterCount);
}

}  // namespace

bool IsWordCharacter(std::string_view text, size_t position) {
  if (position >= text.size()) return false;
  if (gScriptSystemActive && TbxCharByte(text, position) != CharByteKind::kSingle) return true;
  if (text.substr(position, 2) == "<>" || (position > 0 && text.substr(position - 1, 2) == "<>")) {
    return false;
  }
  const uint8_t code = text[position];
  const ByteSpan table = TbxGetResource("wbrk"_cc, kRomanScript).Span();
  // One bit for each code, the lowest bit of a byte first: 'A' is 65, so byte 8, bit 1. The size
  // check keeps code >> 3, at most 31, inside the table.
  if (table.size() >= kWordTableSize) return table[code >> 3] >> (code & 7) & 1;
  return Within(code, 'A', 'Z') || Within(code, 'a', 'z') || Within(code, '0', '9') ||
         Within(code, 128, 159) || Holds(kWordSigns, text[position]);
}

Str255 ShortenBaseName(std::string_view name, FileNameRule rule) {
  const bool shortens = rule == FileNameRule::kEightDotThree;
  const std::string whole = shortens && !gScriptSystemActive
                                ? TbxUpperString(name, Diacritics::kKeep)
                                : std::string(name);
  std::string base = whole.substr(0, whole.find('.'));
  // A name that starts with a dot has nothing before it, so its first eight characters serve as
  // the base, dot included.
  if (base.empty()) base = whole.substr(0, kShortBaseLength);
  if (shortens && base.size() > kShortBaseLength) base = Abbreviate(base);
  std::ranges::replace_if(
      base, [](char character) { return Holds(kForbidden, character); }, '_');
  return base;
}

Str255 MakeShortFileName(std::string_view name, FileNameRule rule) {
  Str255 result = ShortenBaseName(name, rule);
  const size_t dot = name.find('.');
  if (dot != name.npos) result += name.substr(dot, kShortExtensionLength);
  return result;
}

}  // namespace zq

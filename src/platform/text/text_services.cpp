/*
 * Changes letter case, compares strings, and finds where characters and lines may be split. Three
 * byte tables are built at compile time from one list of letters, and the conversions and
 * comparisons are lookups in them, so they need no set-up. MapCharacters and the two functions
 * that take an offset heed gScriptSystemActive; transliteration and comparison go byte by byte in
 * either mode.
 */
#include "platform/text/text_services.h"

#include <algorithm>

namespace zq {
namespace {

struct Letter {
  uint8_t small;
  uint8_t capital;
  // Both forms sort as this code: 0x8E and its capital 0x83 share 'E', while a ligature has its
  // own capital here and so sorts after Z.
  uint8_t plainCapital;
};

// The letters beyond a to z. The two ligatures and the slashed o count as letters of their own.
constexpr Letter kAccentedLetters[] = {
    {0x87, 0xE7, 'A'},  {0x88, 0xCB, 'A'}, {0x89, 0xE5, 'A'},  {0x8A, 0x80, 'A'},
    {0x8B, 0xCC, 'A'},  {0x8C, 0x81, 'A'}, {0x8D, 0x82, 'C'},  {0x8E, 0x83, 'E'},
    {0x8F, 0xE9, 'E'},  {0x90, 0xE6, 'E'}, {0x91, 0xE8, 'E'},  {0x92, 0xEA, 'I'},
    {0x93, 0xED, 'I'},  {0x94, 0xEB, 'I'}, {0x95, 0xEC, 'I'},  {0x96, 0x84, 'N'},
    {0x97, 0xEE, 'O'},  {0x98, 0xF1, 'O'}, {0x99, 0xEF, 'O'},  {0x9A, 0x85, 'O'},
    {0x9B, 0xCD, 'O'},  {0x9C, 0xF2, 'U'}, {0x9D, 0xF4, 'U'},  {0x9E, 0xF3, 'U'},
    {0x9F, 0x86, 'U'},  {0xD8, 0xD9, 'Y'}, {0xBE, 0xAE, 0xAE}, {0xBF, 0xAF, 0xAF},
    {0xCF, 0xCE, 0xCE},
};

struct CaseTables {
  ByteTable lower{};
  ByteTable upper{};
  ByteTable plainUpper{};

  constexpr CaseTables() {
    // Each code starts out as itself, so digits, signs and other codes without case pass through
    // the tables unchanged. This must come before Add, which overwrites the letters alone.
    for (size_t code = 0; code < lower.size(); ++code) {
      lower[code] = upper[code] = plainUpper[code] = uint8_t(code);
    }
    for (uint8_t capital = 'A'; capital <= 'Z'; ++capital) {
      Add({uint8_t(capital - 'A' + 'a'), capital, capital});
    }
    for (const Letter& letter : kAccentedLetters) Add(letter);
  }

  constexpr void Add(Letter letter) {
    lower[letter.capital] = letter.small;
    upper[letter.small] = letter.capital;
    plainUpper[letter.small] = plainUpper[letter.capital] = letter.plainCapital;
  }
};

constexpr CaseTables kCase;

constexpr bool IsLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Two-byte characters have no case.
std::string MapCharacters(std::string_view text, const ByteTable& table) {
  std::string result(text);
  for (size_t i = 0; i < result.size(); ++i) {
    if (gScriptSystemActive && IsLeadByte(result[i])) {
      // Skips the second byte, which may have the code of a letter. A lead byte at the very end
      // takes i past the size, and the loop stops.
      ++i;
    } else {
      result[i] = char(table[uint8_t(result[i])]);
    }
  }
  return result;
}

int CompareThrough(const ByteTable& table, std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const uint8_t left = table[uint8_t(a[i])];
    const uint8_t right = table[uint8_t(b[i])];
    if (left != right) return left < right ? -1 : 1;
  }
  return (a.size() > b.size()) - (a.size() < b.size());
}

}  // namespace

CharByteKind TbxCharByte(std::string_view text, size_t offset) {
  if (!gScriptSystemActive || offset >= text.size()) return CharByteKind::kSingle;
  // A second byte can also lie in the range of lead bytes, so the byte alone does not tell. For
  // 0x81 0x81 'A' and offset 1, start goes from 0 to 2, past the offset, so that byte is a second
  // one.
  size_t start = 0;
  while (start < offset) start += IsLeadByte(text[start]) ? 2 : 1;
  if (start > offset) return CharByteKind::kSecondOfTwo;
  return IsLeadByte(text[offset]) ? CharByteKind::kFirstOfTwo : CharByteKind::kSingle;
}

bool TbxIsLineBreakAt(std::string_view text, size_t offset) {
  if (offset == 0 || offset >= text.size()) return true;
  const CharByteKind kind = TbxCharByte(text, offset);
  // A two-byte character may begin a line, but its halves must stay together.
  if (kind != CharByteKind::kSingle) return kind == CharByteKind::kFirstOfTwo;
  if (TbxCharByte(text, offset - 1) == CharByteKind::kSecondOfTwo) return true;
  return std::string_view(" -\t\r").find(text[offset - 1]) != text.npos;
}

const ByteTable& UpperCaseTable(Diacritics diacritics) {
  return diacritics == Diacritics::kKeep ? kCase.upper : kCase.plainUpper;
}

std::string TbxUpperString(std::string_view text, Diacritics diacritics) {
  return MapCharacters(text, UpperCaseTable(diacritics));
}

std::string TbxLowerString(std::string_view text) { return MapCharacters(text, kCase.lower); }

std::string TbxTransliterate(std::string_view text, int32_t target, int32_t mask) {
  const auto flags = static_cast<uint16_t>(target);
  // Capitals win if both flags are set, and accents are kept.
  const ByteTable* table = (flags & kTransliterateUpper) ? &UpperCaseTable(Diacritics::kKeep)
                           : (flags & kTransliterateLower) ? &kCase.lower
                                                           : nullptr;
  std::string result(text);
  if (!table) return result;
  const bool lowerHalf = (mask & (kSourceAscii | kSourceAsciiInWide)) != 0;
  const bool upperHalf = (mask & kSourceNative) != 0;
  for (char& c : result) {
    const auto byte = static_cast<uint8_t>(c);
    // With only kSourceAscii in the mask, 'a' is converted and 0x8E stays.
    if (byte < 0x80 ? lowerHalf : upperHalf) c = static_cast<char>((*table)[byte]);
  }
  return result;
}

int TbxRelString(std::string_view a, std::string_view b) {
  return CompareThrough(kCase.plainUpper, a, b);
}

int TbxCompareText(std::string_view a, std::string_view b) {
  if (const int order = TbxRelString(a, b)) return order;
  // Only the sign of compare is defined, so it is brought to -1, 0 or 1. For "e" against "E" the
  // plain capitals tie, then 0x65 > 0x45 gives 1.
  const int raw = a.compare(b);
  return (raw > 0) - (raw < 0);
}

bool TbxEqualString(std::string_view a, std::string_view b, Diacritics diacritics) {
  return a.size() == b.size() && CompareThrough(UpperCaseTable(diacritics), a, b) == 0;
}

}  // namespace zq

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Letter case and order, from fixed tables and never from the locale: stored indexes rely on them.

namespace zq {

// The double-byte script mode. It is off, unless a test turns it on.
inline bool gScriptSystemActive = false;

enum class CharByteKind { kFirstOfTwo = -1, kSingle = 0, kSecondOfTwo = 1 };

// What the byte at an offset is, reading from the text's start. Always single outside the mode.
CharByteKind TbxCharByte(std::string_view text, size_t offset);
// Whether a line may end just before the offset: after a space or hyphen, or between wide
// characters.
bool TbxIsLineBreakAt(std::string_view text, size_t offset);

enum class Diacritics { kStrip = 0, kKeep = 1 };

using ByteTable = std::array<uint8_t, 256>;

// Each character's capital. Stripped, this is also the code by which TbxCompareText orders.
const ByteTable& UpperCaseTable(Diacritics diacritics);
std::string TbxUpperString(std::string_view text, Diacritics diacritics);
std::string TbxLowerString(std::string_view text);

// The script system's transliteration, for the one script that this layer has: the target's flag
// bits ask for capitals (kTransliterateUpper) or small letters (kTransliterateLower), and the
// source mask says which characters take part (kSourceAscii and kSourceAsciiInWide the lower half,
// kSourceNative the upper). Conversions into other scripts leave Roman text as it is.
inline constexpr uint16_t kTransliterateLower = 0x4000;
inline constexpr uint16_t kTransliterateUpper = 0x8000;
inline constexpr int32_t kSourceAscii = 1;
inline constexpr int32_t kSourceNative = 2;
inline constexpr int32_t kSourceAsciiInWide = 4;
std::string TbxTransliterate(std::string_view text, int32_t target, int32_t mask);

// The order of stored indexes, as -1, 0 or 1: by plain capitals, a prefix first, and ties by the
// raw bytes, so that E < e < e acute < Ea < f. Only the same bytes compare as 0.
int TbxCompareText(std::string_view a, std::string_view b);
// The same order without the tie-break: letter case and accents make no difference.
int TbxRelString(std::string_view a, std::string_view b);
inline bool TbxCompareTextEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && TbxRelString(a, b) == 0;
}
// Equal but for letter case and, when they are stripped, accents.
bool TbxEqualString(std::string_view a, std::string_view b,
                    Diacritics diacritics = Diacritics::kStrip);

}  // namespace zq

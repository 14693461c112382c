// Text comparison by the rules of a double-byte language: each character becomes a code, and codes
// that differ are compared by their weights.

#include "foundation/text/text_compare.h"

namespace zq {
namespace {

constexpr uint8_t kFirstTableLead = 129;
constexpr uint8_t kLastTableLead = 131;
constexpr uint32_t kTwoByteIndexBase = 0x8000;
constexpr uint32_t kFirstUnweightedCode = 0x10000;
constexpr uint8_t kVoicedMark = 222;
constexpr uint8_t kSemiVoicedMark = 223;
constexpr uint32_t kSemiVoicedBase = 33042;

uint32_t Entry(const std::vector<uint16_t>& table, size_t index) {
  return index < table.size() ? table[index] : 0;
}

bool IsTableLead(uint32_t byte) { return byte >= kFirstTableLead && byte <= kLastTableLead; }

// An exhausted text gives 0, so a lead byte at the very end is paired with a zero.
uint8_t TakeByte(std::string_view& text) {
  if (text.empty()) return 0;
  const uint8_t byte = text.front();
  text.remove_prefix(1);
  return byte;
}

// Removes one whole character from the front of the text and gives its code, so a caller's loop
// stays on character boundaries.
uint32_t TakeCode(std::string_view& text) {
  const uint8_t byte = TakeByte(text);
  if (gSimpleDoubleByteMode) {
    return byte > INT8_MAX ? byte << 8 | TakeByte(text) : uint8_t(UpperCaseChar(byte));
  }
  const LanguageRules& rules = gCollation.rules;
  if (const uint32_t code = Entry(rules.codes, byte)) {
    const uint32_t voiced = Entry(rules.marks, byte);
    // The next byte is only looked at here, since it belongs to the following character unless it
    // is a mark.
    const uint8_t next = text.empty() ? 0 : text.front();
    if (!voiced || (next != kVoicedMark && next != kSemiVoicedMark)) return code;
    // Base and mark become one code. For byte 202 with the semi-voiced mark this is 606 + 33042 =
    // 33648, or 0x8370, whose lead byte 131 is within the tables.
    return TakeByte(text) == kVoicedMark ? voiced : byte * 3 + kSemiVoicedBase;
  }
  const uint32_t pair = byte << 8 | TakeByte(text);
  // 0x8140 is looked up at index 0x140. A lead byte outside the tables, as in 0x889F, gives
  // 0x1889F, which is above all 16-bit weights and so sorts after them.
  return IsTableLead(byte) ? Entry(rules.codes, pair - kTwoByteIndexBase)
                           : kFirstUnweightedCode + pair;
}

// Without a weight table, as in the simple mode, a code is its own weight.
uint32_t WeightOf(uint32_t code) {
  const std::vector<uint16_t>& weights = gCollation.rules.weights;
  if (code >= kFirstUnweightedCode || weights.empty()) return code;
  return Entry(weights, IsTableLead(code >> 8) ? code - kTwoByteIndexBase : code & 0xFF);
}

int Compare(std::string_view text, std::string_view pattern, bool wildcards, PatternExtent extent) {
  while (!pattern.empty()) {
    // The wildcard accepts the rest of the text, even an empty rest, and whatever follows it in
    // the pattern is ignored. It is tested only where a character begins, so a second byte with
    // the same value does not count.
    if (wildcards && pattern.front() == gWildcardChar) return 0;
    if (text.empty()) return -1;
    const uint32_t left = WeightOf(TakeCode(text));
    const uint32_t right = WeightOf(TakeCode(pattern));
    if (left != right) return left > right ? 1 : -1;
  }
  // With the pattern used up, "abc" against "ab" is equal for a prefix and greater for the whole
  // text.
  return text.empty() || extent == PatternExtent::kPrefix ? 0 : 1;
}

}  // namespace

int CompareTextOrdered(std::string_view a, std::string_view b) {
  return Compare(a, b, false, PatternExtent::kWholeText);
}

int CompareTextCore(std::string_view text, std::string_view pattern, PatternExtent extent) {
  return Compare(text, pattern, true, extent);
}

int FindTextByLanguage(std::string_view text, std::string_view pattern, PatternExtent extent) {
  if (pattern.empty()) return 0;
  // Moving by characters keeps a match from starting on a second byte or a joined mark. The result
  // is a byte position counted from 1, so 0 is free to mean no match.
  for (std::string_view rest = text; !rest.empty(); TakeCode(rest)) {
    if (CompareTextCore(rest, pattern, extent) == 0) return int(text.size() - rest.size()) + 1;
  }
  return 0;
}

}  // namespace zq

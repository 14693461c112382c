/*
 * Answers how two texts compare, or whether a text matches a pattern with wildcards, by one of
 * several methods. CompareTextWildcard and CompareTextByCollation choose between them from global
 * settings, which are read anew on each call; TextPattern instead keeps a copy of those settings
 * along with its ranks. The collation methods map a byte to its match class and the class to a
 * rank, whereas the others hand the work to the platform's text services or to the double-byte
 * rules. Where a pattern begins with a wildcard and MatchTextRunWildcard handles it, a failed
 * match says kAfter and carries no real order.
 */
#include "foundation/text/text_compare.h"

#include <optional>

#include "foundation/settings/cust_settings.h"
#include "platform/memory/byte_reader.h"
#include "platform/text/pstring.h"

namespace zq {
namespace {

constexpr char kSharpS = '\xA7';
constexpr size_t kTokenLength = 5;
constexpr uint8_t kTokenKindLimit = 8;

template <class T>
TextOrder OrderOf(T a, T b) {
  // Comparing instead of subtracting keeps the sign right for 64-bit token values and unsigned
  // lengths, whose difference could overflow or wrap.
  return ToTextOrder((a > b) - (a < b));
}

const CollationPair& MatchingPair() {
  // Matching follows the switch between the two pairs, while CompareTextByCollation sorts by the
  // second one regardless of it.
  return gUseAltCollation ? gCollation.second : gCollation.first;
}

std::string ExpandSharpS(std::string_view text) {
  std::string expanded;
  for (const char character : text) {
    character == kSharpS ? expanded += "ss" : expanded += character;
  }
  return expanded;
}

int64_t TokenValue(std::string_view token) {
  // The kind is the first byte and the number the four after it, so the two reads must stay in
  // this order. Without a hook the kind has no influence.
  ByteReader reader(AsBytes(token), kNativeOrder);
  const uint8_t kind = reader.U8();
  const int32_t number = reader.I32();
  return gTokenValueHook ? gTokenValueHook(kind, number) : number;
}

bool IsWildcardAt(std::string_view pattern, size_t offset) {
  return offset < pattern.size() && pattern[offset] == gWildcardChar &&
         TbxCharByte(pattern, offset) == CharByteKind::kSingle;
}

// The languages whose texts are compared in their prepared form.
bool SortSettingPreparesText() {
  const int setting = gCust.sortSetting;
  return (setting >= 10 && setting <= 12) || setting == 1290;
}

TextOrder MatchedIf(bool matched) { return matched ? TextOrder::kEqual : TextOrder::kAfter; }

TextOrder MatchAnywhere(std::string_view text, std::string_view part) {
  if (gLanguageRulesOn) return MatchedIf(FindTextByLanguage(text, part) != 0);
  const std::string haystack = PrepareTextForCompare(text);
  const std::string needle = PrepareTextForCompare(part);
  size_t at = haystack.find(needle);
  // A hit that begins on the second byte of a character is no match; the search goes on one byte
  // later.
  while (at != haystack.npos && TbxCharByte(haystack, at) == CharByteKind::kSecondOfTwo) {
    at = haystack.find(needle, at + 1);
  }
  return MatchedIf(at != haystack.npos);
}

TextOrder MatchEnd(std::string_view text, std::string_view end) {
  if (gLanguageRulesOn) {
    // The whole-text extent makes the match run to the end of the text, which is what ties the
    // pattern to the end.
    return MatchedIf(FindTextByLanguage(text, end, PatternExtent::kWholeText) != 0);
  }
  // The length test must come first, since the subtraction after it would wrap for a text shorter
  // than the ending.
  return MatchedIf(end.size() <= text.size() &&
                   CompareTextOrderBySystem(text.substr(text.size() - end.size()), end) ==
                       TextOrder::kEqual);
}

TextOrder MatchStartOrWhole(std::string_view text, std::string_view pattern, bool startOnly) {
  // Only the wildcard in last place is removed here. A pattern of nothing but the wildcard becomes
  // empty and is compared with an empty start of the text.
  if (startOnly) pattern.remove_suffix(1);
  if (startOnly && pattern.size() > text.size()) {
    const TextOrder order = CompareTextOrderBySystem(text, pattern);
    // The text is too short to begin with the pattern, so an "equal" from a comparison that
    // overlooks some differences must not count as a match.
    return order == TextOrder::kEqual ? TextOrder::kAfter : order;
  }
  if (CompareTextBySystem(startOnly ? text.substr(0, pattern.size()) : text, pattern)) {
    return TextOrder::kEqual;
  }
  // The start did not match, so the order comes from the whole text and not from the part that was
  // cut to the pattern's length.
  return CompareTextOrderBySystem(text, pattern);
}

}  // namespace

TextOrder CompareTextWildcard(std::string_view text, std::string_view pattern) {
  const int setting = gCust.sortSetting;
  if (gScriptSystemActive || setting == kSortBySystem || setting == kSortBySystemLoosely) {
    return MatchTextRunWildcard(text, pattern);
  }
  if (setting == kSortExpandingSharpS) return CompareTextExpandSS(text, pattern, false);
  return MatchWithCollation(MatchingPair(), text, pattern);
}

TextPattern::TextPattern(std::string_view pattern) : pattern_(pattern), settings_(Current()) {
  const int setting = settings_.sortSetting;
  if (settings_.scriptSystem || setting == kSortBySystem || setting == kSortBySystemLoosely ||
      setting == kSortExpandingSharpS) {
    // These settings use other machinery than the tables, so no ranks are made and Match passes
    // each text to CompareTextWildcard.
    return;
  }
  tables_ = &MatchingPair();
  for (const char character : pattern_) {
    const uint8_t matchClass = tables_->match[uint8_t(character)];
    // The ranks gathered so far stay behind unused: ranked_ is still false, and it is set only
    // once the whole pattern has gone through.
    if (matchClass == kWildcardMatchClass) return;
    ranks_ += char(tables_->order[matchClass]);
  }
  ranked_ = true;
}

TextOrder EqualTextByLanguage(std::string_view a, std::string_view b) {
  return CompareTextWildcard(CutToStr80(a), CutToStr80(b));
}

TextOrder CompareTextByCollation(std::string_view a, std::string_view b) {
  if (gCust.sortSetting == kSortExpandingSharpS) return CompareTextExpandSS(a, b, true);
  return CompareWithCollation(gCollation.second, a, b);
}

TextOrder CompareTokenText(std::string_view a, std::string_view b) {
  // The first text alone decides; when it is a token, the second is read as one too.
  const bool isToken = a.size() == kTokenLength && uint8_t(a[0]) < kTokenKindLimit;
  return isToken ? OrderOf(TokenValue(a), TokenValue(b)) : CompareTextWildcard(a, b);
}

// Stored indexes were searched with these very results, those for a mismatch included.
TextOrder MatchWithCollation(const CollationPair& tables, std::string_view text,
                             std::string_view pattern) {
  const auto patternClass = [&](size_t at) -> uint8_t {
    // Class 0 stands for the place behind the pattern's end, so that looking there is harmless.
    return at < pattern.size() ? tables.match[uint8_t(pattern[at])] : 0;
  };
  struct Restart {
    size_t pattern;
    size_t text;
  };
  std::optional<Restart> restart;  // just behind the latest wildcard
  // While this is set, the wildcard swallows text until a character has the class of the pattern
  // character behind it. With nothing behind it, it swallows the rest.
  bool skipping = false;
  size_t p = 0;
  for (size_t t = 0; t < text.size();) {
    const uint8_t textClass = tables.match[uint8_t(text[t])];
    const bool patternLeft = p < pattern.size();
    if (skipping) {
      skipping = !patternLeft || textClass != patternClass(p);
      if (!skipping) ++p;
      ++t;
    } else if (patternLeft && patternClass(p) == kWildcardMatchClass) {
      restart = {++p, t};
      skipping = true;
    } else if (restart && (!patternLeft || textClass != patternClass(p))) {
      // The attempt behind the wildcard failed, so it is made again one character later. For
      // "acbcd" against "a*cd", with * as the wildcard, the first "c" is followed by "b"; the
      // search returns to "b", finds the second "c", then "d", and the texts match. As the restart
      // point moves forward each time, the loop ends.
      p = restart->pattern;
      t = ++restart->text;
      skipping = true;
    } else if (!patternLeft) {
      return TextOrder::kAfter;
    } else {
      // Before any wildcard the ranks decide, so two classes of equal rank pass as equal. Behind a
      // wildcard a difference in class has already led to a restart above.
      const TextOrder order = OrderOf(tables.order[textClass], tables.order[patternClass(p)]);
      if (order != TextOrder::kEqual) return order;
      ++p;
      ++t;
    }
  }
  const std::string_view rest = pattern.substr(p);
  if (rest.empty() || (rest.size() == 1 && rest[0] == kWildcardMatchClass)) {
    return TextOrder::kEqual;
  }
  // Whole lengths count here, not what is left over. "abdd" against "a*c" gives kAfter, as 3 is
  // less than 4, and "ab" gives kBefore. Without a wildcard a pattern with something left is
  // always the longer one.
  return pattern.size() < text.size() ? TextOrder::kAfter : TextOrder::kBefore;
}

TextOrder CompareWithCollation(const CollationPair& tables, std::string_view a,
                               std::string_view b) {
  TextOrder tieBreak = TextOrder::kEqual;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const uint8_t left = a[i];
    const uint8_t right = b[i];
    if (left == right) continue;
    if (tables.match[left] != tables.match[right]) {
      const bool after = tables.order[tables.match[right]] < tables.order[tables.match[left]];
      return after ? TextOrder::kAfter : TextOrder::kBefore;
    }
    // Two different bytes of one class do not decide yet. The first such pair is remembered, and
    // it counts only if no class differs later and the lengths are equal.
    if (tieBreak == TextOrder::kEqual) tieBreak = OrderOf(tables.order[left], tables.order[right]);
  }
  return a.size() == b.size() ? tieBreak : OrderOf(a.size(), b.size());
}

TextOrder CompareTextExpandSS(std::string_view a, std::string_view b, bool ordering) {
  const auto compare = gUseAltCollation && ordering ? CompareWithCollation : MatchWithCollation;
  // Both sides are expanded, so a sharp s and a written "ss" compare as the same two characters.
  return compare(MatchingPair(), ExpandSharpS(a), ExpandSharpS(b));
}

TextOrder MatchTextRunWildcard(std::string_view text, std::string_view pattern) {
  // A lone wildcard does not count as leading; it is handled as a trailing one.
  const bool leading = pattern.size() >= 2 && IsWildcardAt(pattern, 0);
  // For an empty pattern the offset wraps to the largest size_t, which the range check in
  // IsWildcardAt turns down.
  const bool trailing = IsWildcardAt(pattern, pattern.size() - 1);
  if (leading && trailing) return MatchAnywhere(text, pattern.substr(1, pattern.size() - 2));
  if (leading) return MatchEnd(text, pattern.substr(1));
  // The pattern keeps its trailing wildcard here, because CompareTextCore deals with wildcards
  // itself.
  if (gLanguageRulesOn) return ToTextOrder(CompareTextCore(text, pattern));
  if (!SortSettingPreparesText()) return MatchStartOrWhole(text, pattern, trailing);
  return MatchStartOrWhole(PrepareTextForCompare(text), PrepareTextForCompare(pattern), trailing);
}

bool CompareTextBySystem(std::string_view a, std::string_view b) {
  return gCust.sortSetting == kSortBySystemLoosely ? TbxEqualString(a, b)
                                                   : TbxCompareTextEqual(a, b);
}

TextOrder CompareTextOrderBySystem(std::string_view a, std::string_view b) {
  return ToTextOrder(gCust.sortSetting == kSortBySystemLoosely ? TbxRelString(a, b)
                                                               : TbxCompareText(a, b));
}

std::string PrepareTextForCompare(std::string_view text) {
  return TbxUpperString(text, Diacritics::kStrip);
}

bool ContainsTextIgnoreCase(std::string_view needle, std::string_view haystack) {
  const auto same = [](char a, char b) { return UpperCaseCharStrip(a) == UpperCaseCharStrip(b); };
  haystack = CutToStr80(haystack);
  needle = CutToStr80(needle);
  // An empty needle is found in any text except an empty one, where the start that the search
  // returns is also the end.
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), same) !=
         haystack.end();
}

// The cast is needed because a char above 0x7F may be negative and would index in front of the
// table.
char UpperCaseChar(char character) { return UpperCaseTable(Diacritics::kKeep)[uint8_t(character)]; }

char UpperCaseCharStrip(char character) {
  return UpperCaseTable(Diacritics::kStrip)[uint8_t(character)];
}

}  // namespace zq

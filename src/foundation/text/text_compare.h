#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/settings/cust_settings.h"
#include "foundation/text/collation_tables.h"
#include "platform/text/pstring.h"
#include "platform/text/text_services.h"

// Every comparison of texts in the engine. The structure's sort setting and the script decide which
// machinery answers: the collation tables, the layer's comparison or the double-byte rules.

namespace zq {

// Where the first text stands against the second.
enum class TextOrder : uint8_t { kEqual = 0, kAfter = 1, kBefore = 2 };

// Comparisons, and reading a text as a number, look at what a Str80 would hold of it.
inline std::string_view CutToStr80(std::string_view text) {
  return text.substr(0, Str80::kCapacity);
}

constexpr TextOrder ToTextOrder(int sign) {
  return sign == 0 ? TextOrder::kEqual : sign > 0 ? TextOrder::kAfter : TextOrder::kBefore;
}
constexpr int ToSign(TextOrder order) {
  return order == TextOrder::kEqual ? 0 : order == TextOrder::kAfter ? 1 : -1;
}

// The central entry, for texts of any length: kEqual when the pattern, which may hold the wildcard,
// matches.
TextOrder CompareTextWildcard(std::string_view text, std::string_view pattern);
// The class that the collation tables' match table gives the wildcard. A pattern whose last byte
// has this value matches a text that lacks only that byte.
inline constexpr uint8_t kWildcardMatchClass = 0x40;

// A pattern put to many texts, as CompareTextWildcard puts it. Where the collation tables match
// and the pattern holds no wildcard, its ranks are worked out once and each text is compared rank
// by rank; otherwise, or once the settings that choose the machinery have changed, each text goes
// through CompareTextWildcard.
class TextPattern {
 public:
  explicit TextPattern(std::string_view pattern);

  TextOrder Match(std::string_view text) const {
    return ranked_ && Unchanged() ? MatchRanks(text) : CompareTextWildcard(text, pattern_);
  }

  // Whether the ranks stand for the pattern, and whether the settings are still those that they
  // were worked out under: while both hold, MatchRanks gives what Match gives.
  bool Ranked() const { return ranked_; }
  bool Unchanged() const { return Current() == settings_; }

 private:
  struct Settings {
    int16_t sortSetting;
    bool scriptSystem;
    bool altCollation;
    bool operator==(const Settings&) const = default;
  };
  static Settings Current() { return {gCust.sortSetting, gScriptSystemActive, gUseAltCollation}; }

 public:
  // MatchWithCollation on a pattern without a wildcard: the first rank that differs decides, then
  // a text that goes on past the pattern comes after it, and one that stops short before it,
  // unless all that it lacks is a last character of the wildcard's class value. It reads no
  // setting, only the collation tables, which are set once at start-up, so it may run on any
  // thread.
  TextOrder MatchRanks(std::string_view text) const {
    const size_t common = std::min(text.size(), ranks_.size());
    for (size_t i = 0; i < common; ++i) {
      const uint8_t rank = tables_->order[tables_->match[uint8_t(text[i])]];
      const auto wanted = uint8_t(ranks_[i]);
      if (rank != wanted) return rank > wanted ? TextOrder::kAfter : TextOrder::kBefore;
    }
    if (text.size() >= ranks_.size()) {
      return text.size() == ranks_.size() ? TextOrder::kEqual : TextOrder::kAfter;
    }
    const bool lacksOnlyWildcard =
        ranks_.size() - text.size() == 1 && uint8_t(pattern_.back()) == kWildcardMatchClass;
    return lacksOnlyWildcard ? TextOrder::kEqual : TextOrder::kBefore;
  }

 private:
  std::string pattern_;
  Settings settings_;
  const CollationPair* tables_ = nullptr;
  bool ranked_ = false;
  std::string ranks_;  // of each character of the pattern
};

// The same on the first 80 characters of each.
TextOrder EqualTextByLanguage(std::string_view a, std::string_view b);
// The order of a sort, in which no character is a wildcard.
TextOrder CompareTextByCollation(std::string_view a, std::string_view b);

// Like CompareTextWildcard, except that a text of five bytes starting below 8 is a token: a kind
// and a 32-bit number. Tokens compare by what the hook makes of those; by the number without one.
TextOrder CompareTokenText(std::string_view a, std::string_view b);
inline std::function<int64_t(uint8_t kind, int32_t number)> gTokenValueHook;

// The machinery.
TextOrder MatchWithCollation(const CollationPair& tables, std::string_view text,
                             std::string_view pattern);
TextOrder CompareWithCollation(const CollationPair& tables, std::string_view a, std::string_view b);
TextOrder CompareTextExpandSS(std::string_view a, std::string_view b, bool ordering);
// Here the wildcard counts only at the pattern's start and end.
TextOrder MatchTextRunWildcard(std::string_view text, std::string_view pattern);
bool CompareTextBySystem(std::string_view a, std::string_view b);
TextOrder CompareTextOrderBySystem(std::string_view a, std::string_view b);
// The form in which the layer's comparison searches a text.
std::string PrepareTextForCompare(std::string_view text);

// By the double-byte rules, as -1, 0 or 1. In the second a wildcard ends the comparison as equal.
enum class PatternExtent { kWholeText, kPrefix };
int CompareTextOrdered(std::string_view a, std::string_view b);
int CompareTextCore(std::string_view text, std::string_view pattern,
                    PatternExtent extent = PatternExtent::kWholeText);
// The position, from 1, of the first character from which the rest of the text matches; else 0.
int FindTextByLanguage(std::string_view text, std::string_view pattern,
                       PatternExtent extent = PatternExtent::kPrefix);

// On the first 80 characters of each, whatever their case and accents.
bool ContainsTextIgnoreCase(std::string_view needle, std::string_view haystack);
char UpperCaseChar(char character);
char UpperCaseCharStrip(char character);

}  // namespace zq

/*
 * Orders texts under the collation in force and, where two tables can express that order, gives it
 * as weights. CompareTextInSortOrder and CurrentTextWeights choose by the same global settings and
 * must be changed together, or sorts by weight would differ from comparisons. Weights are built
 * anew at each call and hold only until those settings change.
 */
#include "selection/index/text_order.h"

#include <numeric>
#include <utility>

#include "foundation/settings/cust_settings.h"
#include "foundation/text/text_compare.h"

namespace zq {
namespace {

ByteTable ClassWeights(const CollationPair& tables) {
  ByteTable weights;
  for (size_t byte = 0; byte < weights.size(); ++byte) {
    // Characters that match each other share a class, and so the weight of that class: if a and A
    // both have the class A, both get the rank of A.
    weights[byte] = tables.order[tables.match[byte]];
  }
  return weights;
}

// Whether both tables rank any two characters alike.
bool RankAlike(const ByteTable& a, const ByteTable& b) {
  std::array<int, 256> counterpart;
  counterpart.fill(-1);
  for (size_t byte = 0; byte < a.size(); ++byte) {
    int& weight = counterpart[a[byte]];
    if (weight >= 0 && weight != b[byte]) return false;
    weight = b[byte];
  }
  // The weights in b must rise strictly with those in a. For weights 1 and 2 in a, 5 and 9 in b
  // pass, while 5 and 5 or 9 and 5 fail.
  int previous = -1;
  for (const int weight : counterpart) {
    if (weight >= 0 && weight <= std::exchange(previous, weight)) return false;
  }
  return true;
}

bool IsMatchedBySystem() {
  return gCust.sortSetting == kSortBySystem || gCust.sortSetting == kSortBySystemLoosely;
}

}  // namespace

int CompareTextInSortOrder(std::string_view a, std::string_view b) {
  if (gUseAltCollation) return ToSign(CompareTextByCollation(a, b));
  if (gScriptSystemActive) return CompareTextOrdered(a, b);
  return gCust.sortSetting == kSortBySystemLoosely ? TbxRelString(a, b) : TbxCompareText(a, b);
}

std::optional<TextWeights> CurrentTextWeights() {
  if (gScriptSystemActive) return std::nullopt;
  if (gUseAltCollation) {
    if (gCust.sortSetting == kSortExpandingSharpS) return std::nullopt;
    return TextWeights{ClassWeights(gCollation.second), gCollation.second.order};
  }
  TextWeights weights{UpperCaseTable(Diacritics::kStrip), std::nullopt};
  if (gCust.sortSetting != kSortBySystemLoosely) {
    ByteTable& bytes = weights.secondary.emplace();
    // Each byte is its own secondary weight, so texts with equal primary weights still differ
    // unless their bytes are the same.
    std::iota(bytes.begin(), bytes.end(), 0);
  }
  return weights;
}

bool SortOrderAgreesWithMatching() {
  if (gScriptSystemActive || gCust.sortSetting == kSortExpandingSharpS) return false;
  if (IsMatchedBySystem()) return !gUseAltCollation;
  return gUseAltCollation ||
         RankAlike(UpperCaseTable(Diacritics::kStrip), ClassWeights(gCollation.first));
}

std::string CutAfterFirstWildcard(std::string_view pattern) {
  constexpr uint8_t kWildcardClass = '@';
  const ByteTable& classes = (gUseAltCollation ? gCollation.second : gCollation.first).match;
  std::string prefix;
  for (const char character : pattern) {
    const bool wild = IsMatchedBySystem() ? character == gWildcardChar
                                          : classes[uint8_t(character)] == kWildcardClass;
    // The cut ends in the plain wildcard, whichever character of its class stood there. Where @ is
    // the wildcard, ab@c@d gives ab@; a pattern without one comes back whole.
    if (wild) return prefix + (IsMatchedBySystem() ? gWildcardChar : char{kWildcardClass});
    prefix += character;
  }
  return prefix;
}

}  // namespace zq

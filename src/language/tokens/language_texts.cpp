/*
 * Turns numbers into the words of the language and words back into numbers, reading the spellings
 * from resource lists. A routine name is looked up by halving the sorted gCommandIndex when that
 * is filled and the name allows it, and otherwise by going through the list item by item. Keywords
 * are compared one after another. Items count from 1, so 0 from a search means no match.
 */
#include "language/tokens/language_texts.h"

#include <algorithm>

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/collation_tables.h"
#include "foundation/text/text_compare.h"
#include "platform/memory/byte_reader.h"

namespace zq {
namespace {

// An item that names a routine of its own under no name.
constexpr int kUnnamedRoutineItem = 69;
constexpr char kHiddenNameMark = '@';

int CountItems(ResourceId list) {
  const RawHandle strings = TbxGetResource("STR#"_cc, list);
  return std::max<int>(ByteReader(strings.Span(), kNativeOrder).I16(), 0);
}

// Without a wildcard inside the name the sorted index serves.
bool MaySearchIndex(std::string_view name) {
  // A wildcard as the last character still qualifies: in a name of four characters it stands at 3,
  // and 3 + 1 equals the size.
  const size_t wildcard = name.find(gWildcardChar);
  return wildcard == std::string_view::npos || wildcard + 1 == name.size();
}

// Needs gCommandIndex sorted by the same comparison used here, or the wrong half is dropped. When
// several names match, the result is the one the halving meets first.
int SearchCommandIndex(std::string_view name) {
  size_t low = 0;
  size_t high = gCommandIndex.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const uint16_t number = gCommandIndex[middle];
    switch (EqualTextByLanguage(name, RoutineName(number))) {
      case TextOrder::kEqual: return number;
      case TextOrder::kAfter: low = middle + 1; break;
      case TextOrder::kBefore: high = middle; break;
    }
  }
  return 0;
}

}  // namespace

Str255 SymbolText(Symbol symbol) { return GetIndexedString(kSymbolList, int(symbol)); }

bool IsHiddenRoutineName(int number, std::string_view name) {
  return number == kUnnamedRoutineItem || name.empty() || name.front() == kHiddenNameMark;
}

int FindCommandByName(std::string_view name) {
  if (name.empty()) return 0;
  if (!gCommandIndex.empty() && MaySearchIndex(name)) return SearchCommandIndex(name);
  const int count = RoutineNameCount();
  for (int number = 1; number <= count; ++number) {
    const Str255 routine = RoutineName(number);
    // The index leaves hidden items out, so this scan skips them too, or the two ways would
    // disagree.
    if (!IsHiddenRoutineName(number, routine) &&
        EqualTextByLanguage(name, routine) == TextOrder::kEqual) {
      return number;
    }
  }
  return 0;
}

Keyword FindKeyword(std::string_view name) {
  Keyword found = Keyword::kNone;
  for (int item = 1; item <= kKeywordCount && !name.empty(); ++item) {
    const Str255 keyword = GetIndexedString(kKeywordList, item);
    if (!keyword.empty() && EqualTextByLanguage(name, keyword) == TextOrder::kEqual) {
      // The loop runs on after a match, so the last of several equal spellings wins.
      found = Keyword(item);
    }
  }
  return found;
}

Str255 KeywordText(Keyword keyword) { return GetIndexedString(kKeywordList, int(keyword)); }

Str255 RoutineName(int number) { return GetIndexedString(kRoutineNameList, number); }

int RoutineNameCount() { return CountItems(kRoutineNameList); }

}  // namespace zq

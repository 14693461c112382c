#pragma once

#include <optional>

#include "platform/text/text_services.h"

// The order in which indexes and sorts put texts, under the collation in force.

namespace zq {

// Below, at or above 0.
int CompareTextInSortOrder(std::string_view a, std::string_view b);

// The same order as two tables, where it can be put so. Texts are ordered by the primary weights of
// their characters, a prefix first, and those that are equal in that by the secondary weights.
struct TextWeights {
  ByteTable primary;
  std::optional<ByteTable> secondary;
};
std::optional<TextWeights> CurrentTextWeights();

// Whether the texts that match a prefix pattern, or lie before it, stand together in sort order.
// Only then may a search pass over parts of an index.
bool SortOrderAgreesWithMatching();

// The pattern up to and with its first wildcard: it matches whatever the whole one does.
std::string CutAfterFirstWildcard(std::string_view pattern);

}  // namespace zq

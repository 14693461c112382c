#pragma once

#include <optional>
#include <vector>

#include "language/tokens/tokenized_code.h"
#include "storage/format/field_type.h"

namespace zq {

// A field of the sorted table or of a related one, or a formula.
struct SortCriterion {
  bool ascending = true;
  int16_t field = 0;
  int16_t table = 0;  // 0: the sorted table
  std::optional<TokenizedCode> formula = {};
};

inline constexpr size_t kMaxSortCriteria = 30;

// What a field criterion may name. A text is ordered by its first characters, as many as an alpha
// field holds; pictures, BLOBs and subtables have no order.
constexpr bool IsSortableType(FieldType type) {
  return IsIndexableType(type) || type == FieldType::kText;
}

// Given by a physical sort that had no criterion: it renumbered nothing and wrote nothing.
inline constexpr Error kErrNoSortOrder{-10511};

// The criteria of the running process's next sort of the table.
std::vector<SortCriterion>& SortCriteria(int table);
// Criteria that a sort has used are dropped first. A field that cannot be sorted on is ignored.
void AddSortCriterion(int table, SortCriterion criterion);
void ClearSortCriteria(int table);

struct SortOptions {
  // Sorts the whole table and renumbers its records in that order.
  bool physical = false;
  // Opens the Order By editor even when there are criteria.
  bool askCriteria = false;
};

// Lets the user edit SortCriteria(table); false when the user cancelled. The editors install it at
// start-up; without it a sort that must ask is cancelled.
inline bool (*gEditSortOrder)(int table) = nullptr;

// Orders the table's selection by its criteria and sets the process's OK flag. A failure has been
// shown to the user; kErrUserCancelled stands for a cancelled editor or a stopped sort. A sort
// that does not finish renumbers nothing, and neither does a physical one without criteria.
Error SortSelection(int table, SortOptions options = {});

}  // namespace zq

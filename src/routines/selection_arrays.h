#pragma once

#include <cstdint>
#include <vector>

#include "language/values/value_array.h"
#include "language/values/references.h"
#include "platform/system/error.h"

namespace zq {

// A field of a table, or the table itself (field 0), and the array that goes with it.
struct ArrayPair {
  int table = 0;
  int field = 0;
  VariableRef variable;
  ValueArray array{ValueKind::kLongintArray};
};

// A field that is no table's, or a subtable field.
inline constexpr Error kErrNotAField{2};

inline constexpr int32_t kWholeSelectionEnd = 2'000'000'000;

// Fills each pair's array with its field's values in the selected records from `start` to `end`
// (positions from 0) of the first pair's table; the record number for field 0. Errors are left in
// the language error word.
void CopyFieldsToArrays(std::vector<ArrayPair>& pairs, int32_t start, int32_t end);

}  // namespace zq

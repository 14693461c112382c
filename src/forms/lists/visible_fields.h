#pragma once

// The tables and fields that a user may see, in the structure's order.

#include <vector>

namespace zq {

struct FieldArray;

// The process that designs the structure sees the invisible ones too.
enum class InvisibleItems : bool { kHidden, kShown };

std::vector<int> VisibleFieldsOfTable(const FieldArray& fields,
                                      InvisibleItems invisible = InvisibleItems::kHidden);

struct VisibleTable {
  int table = 0;
  std::vector<int> fields;  // never empty
};
std::vector<VisibleTable> VisibleTablesAndFields(
    InvisibleItems invisible = InvisibleItems::kHidden);

// Subtable fields do not count.
bool AllFieldsHidden(int table);

}  // namespace zq

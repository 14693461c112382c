/*
 * Filters the structure's tables and fields by their invisible marks and returns their numbers,
 * which count from 1.
 */
#include "forms/lists/visible_fields.h"

#include <algorithm>

#include "storage/structure/structure.h"

namespace zq {

std::vector<int> VisibleFieldsOfTable(const FieldArray& fields, InvisibleItems invisible) {
  std::vector<int> numbers;
  for (int field = 1; field <= fields.Count(); ++field) {
    if (invisible == InvisibleItems::kShown || !fields[field].Has(kFieldInvisible)) {
      numbers.push_back(field);
    }
  }
  return numbers;
}

std::vector<VisibleTable> VisibleTablesAndFields(InvisibleItems invisible) {
  std::vector<VisibleTable> tables;
  for (int table = 1; table <= TableCount(); ++table) {
    if (invisible == InvisibleItems::kHidden && gTableAccess.tables[table].invisible) continue;
    std::vector<int> fields = VisibleFieldsOfTable(*TableFields(table), invisible);
    // A table whose fields are all filtered out is dropped too.
    if (!fields.empty()) tables.push_back({table, std::move(fields)});
  }
  return tables;
}

bool AllFieldsHidden(int table) {
  const FieldArray* fields = TableFields(table);
  if (!fields) return true;
  // Always filters as for kHidden. A table with no visible field counts as hidden as well, since
  // all_of is true for an empty list.
  const std::vector<int> visible = VisibleFieldsOfTable(*fields);
  return std::all_of(visible.begin(), visible.end(),
                     [&](int field) { return (*fields)[field].IsSubtable(); });
}

}  // namespace zq

/*
 * Builds stage names by joining indexed texts with the names of tables and key fields.
 */
#include "maintenance/stage_names.h"

#include "foundation/text/string_operations.h"
#include "maintenance/texts.h"
#include "storage/structure/structure.h"

namespace zq {

Str31 KeyFieldName(const DataIndex& index) {
  // The table may have no field array, or the array may lack this field; both are checked before
  // the lookup.
  const FieldArray* fields = TableFields(index.path.table);
  return fields && fields->Has(index.path.field) ? (*fields)[index.path.field].name : Str31("?");
}

Str80 TableStageName(StringItem text, int table) {
  return PStrConcat(GetIndexedString(text), TableName(table));
}

Str80 IndexStageName(StringItem text, const DataIndex& index) {
  return PStrConcat(GetIndexedString(text), KeyFieldName(index),
                    GetIndexedString(maintenance_text::kInTable), TableName(index.path.table));
}

}  // namespace zq

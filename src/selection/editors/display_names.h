#pragma once

// The names under which editors and dialogs show tables and fields.

#include "storage/structure/structure.h"

namespace zq {

// The language cannot give titles of its own yet, so these are the structure's names.
inline Str31 GetTableDisplayName(const FieldArray& fields) { return TableName(fields.tableNumber); }
inline Str31 GetFieldDisplayName(const FieldArray& fields, int field) {
  return fields.Has(field) ? fields[field].name : Str31();
}

}  // namespace zq

#pragma once

// The names under which editors and dialogs show tables and fields: their custom titles, where they
// have any (custom_titles.h).

#include <optional>
#include <string>

#include "language/values/references.h"
#include "storage/structure/structure.h"

namespace zq {

// Empty for a subtable.
Str31 GetTableDisplayName(const FieldArray& fields);
// Empty for a field that its table's titles leave out.
Str31 GetFieldDisplayName(const FieldArray& fields, int field);

std::string InTableBrackets(std::string_view name);

// "Subtable.Field", with "[Table]" before it unless that is the table of `searched`. The name stops
// where the reference leads nowhere.
std::string FieldNameForQuery(const FieldReference& reference, const FieldArray* searched);
// Always with the table. Empty when there is no such field.
std::string FieldPathName(const FieldArray& fields, int field);

enum class FieldNaming { kStructureName, kPath };
// Nothing here calls this: lists here name a field by its path (FieldPathName) or its own name.
std::string FieldNameOrPath(const FieldArray& fields, int field, size_t maxLength,
                            FieldNaming naming);

// Nothing when there is no such field, or it lies deeper than a reference can say.
std::optional<FieldReference> MakeFieldReference(const FieldArray& fields, int field);
// Nothing here calls this: routines resolve a reference with the line's table (LocateField).
inline FieldLocation ResolveFieldPathReference(const FieldReference& reference,
                                               FieldArray* defaults = nullptr) {
  return LocateField(reference.table, reference.field, reference.subfields, defaults);
}

}  // namespace zq

/*
 * Builds the names that users see for tables and fields, and the references that those names
 * follow. Custom titles come first and the structure's own names stand in where there are none. A
 * field number is first turned into a path from its table, and FieldNameForQuery then walks that
 * path one subtable at a time.
 */
#include "language/values/display_names.h"

#include <algorithm>

#include "language/tokens/name_marks.h"
#include "storage/structure/custom_titles.h"

namespace zq {
namespace {

// A field can have several paths; the first one found stands for it.
std::optional<FieldReference> FirstPathTo(const FieldArray& fields, int field) {
  if (!fields.Has(field)) return std::nullopt;
  const std::vector<KeyPath> paths = PathsToField(fields, field);
  if (paths.empty()) return std::nullopt;
  return FieldReference{paths[0].table, paths[0].field, paths[0].subfields};
}

}  // namespace

Str31 GetTableDisplayName(const FieldArray& fields) {
  const TitleRecord* record = FindTitleRecord(fields);
  return record && !record->title.empty() ? record->title : TableName(fields.tableNumber);
}

Str31 GetFieldDisplayName(const FieldArray& fields, int field) {
  const TitleRecord* record = FindTitleRecord(fields);
  // Structure names are used only when there is no list of field titles at all. Once a list
  // exists, a field missing from it gets an empty name.
  if (!record || !record->fields) return fields.Has(field) ? fields[field].name : Str31();
  const auto entry = std::ranges::find(*record->fields, field, &FieldTitle::field);
  return entry == record->fields->end() ? Str31() : entry->title;
}

std::string InTableBrackets(std::string_view name) {
  return std::string(kTableOpenBracket).append(name).append(kTableCloseBracket);
}

std::string FieldNameForQuery(const FieldReference& reference, const FieldArray* searched) {
  const FieldArray* fields = reference.table == 0 ? searched : TableFields(reference.table);
  if (!fields) return {};
  // The table is left out when the pointers match, so `searched` must be the very object that
  // TableFields returns.
  std::string name = fields == searched ? "" : InTableBrackets(GetTableDisplayName(*fields));
  int field = reference.field;
  name.append(GetFieldDisplayName(*fields, field));
  for (const int subfield : reference.subfields) {
    // The exchange passes the parent to Subtable and makes the subfield current: for field 4 with
    // subfield 2, it opens the subtable of 4 and then names field 2 in it.
    fields = fields->Subtable(std::exchange(field, subfield));
    if (!fields) break;
    name.append(kSubfieldSeparator).append(GetFieldDisplayName(*fields, field));
  }
  return name;
}

std::string FieldPathName(const FieldArray& fields, int field) {
  const std::optional<FieldReference> path = FirstPathTo(fields, field);
  // With null for the searched table, the brackets are always written.
  return path ? FieldNameForQuery(*path, nullptr) : "";
}

std::string FieldNameOrPath(const FieldArray& fields, int field, size_t maxLength,
                            FieldNaming naming) {
  if (!fields.Has(field)) return {};
  const std::string name =
      naming == FieldNaming::kPath ? FieldPathName(fields, field) : fields[field].name.ToString();
  return name.substr(0, maxLength);
}

std::optional<FieldReference> MakeFieldReference(const FieldArray& fields, int field) {
  const std::optional<FieldReference> path = FirstPathTo(fields, field);
  return path && path->subfields.size() <= KeyPath::kMaxStoredDepth ? path : std::nullopt;
}

}  // namespace zq

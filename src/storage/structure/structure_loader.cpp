/*
 * Builds the tables in memory from the structure file. LoadStructureTableList comes first, since
 * LoadTableFieldArrays takes the resource ids of the field arrays from gTableAccess. That one
 * follows subtables recursively, publishes the result in gTableFormEntries and then links the
 * relations, and ReloadFormLists later renews the form lists in those same arrays. New tables are
 * assembled in locals and moved to the globals once they have loaded, so a failed load leaves the
 * former ones in place.
 */
#include "storage/structure/structure_loader.h"

#include "platform/memory/memory.h"

#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "storage/access/database_in_use.h"
#include "storage/storage_errors.h"
#include "storage/storage_texts.h"
#include "storage/structure/structure_files.h"
#include "storage/structure/structure_format.h"

namespace zq {
namespace {

// Chooses the text of the alert; a structure of this version is refused like any other foreign
// one.
constexpr uint8_t kOlderVersion = 9;
// Subtables may share their resources, so a small file could describe any number of fields.
constexpr int kMaxFieldsInAll = 2 * kMaxTables * kMaxFields;

Error Fail(ErrorClassIndex errorClass, Error error) {
  ReportError(errorClass, error);
  return error;
}

Error LoadFormList(FieldArray& fields) {
  const Result<RawHandle> formList = Get1ResourceOrError("TFZQ"_cc, fields.formListId);
  // A failure leaves a null list, not the handle from an earlier load.
  fields.formList = formList.ValueOr(nullptr);
  return formList.GetError();
}

Result<std::shared_ptr<FieldArray>> LoadTableFieldArray(ResourceId id, int depth, int& fieldsLeft) {
  const Result<RawHandle> found = Get1ResourceOrError("FIZQ"_cc, id);
  if (!found) return found.GetError();
  const RawHandle resource = *found;
  std::optional<FieldArray> fields = DecodeFieldArray(resource.Span());
  // The depth limit ends a subtable that leads back to itself. `fieldsLeft` is one budget for the
  // whole structure, and the extra 1 charges for arrays without fields too: 12 fields cost 13.
  if (!fields || depth > kMaxSubtableDepth || (fieldsLeft -= fields->Count() + 1) < 0) {
    return kErrBadStructure;
  }
  fields->resourceId = id;
  if (Error error = LoadFormList(*fields)) return error;
  for (FieldDescriptor& field : *fields) {
    if (field.type != FieldType::kSubtable) continue;
    // Each subtable field gets an array of its own, even when two of them name the same resource.
    const auto subtable = LoadTableFieldArray(field.subtableId, depth + 1, fieldsLeft);
    if (!subtable) return subtable;
    field.subtable = *subtable;
  }
  return std::make_shared<FieldArray>(*std::move(fields));
}

template <class Visitor>
void ForEachFieldOfStructure(const Visitor& visit) {
  for (StructureTableEntry& table : gTableFormEntries) {
    ForEachField(*table.fields, [&](FieldArray& fields, int number) { visit(fields[number]); });
  }
}

void ClearAndLinkFieldFlags() {
  // The flags are cleared in a pass of their own. In a single pass, clearing a later table would
  // wipe a flag just set there by a relation from an earlier one.
  ForEachFieldOfStructure([](FieldDescriptor& field) { field.Set(kFieldIsRelationTarget, false); });
  ForEachFieldOfStructure([](const FieldDescriptor& field) {
    const size_t levels = field.relationPathLength;
    // The length comes from the file and must fit the path before first() is called. A negative
    // one, such as -1, becomes a huge size_t and is turned down as well.
    if (!field.Has(kFieldIsRelated) || levels > field.relationPath.size()) return;
    const FieldLocation target = LocateField(field.relatedTable, field.relatedField,
                                             std::span(field.relationPath).first(levels));
    if (target && !target.Descriptor().IsSubtable())
      target.Descriptor().Set(kFieldIsRelationTarget);
  });
}

}  // namespace

Error LoadStructureTableList() {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  const RawHandle resource = Get1Resource("PRZQ"_cc, 0);
  std::optional<StructureTableList> list = DecodeStructureTableList(resource.Span());
  // A list that is there but cannot be decoded is reported as damaged, while a missing one gets
  // the alert for an unknown structure.
  if (resource && !list) return Fail(ErrorClassIndex::kOpenFile, kErrBadStructure);
  if (!list || list->version != StructureTableList::kCurrentVersion) {
    const bool isOlder = list && list->version == kOlderVersion;
    ShowAlert(GetIndexedString(isOlder ? kOlderStructureText : kUnknownStructureText));
    return kErrOpenRefused;
  }
  const Result<RawHandle> found = Get1ResourceOrError("WNZQ"_cc, 0);
  if (!found) return Fail(ErrorClassIndex::kOpenFile, found.GetError());
  const RawHandle names = *found;
  gTableAccess = *std::move(list);
  gTableNames.Clear();
  ByteReader in(names.Span(), kNativeOrder);
  // The table list sets the count, so names and tables have the same numbers.
  while (gTableNames.Count() < gTableAccess.tables.Count()) {
    gTableNames.Add(in.PTextField(kTableNameSize));
  }
  return kNoErr;
}

Error LoadTableFieldArrays() {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  Numbered<StructureTableEntry> tables;
  int fieldsLeft = kMaxFieldsInAll;
  for (const TableAccess& access : gTableAccess.tables) {
    const auto fields = LoadTableFieldArray(access.fieldArrayId, 0, fieldsLeft);
    if (!fields) return Fail(ErrorClassIndex::kReadTableDefinition, fields.GetError());
    // The entry shares the array with `fields`, so the number set next reaches it too. Counted
    // after the add, the first table is 1.
    tables.Add({*fields});
    (*fields)->tableNumber = tables.Count();
  }
  gTableFormEntries = std::move(tables);
  // Must follow the move, because LocateField looks the targets up in gTableFormEntries.
  ClearAndLinkFieldFlags();
  return kNoErr;
}

Error ReloadFormLists() {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  Error error = kNoErr;
  // The tables' own lists need this loop, as the visit below reaches an array through its subtable
  // field. Both go on after a failure and keep the first error.
  for (StructureTableEntry& table : gTableFormEntries) {
    KeepFirstError(error, LoadFormList(*table.fields));
  }
  ForEachFieldOfStructure([&](FieldDescriptor& field) {
    if (field.IsSubtable()) KeepFirstError(error, LoadFormList(*field.subtable));
  });
  return error ? Fail(ErrorClassIndex::kReadTableDefinition, error) : kNoErr;
}

Error LoadTableInfoList() {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  // A copy: the manager frees the data of a resource that is replaced or purged, and the table is
  // read for as long as the structure is open.
  const Result<RawHandle> found = Get1ResourceOrError("TPZQ"_cc, 0);
  if (!found) return Fail(ErrorClassIndex::kReadTablePreferences, found.GetError());
  const RawHandle table = *found;
  // Disposes of the handle that UseMethodTable gives back, then reads the table in use to see
  // whether the copy could be made.
  TbxDisposeHandle(DatabaseInUse().UseMethodTable(TbxNewHandleFrom(table.Span())));
  return StructureInUse().methodTable
             ? kNoErr
             : Fail(ErrorClassIndex::kReadTablePreferences, kErrMemoryFull);
}

}  // namespace zq

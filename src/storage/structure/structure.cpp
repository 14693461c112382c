/*
 * Finds tables and fields in the loaded structure and writes changed parts of it back to the
 * structure file. The searches walk from a table's field array down through the subtable pointers
 * and compare arrays by address, not by content. The writers fetch the stored resource, patch its
 * bytes in place and update the file, with the structure file made current meanwhile. They work on
 * the tables in gTableFormEntries and the window in gTableAccess, so these must have been loaded
 * before.
 */
#include "storage/structure/structure.h"

#include "foundation/resources/checked_resources.h"
#include "storage/access/data_access.h"
#include "storage/structure/structure_files.h"
#include "storage/structure/structure_format.h"

namespace zq {
namespace {

// Leaves in `path` the subtable fields that lead from `from` to `target`.
bool FindPath(const FieldArray& from, const FieldArray* target, std::vector<int16_t>& path) {
  // A match here with an empty path means the table's own fields.
  if (&from == target) return true;
  for (int16_t field = 1; field <= from.Count(); ++field) {
    if (!from[field].IsSubtable()) continue;
    // The step is pushed before the descent and popped if it leads nowhere, so a failed search
    // leaves `path` as it was.
    path.push_back(field);
    if (FindPath(*from[field].subtable, target, path)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

bool IsTableEntryUnflagged(int table) {
  if (!IsTableNumber(table)) return false;
  // A table that has fields but no access entry counts as listed.
  return !gTableAccess.tables.Has(table) || !gTableAccess.tables[table].invisible;
}

bool IsFieldEntryUnflagged(int table, int field) {
  const FieldArray* fields = TableFields(table);
  return fields && fields->Has(field) && !(*fields)[field].Has(kFieldInvisible);
}

int FindTableOfFieldList(const FieldArray* fields) {
  if (!fields) return 0;
  // A shortcut for a table's own array. The pointer is compared because the loader sets
  // tableNumber on those arrays and not on a subtable's.
  if (TableFields(fields->tableNumber) == fields) return fields->tableNumber;
  std::vector<int16_t> path;
  for (int table = 1; table <= TableCount(); ++table) {
    if (FindPath(*TableFields(table), fields, path)) return table;
  }
  return 0;
}

FieldArray* FindTableOfSubtableList(const FieldArray* subtable) {
  FieldArray* owner = nullptr;
  for (StructureTableEntry& table : gTableFormEntries) {
    ForEachField(*table.fields, [&](FieldArray& fields, int field) {
      if (subtable && fields.Subtable(field) == subtable) owner = &fields;
    });
  }
  return owner;
}

FieldLocation LocateField(int table, int field, std::span<const int16_t> subfields,
                          FieldArray* defaults) {
  FieldArray* fields = table == 0 ? defaults : TableFields(table);
  for (const int16_t subfield : subfields) {
    // Goes down by the old number and keeps the new one for the next step: field 3 with subfields
    // {2, 5} enters subtables 3 and 2 and ends at field 5.
    if (fields) fields = fields->Subtable(std::exchange(field, subfield));
  }
  return {fields, fields && fields->Has(field) ? field : 0};
}

std::vector<KeyPath> PathsToField(const FieldArray& fields, int field) {
  std::vector<KeyPath> paths;
  for (int16_t table = 1; table <= TableCount(); ++table) {
    std::vector<int16_t> steps;
    if (!FindPath(*TableFields(table), &fields, steps)) continue;
    // With the field added, `steps` has a front even for a table's own field. Steps {3} and field
    // 5 give field 3 with subfields {5}.
    steps.push_back(static_cast<int16_t>(field));
    paths.push_back({table, steps.front(), {steps.begin() + 1, steps.end()}});
  }
  return paths;
}

Error WriteFieldArray(const FieldArray& fields) {
  if (StructureInUse().fieldLinksHeld) return kNoErr;
  const ScopedResourceFile current(StructureInUse().structureResFile);
  const Result<RawHandle> found = Get1ResourceOrError("FIZQ"_cc, fields.resourceId);
  if (!found) return found.GetError();
  const RawHandle resource = *found;
  // False also when the resource is too short for the fields; nothing is written then, and that is
  // no error.
  if (!PatchFieldIndexes(resource.Span(), fields)) return kNoErr;
  // The links are worked out at each open, so a structure that cannot be written can do without.
  if (!TbxIsWritable(StructureInUse().structureResFile)) return kNoErr;
  return MarkChangedAndUpdateResource(resource, UpdateFile::kYes);
}

Error WriteAllFieldArrays() {
  Error error = kNoErr;
  for (const StructureTableEntry& table : gTableFormEntries) {
    ForEachField(*table.fields, [&error](const FieldArray& owner, int number) {
      // The visitor runs once a field, so field 1 stands for its whole array. An array without
      // fields has nothing to patch.
      if (number == 1) KeepFirstError(error, WriteFieldArray(owner));
    });
  }
  return error;
}

// Adds 'PRZQ' 1 if it is missing, then patches 'PRZQ' 0, whose update writes the file. No file is
// closed here.
Error TouchStructurePrefsAndClose() {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  if (!Get1Resource("PRZQ"_cc, 1)) {
    if (Error error = AddStructureResource("PRZQ"_cc, 1, Bytes(1))) return error;
  }
  const Result<RawHandle> found = Get1ResourceOrError("PRZQ"_cc, 0);
  if (!found) return found.GetError();
  const RawHandle resource = *found;
  PatchMainWindow(resource.Span(), gTableAccess.mainWindow);
  if (Error error = MarkChangedAndUpdateResource(resource, UpdateFile::kYes)) return error;
  return FlushDatabaseVolumes();
}

}  // namespace zq

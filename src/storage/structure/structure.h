#pragma once

#include "platform/graphics/geometry.h"
#include "platform/system/error.h"
#include "storage/structure/field_array.h"

// The tables of the open database, as its structure file describes them.

namespace zq {

// The bits of StructureTableList::options.
enum StructureOption : uint16_t {
  kStructureCascadesDeletes = 0x0040,
  kStructureEntryTransactions = 0x0080,
  // Conditions must be booleans, and an index on a variable that is no array is an error (clear:
  // it names the variable numbered by it).
  kStructureStrictLanguage = 0x0100,
};

// A group word is 0 for everybody; see UserInGroup.
struct TableAccess {
  int16_t fieldArrayId = 0;
  int16_t readGroup = 0;
  int16_t modifyGroup = 0;
  int16_t addGroup = 0;
  int16_t deleteGroup = 0;
  bool invisible = false;
  bool keepsDeletedHeaders = false;  // the headers of deleted records are not erased
};

// The resource 'PRZQ' 0.
struct StructureTableList {
  static constexpr uint8_t kCurrentVersion = 10;
  static constexpr uint16_t kCheckWord = 4444;

  uint16_t options = 0;
  uint8_t version = kCurrentVersion;
  bool hidesUserNames = false;
  bool tableMethodsEnabled = false;
  uint16_t checkWord = kCheckWord;
  Rect mainWindow = {};
  int32_t flushInterval = 0;  // ticks
  int32_t structureGroup = 0;
  uint8_t thermometerLook = 0;  // any other leaves the count out
  bool sortsUserNames = false;
  Numbered<TableAccess> tables;

  bool Has(StructureOption option) const { return (options & option) != 0; }
};

struct StructureTableEntry {
  std::shared_ptr<FieldArray> fields;
  // A selection that holds this percentage of the table is sorted through an index.
  int32_t indexSortThreshold = 9;
};

inline StructureTableList gTableAccess;
inline Numbered<Str31> gTableNames;
inline Numbered<StructureTableEntry> gTableFormEntries;

// 0 while no database is open.
inline int TableCount() { return gTableFormEntries.Count(); }
inline bool IsTableNumber(int table) { return gTableFormEntries.Has(table); }
// Null, or the empty name, for a number that is no table's.
inline FieldArray* TableFields(int table) {
  return IsTableNumber(table) ? gTableFormEntries[table].fields.get() : nullptr;
}
inline Str31 TableName(int table) { return gTableNames.Has(table) ? gTableNames[table] : Str31(); }
// Whether the table, or its field, may be listed to the user: its hide flag is clear. A number that
// names none is not listed.
bool IsTableEntryUnflagged(int table);
bool IsFieldEntryUnflagged(int table, int field);

// The table that holds these fields, directly or through subtables; 0 when none does.
int FindTableOfFieldList(const FieldArray* fields);
// The fields among which is the subtable field of `subtable`; null when there are none.
// Nothing here calls this: FindTableOfFieldList finds the owner by the path down to the fields.
FieldArray* FindTableOfSubtableList(const FieldArray* subtable);

// Follows a field number and subfield numbers, starting at a table or, for table 0, at `defaults`.
FieldLocation LocateField(int table, int field, std::span<const int16_t> subfields,
                          FieldArray* defaults = nullptr);
inline FieldLocation LocateField(const KeyPath& path) {
  return LocateField(path.table, path.field, path.subfields);
}
// Every path that leads from a table to this field.
std::vector<KeyPath> PathsToField(const FieldArray& fields, int field);

// Stores the index numbers and flags of the fields in the structure file, if they have changed,
// unless StructureInUse().fieldLinksHeld.
Error WriteFieldArray(const FieldArray& fields);
// The same for every field array of the structure, subtables' included.
Error WriteAllFieldArrays();

}  // namespace zq

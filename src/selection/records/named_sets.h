#pragma once

#include <map>

#include "platform/text/pstring.h"
#include "selection/records/record_list.h"

// Collections of a table's records that outlive its current selection. A name that begins with the
// interprocess prefix is shared by all processes; any other belongs to the running one. A name
// that is looked up may hold the wildcard, and the newest entry that matches is taken.

namespace zq {

inline constexpr Error kErrSetsOfDifferentTables{35};
inline constexpr Error kErrNoSuchSet{39};
inline constexpr Error kErrNoSelectionToDelete{-9946};
inline constexpr Error kErrNoSuchNamedSelection{-9977};

// A named selection keeps the order and the position too.
struct NamedSelection {
  Str80 name;
  int table = 0;
  RecordList records;
  int32_t position = 0;
  bool moved = false;  // it was taken from the table, and goes back there when it is used
};

// Null for a selection that cannot be kept, which has been reported. Moving empties the selection.
NamedSelection* CopyMemorySelectionToNamedSelection(std::string_view name, int table);
NamedSelection* MoveSelectionToNamedSelection(std::string_view name, int table);
// Makes it its table's selection and loads the current record. Gives the table, or -1.
int UseNamedSelection(std::string_view name);
Error DeleteNamedSelection(std::string_view name);  // kErrNoSelectionToDelete when there is none
NamedSelection* FindNamedSelection(std::string_view name);

// Puts the table's selection aside, and gives the number by which it is taken back.
int32_t NewTempSelectionSet(int table);
void UseTempSelectionSet(int32_t number);

struct NamedSet {
  // As the running process sees them.
  RecordSet Records() const;
  void SetRecords(RecordSet records);

  Str80 name;
  int table = 0;
  int32_t currentRecord = -1;
  RecordBitset stored = {};
  std::map<int, RecordBitset> transactionParts = {};  // by process
};

NamedSet* FindSet(std::string_view name);
NamedSet& FindOrCreateSet(std::string_view name);
NamedSet& InsertSet(NamedSet set);
// In the place of the set of that name, or else at the end of its list.
void ReplaceSetInList(std::string_view name, NamedSet set);
void DeleteSet(std::string_view name);

// 0 for a set that does not exist.
int32_t CountRecordsInSet(std::string_view name);
int GetTableOfSet(std::string_view name);
// Record -1 is the one at the selection's position. Without the set, gLayerError says so.
bool IsRecordInSet(std::string_view name, int32_t record);

// The record at the position becomes the set's current one.
Error CreateSetFromSelection(std::string_view name, int table, int32_t position);
void CreateEmptySet(std::string_view name, int table);
void SaveSelectionAsTempSet(std::string_view name, RecordSet records, int table);
// Adds or removes the table's current record.
Error ChangeRecordInSet(std::string_view name, int table, bool add);

struct SetPlace {
  int table;
  int32_t position;  // of the set's current record in the new selection, else 0
};
// Deleted records are left out.
Result<SetPlace> UseSetAsSelection(std::string_view name);

enum class SetOperation { kIntersection = 1, kUnion = 2, kDifference = 3 };
Error CombineSets(SetOperation operation, std::string_view a, std::string_view b,
                  std::string_view result);
Error CopySet(std::string_view source, std::string_view destination);

// Whether the name is "UserSet" or that of a local variable.
bool IsUserSetName(std::string_view name);

}  // namespace zq

#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/error.h"
#include "storage/format/addresses.h"
#include "storage/records/field_value.h"

// What the floors above the storage keep in step with its records: the indexes and their
// process, the selections, and the language's OK. The storage asks them through this hook set,
// which InstallEngineSeams fills. Until then the selections' hooks answer as if nothing stood
// above: no record is selected, nothing is released or paged out. The indexes' hooks stop the
// program instead, since an index that is left behind its records gives wrong answers for good.

namespace zq {

// Says that the seams were not installed, and ends the program.
[[noreturn]] void StopWithoutIndexes();

struct RecordUpkeep {
  // Each index call locks the index for its length. An index that cannot be locked, because the
  // number names none, changes nothing and holds nothing.
  Error (*addIndexKey)(int index, const FieldValue& key, int32_t record) =
      [](int, const FieldValue&, int32_t) -> Error { StopWithoutIndexes(); };
  Error (*deleteIndexKey)(int index, const FieldValue& key, int32_t record) =
      [](int, const FieldValue&, int32_t) -> Error { StopWithoutIndexes(); };
  // A record other than `except` that holds the key, or kNoRecord; kErrDamagedIndexPage when the
  // index failed, which has been reported.
  Result<int32_t> (*findRecordByKey)(int index, const FieldValue& key, int32_t except) =
      [](int, const FieldValue&, int32_t) -> Result<int32_t> { StopWithoutIndexes(); };
  // Every record of the table that holds the key, in the order of their numbers.
  Result<std::vector<int32_t>> (*findRecordsByKey)(int index, const FieldValue& key, int table) =
      [](int, const FieldValue&, int) -> Result<std::vector<int32_t>> { StopWithoutIndexes(); };
  // The keys that the running process's transaction kept aside are forgotten, when it ends.
  void (*discardTransactionKeys)() = [] {};
  // The body of the indexing process, and what it does, done in the running process instead.
  void (*indexingProcess)() = [] { StopWithoutIndexes(); };
  Error (*serveIndexRequests)() = []() -> Error { StopWithoutIndexes(); };

  // The running process's selection of a table.
  int32_t (*selectedRecord)(int table) = [](int) { return kNoRecord; };  // at its position
  void (*emptySelection)(int table) = [](int) {};                        // its position stays
  // The one record, or none for a negative number, at position 0.
  void (*selectOnly)(int table, int32_t record) = [](int, int32_t) {};
  // Every record, at position 0; gives the first, or -1.
  int32_t (*selectAll)(int table) = [](int) { return kNoRecord; };
  // The running process's selections, when its tables are released.
  void (*releaseSelections)() = [] {};
  // Pages out the running process's long selections, and gives the bytes freed.
  int64_t (*pageOutLongSelections)() = [] { return int64_t(0); };

  // The process's OK value has changed, and the language's variable must show it.
  void (*publishOK)() = [] {};
};

inline RecordUpkeep gRecordUpkeep;

}  // namespace zq

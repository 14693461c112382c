/*
 * Supplies the functions through which the storage reaches indexes and selections. Those that
 * change or search keys here hold the lock of the index while they do so, and those for selections
 * work on the table's current selection and its position.
 */
#include "selection/record_upkeep.h"

#include "selection/index/index.h"
#include "selection/index/index_builder.h"
#include "selection/records/selection.h"
#include "shell/reporting/errors.h"

namespace zq {
namespace {

template <Error (*change)(const IndexKey&, int32_t)>
Error ChangeKey(int index, const FieldValue& key, int32_t record) {
  const ScopedIndexLock lock(index);
  // If the lock is not obtained, no key is changed and no error is given.
  return lock ? change(key, record) : kNoErr;
}

Result<int32_t> FindRecordByKey(int index, const FieldValue& key, int32_t except) {
  const ScopedIndexLock lock(index);
  if (!lock) return kNoRecord;
  // Every failure of the walk has been reported; the callers know it by this one code.
  const Result<int32_t> holder = FindKeyHolder(lock.Index(), key, except);
  if (!holder) return kErrDamagedIndexPage;
  return holder;
}

Result<std::vector<int32_t>> FindRecordsByKey(int index, const FieldValue& key, int table) {
  RecordSet found = RecordSet::NoneOf(table);
  // The lock is held only for the search. The set found is a local one, so it can be listed
  // afterwards; without the lock the list is empty.
  if (const ScopedIndexLock lock(index); lock) {
    if (Error error = SearchIndexRange(IndexRangeBounds::Exactly(key), table, found)) return error;
  }
  std::vector<int32_t> records;
  // Records come out by rising number, not in the order of the index.
  for (int32_t record = found.Next(0); record >= 0; record = found.Next(record + 1)) {
    records.push_back(record);
  }
  return records;
}

int32_t SelectedRecord(int table) {
  return GetSelectedRecord(CurrentSelection(table).position, table);
}

void EmptySelection(int table) { ResetSelection(table, 0); }

void SelectOnly(int table, int32_t record) {
  if (record >= 0) {
    SelectSingleRecord(table, record);
  } else {
    ResetSelection(table, 0);
  }
  // A position left from a longer selection would lie beyond its only record.
  CurrentSelection(table).position = 0;
}

int32_t SelectAll(int table) {
  SyncRecordBitsetSize(table);
  SelectionFromRecordSet(RecordSet::AllOf(table), table);
  CurrentSelection(table).position = 0;
  return GetSelectedRecord(0, table);
}

}  // namespace

RecordUpkeep SelectionRecordUpkeep() {
  // Designated initializers must follow the order in which RecordUpkeep declares its members, so a
  // new function goes in at its declared place.
  return {.addIndexKey = ChangeKey<AddIndexKey>,
          .deleteIndexKey = ChangeKey<DeleteIndexKey>,
          .findRecordByKey = FindRecordByKey,
          .findRecordsByKey = FindRecordsByKey,
          .discardTransactionKeys = DiscardTransactionKeys,
          .indexingProcess = IndexingProcess,
          .serveIndexRequests = ServeIndexRequests,
          .selectedRecord = SelectedRecord,
          .emptySelection = EmptySelection,
          .selectOnly = SelectOnly,
          .selectAll = SelectAll,
          .releaseSelections = ReleaseSelectionState,
          .pageOutLongSelections = PageOutLongSelections};
}

}  // namespace zq

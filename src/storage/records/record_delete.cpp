/*
 * Deletes one record, given by number or by the selection, along with what depends on it.
 * DeleteCurrentRecord takes the database lock and calls Delete, which tests rights, existence and
 * locks and then runs a Deletion. That one calls Delete again for each related record, so records
 * deep in a cascade pass the same tests as the first. The set deletingTables in the storage state
 * travels through this recursion and tells which tables are already being deleted from.
 */
#include "storage/records/record_delete.h"

#include "shell/reporting/errors.h"
#include "storage/access/engine_locks.h"
#include "storage/access/record_errors.h"
#include "storage/access/transactions.h"
#include "storage/records/record_load.h"
#include "storage/records/record_locks.h"
#include "storage/records/record_store.h"
#include "storage/records/record_upkeep.h"
#include "storage/storage_errors.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

// A delete first looks, through the indexes, for the records that relate to its record. They either
// forbid it or are deleted in turn. The first of them opens a transaction, unless one is open, and
// that covers all the others and the record itself: a refusal anywhere leaves everything as it was.

namespace zq {
namespace {

Error Refuse(Error code, int table, int32_t record) {
  ReportRecordError(ErrorClassIndex::kDeleteRecord, code, table, record);
  return code;
}

// Declared ahead because Deletion and Delete call each other.
Error Delete(int table, int32_t number, DeleteOptions options);

// The work on one record of a cascade. It borrows the record, which has to outlive it. Only the
// Deletion that opened the transaction ends it; those nested in it find one open and just pass
// their error up.
class Deletion {
 public:
  Deletion(int table, int32_t number, const RecordBuffer* record)
      : table_(table), number_(number), record_(record) {}

  Error Run() {
    // Without a loaded record there are no values to search the indexes with, so it is removed
    // without a cascade.
    const bool cascades =
        record_ && number_ < kFirstTransactionRecord && gTableAccess.Has(kStructureCascadesDeletes);
    Error error = cascades ? DeleteRelatedRecords() : kNoErr;
    if (!error) error = RemoveRecord(table_, number_);
    // Tested before the validation, so that an error of ValidateTransaction itself is returned
    // without a cancel.
    if (startedTransaction_ && error) CancelTransaction();
    if (startedTransaction_ && !error) error = ValidateTransaction();
    return error;
  }

 private:
  Error DeleteRelatedRecords() {
    const FieldArray& fields = *TableFields(table_);
    for (int target = 1; target <= fields.Count(); ++target) {
      if (!fields[target].Has(kFieldIsRelationTarget)) continue;
      for (int table = 1; table <= TableCount(); ++table) {
        // Relations of a table to itself are not followed.
        if (table == table_) continue;
        if (Error error = DeleteRelatedRecordsInTable(*TableFields(table), table, target)) {
          return error;
        }
      }
    }
    return kNoErr;
  }

  Error DeleteRelatedRecordsInTable(const FieldArray& fields, int table, int target) {
    const FieldType targetType = (*TableFields(table_))[target].type;
    for (const FieldDescriptor& field : fields) {
      Error error = kNoErr;
      if (field.IsSubtable()) {
        // The table number stays that of the outer table, since a key in a subtable leads to the
        // record that holds the subrecord.
        error = DeleteRelatedRecordsInTable(*field.subtable, table, target);
      } else if (field.Has(kFieldIsRelated) && field.Has(kFieldFollowsDelete) &&
                 field.relatedTable == table_ && field.relatedField == target &&
                 field.type == targetType && field.IsIndexed()) {
        // The conditions above make the search possible: the value has the type of the target, so
        // the types have to match, and the records are found through the index of the relating
        // field.
        error = FollowRelation(field, table, GetFieldValue(TableFields(table_), record_, target));
      }
      if (error) return error;
    }
    return kNoErr;
  }

  Error FollowRelation(const FieldDescriptor& field, int table, const FieldValue& value) {
    const Result<std::vector<int32_t>> related =
        gRecordUpkeep.findRecordsByKey(field.indexNumber, value, table);
    if (!related) return related.GetError();
    if (related->empty()) return kNoErr;
    // Comes before the transaction is opened, so a refusal at this field has nothing of its own to
    // undo.
    if (field.Has(kFieldRefusesDelete)) return Refuse(kErrRelatedRecordsExist, table_, number_);
    if (!InTransaction()) {
      StartTransaction();
      startedTransaction_ = true;
    }
    // Runs on every way out of the loop, also when a record halfway fails.
    const ScopeExit emptySelection([table] { gRecordUpkeep.emptySelection(table); });
    // The numbers were gathered before the first delete. One whose record has gone by then does no
    // harm, since Delete counts a missing record as success.
    for (const int32_t record : *related) {
      // Deleting in table 1 marks table 1 and may go on to table 2. If records of table 1 in turn
      // relate to the one in table 2, the mark is found here and the whole cascade is refused.
      if (StorageState().deletingTables[table]) return Refuse(kErrDeleteLoop, table, kNoRecord);
      if (Error error = Delete(table, record, {})) return error;
    }
    return kNoErr;
  }

  const int table_;
  const int32_t number_;
  const RecordBuffer* const record_;  // null for a damaged record
  bool startedTransaction_ = false;
};

Error Delete(int table, int32_t number, DeleteOptions options) {
  if (!UserInGroup(gTableAccess.tables[table].deleteGroup)) {
    return Refuse(kErrAccessRefused, table, kNoRecord);
  }
  if (number < 0) return kNoErr;
  auto& deletingTables = StorageState().deletingTables;
  // Puts the marks back on return. Otherwise the second of two related records in one table would
  // look like a loop.
  const ScopedValue keep(deletingTables, deletingTables);
  if (options.guardsLoops) deletingTables.set(table);

  UnloadCurrentRecord(table);
  const LoadedRecord stored = FetchRecord(number, table);
  // A record that exists but fails to load goes on, so that it can still be deleted.
  if (!stored.exists && !stored.error) return kNoErr;
  TableDescriptor& state = TableState(table);
  const int owner = RecordLockOwner(table, number);
  // A lock held by the current process does not stand in the way.
  if (state.tableBusy || (owner != kNoProcess && owner != gCurrentProcess->processNumber)) {
    return options.reportReadOnly ? Refuse(kErrRecordReadOnly, table, number) : kErrRecordReadOnly;
  }
  if (Error error = Deletion(table, number, stored.record.get()).Run()) return error;
  for (CurrentRecordState& pushed : state.pushedRecords) {
    // A pushed copy outlives the stored record. As a new record it is stored afresh when it is
    // popped and saved, instead of under a number that is gone.
    if (pushed.number == number) pushed.number = kNewRecord;
  }
  return kNoErr;
}

}  // namespace

Error DeleteCurrentRecord(int table, int32_t record, DeleteOptions options) {
  if (!IsTableNumber(table)) return kErrBadParameter;
  if (gLanguageError) return gLanguageError;
  const ScopedDatabaseLock lock;
  if (record != kSelectedRecord) return Delete(table, record, options);

  const int32_t selected = gRecordUpkeep.selectedRecord(table);
  if (Error error = Delete(table, selected, options)) return error;
  // An empty selection gives a negative number, for which Delete does nothing, and then the
  // selection stays as it is.
  if (selected >= 0) gRecordUpkeep.selectOnly(table, kNoRecord);
  return kNoErr;
}

}  // namespace zq

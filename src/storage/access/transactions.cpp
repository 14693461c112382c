/*
 * Holds back the records that a process saves and deletes, and applies or drops them when the
 * transaction ends. StartTransaction waits its turn and sets the process's mark;
 * PutTransactionRecord then collects changes in each table's map, moving bytes to the transaction
 * file once memory runs over the budget. ValidateTransaction replays the maps into the data file,
 * while CancelTransaction skips that step. Both finish through EndTransaction, which also clears
 * up the provisional record numbers, and AbandonTransaction, which releases the file and the lock.
 */
#include "storage/access/transactions.h"

#include "shell/process/scheduler.h"
#include "shell/reporting/errors.h"
#include "storage/access/engine_locks.h"
#include "storage/access/journal.h"
#include "storage/access/record_errors.h"
#include "storage/access/transaction_file.h"
#include "storage/cache/flush.h"
#include "storage/records/record_packing.h"
#include "storage/records/record_store.h"
#include "storage/records/record_upkeep.h"
#include "storage/storage_errors.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

// Null while no transaction has the lock.
const ProcessRecord* gTransactionLockHolder = nullptr;

// Where one process keeps the records of its transaction.
struct KeptRecords {
  // The sum of the packed sizes in the tables' maps. A record moved to the file counts as 0.
  size_t bytesInMemory = 0;
  std::optional<TransactionFile> file;
};

KeptRecords& Kept() { return gCurrentProcess->State<KeptRecords>(); }

Result<Bytes> ReadBack(int table, int32_t number, const Bytes& inMemory) {
  // Bytes in memory win over the file, which may still hold an older version of a record that was
  // saved again later.
  if (!inMemory.empty() || !Kept().file) return inMemory;
  return Kept().file->Read(table, number);
}

bool AnotherHoldsTheLock() {
  return gTransactionLockHolder && gTransactionLockHolder != gCurrentProcess;
}

Error WriteEvent(JournalOperation operation) {
  ByteWriter out(ByteOrder::kBig);
  out.I16(static_cast<int16_t>(gCurrentProcess->processNumber));
  return WriteJournalEntry(operation, out.View());
}

Error SaveKeptRecord(int table, int32_t number, const Bytes& inMemory) {
  const Result<Bytes> packed = ReadBack(table, number, inMemory);
  Result<RecordPtr> record =
      packed ? UnpackRecordFromBuffer(*TableFields(table), *packed) : packed.GetError();
  if (!record) {
    ReportRecordError(ErrorClassIndex::kReadRecord, record.GetError(), table, number);
    return record.GetError();
  }
  // Numbers from kFirstTransactionRecord up were handed out by the transaction and have no place
  // in the data file yet, so such a record is stored as a new one.
  if (number >= kFirstTransactionRecord) return StoreNewRecord(table, **record).error;
  return StoreExistingRecord(table, number, **record).error;
}

// Deletions come first, since a saved record may have taken over a unique value from one.
Error ApplyKeptRecords(int table) {
  // Empties the table's map before the first record is applied, so that lookups made meanwhile no
  // longer find these entries, and nothing called from the loops can change the map they walk
  // through.
  const TransactionMap kept = std::exchange(TableState(table).transactionRecords, {});
  Error error = kNoErr;
  for (const auto& [number, packed] : kept) {
    // A record both created and deleted within the transaction never reached the data file, so
    // there is nothing to remove.
    if (packed || number >= kFirstTransactionRecord) continue;
    KeepFirstError(error, RemoveRecord(table, number));
    CheckTimeSlice();
  }
  for (const auto& [number, packed] : kept) {
    if (!packed) continue;
    KeepFirstError(error, SaveKeptRecord(table, number, *packed));
    CheckTimeSlice();
  }
  return error;
}

// The numbers that the transaction handed out mean nothing any more.
void EndTransaction() {
  for (int table = 1; table <= TableCount(); ++table) {
    TableDescriptor& state = TableState(table);
    gRecordUpkeep.emptySelection(table);
    if (state.currentRecordBuffer) MarkAllFieldsChanged(*state.currentRecordBuffer);
    if (state.currentRecordNumber >= kFirstTransactionRecord)
      state.currentRecordNumber = kNewRecord;
    for (CurrentRecordState& pushed : state.pushedRecords) {
      if (pushed.number >= kFirstTransactionRecord) pushed.number = kNewRecord;
    }
  }
  AbandonTransaction();
}

void PublishOutcome(Error error) {
  gCurrentProcess->okValue = error == kNoErr;
  gRecordUpkeep.publishOK();
  gLanguageError = error;
}

}  // namespace

void StartTransaction(bool takeLock) {
  if (InTransaction()) return;
  while (gTransactionsHeld || AnotherHoldsTheLock()) YieldProcess();
  // Taken right after the loop, with no yield in between that would let another process get in
  // first.
  if (takeLock) gTransactionLockHolder = gCurrentProcess;
  // A journal that lacks the start cannot be replayed past it.
  StorageState().transactionFailed = WriteEvent(JournalOperation::kStartTransaction) != kNoErr;
  gCurrentProcess->marks.Add(ProcessMark::kInTransaction);
}

Error ValidateTransaction() {
  gLanguageError = kNoErr;
  if (!InTransaction()) return kNoErr;
  StorageProcessState& process = StorageState();
  // Set, for instance, when the start did not get into the journal. The changes are then given up
  // as a whole, before any of them reaches the data file.
  if (process.transactionFailed) {
    CancelTransaction();
    PublishOutcome(kErrTransactionFailed);
    return kErrTransactionFailed;
  }
  while (AnotherHoldsTheLock()) YieldProcess();

  Error error = kNoErr;
  {
    const ScopedDatabaseLock lock;
    const ScopedValue ending(process.transactionEnding, true);
    // The journal and the stamp have had these changes already.
    const ScopedValue unrecorded(process.outsideDatabaseLock, true);
    gRecordUpkeep.discardTransactionKeys();
    // From here on the process counts as outside a transaction, and the records go to the data
    // file instead of back into the maps.
    gCurrentProcess->marks.Remove(ProcessMark::kInTransaction);
    for (int table = 1; table <= TableCount(); ++table) {
      KeepFirstError(error, ApplyKeptRecords(table));
    }
  }
  // Must stay outside the block above: while outsideDatabaseLock is set, WriteJournalEntry does
  // nothing, and the journal would lack the validation.
  KeepFirstError(error, WriteEvent(JournalOperation::kValidateTransaction));
  KeepFirstError(error, FlushCache());
  // Runs after errors too. The maps have been emptied by then, so a record that failed is not kept
  // for a second attempt.
  EndTransaction();
  PublishOutcome(error);
  return error;
}

void CancelTransaction() {
  if (!InTransaction()) return;
  IgnoreError(WriteEvent(JournalOperation::kCancelTransaction));  // reports its own failure
  EndTransaction();
}

void AbandonTransaction() {
  // After a validation the mark is already gone and the keys have been discarded, so this is not
  // done twice.
  if (InTransaction()) gRecordUpkeep.discardTransactionKeys();
  for (const auto& state : StorageState().tableDescriptors) {
    if (!state) continue;
    state->transactionRecords.clear();
    state->newRecordCount = state->transactionCountChange = 0;
    state->changedInTransaction = false;
  }
  Kept().bytesInMemory = 0;
  // Destroys the TransactionFile, which closes and deletes the scratch file.
  Kept().file.reset();
  gCurrentProcess->marks.Remove(ProcessMark::kInTransaction);
  StorageState().transactionFailed = false;
  if (!AnotherHoldsTheLock()) gTransactionLockHolder = nullptr;
}

TransactionEntry GetTransactionRecord(int32_t number, int table) {
  const TransactionMap& kept = TableState(table).transactionRecords;
  const auto found = kept.find(number);
  if (found == kept.end()) return TransactionEntry::kNone;
  return found->second ? TransactionEntry::kSaved : TransactionEntry::kDeleted;
}

void PutTransactionRecord(int32_t number, int table, std::optional<Bytes> packed) {
  KeptRecords& kept = Kept();
  std::optional<Bytes>& entry = TableState(table).transactionRecords[number];
  // Takes out the old version first, so that a replaced record is not counted twice. With a budget
  // of 1000 and 900 bytes in memory, replacing 200 bytes by 350 gives 700 + 350 = 1050, and the
  // new version goes to the file.
  if (entry) kept.bytesInMemory -= entry->size();
  entry = std::move(packed);
  if (!entry) return;
  if (kept.bytesInMemory + entry->size() > gCacheBudget) {
    if (!kept.file) kept.file.emplace(gCurrentProcess->processNumber);
    // A record that the file cannot take stays in memory, and nothing is lost.
    if (kept.file->Write(table, number, *entry) == kNoErr) entry = Bytes();
  }
  kept.bytesInMemory += entry->size();
}

Result<Bytes> ReadTransactionRecord(int32_t number, int table) {
  const TransactionMap& kept = TableState(table).transactionRecords;
  const auto found = kept.find(number);
  // A record that the transaction deleted gives the same error as one it has not touched;
  // GetTransactionRecord tells them apart.
  if (found == kept.end() || !found->second) return kErrRecordOutOfRange;
  return ReadBack(table, number, *found->second);
}

}  // namespace zq

/*
 * Adds, changes and deletes stored records. Each operation is one short-lived RecordChange that
 * holds the database lock, fetches the old version, works out the changed keys, and then updates
 * either the open transaction or the data file's address table and the cache. Everything that can
 * refuse a save comes before the record is placed; the journal and the indexes follow, and their
 * failure is returned without undoing the change. Record bytes go to the cache as dirty, and
 * places given up are listed in gCache.vacated until a flush.
 */
#include "storage/records/record_store.h"

#include "shell/reporting/errors.h"
#include "shell/windows/program_window.h"
#include "storage/access/data_access.h"
#include "storage/access/engine_locks.h"
#include "storage/access/index_requests.h"
#include "storage/access/journal.h"
#include "storage/access/record_errors.h"
#include "storage/access/transactions.h"
#include "storage/cache/cache_contents.h"
#include "storage/cache/flush.h"
#include "storage/format/record_format.h"
#include "storage/records/record_keys.h"
#include "storage/records/record_load.h"
#include "storage/records/record_packing.h"
#include "storage/records/record_save.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr int32_t kSmallestBlockSize = 64;
constexpr int32_t kBytesBesideEachRecord = 1024;
constexpr int32_t kMarginEndingTransaction = 256;

int32_t StoredLength(size_t packedSize) { return int32_t(packedSize) + RecordHeader::kSize; }

// Drops what the record remembers of its unsaved changes, at all levels of subrecords.
void MarkAsSaved(RecordBuffer& record) {
  record.changedFields.reset();
  record.isNew = false;
  record.savedCopy.reset();
  for (FieldSlot& slot : record.slots) {
    slot.deletedSubrecords.clear();
    for (RecordPtr& subrecord : slot.subrecords) MarkAsSaved(*subrecord);
  }
}

// One change of one record, under the database owner lock.
class RecordChange {
 public:
  RecordChange(int table, int32_t number, ErrorClassIndex errorClass)
      : table_(table), number_(number), errorClass_(errorClass), fields_(*TableFields(table)) {}

  // Packs the record, keeps it in the cache or the transaction, and journals it.
  SaveOutcome SaveRecordData(RecordBuffer& record) {
    // Taken now because placing a new record gives number_ its real value, and the journal
    // operation is chosen after that.
    const bool isNew = number_ == kNewRecord;
    // FetchRecord reports nothing, so Fail can report the error under this operation's class.
    if (!isNew) old_ = FetchRecord(number_, table_);
    if (!isNew && !old_.exists) return {Fail(old_.error ? old_.error : kErrRecordOutOfRange)};
    // Packing also conforms the record's subtables, so it comes before the keys are compared.
    if (Error error = PackRecordData(fields_, record, data_)) return {Fail(error)};
    const KeyChanges keys(fields_, old_.record.get(), &record);
    // Returned without Fail, since the check makes its own report.
    if (Error error = keys.CheckUniqueFields(table_, isNew ? kNoRecord : number_)) return {error};
    if (Error error = InTransaction() ? KeepInTransaction() : PlaceInDataFile()) {
      return {Fail(error)};
    }
    // Only now is the record in place; a save that failed earlier leaves its changes marked for
    // another try.
    MarkAsSaved(record);
    // Lets HasRoomForRecord count this record against the disk until it is written.
    gCache.pendingBytes += std::ssize(data_) + kBytesBesideEachRecord;
    const Error error =
        Conclude(isNew ? JournalOperation::kAddRecord : JournalOperation::kModifyRecord, keys);
    return {error, number_, address_, static_cast<int32_t>(data_.size())};
  }

  Error Delete() {
    old_ = FetchRecord(number_, table_);
    // A damaged record can still be deleted, while other read errors stop here. A record that is
    // already gone counts as success.
    const bool damaged = old_.error == kErrDamagedRecord;
    if (old_.error && !damaged) return Fail(old_.error);
    if (!old_.exists && !damaged) return kNoErr;
    const KeyChanges keys(fields_, old_.exists ? old_.record.get() : nullptr, nullptr);
    if (InTransaction()) {
      PutTransactionRecord(number_, table_, std::nullopt);
      --TableState(table_).transactionCountChange;
    } else if (Error error = TakeOutOfDataFile()) {
      return Fail(error);
    }
    // Nobody can tell the keys of a damaged record, and the next new record would inherit them.
    if (damaged && !InTransaction()) QueueIndexRebuildsOfTable(table_);
    // data_ was never filled, so a deletion is journaled without record data.
    return Conclude(JournalOperation::kDeleteRecord, keys);
  }

 private:
  Error Fail(Error error) const {
    ReportRecordError(errorClass_, error, table_, number_);
    return error;
  }

  // The indexes are brought up to date even if the journal entry failed, and the first of the two
  // errors is returned.
  Error Conclude(JournalOperation operation, const KeyChanges& keys) {
    ++gRecordChangeCount;
    if (!StorageState().outsideDatabaseLock) BumpDataFileStamp();
    Error error = WriteJournalEntry(operation, data_, table_, number_);
    KeepFirstError(error, keys.Apply(number_));
    return error;
  }

  Error KeepInTransaction() {
    if (!HasRoomForRecord(table_, std::ssize(data_))) return kErrNoRoomForRecord;
    TableDescriptor& state = TableState(table_);
    if (number_ == kNewRecord) {
      // A provisional number: the first new record gets kFirstTransactionRecord, the second one
      // more. The data file's own numbering is untouched.
      number_ = kFirstTransactionRecord + state.newRecordCount++;
      ++state.transactionCountChange;
    }
    PutTransactionRecord(number_, table_, data_);
    return kNoErr;
  }

  Error PlaceInDataFile() {
    const int32_t length = StoredLength(data_.size());
    // A write over the place that the address table on disk names would, cut short, leave neither
    // version whole: the record moves, and the flush frees its old place once the new one is
    // named. It stays only where it already moved since the last flush, which nothing on disk
    // names yet, and keeps the number of its blocks.
    const bool staysInPlace = old_.exists && HasMovedSinceFlush() &&
                              RoundUpTo(length, kSmallestBlockSize) ==
                                  RoundUpTo(StoredLength(old_.packedSize), kSmallestBlockSize);
    const Result<BlockAddress> address = staysInPlace ? old_.address : FindRoom(length);
    if (!address) return address.GetError();
    const AddressEntry entry{*address, length};
    if (Error error = old_.exists ? DataFileInUse().file->SetRecordAddress(table_, number_, entry)
                                  : EnterNewRecord(entry)) {
      // Gives back just the room allocated here; a record that stays in place still needs its own.
      if (!staysInPlace) IgnoreError(DataFileInUse().file->Free(*address, length));
      return error == kErrDiskFull ? kErrNoRoomForRecord : error;
    }
    // Listed only after the address table names the new place, so a failure above leaves the old
    // one in use.
    if (old_.exists && !staysInPlace) VacateOldPlace(true);
    address_ = *address;
    CacheRecordShared(number_, table_, {.address = address_, .data = data_, .dirty = true});
    MarkTableDirty(table_);
    return kNoErr;
  }

  // The end of a transaction skips the estimate of room and allocates with its own fixed margin.
  // Otherwise a shortage leads to one flush and one more attempt, provided that something waits to
  // be written and the flush succeeds.
  Result<BlockAddress> FindRoom(int32_t length) const {
    const bool ending = StorageState().transactionEnding;
    const auto allocate = [&]() -> Result<BlockAddress> {
      if (!ending && !HasRoomForRecord(table_, length)) return kErrDiskFull;
      const ScopedValue margin(
          DataFileInUse().file->diskMargin,
          ending ? kMarginEndingTransaction : DataFileInUse().file->diskMargin);
      return DataFileInUse().file->Allocate(length,
                                            DataFileInUse().file->tables[table_].preferredSegment);
    };
    Result<BlockAddress> address = allocate();
    // A flush gives back the blocks of moved and deleted records.
    if (address.GetError() == kErrDiskFull && FlushInUse().cacheDirty && !FlushCache())
      address = allocate();
    if (address.GetError() == kErrDiskFull) return kErrNoRoomForRecord;
    return address;
  }

  // Takes the head of the free-record chain, or else the next number. A failure leaves the chain
  // and the count as they were.
  Error EnterNewRecord(AddressEntry entry) {
    DataTable& table = DataFileInUse().file->tables[table_];
    const int32_t head = table.firstFreeRecord;
    const Result<int32_t> taken = DataFileInUse().file->TakeFreeRecordNumber(table_);
    if (!taken) return taken.GetError();
    const bool appends = *taken == kEndOfFreeChain;
    // With 10 records and an empty chain, the new record gets number 10 and the count becomes 11.
    // With 4 at the head of the chain it gets 4 and the count stays at 10.
    const int32_t number = appends ? table.recordCount : *taken;
    if (Error error = DataFileInUse().file->SetRecordAddress(table_, number, entry)) {
      table.firstFreeRecord = head;
      return error;
    }
    if (appends) ++table.recordCount;
    // A negative count is left as it is.
    if (table.liveRecords >= 0) ++table.liveRecords;
    // Set last, so that a failed save still has kNewRecord as its number.
    number_ = number;
    return kNoErr;
  }

  Error TakeOutOfDataFile() {
    // Read before the call, so that the count ends up one below its old value whatever
    // LinkFreeRecord does to it.
    const int32_t liveRecords = DataFileInUse().file->tables[table_].liveRecords;
    if (Error error = DataFileInUse().file->LinkFreeRecord(table_, number_)) return error;
    if (liveRecords > 0) DataFileInUse().file->tables[table_].liveRecords = liveRecords - 1;
    // A damaged record has no known length, so there is no place that could be listed for it.
    if (old_.exists) VacateOldPlace(!gTableAccess.tables[table_].keepsDeletedHeaders);
    // FetchRecord asks the cache before the file, so an image left there would bring the deleted
    // record back.
    UncacheRecordShared(number_, table_);
    MarkTableDirty(table_);
    return kNoErr;
  }

  // A record that was added but not changed since the flush has no entry here, so its first change
  // moves it.
  bool HasMovedSinceFlush() const {
    return std::ranges::any_of(gCache.vacated, [this](const CacheContents::VacatedPlace& place) {
      return place.table == table_ && place.record == number_;
    });
  }

  void VacateOldPlace(bool erasesHeader) const {
    gCache.vacated.push_back(
        {table_, number_, {old_.address, StoredLength(old_.packedSize)}, erasesHeader});
  }

  // Declared first, so it is taken before the other members are set and released after they are
  // gone.
  const ScopedDatabaseLock lock_;
  const int table_;
  int32_t number_;
  const ErrorClassIndex errorClass_;
  const FieldArray& fields_;
  LoadedRecord old_;
  Bytes data_;
  BlockAddress address_ = kNoAddress;
};

}  // namespace

SaveOutcome StoreNewRecord(int table, RecordBuffer& record) {
  // The temporary lives to the end of the full expression, so the lock covers the whole save.
  return RecordChange(table, kNewRecord, ErrorClassIndex::kWriteRecord).SaveRecordData(record);
}

SaveOutcome StoreExistingRecord(int table, int32_t number, RecordBuffer& record) {
  return RecordChange(table, number, ErrorClassIndex::kWriteRecord).SaveRecordData(record);
}

Error RemoveRecord(int table, int32_t number) {
  return RecordChange(table, number, ErrorClassIndex::kDeleteRecord).Delete();
}

}  // namespace zq

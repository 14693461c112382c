// The records stay where they are. They get a new address table, and each header its new number:
//
//  - every header is checked first, so that nothing but a record of this table is written to;
//  - the new address table is written beside the old one, and flushed; in the same flush the
//    table's indexes leave the disk, and the table list is marked with the new address table: a
//    run cut short from here on is finished by the next opening (storage/file/renumbering.h);
//  - the headers are rewritten, many with each write, and synced;
//  - one write of the table list switches to the new address table and clears the mark;
//  - only then is the old one freed, and are the indexes built again.
//
// The headers are all that changes in place. After a failure they are written back as they were,
// and the mark cleared; while they cannot be, the mark stays, and so does the new address table.

#include "selection/sort/reorder.h"

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/number_format.h"
#include "platform/system/deferred_signals.h"
#include "selection/progress_meter.h"
#include "selection/search/record_scanner.h"
#include "selection/selection_state.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/access/engine_locks.h"
#include "storage/access/index_requests.h"
#include "storage/access/record_errors.h"
#include "storage/cache/flush.h"
#include "storage/records/record_load.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

namespace zq {
namespace {

constexpr StringItem kHasDeletedRecordsText{8020, 1};
// Followed by the count of records that the table no longer shows, then by the one or the other.
constexpr StringItem kHeadersNotRestoredText{8020, 2};
constexpr StringItem kRestoreAgainText{8020, 3};
constexpr StringItem kRecordsNotRestoredText{8020, 4};
constexpr StringItem kRecordNotRestoredText{8020, 5};
constexpr StringItem kReadingAddressesTitle{152, 2};
constexpr StringItem kRenumberingTitle{152, 3};
// The checks take this many steps for each record: its address, the sort of the addresses, and
// its header.
constexpr int32_t kStepsPerCheckedRecord = 4;
// How many records ahead the processor is told of the memory that a record's step touches.
constexpr size_t kLookAhead = 16;

// Headers go into one write while they lie this close together, up to this size.
constexpr int32_t kWidestGap = 4096;
constexpr int32_t kLongestRun = 512 * 1024;

bool NeverStop() { return false; }

bool IsPermutation(std::span<const int32_t> records, int32_t count) {
  RecordBitset seen(count);
  for (const int32_t record : records) {
    if (record < count) seen.Set(record);
  }
  return std::ssize(records) == count && seen.Count() == count;
}

void ForEachIndexOf(const FieldArray& fields, const std::function<void(DataIndex&)>& visit) {
  ForEachField(fields, [&](const FieldArray& owner, int number) {
    const int index = owner[number].indexNumber;
    if (owner[number].IsIndexed() && DataFileInUse().file->indexes.Has(index))
      visit(DataFileInUse().file->indexes[index]);
  });
}

class Reordering : Pinned {
 public:
  Reordering(int table, std::vector<int32_t> oldNumbers)
      : file_(*DataFileInUse().file), table_(table), oldNumbers_(std::move(oldNumbers)) {}

  Error Run() {
    FinishOperationAlone();
    if (Error error = FlushCache()) return error;
    if (Error error = CheckRecords()) return Report(ErrorClassIndex::kReadRecord, error);
    Error error = WriteNewAddressTable();
    if (error) error = Report(ErrorClassIndex::kStoreAddress, error);
    if (!error) error = WriteRenumberingMark();
    if (!error) error = Renumber();
    FreeNewOrOldBlocks(error);
    return error;
  }

 private:
  enum class Numbering { kNew, kOld };

  Error Report(ErrorClassIndex errorClass, Error error) const {
    ReportRecordError(errorClass, error, table_, failedRecord_);
    return error;
  }

  Error CheckRecords() {
    const size_t count = oldNumbers_.size();
    ProgressMeter meter(GetIndexedString(kReadingAddressesTitle),
                        {GetIndexedString(kCountedRecords), kStepsPerCheckedRecord},
                        kStepsPerCheckedRecord * count, ThermometerKind::kForeground, NeverStop);
    entries_.resize(count);
    oldDates_.resize(count);
    if (Error error = PlaceRecords(meter)) return error;

    RunReader reader(file_);
    for (size_t i = 0; i < places_.size(); ++i) {
      if (i + kLookAhead < places_.size()) PrefetchNumbered(places_[i + kLookAhead].row);
      const SortItem place = places_[i];
      const BlockAddress address = AddressOfPlace(place);
      failedRecord_ = oldNumbers_[place.row];
      const Result<ByteSpan> stored = reader.Read(address, RecordHeader::kSize);
      if (!stored) return stored.GetError();
      const RecordHeader header = RecordHeader::Decode(*stored);
      if (!header.HasKnownMarker() || header.table != table_ || header.record != failedRecord_ ||
          header.length < 0 ||
          !file_.Contains(address, int64_t{RecordHeader::kSize} + header.length)) {
        return kErrDamagedRecord;
      }
      entries_[place.row] = {address, RecordHeader::kSize + header.length};
      oldDates_[place.row] = header.savedDate;
      meter.Step();
    }
    failedRecord_ = kNoRecord;
    meter.Done();
    return kNoErr;
  }

  // Fills places_ with each record's address and new number, in the order of the file.
  Error PlaceRecords(ProgressMeter& meter) {
    const bool placed = PlaceInOrderOfOldNumbers(meter);
    if (!placed) {
      if (Error error = PlaceInOrderOfNewNumbers(meter)) return error;
    }
    SortRecordsByAddress(places_, &meter);
    if (!placed || !SharesAPlace()) return kNoErr;
    // Which of the records that share a place is found wrong first depends on the order in which
    // they were placed.
    if (Error error = PlaceInOrderOfNewNumbers(meter)) return error;
    SortRecordsByAddress(places_, &meter);
    return kNoErr;
  }

  // Looks each record's address up at its old number, in the order of the new ones, and stops at
  // the first that cannot be found or lies outside the data: the record that the error names.
  Error PlaceInOrderOfNewNumbers(ProgressMeter& meter) {
    places_.clear();
    places_.reserve(oldNumbers_.size());
    for (size_t number = 0; number < oldNumbers_.size(); ++number) {
      const Result<AddressEntry> entry =
          file_.RecordAddress(table_, failedRecord_ = oldNumbers_[number]);
      if (!entry) return entry.GetError();
      if (OffsetOf(entry->address) < kFirstDataOffset) return kErrDamagedRecord;
      places_.push_back(PlaceItem(entry->address, number));
      meter.Step();
    }
    return kNoErr;
  }

  // The same places, read a page of the address table at a time in the order of the old numbers,
  // each under the new number that the old one was given: a walk through the address table rather
  // than a look at a random entry of it for each record, which at millions of records misses the
  // processor's caches every time. False at the first address that cannot be found or lies outside
  // the data; the walk in the order of the new numbers then names the record.
  bool PlaceInOrderOfOldNumbers(ProgressMeter& meter) {
    const size_t count = oldNumbers_.size();
    places_.resize(count);
    for (size_t number = 0; number < count; ++number) {
      if (number + kLookAhead < count) {
        __builtin_prefetch(&places_[oldNumbers_[number + kLookAhead]], 1);
      }
      places_[oldNumbers_[number]].row = static_cast<uint32_t>(number);
    }
    for (size_t first = 0; first < count; first += kRecordsPerAddressPage) {
      const Result<std::span<const AddressEntry>> page =
          file_.RecordAddressPage(table_, static_cast<int32_t>(first / kRecordsPerAddressPage));
      if (!page || page->size() != std::min<size_t>(count - first, kRecordsPerAddressPage)) {
        return false;
      }
      for (size_t i = 0; i < page->size(); ++i) {
        const BlockAddress address = (*page)[i].address;
        if (OffsetOf(address) < kFirstDataOffset) return false;
        places_[first + i] = PlaceItem(address, static_cast<int32_t>(places_[first + i].row));
      }
      // Other processes may run at a step, and a purge of the cache take the page away.
      for (size_t i = 0; i < page->size(); ++i) meter.Step();
    }
    return true;
  }

  bool SharesAPlace() const {
    return std::ranges::adjacent_find(places_, [](const SortItem& a, const SortItem& b) {
             return a.key == b.key;
           }) != places_.end();
  }

  // Tells the processor of what the header of the record with this new number reads and fills in.
  // The compiler takes a prefetch whose place nothing else uses for dead code; the empty statement
  // uses them.
  void PrefetchNumbered(uint32_t number) const {
    const int32_t* oldNumber = &oldNumbers_[number];
    const AddressEntry* entry = &entries_[number];
    const PackedDate* date = &oldDates_[number];
    __builtin_prefetch(oldNumber);
    __builtin_prefetch(entry, 1);
    __builtin_prefetch(date, 1);
    asm volatile("" : : "r"(oldNumber), "r"(entry), "r"(date));
  }

  // Allocates a block and fills it with the stored bytes and, after them, zeros.
  Result<BlockAddress> WriteBlock(Bytes stored, int32_t size) {
    const Result<BlockAddress> address =
        file_.Allocate(size, file_.tables[table_].preferredSegment);
    if (!address) return address;
    newBlocks_.push_back({*address, size});
    MarkTableDirty(table_);
    stored.resize(size);
    if (Error error = file_.WriteAtRecordAddress(*address, stored)) return error;
    return address;
  }

  Error WriteNewAddressTable() {
    std::vector<int32_t> pages;
    for (std::span rest(entries_); !rest.empty(); CheckTimeSlice()) {
      const auto page = rest.first(std::min<size_t>(rest.size(), kRecordsPerAddressPage));
      rest = rest.subspan(page.size());
      const Result<BlockAddress> address =
          WriteBlock(EncodeAddressEntries(page, file_.order), kRecordAddressPageSize);
      if (!address) return address.GetError();
      pages.push_back(*address);
    }
    const Result<BlockAddress> directory =
        WriteBlock(EncodeWords(pages, file_.order), kRecordAddressIndexSize);
    place_ = {directory.ValueOr(kNoAddress), static_cast<int32_t>(pages.size()),
              kRecordsPerAddressPage};
    return directory.GetError();
  }

  // The places, from `first` on, whose headers go into one write.
  std::span<const SortItem> RunAt(size_t first) const {
    size_t end = first + 1;
    while (end < places_.size() && places_[end].key - places_[end - 1].key <= kWidestGap &&
           places_[end].key - places_[first].key < kLongestRun) {
      ++end;
    }
    return std::span(places_).subspan(first, end - first);
  }

  // What lies between the headers is written back as it was read, with no yield in between.
  Error RewriteRun(std::span<const SortItem> run, Numbering numbering) {
    if (Error error = ReadRun(run)) return error;
    return WriteRun(run, numbering);
  }

  Error ReadRun(std::span<const SortItem> run) {
    buffer_.resize(run.back().key - run.front().key + RecordHeader::kSize);
    return file_.ReadAtRecordAddress(AddressOfPlace(run.front()), buffer_);
  }

  Error WriteRun(std::span<const SortItem> run, Numbering numbering) {
    for (const SortItem place : run) {
      const MutableByteSpan stored = std::span(buffer_).subspan(place.key - run.front().key);
      RecordHeader header = RecordHeader::Decode(stored);
      header.record = numbering == Numbering::kNew ? place.row : oldNumbers_[place.row];
      header.savedDate = numbering == Numbering::kNew ? today_ : oldDates_[place.row];
      std::ranges::copy(header.Encode(), stored.begin());
    }
    return file_.WriteAtRecordAddress(AddressOfPlace(run.front()), buffer_);
  }

  // The records of the run that the old address table no longer finds, if its new headers stay.
  int64_t Renumbered(std::span<const SortItem> run) const {
    return std::ranges::count_if(
        run, [&](const SortItem place) { return oldNumbers_[place.row] != int32_t(place.row); });
  }

  Error WriteNewHeaders() {
    ProgressMeter meter(GetIndexedString(kRenumberingTitle), {GetIndexedString(kCountedRecords)},
                        places_.size(), ThermometerKind::kForeground, NeverStop);
    while (touched_ < places_.size()) {
      const std::span<const SortItem> run = RunAt(touched_);
      // A run that could not be read has not been changed.
      if (Error error = ReadRun(run)) return error;
      touched_ += run.size();
      if (Error error = WriteRun(run, Numbering::kNew)) return error;
      for (size_t i = 0; i < run.size(); ++i) meter.Step();
    }
    return file_.Sync();
  }

  // Restores as many as it can, and counts the records of the runs that may still hold new
  // numbers.
  Error RestoreHeaders() {
    Error error = kNoErr;
    unrestored_ = 0;
    for (size_t done = 0; done < touched_; done += RunAt(done).size()) {
      const std::span<const SortItem> run = RunAt(done);
      const Error failed = RewriteRun(run, Numbering::kOld);
      if (failed) unrestored_ += Renumbered(run);
      KeepFirstError(error, failed);
    }
    KeepFirstError(error, file_.Sync());
    return error;
  }

  void MarkIndexesIncomplete(bool incomplete) {
    ForEachIndexOf(*TableFields(table_), [&](DataIndex& index) {
      index.incomplete = incomplete;
      index.changed = true;
    });
    MarkTableDirty(table_);
  }

  // The mark goes on disk in the flush that writes the new address table, before the first header
  // changes; and under the new numbers the indexes are wrong, so they leave the disk in the same
  // step. Should the disk keep the mark and lose the rest, the opening finds an address table that
  // is not this table's, or indexes still in place, and deals with either. After a failure the
  // headers are as they were: the mark is taken back, or else both tables stay.
  Error WriteRenumberingMark() {
    MarkIndexesIncomplete(true);
    file_.tables[table_].renumberingTo = place_.directory;
    const Error error = FlushCache();
    if (error && ClearRenumberingMark()) newBlocks_.clear();
    return error;
  }

  // Once the headers have their old numbers again.
  Error ClearRenumberingMark() {
    const DeferredSignals uninterrupted;
    file_.tables[table_].renumberingTo = kNoAddress;
    MarkIndexesIncomplete(false);
    const Error error = file_.WriteChanges();
    return error ? error : file_.Sync();
  }

  // Exchanges the table's address table with the one kept here, and writes the lists: the new one
  // clears the mark, the old one keeps it.
  Error SwitchAddressTables(Numbering numbering) {
    DataTable& table = file_.tables[table_];
    std::swap(table.addressIndex, place_.directory);
    std::swap(table.addressPageCount, place_.pageCount);
    std::swap(table.addresses, addresses_);
    table.renumberingTo = numbering == Numbering::kNew ? kNoAddress : place_.directory;
    UncacheTableRecords(table_);
    // The indexes stay off the disk until the headers agree with them again.
    MarkIndexesIncomplete(true);
    const Error error = file_.WriteChanges();
    return error ? error : file_.Sync();
  }

  // Leaves the disk wholly in the new order, or else puts it back into the old one.
  Error RewriteHeadersAndSwitch() {
    const DeferredSignals uninterrupted;
    Error error = WriteNewHeaders();
    if (!error) {
      file_.tables[table_].firstFreeRecord = kEndOfFreeChain;
      error = SwitchAddressTables(Numbering::kNew);
      // If the way back cannot be written either, the disk may hold either list: both tables stay.
      if (error && SwitchAddressTables(Numbering::kOld)) newBlocks_.clear();
    }
    halfRenumbered_ = error && RestoreHeaders();
    return error;
  }

  Error Renumber() {
    const Error error = RewriteHeadersAndSwitch();
    if (!error) return kNoErr;
    IgnoreError(Report(ErrorClassIndex::kWriteRecord, error));
    // Only this run knows the old numbers, so the user gets the chance to put the disk right.
    while (halfRenumbered_) {
      const bool again = ConfirmAlert(GetIndexedString(kRestoreAgainText));
      const DeferredSignals uninterrupted;
      halfRenumbered_ = RestoreHeaders() != kNoErr;
      if (!again) break;
    }
    if (halfRenumbered_) ShowAlert(HeadersNotRestoredText());
    // The next opening may be led to the new address table while the mark is on disk.
    if (halfRenumbered_ || ClearRenumberingMark()) newBlocks_.clear();
    return error;
  }

  std::string HeadersNotRestoredText() const {
    return GetIndexedString(kHeadersNotRestoredText).ToString() + FormatCount(unrestored_) +
           GetIndexedString(unrestored_ == 1 ? kRecordNotRestoredText : kRecordsNotRestoredText)
               .ToString();
  }

  // Blocks that cannot be freed merely stay marked.
  void FreeNewOrOldBlocks(Error outcome) {
    if (outcome) {
      for (const AddressEntry& block : newBlocks_)
        IgnoreError(file_.Free(block.address, block.length));
    } else {
      IgnoreError(addresses_.FreeStorage(file_, place_));
    }
    MarkTableDirty(table_);
  }

  DataFile& file_;
  const int table_;
  const PackedDate today_ = PackCurrentDate();
  int32_t failedRecord_ = kNoRecord;

  // By new number.
  const std::vector<int32_t> oldNumbers_;
  std::vector<PackedDate> oldDates_;
  std::vector<AddressEntry> entries_;

  std::vector<SortItem> places_;  // in the order of the file; `row` is the new number
  size_t touched_ = 0;            // the places whose headers may have changed
  bool halfRenumbered_ = false;
  int64_t unrestored_ = 0;  // records that the table no longer shows while it stays so
  Bytes buffer_;

  // The address table that is not in use: the new one at first, the old one after the switch.
  AddressTable::Place place_ = {};
  AddressTable addresses_;
  std::vector<AddressEntry> newBlocks_;
};

Error Refuse(int table, Error error) {
  ReportRecordError(ErrorClassIndex::kModifyRecord, error, table, kNoRecord);
  return error;
}

Error RenumberUnderLock(int table) {
  if (!UserInGroup(gTableAccess.tables[table].modifyGroup)) return Refuse(table, kErrAccessRefused);
  if (InTransaction()) return Refuse(table, kErrBadParameter);
  const ScopedDatabaseLock noSaves;
  Result<std::vector<int32_t>> order = CurrentSelection(table).records.ToVector();
  if (!order) return ReportPagingError(order.GetError());
  if (!IsPermutation(*order, TableRecordCount(table))) {
    ShowAlert(GetIndexedString(kHasDeletedRecordsText));
    return kErrTableNotReorderable;
  }

  UnloadCurrentRecord(table);
  CurrentSelection(table).position = 0;
  if (Error error = Reordering(table, std::move(*order)).Run()) return error;
  ReplaceSelection(table, RecordList(RecordSet::AllOf(table).stored));
  MarkTableIndexesForRebuild(*TableFields(table));
  return kNoErr;
}

}  // namespace

bool RefuseTableWithDeletedRecords(int table) {
  if (RecordSet::AllOf(table).stored.Count() == TableRecordCount(table)) return false;
  ShowAlert(GetIndexedString(kHasDeletedRecordsText));
  return true;
}

Error ReorderRecordAddresses(int table) {
  if (Error error = RenumberUnderLock(table)) return error;
  return RebuildMarkedIndexes();
}

void MarkTableIndexesForRebuild(const FieldArray& fields) {
  ForEachIndexOf(fields, [](DataIndex& index) { index.markedForRebuild = true; });
}

}  // namespace zq

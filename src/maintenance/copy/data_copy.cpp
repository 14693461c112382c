#include "maintenance/copy/data_copy.h"

#include "foundation/text/string_operations.h"
#include "maintenance/data_file_filler.h"
#include "maintenance/record_places.h"
#include "maintenance/stage_names.h"
#include "maintenance/table_reader.h"
#include "maintenance/texts.h"
#include "selection/index/index_page.h"
#include "shell/reporting/progress.h"
#include "storage/file/data_file_setup.h"
#include "storage/storage_errors.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

namespace text = maintenance_text;

constexpr int32_t kNotCopied = -1;

// The new numbers of a table's records. Up to the first gap they are the old ones, and take no
// room.
class CopiedTable {
 public:
  int32_t Count() const { return count_; }
  void NoteCopied() {
    afterGap_.empty() ? void(++beforeGap_) : afterGap_.push_back(count_);
    ++count_;
  }
  void NoteLeftBehind() { afterGap_.push_back(kNotCopied); }

  // The old numbers below this one are kept.
  int32_t KeptEnd() const { return beforeGap_; }
  int32_t NewNumber(int32_t old) const {
    if (old >= 0 && old < beforeGap_) return old;
    const size_t place = int64_t{old} - beforeGap_;
    return place < afterGap_.size() ? afterGap_[place] : kNotCopied;
  }

  bool lostRecords = false;  // live ones were left behind

 private:
  int32_t count_ = 0;
  int32_t beforeGap_ = 0;
  std::vector<int32_t> afterGap_;
};

class DataCopy {
 public:
  DataCopy(DataFile& old, DataFile& made)
      : old_(old), made_(made), filler_(made), pageReader_(old), bytesLeft_(TotalFileLength(old)) {}

  // A stop is looked for between every two tables or indexes, as well as within them.
  Error Run() {
    if (const Error error = filler_.AddTables(old_)) return error;
    for (int table = 1; table <= std::min(TableCount(), old_.tables.Count()); ++table) {
      if (OperationStopRequested()) return kErrUserCancelled;
      if (const Error error = CopyTable(table, tables_.Add())) return error;
    }
    for (int index = 1; index <= old_.indexes.Count(); ++index) {
      if (OperationStopRequested()) return kErrUserCancelled;
      if (const Error error = CanCopy(old_.indexes[index]) ? CopyIndex(index) : kNoErr)
        return error;
    }
    if (OperationStopRequested()) return kErrUserCancelled;
    return filler_.Flush();
  }

  // The live records that were left behind for their damage.
  int64_t DamagedLeft() const { return damagedLeft_; }
  bool SourceFailed() const { return sourceFailed_; }

 private:
  // Items that take more room than the file has must overlap, and could fill any disk.
  bool Spend(int32_t bytes) { return (bytesLeft_ -= bytes) >= 0; }
  Error SourceFailed(Error error) {
    sourceFailed_ = true;
    return error;
  }

  Error CopyTable(int table, CopiedTable& copied) {
    const ScopedThermometer thermometer(
        TableStageName(text::kCopying, table), ThermometerKind::kForeground,
        GetIndexedString(text::kRecordsUnit), old_.LiveRecords(table));
    // The copy walks the records up to the count, and would leave those past it behind unseen.
    const Result<std::vector<int32_t>> past = LiveRecordsPastCount(old_, table);
    if (!past || !past->empty()) return kErrDamagedDataFile;
    TableReader reader(old_, table, TableReader::Wanted::kData);
    while (const StoredRecord* record = reader.Next()) {
      // What cannot be read may be sound, and a copy without it would only seem complete.
      if (record->state == RecordState::kNoAddress || record->state == RecordState::kUnreadable) {
        return SourceFailed(record->error);
      }
      // The header of another table where this one's address leads: the addresses themselves are
      // wrong, as where two tables share a page of them, and what else they lead to cannot be told
      // from damage. Only the rebuild, which goes by the headers, keeps every sound record then.
      if (record->state == RecordState::kWrongHeader && record->header.HasKnownMarker() &&
          record->header.table != table) {
        return kErrDamagedDataFile;
      }
      if (record->state != RecordState::kSound) {
        const bool damaged = record->state != RecordState::kDeleted;
        copied.lostRecords |= damaged;
        damagedLeft_ += damaged;
        copied.NoteLeftBehind();
        continue;
      }
      if (!Spend(record->Extent())) return SourceFailed(kErrDamagedDataFile);
      const Result<ByteSpan> data = reader.NativeData();
      if (!data) return SourceFailed(data.GetError());
      if (const Error error = filler_.AddRecord(table, copied.Count(), record->header.savedDate,
                                                *data, ProvenNativeChecksum(*record))) {
        return error;
      }
      copied.NoteCopied();
    }
    return gOperationInterrupted ? kErrUserCancelled : kNoErr;
  }

  bool CanCopy(const DataIndex& index) const {
    return old_.order == kNativeOrder && old_.header.state != OperationState::kFlushing &&
           IsIndexableType(index.keyType) && !index.incomplete && !index.markedForRebuild &&
           tables_.Has(index.path.table) && !tables_[index.path.table].lostRecords;
  }

  Error CopyIndex(int number) {
    const DataIndex& index = old_.indexes[number];
    const Result<int> copy = made_.AddIndex(index.keyType, index.path);
    if (!copy) return copy.GetError();
    made_.indexes[*copy].rootPage = index.rootPage;
    made_.indexes[*copy].firstFreePage = index.firstFreePage;

    const ScopedThermometer thermometer(IndexStageName(text::kCopyingIndexOn, index),
                                        ThermometerKind::kForeground,
                                        GetIndexedString(text::kPagesUnit), index.pageCount);
    for (int32_t page = 0; page < index.pageCount; ++page) {
      UpdateThermometer(page + 1, index.pageCount);
      if (gOperationInterrupted) return kErrUserCancelled;
      const Result<AddressEntry> entry = CopyIndexPage(number, page);
      if (entry.GetError() == kErrDamagedIndexPage) return AbandonIndex(*copy);
      if (!entry) return entry.GetError();
      if (const Error error = made_.SetIndexPageAddress(*copy, page, *entry)) return error;
      ++made_.indexes[*copy].pageCount;
    }
    return kNoErr;
  }

  Result<AddressEntry> CopyIndexPage(int number, int32_t pageNumber) {
    const DataIndex& index = old_.indexes[number];
    const Result<AddressEntry> entry = old_.IndexPageAddress(number, pageNumber);
    if (!entry) return kErrDamagedIndexPage;
    // A free page's entry is a link in the chain of free pages.
    if (entry->address <= 0) return AddressEntry{entry->address, 0};

    const Result<ByteSpan> stored = ReadStoredIndexPage(entry->address);
    if (!stored) return kErrDamagedIndexPage;
    const CopiedTable& table = tables_[index.path.table];
    const auto size = static_cast<int32_t>(stored->size());
    // Most pages keep their record numbers, and then need no decoding.
    if (old_.order == kNativeOrder &&
        IndexPage::IsStoredAsEncoded(*stored, index.keyType, index.pageCount, table.KeptEnd())) {
      if (!Spend(size)) return kErrDamagedIndexPage;
      pageBytes_.assign(stored->begin(), stored->end());
      pageBytes_.resize(RoundToIndexBlocks(size), 0);
      return filler_.AddIndexPage(pageBytes_);
    }

    Result<IndexPage> page = IndexPage::Decode(*stored, index.keyType, old_.order, index.pageCount);
    if (!page || page->Count() == 0 || !Spend(page->StoredSize()) || !Renumber(*page, table)) {
      return kErrDamagedIndexPage;
    }
    pageBytes_.assign(RoundToIndexBlocks(page->StoredSize()), 0);
    page->EncodeInto(pageBytes_, kNativeOrder);
    return filler_.AddIndexPage(pageBytes_);
  }

  Result<ByteSpan> ReadStoredIndexPage(BlockAddress address) {
    const Result<ByteSpan> start = pageReader_.Read(address, kIndexPageHeaderSize);
    if (!start) return start.GetError();
    const Result<int32_t> size = IndexPage::StoredSizeOf(*start, old_.order);
    if (!size) return size.GetError();
    return pageReader_.Read(address, *size);
  }

  // False for a key of a record that is not in the copy.
  static bool Renumber(IndexPage& page, const CopiedTable& table) {
    for (int entry = 0; entry < page.Count(); ++entry) {
      const int32_t record = table.NewNumber(page.Record(entry));
      if (record == kNotCopied) return false;
      page.SetRecord(entry, record);
    }
    return true;
  }

  Error AbandonIndex(int copy) {
    if (const Error error = filler_.Flush()) return error;
    return made_.DeleteIndex(copy);
  }

  DataFile& old_;
  DataFile& made_;
  DataFileFiller filler_;
  RunReader pageReader_;
  int64_t bytesLeft_;
  int64_t damagedLeft_ = 0;
  bool sourceFailed_ = false;
  Numbered<CopiedTable> tables_;
  Bytes pageBytes_;
};

}  // namespace

Error CopyDataSegments(DataFile& old, DataFile& made, int64_t& damagedLeft, bool& sourceFailed) {
  DataCopy copy(old, made);
  const Error error = copy.Run();
  damagedLeft = copy.DamagedLeft();
  sourceFailed = error && copy.SourceFailed();
  return error;
}

}  // namespace zq

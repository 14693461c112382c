#include "maintenance/verify/verifier.h"

#include "foundation/text/string_operations.h"
#include "maintenance/record_places.h"
#include "maintenance/stage_names.h"
#include "maintenance/table_reader.h"
#include "maintenance/texts.h"
#include "maintenance/verify/records_ahead.h"
#include "selection/index/index_page.h"
#include "shell/reporting/log.h"
#include "shell/reporting/progress.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

namespace text = maintenance_text;

// The table by its number and by the name under which the main window and the alerts show it.
Str255 RecordLabel(int table, int32_t record) {
  const Str255 label = PStrConcat(GetIndexedString(text::kRecord), std::to_string(record),
                                  GetIndexedString(text::kOfTable), std::to_string(table));
  const Str31 name = TableName(table);
  return name.empty() ? label : PStrConcat(label, " (", name, ')');
}

Str255 IndexName(const DataIndex& index) {
  const FieldArray* fields = TableFields(index.path.table);
  const Str255 key =
      fields && fields->Has(index.path.field)
          ? PStrConcat('[', TableName(index.path.table), ']', (*fields)[index.path.field].name)
          : "????????????";
  return PStrConcat(GetIndexedString(text::kIndex), key);
}

StringItem FindingFor(RecordState state) {
  switch (state) {
    case RecordState::kOutsideFile: return text::kOutsideFile;
    case RecordState::kWrongHeader: return text::kWrongHeader;
    case RecordState::kBadLength: return text::kBadLength;
    case RecordState::kBadFieldTable: return text::kBadPackedData;
    case RecordState::kBadChecksum: return text::kBadChecksum;
    case RecordState::kMisplaced: return text::kMisplaced;
    default: return text::kUnreadable;
  }
}

int TablesToCheck(const DataFile& file) { return std::min(TableCount(), file.tables.Count()); }

}  // namespace

template <class Visit>
void Verifier::InOrder(int32_t first, int32_t count, Visit visit) const {
  for (int32_t i = 0; i < count && !gOperationInterrupted; ++i) {
    visit(first + (Forward() ? i : count - 1 - i));
  }
}

void Verifier::Walk(Direction direction) {
  static constexpr std::array kSteps = {&Verifier::ClaimFileDescription,
                                        &Verifier::ClaimBitmaps,
                                        &Verifier::ClaimRecordAddressTables,
                                        &Verifier::ClaimIndexAddressTables,
                                        &Verifier::CheckRecords,
                                        &Verifier::CheckEntriesPastCounts,
                                        &Verifier::CheckIndexes};
  direction_ = direction;
  // Neither the walk nor the loading of the bitmaps before it writes to the file.
  const HeldFileLengths held(file_);
  InOrder(0, kSteps.size(), [&](int step) { (this->*kSteps[step])(); });
}

void Verifier::ClaimFileDescription() {
  const AddressEntry items[] = {
      {0, DataFileHeader::kSize},
      {file_.header.tableListAddress, TableListSize(file_.tables.Count())},
      {file_.header.segmentTableAddress, SegmentEntry::kSize * file_.segments.Count()}};
  InOrder(0, std::size(items),
          [&](int i) { Claim(items[i].address, items[i].length, text::kFileDescription); });
}

void Verifier::ClaimBitmaps() {
  for (const Segment& segment : file_.segments) {
    const std::span<const BlockAddress> pages = claims_.BitmapPages(segment.number);
    const BlockAddress table =
        MakeBlockAddress(segment.number, segment.BitmapTableOffset(segment.number));
    if (Forward()) Claim(table, kBitmapTableSize, text::kBitmapTable);
    InOrder(0, pages.size(),
            [&](int page) { Claim(pages[page], kBitmapPageSize, text::kBitmapPage); });
    if (!Forward()) Claim(table, kBitmapTableSize, text::kBitmapTable);
  }
}

void Verifier::ClaimRecordAddressTables() {
  InOrder(1, TablesToCheck(file_), [&](int table) {
    ClaimAddressTable({file_.tables[table].Place(), kRecordAddressIndexSize, kRecordAddressPageSize,
                       "", text::kRecordAddressIndex, text::kRecordAddressPage});
  });
}

void Verifier::ClaimIndexAddressTables() {
  InOrder(1, file_.indexes.Count(), [&](int number) {
    const DataIndex& index = file_.indexes[number];
    if (index.IsFree()) return;
    ClaimAddressTable({index.Place(), kIndexDirectorySize, kIndexTablePageSize,
                       IndexName(index).ToString() + ' ', text::kIndexDirectory,
                       text::kIndexTablePage});
  });
}

void Verifier::Claim(BlockAddress address, int32_t length, StringItem name,
                     std::string_view prefix) {
  if (claims_.MarkBlocksUsed(address, length)) return;
  Report(PStrConcat(prefix, GetIndexedString(name)), text::kBlockConflict, Severity::kStructure);
}

void Verifier::ClaimAddressTable(const AddressTableItems& items) {
  const BlockAddress directory = items.place.directory;
  const auto pages = file_.ReadLongs(directory, std::max(items.place.pageCount, 1));
  if (!pages) {
    if (!Forward()) return;
    return Report(PStrConcat(items.prefix, GetIndexedString(items.directoryName)),
                  file_.Contains(directory, 1) ? text::kUnreadable : text::kOutsideFile,
                  Severity::kStructure);
  }
  if (Forward()) Claim(directory, items.directorySize, items.directoryName, items.prefix);
  InOrder(0, items.place.pageCount,
          [&](int page) { Claim((*pages)[page], items.pageSize, items.pageName, items.prefix); });
  if (!Forward()) Claim(directory, items.directorySize, items.directoryName, items.prefix);
}

void Verifier::CheckRecords() {
  InOrder(1, TablesToCheck(file_), [&](int table) {
    const ScopedThermometer thermometer(
        TableStageName(text::kCheckingRecordsOf, table), ThermometerKind::kForeground,
        GetIndexedString(text::kRecordsUnit), file_.LiveRecords(table));
    if (Forward() && CheckRecordsInFileOrder(table)) return;
    // Reading is fast only in the records' own order, so the second walk takes notes first.
    std::vector<RecordSummary> notes;
    TableReader reader(file_, table, TableReader::Wanted::kHeaders);
    while (const StoredRecord* record = reader.Next()) {
      const bool whole =
          record->state == RecordState::kSound || record->state == RecordState::kMisplaced;
      const int32_t extent = whole ? record->Extent() : 0;
      const RecordSummary summary{record->address, extent, record->state};
      Forward() ? CheckRecord(table, reader.Number(), summary) : notes.push_back(summary);
    }
    InOrder(0, notes.size(), [&](int32_t number) { CheckRecord(table, number, notes[number]); });
  });
}

// A count that lies low leaves the records past it out of reach of all but the rebuild, which finds
// them by their headers, and the table's next new records would take their numbers and entries.
void Verifier::CheckEntriesPastCounts() {
  if (!Forward()) return;
  InOrder(1, TablesToCheck(file_), [&](int table) {
    const Result<std::vector<int32_t>> past = LiveRecordsPastCount(file_, table);
    if (!past) {
      return Report(GetIndexedString(text::kRecordAddressPage), text::kUnreadable,
                    Severity::kStructure);
    }
    for (const int32_t number : *past) {
      Report(RecordLabel(table, number), text::kPastRecordCount, Severity::kStructure);
    }
  });
}

// Claims that do not fail give the same result in any order, and so do the findings about single
// records once they are put in the order of the numbers. So the records are read in the order of
// the file, and their blocks claimed a run at a time. Only when a claim fails does the order
// matter; and a record whose header does not name it cannot be placed. Either way the claims are
// then taken back, nothing has been said, and the answer is false.
//
// Most tables have never been sorted, and their records lie in the order of their numbers: the
// walk then takes them by number, and each header must name its own number.
bool Verifier::CheckRecordsInFileOrder(int table) {
  return CheckRecordsInAddressOrder(table, LiveRecordsInNumberOrder(table));
}

// How many records are live when their addresses rise with their numbers; nothing when they do not,
// or when the address table cannot be read.
std::optional<int32_t> Verifier::LiveRecordsInNumberOrder(int table) {
  DataTable& entries = file_.tables[table];
  std::vector<AddressEntry> page;
  BlockAddress previous = kNoAddress;
  int32_t live = 0;
  for (int32_t first = 0; first < entries.recordCount; first += kRecordsPerAddressPage) {
    if (entries.addresses.CopyPage(file_, entries.Place(), first / kRecordsPerAddressPage, page)) {
      return std::nullopt;
    }
    const int32_t end = std::min(entries.recordCount - first, kRecordsPerAddressPage);
    for (int32_t slot = 0; slot < end; ++slot) {
      const BlockAddress address = page[slot].address;
      if (address < 0) continue;
      if (address <= previous) return std::nullopt;
      previous = address;
      ++live;
    }
  }
  return live;
}

// One walk of a table's records in the order of the file, on the claims of the verify: the
// addresses are handed over, the read-ahead judges them in batches, and each batch is taken back
// in turn, its runs of blocks claimed and the thermometer counted at each record. A step is false
// once the walk cannot go on: a stop, a claim that failed, a record that could not be placed.
class Verifier::FileOrderWalk {
 public:
  // A record that was not sound, under its number.
  using Finding = std::pair<int32_t, RecordSummary>;

  FileOrderWalk(DataFile& file, ClaimMap& claims, int table, const RecordPlaces* places,
                int32_t liveByNumber)
      : file_(file),
        claims_(claims),
        table_(table),
        recordCount_(file.tables[table].recordCount),
        places_(places),
        count_(places ? places->Count() : liveByNumber),
        reader_(file),
        ahead_(file, reader_, {table, recordCount_, places}) {}

  // The address of a live record, and the number that it must have when the walk knows it.
  bool Hand(BlockAddress address, int32_t expected) {
    while (!ahead_.Add(address, expected)) {
      if (!TakeBatch()) return false;
    }
    return true;
  }
  // The live entries of a part of a page of the address table, tagged from `firstNumber` on.
  bool HandPage(std::span<const AddressEntry> slots, int32_t firstNumber) {
    while (!ahead_.AddPage(slots, firstNumber)) {
      if (!TakeBatch()) return false;
    }
    return true;
  }
  // A page of the address table that could not be read, once the records before it are taken:
  // the walk ends there, and cannot place the rest.
  void EndUnplaced() {
    while (TakeBatch()) {
    }
    if (goesOn_) placed_ = false;
    goesOn_ = false;
  }
  // Takes what is still ahead, and claims the last run. A walk that reached its end shows it,
  // which the throttled updates may have stopped short of.
  void Finish() {
    while (goesOn_ && TakeBatch()) {
    }
    if (run_.segment) claimed_ &= claims_.MarkBlockRunUsed(run_.segment, run_.first, run_.end);
    if (goesOn_ && !gOperationInterrupted) RedrawThermometer(done_, count_);
  }

  bool GoesOn() const { return goesOn_; }
  // Every claim held, every record was placed, and the places add up to the address table's.
  bool Held() const { return placed_ && claimed_ && (!places_ || sum_ == places_->Sum()); }
  std::vector<Finding>& Findings() { return findings_; }

 private:
  // Runs of adjacent blocks are claimed at once.
  void ClaimBlocks(int segment, int64_t first, int64_t end) {
    if (segment == run_.segment && first == run_.end) {
      run_.end = end;
      return;
    }
    if (run_.segment) claimed_ &= claims_.MarkBlockRunUsed(run_.segment, run_.first, run_.end);
    run_ = {segment, first, end};
  }
  void Claim(const Segment& segment, BlockAddress address, int32_t length) {
    const int64_t first = OffsetOf(address) >> segment.blockShift;
    ClaimBlocks(segment.number, first,
                first + ((int64_t{length} + segment.blockSize - 1) >> segment.blockShift));
  }

  // Reads and checks the record at the address, which has `expected` for its number when the
  // walk knows it. It runs for every record of a batch that did not come back sound.
  bool Check(BlockAddress address, int32_t expected) {
    reader_.ReadHeader(address, record_);
    const int32_t number = record_.header.record;
    placed_ = record_.state == RecordState::kSound && record_.header.table == table_ &&
              number >= 0 && number < recordCount_ && (expected == kNoRecord || number == expected);
    if (!placed_) return false;
    if (places_) sum_ += places_->Term(number, address);
    const Segment& segment = *file_.SegmentAt(address);
    reader_.CheckData(record_, reader_.SegmentSizeOfAddress(address));
    if (record_.state == RecordState::kSound) {
      Claim(segment, address, record_.Extent());
    } else {
      // As by number: a record whose data could not be read claims nothing.
      if (record_.state != RecordState::kUnreadable) Claim(segment, address, 1);
      findings_.push_back({number, {address, 0, record_.state}});
    }
    return claimed_;
  }

  // The oldest batch, when there is one and the walk goes on through it. Of a sound batch only
  // the runs of blocks are claimed, each where its first record comes, which is where Check()
  // would claim it.
  bool TakeBatch() {
    const RecordsAhead::Batch* batch = ahead_.TakeBatch();
    if (!batch) return false;
    const size_t size = batch->items.size();
    if (batch->sound) {
      auto next = batch->runs.begin();
      for (size_t i = 0; i < size; ++i) {
        UpdateThermometer(++done_, count_);
        if (gOperationInterrupted) return goesOn_ = false;
        if (next != batch->runs.end() && next->record == i) {
          ClaimBlocks(batch->segment, next->first, next->end);
          ++next;
          if (!claimed_) return goesOn_ = false;
        }
      }
      sum_ += batch->sum;
      return true;
    }
    for (size_t i = 0; i < size; ++i) {
      UpdateThermometer(++done_, count_);
      if (gOperationInterrupted) return goesOn_ = false;
      const auto [address, expected] = batch->items[i];
      if (!places_ && !file_.Contains(address, 1)) return goesOn_ = placed_ = false;
      if (!Check(address, expected)) return goesOn_ = false;
    }
    return true;
  }

  DataFile& file_;
  ClaimMap& claims_;
  const int table_;
  const int32_t recordCount_;
  const RecordPlaces* const places_;
  const int32_t count_;  // of the records that the thermometer counts
  RecordReader reader_;
  RecordsAhead ahead_;

  struct {
    int segment = 0;
    int64_t first = 0;
    int64_t end = 0;
  } run_;
  bool claimed_ = true;
  bool placed_ = true;
  bool goesOn_ = true;
  uint64_t sum_ = 0;
  int32_t done_ = 0;
  StoredRecord record_;
  std::vector<Finding> findings_;
};

bool Verifier::CheckRecordsInAddressOrder(int table, std::optional<int32_t> liveByNumber) {
  std::optional<RecordPlaces> places;
  if (!liveByNumber) {
    Result<RecordPlaces> found = RecordPlaces::Of(file_, table);
    if (!found) return false;
    places.emplace(*std::move(found));
  }
  const ClaimMap::Snapshot before = claims_.Take();
  FileOrderWalk walk(file_, claims_, table, places ? &*places : nullptr, liveByNumber.value_or(0));

  if (places) {
    places->ForEach([&](BlockAddress address) { return walk.Hand(address, kNoRecord); });
  } else {
    DataTable& entries = file_.tables[table];
    const int32_t recordCount = entries.recordCount;
    std::vector<AddressEntry> page;
    for (int32_t first = 0; walk.GoesOn() && first < recordCount; first += kRecordsPerAddressPage) {
      if (entries.addresses.CopyPage(file_, entries.Place(), first / kRecordsPerAddressPage,
                                     page)) {
        walk.EndUnplaced();
        break;
      }
      const int32_t end = std::min(recordCount - first, kRecordsPerAddressPage);
      for (int32_t part = 0; walk.GoesOn() && part < end; part += RecordsAhead::kBatchRecords) {
        const auto slots =
            std::span(page).subspan(part, std::min(end - part, RecordsAhead::kBatchRecords));
        if (!walk.HandPage(slots, first + part)) break;
      }
    }
  }
  walk.Finish();
  if (gOperationInterrupted) return true;
  if (!walk.Held()) {
    claims_.Restore(before);
    return false;
  }

  std::vector<FileOrderWalk::Finding>& findings = walk.Findings();
  std::ranges::sort(findings, {}, [](const auto& finding) { return finding.first; });
  for (const auto& [number, record] : findings) CheckRecord(table, number, record, true);
  return true;
}

void Verifier::CheckRecord(int table, int32_t number, const RecordSummary& record, bool claimed) {
  const auto report = [&](StringItem finding, Severity severity) {
    Report(RecordLabel(table, number), finding, severity);
  };
  switch (record.state) {
    case RecordState::kDeleted: return;
    // What could not be looked at may be sound, so it is never dropped.
    case RecordState::kNoAddress:
    case RecordState::kOutsideFile:
    case RecordState::kUnreadable:
      if (Forward()) report(FindingFor(record.state), Severity::kStructure);
      return;
    default: break;
  }

  if (!claimed && !claims_.MarkBlocksUsed(record.address, 1))
    report(text::kBlockConflict, Severity::kStructure);
  if (record.state == RecordState::kSound || record.state == RecordState::kMisplaced) {
    if (!claimed && !claims_.MarkBlocksUsed(record.address, record.extent, 1)) {
      report(text::kBlockConflict, Severity::kStructure);
    }
    if (record.state == RecordState::kSound || !Forward()) return;
    damage_.AddMisplacedRecord(number, table);
    return report(text::kMisplaced, Severity::kItem);
  }
  if (Forward()) damage_.AddDamagedRecord(number, table);
  if (Forward() || record.state == RecordState::kBadChecksum) {
    report(FindingFor(record.state), Severity::kItem);
  }
}

void Verifier::CheckIndexes() {
  InOrder(1, file_.indexes.Count(), [&](int number) {
    DataIndex& index = file_.indexes[number];
    if (index.IsFree()) return;
    if (Forward()) index.markedForRebuild = false;
    const ScopedThermometer thermometer(IndexStageName(text::kCheckingIndexOn, index),
                                        ThermometerKind::kForeground,
                                        GetIndexedString(text::kPagesUnit), index.pageCount);
    const int32_t count = index.pageCount;
    int32_t done = 0;
    if (Forward()) {
      CheckIndexPagesAhead(number, count, done);
    } else {
      InOrder(0, count, [&](int32_t page) {
        CheckIndexPage(number, page);
        UpdateThermometer(++done, count);
      });
    }
    // The throttled updates may have stopped short of the end, which the verdict then hides.
    RedrawThermometer(done, count);
  });
}

// As by InOrder, with the pages' sizes read ahead, as far as they could be, in the order of the
// pages. The walk hands the pages over while there is room and takes their addresses and sizes
// back as it comes to each; a page that did not come is looked up and read as it is checked.
void Verifier::CheckIndexPagesAhead(int number, int32_t count, int32_t& done) {
  const RecordReader bounds(file_);
  RecordsAhead ahead(file_, bounds, {});
  DataIndex& index = file_.indexes[number];
  int32_t looked = 0;  // the pages from here on have not been handed over yet
  // As IndexPageAddress, a page of the address table at a time. The span is kept for one call
  // only: nothing in it can purge the table, but the checks between the calls might.
  const auto lookAhead = [&] {
    std::span<const AddressEntry> entries;
    for (; looked < count; ++looked) {
      if (looked % kIndexPagesPerTablePage == 0 || entries.empty()) {
        const auto tablePage =
            index.addresses.Page(file_, index.Place(), looked / kIndexPagesPerTablePage);
        if (!tablePage) {
          entries = {};
          continue;
        }
        entries = *tablePage;
      }
      const BlockAddress address = entries[looked % kIndexPagesPerTablePage].address;
      if (address > 0 && !ahead.AddHead(address, looked)) return;
    }
  };
  // Of the batch taken last, copied out: the batch itself goes back with the next hand-over.
  std::vector<std::pair<RecordsAhead::Item, std::optional<IndexPageSizes>>> heads;
  size_t next = 0;
  for (int32_t page = 0; page < count && !gOperationInterrupted; ++page) {
    if (looked <= page) lookAhead();
    while (next < heads.size() && heads[next].first.tag < page) ++next;
    if (next == heads.size()) {
      if (const RecordsAhead::Batch* batch = ahead.TakeBatch()) {
        heads.clear();
        for (size_t item = 0; item < batch->items.size(); ++item) {
          heads.emplace_back(batch->items[item], batch->Head(item));
        }
        next = 0;
        lookAhead();
      }
    }
    if (next < heads.size() && heads[next].first.tag == page) {
      CheckIndexPage(number, page, heads[next].first.address, heads[next].second);
    } else {
      CheckIndexPage(number, page);
    }
    UpdateThermometer(++done, count);
  }
}

void Verifier::CheckIndexPage(int number, int32_t page, std::optional<BlockAddress> address,
                              std::optional<IndexPageSizes> head) {
  DataIndex& index = file_.indexes[number];
  const auto report = [&](StringItem finding, Severity severity) {
    Report(PStrConcat(IndexName(index), GetIndexedString(text::kPage), std::to_string(page)),
           finding, severity);
  };
  if (!address) {
    const Result<AddressEntry> entry = file_.IndexPageAddress(number, page);
    if (entry && entry->address <= 0) return;
    if (entry) address = entry->address;
  }
  if (!head) {
    const Result<ByteSpan> sizes =
        address ? pageReader_.Read(*address, IndexPageSizes::kSize) : kErrIo;
    if (!sizes) {
      const bool outside = sizes.GetError() == kErrEndOfFile;
      if (Forward()) report(outside ? text::kOutsideFile : text::kUnreadable, Severity::kStructure);
      return;
    }
    // The read gave kSize bytes, which always decode.
    head = IndexPageSizes::Decode(*sizes, file_.order);
  }

  if (!claims_.MarkBlocksUsed(*address, 1)) report(text::kBlockConflict, Severity::kStructure);
  const IndexPageSizes stored = *head;
  const bool badLength = !stored.KeyDataLengthIsPlausible();
  if (badLength || !stored.KeyCountIsPlausible()) {
    index.markedForRebuild = true;
    if (Forward()) report(badLength ? text::kBadLength : text::kBadKeyCount, Severity::kItem);
  } else if (!claims_.MarkBlocksUsed(*address, RoundToIndexBlocks(stored.StoredSize()), 1)) {
    index.markedForRebuild = true;
    if (Forward()) damage_.AddDamagedIndexPage(page, number);
    report(text::kBlockConflict, Severity::kStructure);
  }
}

void Verifier::Report(std::string_view item, StringItem finding, Severity severity) {
  LogLine(PStrConcat(item, GetIndexedString(finding)));
  foundDamage_ = true;
  foundStructuralDamage_ |= severity == Severity::kStructure;
}

}  // namespace zq

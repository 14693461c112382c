#include "maintenance/rebuild/salvage.h"

#include <unordered_map>

#include "foundation/text/string_operations.h"
#include "maintenance/data_file_filler.h"
#include "maintenance/stage_names.h"
#include "maintenance/texts.h"
#include "shell/reporting/progress.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

namespace text = maintenance_text;

// No checksum covers a record's number. From here on a number is believed only of a table that
// really has records by the million.
constexpr int32_t kFirstDoubtfulNumber = 1 << 23;

// Hands out the new numbers of one table, after it has been shown all the old ones.
class Numbering {
 public:
  void Note(int32_t number) {
    all_.Add(number);
    if (number < kFirstDoubtfulNumber) likely_.Add(number);
  }

  int32_t Count() const { return all_.count; }

  std::optional<int32_t> NewNumber(int32_t old) {
    if (all_.IsDense()) return old;
    if (old >= kFirstDoubtfulNumber) return std::nullopt;
    if (likely_.IsDense()) return old;
    return renumbered_.try_emplace(old, renumbered_.size()).first->second;
  }

 private:
  struct Census {
    void Add(int32_t number) {
      highest = std::max(highest, number);
      ++count;
    }
    bool IsDense() const { return count >= highest * 3 / 10; }

    int32_t highest = -1;
    int32_t count = 0;
  };

  Census all_;
  Census likely_;
  std::unordered_map<int32_t, int32_t> renumbered_;
};

}  // namespace

bool PackedDateBefore(PackedDate a, PackedDate b) { return UnpackDate(a) < UnpackDate(b); }

// A stop is looked for between every two steps, as well as within them.
Error Salvage::Run() {
  if (OperationStopRequested()) return kErrUserCancelled;
  Scan();
  if (OperationStopRequested()) return kErrUserCancelled;
  NumberRecords();
  if (OperationStopRequested()) return kErrUserCancelled;
  if (const Error error = CopyRecords()) return error;
  for (int table = 1; table <= TableCount(); ++table) {
    if (OperationStopRequested()) return kErrUserCancelled;
    if (const Error error = ChainUnusedNumbers(table)) return error;
  }
  return OperationStopRequested() ? kErrUserCancelled : kNoErr;
}

StoredRecord Salvage::ReadRecordAt(BlockAddress address) {
  StoredRecord record = reader_.ReadHeader(address);
  if (!IsTableNumber(record.header.table)) record.state = RecordState::kWrongHeader;
  if (record.state == RecordState::kSound) reader_.CheckData(record, INT32_MAX);
  return record;
}

// The thermometer's total, in blocks of the first segment's size.
int32_t Salvage::BlocksToScan() const {
  if (old_.segments.Count() == 0) return 0;
  return static_cast<int32_t>(TotalFileLength(old_) / old_.segments[1].blockSize);
}

// Only a hint: a rebuild trusts no structure of the old file, and goes on without what it cannot
// read.
void Salvage::ReadOldAddressTables() {
  oldAddresses_.emplace(TableCount() + 1);
  if (!old_.trusted) return;
  for (int table = 1; table <= std::min(TableCount(), old_.tables.Count()); ++table) {
    const DataTable& entry = old_.tables[table];
    AddressTable addresses;
    std::vector<AddressEntry> page;
    std::vector<BlockAddress> found;
    bool whole = true;
    for (int32_t first = 0; whole && first < entry.recordCount; first += kRecordsPerAddressPage) {
      whole = !addresses.CopyPage(old_, entry.Place(), first / kRecordsPerAddressPage, page);
      const int32_t end = std::min(entry.recordCount - first, kRecordsPerAddressPage);
      whole = whole && std::ssize(page) >= end;
      for (int32_t slot = 0; whole && slot < end; ++slot) {
        if (page[slot].address > 0) found.push_back(page[slot].address);
      }
    }
    if (!whole) continue;
    std::ranges::sort(found);
    (*oldAddresses_)[table] = std::move(found);
  }
}

bool Salvage::IsLive(const Found& record) {
  if (!oldAddresses_) ReadOldAddressTables();
  const int table = record.table;
  return table >= 1 && table < std::ssize(*oldAddresses_) &&
         std::ranges::binary_search((*oldAddresses_)[table], record.address);
}

void Salvage::Scan() {
  const ScopedThermometer thermometer(GetIndexedString(text::kSearchingForRecords),
                                      ThermometerKind::kForeground,
                                      GetIndexedString(text::kBlocksUnit), BlocksToScan());
  for (const Segment& segment : old_.segments) ScanSegment(segment);
  // The blocks at the very end of a segment, too short for a record, were passed over unseen.
  if (!gOperationInterrupted) RedrawThermometer(BlocksToScan(), BlocksToScan());
}

// A damaged record is passed a block at a time, so that one that starts inside it is still found.
void Salvage::ScanSegment(const Segment& segment) {
  const int64_t blockSize = segment.blockSize;
  const int64_t end = reader_.FileLength(segment.number) - RecordHeader::kSize;
  const int32_t allBlocks = BlocksToScan();
  for (int64_t offset = kFirstDataOffset; offset < end && !gOperationInterrupted;) {
    const StoredRecord record = ReadRecordAt(MakeBlockAddress(segment.number, int32_t(offset)));
    int64_t next = offset + blockSize;
    if (record.state == RecordState::kSound) {
      const RecordHeader& header = record.header;
      found_.push_back({record.address, header.record, header.savedDate, uint8_t(header.table)});
      next = offset + record.Extent();
    }
    for (; offset < next; offset += blockSize) UpdateThermometer(++blocksScanned_, allBlocks);
  }
}

void Salvage::NumberRecords() {
  std::vector<Numbering> numberings(TableCount() + 1);
  for (const Found& record : found_) numberings[record.table].Note(record.number);

  // For each table and new number, the record that counts so far; and the others, which are given
  // numbers once every number has been handed out.
  std::vector<std::vector<Found*>> chosen(TableCount() + 1);
  std::vector<std::vector<Found*>> others(TableCount() + 1);
  for (int table = 1; table <= TableCount(); ++table)
    chosen[table].reserve(numberings[table].Count());
  for (Found& record : found_) {
    record.number = numberings[record.table].NewNumber(record.number).value_or(kLeftBehind);
    if (record.number == kLeftBehind) continue;
    std::vector<Found*>& table = chosen[record.table];
    if (std::ssize(table) <= record.number) table.resize(record.number + 1);
    Found*& best = table[record.number];
    Found* other = &record;
    if (!best || PackedDateBefore(best->savedDate, record.savedDate)) std::swap(best, other);
    if (!other) continue;
    if (IsLive(*best) && IsLive(*other)) {
      others[record.table].push_back(other);
    } else {
      other->number = kLeftBehind;
    }
  }
  for (int table = 1; table <= TableCount(); ++table) {
    for (Found* record : others[table]) {
      record->number = int32_t(chosen[table].size());
      chosen[table].push_back(record);
      ++renumbered_;
    }
  }
  for (const std::vector<Found*>& table : chosen) recordCounts_.push_back(int32_t(table.size()));
}

Error Salvage::CopyRecords() {
  DataFileFiller filler(made_);
  if (const Error error = filler.AddTables(old_)) return error;
  for (int table = 1; table <= TableCount(); ++table) {
    DataTable& entry = made_.tables[table];
    entry.recordCount = recordCounts_[table];
    // The counter may have been lost with the table list; it was never below the number of records.
    if (!old_.trusted) entry.sequenceNumber = std::max(entry.sequenceNumber, entry.recordCount);
  }

  const auto total = static_cast<int32_t>(found_.size());
  const ScopedThermometer thermometer(GetIndexedString(text::kSalvagingRecords),
                                      ThermometerKind::kForeground,
                                      GetIndexedString(text::kRecordsUnit), total);
  int32_t done = 0;
  for (const Found& found : found_) {
    UpdateThermometer(++done, total);
    if (gOperationInterrupted) return kErrUserCancelled;
    if (found.number == kLeftBehind) continue;
    // A record that was sound a moment ago is not given up in silence.
    const StoredRecord record = ReadRecordAt(found.address);
    if (record.state != RecordState::kSound) return kErrIo;
    const Result<ByteSpan> data = reader_.ReadNativeData(record);
    if (!data) return data.GetError();
    if (const Error error = filler.AddRecord(found.table, found.number, found.savedDate, *data,
                                             ProvenNativeChecksum(record))) {
      return error;
    }
    ++kept_;
  }
  return filler.Flush();
}

Error Salvage::ChainUnusedNumbers(int table) {
  const int32_t count = recordCounts_[table];
  const ScopedThermometer thermometer(TableStageName(text::kFinishingTable, table),
                                      ThermometerKind::kForeground,
                                      GetIndexedString(text::kRecordsUnit), count);
  for (int32_t number = 0; number < count; ++number) {
    UpdateThermometer(number + 1, count);
    if (gOperationInterrupted) return kErrUserCancelled;
    const Result<AddressEntry> entry = made_.RecordAddress(table, number);
    if (!entry) return entry.GetError();
    if (const Error error = entry->address ? kNoErr : made_.LinkFreeRecord(table, number)) {
      return error;
    }
  }
  return kNoErr;
}

}  // namespace zq

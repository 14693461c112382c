#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "foundation/text/date_record.h"
#include "maintenance/record_reader.h"

namespace zq {

bool PackedDateBefore(PackedDate a, PackedDate b);

// Saves the records of a data file without trusting any of its structures:
//
// 1. Scan: try every block of every segment as the start of a record, and note the sound ones.
// 2. Number: a table keeps its record numbers unless under 30% of them are in use; then its records
//    are numbered anew in the order found. Of two records that claim one number the newer counts.
//    When the old address table leads to both, both are live records, as a sort cut short leaves
//    them: the other is kept too, under a number at the end of the table. Otherwise it is an
//    earlier version of the record, which a save left behind.
// 3. Copy: write the chosen records into the new file, and chain the unused numbers as deleted.
//
// A stop gives kErrUserCancelled.
class Salvage {
 public:
  Salvage(const DataFile& old, DataFile& made) : old_(old), made_(made), reader_(old) {}

  Error Run();
  int32_t Kept() const { return kept_; }
  // The records that were given new numbers because another claimed theirs.
  int32_t Renumbered() const { return renumbered_; }

 private:
  static constexpr int32_t kLeftBehind = -1;

  struct Found {
    BlockAddress address;
    int32_t number;  // the old one; after numbering the new one, or kLeftBehind
    PackedDate savedDate;
    uint8_t table;
  };

  StoredRecord ReadRecordAt(BlockAddress address);
  void Scan();
  void ScanSegment(const Segment& segment);
  int32_t BlocksToScan() const;
  void ReadOldAddressTables();
  // Whether the old address table leads to the record, under whatever number. The tables are read
  // at the first call, and only records that claim one number ask.
  bool IsLive(const Found& record);
  void NumberRecords();
  Error CopyRecords();
  Error ChainUnusedNumbers(int table);

  const DataFile& old_;
  DataFile& made_;
  RecordReader reader_;
  std::deque<Found> found_;
  // By table, the addresses that its old address table gives, in order; empty when it could not be
  // read whole. Nothing until the first record whose liveness is asked.
  std::optional<std::vector<std::vector<BlockAddress>>> oldAddresses_;
  std::vector<int32_t> recordCounts_;  // of the new file, by table
  int32_t blocksScanned_ = 0;
  int32_t kept_ = 0;
  int32_t renumbered_ = 0;
};

}  // namespace zq

#pragma once

#include <deque>
#include <vector>

#include "foundation/text/date_record.h"
#include "maintenance/record_reader.h"

namespace zq {

bool PackedDateBefore(PackedDate a, PackedDate b);

// Saves the records of a data file without trusting any of its structures:
//
// 1. Scan: try every block of every segment as the start of a record, and note the sound ones.
// 2. Number: a table keeps its record numbers unless under 30% of them are in use; then its records
//    are numbered anew in the order found. Of two records that claim one number the newer keeps
//    it, and the other, unless it is a copy of the same data, is given a number at the end of the
//    table: a sort cut short leaves two sound records under one number, and neither may be lost.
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
    uint16_t checksum;
    int32_t length;
  };

  StoredRecord ReadRecordAt(BlockAddress address);
  void Scan();
  void ScanSegment(const Segment& segment);
  int32_t BlocksToScan() const;
  void NumberRecords();
  bool SameData(const Found& a, const Found& b);
  Error CopyRecords();
  Error ChainUnusedNumbers(int table);

  const DataFile& old_;
  DataFile& made_;
  RecordReader reader_;
  std::deque<Found> found_;
  std::vector<int32_t> recordCounts_;  // of the new file, by table
  int32_t blocksScanned_ = 0;
  int32_t kept_ = 0;
  int32_t renumbered_ = 0;
};

}  // namespace zq

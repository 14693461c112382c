#pragma once

#include <optional>

#include "selection/records/record_set.h"
#include "selection/sort/radix_sort.h"
#include "storage/file/block_runs.h"
#include "storage/format/packed_record.h"
#include "storage/records/field_value.h"

// The orders in which many records of a table are visited.

namespace zq {

struct ScannedRecord {
  int32_t record;
  // The packed record in native order, until the next call or yield. It is empty for a record that
  // has to be loaded in the usual way: a deleted or damaged one, or one that the transaction holds.
  ByteSpan image = {};
};

// Gives first the candidates that are in the cache, with their images, then the others in ascending
// order. Inside a transaction all come in ascending order.
class TwoPassScan {
 public:
  TwoPassScan(int table, const RecordSet& candidates);

  std::optional<ScannedRecord> ScanNextRecord();

 private:
  int table_;
  RecordSet waiting_;
  int32_t next_ = 0;
  bool firstPass_;
};

// Gives first the candidates that need no read, then the others in the order in which they lie in
// the data file, reading many at a time. It reports nothing. A record that is saved during the
// scan may be seen as it was before.
class ReadAheadScan {
 public:
  // The least that a meter is advanced for a record that has to be read.
  static constexpr int kStepsPerRecord = 2;

  // The candidates must outlive it.
  ReadAheadScan(int table, const RecordSet& candidates, ProgressMeter* meter = nullptr);

  // Nothing at the end, or once the meter says stop.
  std::optional<ScannedRecord> ReadNextRecordBuffered();

 private:
  std::optional<ScannedRecord> NextWithoutRead();
  ScannedRecord TakeBufferedRecord(BlockAddress address, int32_t record);

  int table_;
  const RecordSet& candidates_;
  ProgressMeter* meter_;
  int32_t nextCandidate_ = 0;  // -1 once all have been looked at
  std::vector<SortItem> places_;
  size_t nextPlace_ = 0;
  RunReader reader_;
  Bytes converted_;
};

// A record's place as an item that sorts by segment and position, and the way back.
inline SortItem PlaceItem(BlockAddress address, int32_t record) {
  return {uint64_t(SegmentOf(address)) << 32 | OffsetOf(address), static_cast<uint32_t>(record)};
}
inline BlockAddress AddressOfPlace(const SortItem& place) {
  return MakeBlockAddress(place.key >> 32, static_cast<int32_t>(place.key));
}
// False when the meter says stop.
bool SortRecordsByAddress(std::span<SortItem> places, ProgressMeter* meter);

// The fixed-width fields of a packed record, its field table read once for them all.
class ImageFields {
 public:
  explicit ImageFields(ByteSpan image);

  // The bytes of the field, provided that it is stored as that type.
  std::optional<ByteSpan> Read(int field, FieldType type) const;

 private:
  std::optional<PackedHead> head_;
};

// The bytes of a fixed-width field of a packed record, provided that it is stored as that type.
std::optional<ByteSpan> ReadImageField(ByteSpan image, int field, FieldType type);

}  // namespace zq

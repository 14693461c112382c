#pragma once

#include <vector>

#include "storage/file/data_file.h"

namespace zq {

// The live records of a table in the order in which they lie in the file. The records of a sorted
// table are scattered all over it, and a walk in the order of their numbers would read the file
// many times over; in this order it is read once.
class FileOrder {
 public:
  struct Place {
    BlockAddress address;
    int32_t number;
  };

  // An error when an address page cannot be read, or when an address names no place in an open
  // segment: the table is then only fit to be walked by number.
  static Result<FileOrder> Of(DataFile& file, int table);

  int32_t Count() const { return liveCount_; }
  // Calls visit(Place) for each, in order, while it returns true. An error of an address page.
  template <class Visit>
  Error ForEach(Visit visit) const;

 private:
  FileOrder(DataFile& file, int table) : file_(&file), table_(table) {}

  Error Survey();
  Error Gather();
  void SortBuckets();
  template <class Visit>
  Error ForEachEntry(Visit visit) const;
  // In units of 64 bytes from the start of the first segment, which keeps the order of addresses.
  // The address must lie in an open segment.
  uint64_t Unit(BlockAddress address) const {
    return segmentStarts_[SegmentOf(address)] + (OffsetOf(address) >> kUnitShift);
  }

  static constexpr int kUnitShift = 6;

  DataFile* file_;
  int table_;
  int32_t liveCount_ = 0;
  bool inNumberOrder_ = true;
  std::vector<uint64_t> segmentStarts_;  // by segment number, and one past the last
  // Only when the records are out of order: the unit of each, above its number.
  std::vector<uint64_t> places_;
  std::vector<uint32_t> bucketEnds_;
  int bucketShift_ = 0;
};

template <class Visit>
Error FileOrder::ForEachEntry(Visit visit) const {
  DataTable& table = file_->tables[table_];
  const int32_t count = table.recordCount;
  std::vector<AddressEntry> entries;
  for (int32_t page = 0; page * kRecordsPerAddressPage < count; ++page) {
    if (const Error error = table.addresses.CopyPage(*file_, table.Place(), page, entries)) {
      return error;
    }
    const int32_t first = page * kRecordsPerAddressPage;
    const int32_t end = std::min(count, first + kRecordsPerAddressPage);
    for (int32_t number = first; number < end; ++number) {
      const BlockAddress address = entries[number - first].address;
      if (address >= 0 && !visit(Place{address, number})) return kNoErr;
    }
  }
  return kNoErr;
}

template <class Visit>
Error FileOrder::ForEach(Visit visit) const {
  if (inNumberOrder_) return ForEachEntry(visit);
  int segment = 1;
  for (const uint64_t place : places_) {
    const uint64_t unit = place >> 32;
    while (segment + 1 < std::ssize(segmentStarts_) && unit >= segmentStarts_[segment + 1]) {
      ++segment;
    }
    const auto offset = static_cast<int32_t>((unit - segmentStarts_[segment]) << kUnitShift);
    if (!visit(Place{MakeBlockAddress(segment, offset), static_cast<int32_t>(place)})) break;
  }
  return kNoErr;
}

}  // namespace zq

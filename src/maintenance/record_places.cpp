/*
 * Turns record addresses into bits, one for each 64-byte unit, with the segments laid end to end.
 * A map starts empty; it is filled either from a table's address pages, which also builds the sum
 * and gives up at the first error, or place by place through Add, which leaves the sum alone. The
 * last function uses no map and looks through the address pages from the record count on.
 */
#include "maintenance/record_places.h"

#include <random>

#include "storage/file/data_file_setup.h"

namespace zq {

RecordPlaces::RecordPlaces(const DataFile& file)
    : key_(uint64_t{std::random_device()()} << 32 | std::random_device()()),
      segmentStarts_(file.segments.Count() + 2) {
  for (const Segment& segment : file.segments) {
    // Running totals, so each segment must come after the one numbered before it. Segments of 640
    // and 100 bytes take 10 and 2 units, which gives 0, 0, 10, 12: index 0 is unused, and the last
    // entry is the total that sizes the bits.
    segmentStarts_[segment.number + 1] =
        segmentStarts_[segment.number] + DivideRoundingUp<int64_t>(segment.size, 1 << kUnitShift);
  }
  bits_.resize(DivideRoundingUp<uint64_t>(segmentStarts_.back(), kWordBits));
}

Result<RecordPlaces> RecordPlaces::Of(DataFile& file, int table) {
  RecordPlaces places(file);
  if (const Error error = places.Mark(file, table)) return error;
  return places;
}

void RecordPlaces::Add(const DataFile& file, BlockAddress address) {
  if (!file.Contains(address, 1)) return;
  const uint64_t unit = segmentStarts_[SegmentOf(address)] + (OffsetOf(address) >> kUnitShift);
  const uint64_t bit = uint64_t{1} << unit % kWordBits;
  // Counted before the bit is set, so a place noted twice counts once. Unit 70 is bit 6 of word 1.
  count_ += (bits_[unit / kWordBits] & bit) == 0;
  bits_[unit / kWordBits] |= bit;
}

Error RecordPlaces::Mark(DataFile& file, int table) {
  DataTable& entries = file.tables[table];
  std::vector<AddressEntry> page;
  for (int32_t first = 0; first < entries.recordCount; first += kRecordsPerAddressPage) {
    const int32_t pageNumber = first / kRecordsPerAddressPage;
    if (const Error error = entries.addresses.CopyPage(file, entries.Place(), pageNumber, page)) {
      return error;
    }
    const int32_t end = std::min(entries.recordCount, first + kRecordsPerAddressPage);
    for (int32_t number = first; number < end; ++number) {
      const BlockAddress address = page[number - first].address;
      if (address < 0) continue;
      if (!file.Contains(address, 1)) return kErrEndOfFile;
      const uint64_t unit = segmentStarts_[SegmentOf(address)] + (OffsetOf(address) >> kUnitShift);
      uint64_t& word = bits_[unit / kWordBits];
      const uint64_t bit = uint64_t{1} << unit % kWordBits;
      // Two addresses that differ but fall within the same 64 bytes fail here too.
      if (word & bit) return kErrDamagedDataFile;
      word |= bit;
      sum_ += Term(number, address);
      ++count_;
    }
  }
  return kNoErr;
}

Result<std::vector<int32_t>> LiveRecordsPastCount(DataFile& file, int table) {
  DataTable& entries = file.tables[table];
  std::vector<int32_t> live;
  std::vector<AddressEntry> page;
  for (int32_t pageNumber = entries.recordCount / kRecordsPerAddressPage;
       pageNumber < entries.addressPageCount; ++pageNumber) {
    const int32_t first = pageNumber * kRecordsPerAddressPage;
    if (const Error error = entries.addresses.CopyPage(file, entries.Place(), pageNumber, page)) {
      // Only the first page visited can begin below the count. When the count is an exact multiple
      // of the page size, even that page lies wholly past it, and its failure is returned.
      if (first < entries.recordCount) continue;
      return error;
    }
    for (int32_t slot = std::max(entries.recordCount - first, 0); slot < std::ssize(page); ++slot) {
      // The entries of a page are zeros until a record is given one.
      if (page[slot].address > 0) live.push_back(first + slot);
    }
  }
  return live;
}

}  // namespace zq

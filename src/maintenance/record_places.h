#pragma once

#include <bit>
#include <vector>

#include "storage/file/data_file.h"

namespace zq {

// Where the live records of a table lie, one bit for each 64 bytes of the file, so that they can be
// read in the order of the file whatever the order of their numbers: the records of a sorted table
// lie all over it, and a walk by number would read it many times over.
//
// A walk in this order learns each record's number from its header. Whether every record was met at
// its own address shows in a sum over the pairs of number and address, which the walk adds up as it
// goes and which the address table gives here. The terms are hashed with a key drawn for each run,
// so that no file can be made to match by chance or by design.
class RecordPlaces {
 public:
  // An error when an address page cannot be read, when two records share a place or when one lies
  // outside every open segment: the table is then only fit to be walked by number.
  static Result<RecordPlaces> Of(DataFile& file, int table);
  // No places yet, for the caller to add. It then has no sum.
  static RecordPlaces Empty(const DataFile& file) { return RecordPlaces(file); }
  // Notes a place in the file; one outside every open segment, or one noted already, changes
  // nothing.
  void Add(const DataFile& file, BlockAddress address);

  // Calls visit(BlockAddress) for each place, in the order of the file, while it returns true.
  template <class Visit>
  void ForEach(Visit visit) const;

  uint64_t Term(int32_t number, BlockAddress address) const;
  uint64_t Sum() const { return sum_; }
  int32_t Count() const { return count_; }  // of the places, one for each live record

 private:
  static constexpr int kUnitShift = 6;
  static constexpr int kWordBits = 64;

  RecordPlaces(const DataFile& file);
  Error Mark(DataFile& file, int table);

  uint64_t key_;
  uint64_t sum_ = 0;
  int32_t count_ = 0;
  std::vector<uint64_t> segmentStarts_;  // in units, by segment number, and one past the last
  std::vector<uint64_t> bits_;           // one for each unit of the segments laid end to end
};

inline uint64_t RecordPlaces::Term(int32_t number, BlockAddress address) const {
  uint64_t x = (uint64_t(uint32_t(number)) << 32 | uint32_t(address)) ^ key_;
  x = (x ^ x >> 30) * 0xBF58476D1CE4E5B9;
  x = (x ^ x >> 27) * 0x94D049BB133111EB;
  return x ^ x >> 31;
}

template <class Visit>
void RecordPlaces::ForEach(Visit visit) const {
  int segment = 1;
  for (size_t word = 0; word < bits_.size(); ++word) {
    for (uint64_t bits = bits_[word]; bits; bits &= bits - 1) {
      const uint64_t unit = word * kWordBits + std::countr_zero(bits);
      while (unit >= segmentStarts_[segment + 1]) ++segment;
      const auto offset = static_cast<int32_t>((unit - segmentStarts_[segment]) << kUnitShift);
      if (!visit(MakeBlockAddress(segment, offset))) return;
    }
  }
}

// The numbers past a table's record count to which its pages of addresses still give a place. Every
// operation but the rebuild walks the records up to the count, so such records would be out of its
// reach. An error when a page wholly past the count cannot be read; a page that holds records
// below it too is left to the walk over those, which tells when it cannot be read.
Result<std::vector<int32_t>> LiveRecordsPastCount(DataFile& file, int table);

}  // namespace zq

#include "maintenance/file_order.h"

#include <algorithm>
#include <bit>

namespace zq {
namespace {

// A bucket of the sort holds this many records on average; they are then put in order in place.
constexpr int32_t kRecordsPerBucket = 4;
constexpr ptrdiff_t kLargestInsertionSort = 32;

}  // namespace

Result<FileOrder> FileOrder::Of(DataFile& file, int table) {
  FileOrder order(file, table);
  if (const Error error = order.Survey()) return error;
  if (!order.inNumberOrder_) {
    if (const Error error = order.Gather()) return error;
    order.SortBuckets();
  }
  return order;
}

// Counts the records, checks their addresses and sees whether they are in order already; and, in
// case they are not, how many fall into each bucket.
Error FileOrder::Survey() {
  segmentStarts_.assign(file_->segments.Count() + 2, 0);
  for (const Segment& segment : file_->segments) {
    segmentStarts_[segment.number + 1] =
        segmentStarts_[segment.number] + DivideRoundingUp<int64_t>(segment.size, 1 << kUnitShift);
  }
  const uint64_t units = segmentStarts_.back();
  const uint64_t buckets =
      std::max<uint64_t>(1, file_->tables[table_].recordCount / kRecordsPerBucket);
  while ((units >> bucketShift_) > buckets) ++bucketShift_;
  std::vector<uint32_t> counts((units >> bucketShift_) + 1);

  uint64_t previous = 0;
  bool valid = true;
  const Error error = ForEachEntry([&](Place place) {
    valid = file_->Contains(place.address, 1);
    if (!valid) return false;
    const uint64_t unit = Unit(place.address);
    inNumberOrder_ &= liveCount_ == 0 || unit > previous;
    previous = unit;
    ++counts[unit >> bucketShift_];
    ++liveCount_;
    return true;
  });
  if (error) return error;
  if (!valid) return kErrEndOfFile;
  if (!inNumberOrder_) {
    bucketEnds_.resize(counts.size());
    uint32_t end = 0;
    for (size_t bucket = 0; bucket < counts.size(); ++bucket) {
      bucketEnds_[bucket] = end += counts[bucket];
    }
  }
  return kNoErr;
}

// A counting sort by bucket, filled from the end of each. The pages are read a second time, and
// must say what they said the first.
Error FileOrder::Gather() {
  places_.resize(liveCount_);
  std::vector<uint32_t> next = bucketEnds_;
  bool same = true;
  int32_t gathered = 0;
  const Error error = ForEachEntry([&](Place place) {
    same = file_->Contains(place.address, 1);
    if (!same) return false;
    const uint64_t bucket = Unit(place.address) >> bucketShift_;
    same = next[bucket] > (bucket == 0 ? 0 : bucketEnds_[bucket - 1]);
    if (!same) return false;
    places_[--next[bucket]] = Unit(place.address) << 32 | static_cast<uint32_t>(place.number);
    ++gathered;
    return true;
  });
  if (error) return error;
  return same && gathered == liveCount_ ? kNoErr : kErrEndOfFile;
}

void FileOrder::SortBuckets() {
  uint32_t start = 0;
  for (const uint32_t end : bucketEnds_) {
    const auto first = places_.begin() + start;
    const auto last = places_.begin() + end;
    if (last - first > kLargestInsertionSort) {
      std::sort(first, last);
    } else {
      for (auto place = first; place != last; ++place) {
        std::rotate(std::upper_bound(first, place, *place), place, place + 1);
      }
    }
    start = end;
  }
  bucketEnds_ = {};
}

}  // namespace zq

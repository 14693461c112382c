#include "maintenance/verify/claim_map.h"

#include "foundation/memory/bit_array.h"
#include "foundation/memory/handles.h"

namespace zq {

Error ClaimMap::Load() {
  segments_.clear();
  for (const Segment& segment : file_.segments) {
    if (const Error error = LoadSegment(segment, segments_.emplace_back())) return error;
  }
  return kNoErr;
}

Error ClaimMap::LoadSegment(const Segment& segment, SegmentClaimMap& map) const {
  const BlockAddress table =
      MakeBlockAddress(segment.number, segment.BitmapTableOffset(segment.number));
  Result<std::vector<int32_t>> pages = file_.ReadLongs(table, segment.BitmapPageCount());
  if (!pages) return pages.GetError();
  map.pages = *std::move(pages);

  map.bits = OwnedHandle(NewHandleChecked(std::ssize(map.pages) * kBitmapPageSize));
  if (!map.bits) return kErrMemoryFull;
  for (size_t page = 0; page < map.pages.size(); ++page) {
    const MutableByteSpan bits = map.bits.Span().subspan(page * kBitmapPageSize, kBitmapPageSize);
    if (const Error error = file_.ReadAtRecordAddress(map.pages[page], bits)) return error;
  }
  return kNoErr;
}

bool ClaimMap::MarkBlocksUsed(BlockAddress address, int32_t length, int32_t skipped) {
  if (!file_.Contains(address, length)) return false;
  const Segment& segment = *file_.SegmentAt(address);
  const MutableByteSpan bits = segments_[segment.number - 1].bits.Span();
  const int32_t first = OffsetOf(address) >> segment.blockShift;
  const int64_t end = first + ((int64_t{length} + segment.blockSize - 1) >> segment.blockShift);

  bool allWereThere = true;
  for (int32_t block = first + skipped; block < end; ++block) {
    allWereThere &= TestBit(bits, block);
    ClearBit(bits, block);
  }
  return allWereThere;
}

}  // namespace zq

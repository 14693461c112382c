/*
 * Keeps block bitmaps in memory as a ledger in which a set bit means a block not yet claimed. Load
 * fills one entry per segment and has to succeed before anything is claimed. A claim then turns an
 * item's byte range into a range of blocks and clears their bits. Take and Restore copy the bits
 * out and back, so that a stretch of claims can be undone.
 */
#include "maintenance/verify/claim_map.h"

#include "foundation/memory/bit_array.h"
#include "foundation/memory/handles.h"

namespace zq {

Error ClaimMap::Load() {
  segments_.clear();
  for (const Segment& segment : file_.segments) {
    // Segment n is later looked up at n - 1, so the entries follow the order of the file's
    // segments. After an error the last entry is unfinished, and the map is unfit for claims until
    // a Load succeeds.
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
  const int64_t first = OffsetOf(address) >> segment.blockShift;
  // A part of a block counts as a whole one: with 512-byte blocks, 1000 bytes take (1000 + 511) >>
  // 9 = 2.
  const int64_t end = first + ((int64_t{length} + segment.blockSize - 1) >> segment.blockShift);
  return first + skipped >= end || MarkBlockRunUsed(segment.number, first + skipped, end);
}

// A word at a time: most runs are of a block or two, but they lie side by side. The bits are whole
// bitmap pages, so every word that holds a block of the segment lies in them.
bool ClaimMap::MarkBlockRunUsed(int segment, int64_t first, int64_t end) {
  constexpr int64_t kWordBits = 64;
  uint8_t* const bits = segments_[segment - 1].bits.Span().data();
  bool allWereThere = true;
  for (int64_t block = first; block < end;) {
    uint8_t* const place = bits + block / kWordBits * sizeof(uint64_t);
    const int64_t from = block % kWordBits;
    const int64_t to = std::min(kWordBits, from + (end - block));
    // For blocks 70 to 73, `from` is 6 and `to` is 10, which gives the mask 0x3C0 in the word at
    // byte 8. A full word shifts by 0 here, where 1 << 64 would be undefined.
    const uint64_t mask = (~uint64_t{0} >> (kWordBits - (to - from))) << from;
    // Little-endian on any machine, so that block n is bit n % 8 of byte n / 8.
    const uint64_t word = LoadInteger<uint64_t>(place, ByteOrder::kLittle);
    allWereThere &= (word & mask) == mask;
    StoreInteger<uint64_t>(place, word & ~mask, ByteOrder::kLittle);
    block += to - from;
  }
  return allWereThere;
}

ClaimMap::Snapshot ClaimMap::Take() const {
  Snapshot snapshot;
  for (const SegmentClaimMap& map : segments_) {
    const ByteSpan bits = map.bits.Span();
    snapshot.emplace_back(bits.begin(), bits.end());
  }
  return snapshot;
}

// The snapshot must come from the same Load: the copy checks neither the number of segments nor
// their sizes.
void ClaimMap::Restore(const Snapshot& snapshot) {
  for (size_t segment = 0; segment < segments_.size(); ++segment) {
    std::ranges::copy(snapshot[segment], segments_[segment].bits.Span().begin());
  }
}

}  // namespace zq

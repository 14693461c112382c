#pragma once

#include <vector>

#include "platform/memory/memory.h"
#include "storage/file/data_file.h"

namespace zq {

// A private copy of every segment's block bitmap, in which each block can be claimed once. Claiming
// clears the block's bit; nothing is ever written back.
class ClaimMap {
 public:
  // The claims of a stretch of the walk, to be taken back if it has to be walked again.
  using Snapshot = std::vector<Bytes>;

  explicit ClaimMap(const DataFile& file) : file_(file) {}

  // Reads the bitmaps afresh. kErrMemoryFull, or why one cannot be read.
  Error Load();
  std::span<const BlockAddress> BitmapPages(int segment) const {
    return segments_[segment - 1].pages;
  }

  // Claims the blocks of an item, without the first `skipped`. False when the item does not lie in
  // a segment, or when any block was free or taken; the others are claimed all the same.
  bool MarkBlocksUsed(BlockAddress address, int32_t length, int32_t skipped = 0);
  // Claims the blocks from `first` to before `end` of a segment, all of which lie in it.
  bool MarkBlockRunUsed(int segment, int64_t first, int64_t end);

  Snapshot Take() const;
  void Restore(const Snapshot& snapshot);

 private:
  struct SegmentClaimMap {
    std::vector<BlockAddress> pages;
    OwnedHandle bits;
  };

  Error LoadSegment(const Segment& segment, SegmentClaimMap& map) const;

  const DataFile& file_;
  std::vector<SegmentClaimMap> segments_;
};

}  // namespace zq

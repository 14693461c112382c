#pragma once

#include <map>
#include <vector>

#include "platform/memory/bytes.h"

namespace zq {

// The blocks of a segment that are in use, in pages of 4096. Blocks beyond the pages are free.
class BlockBitmap {
 public:
  int32_t PageCount() const { return static_cast<int32_t>(changed_.size()); }
  // New pages are empty and count as changed.
  void Resize(int32_t pageCount);
  // A page as it is stored.
  MutableByteSpan Page(int32_t page);
  bool IsChanged(int32_t page) const { return changed_[page]; }
  void MarkWritten(int32_t page) { changed_[page] = false; }

  // The first run of `count` free blocks that starts at or after `lowest`.
  int32_t FindFreeRun(int32_t count, int32_t lowest);
  // Adds pages as needed.
  void ClaimRun(int32_t first, int32_t count);
  void ReleaseRun(int32_t first, int32_t count);
  bool IsRunFree(int32_t first, int32_t count) const;

 private:
  int32_t BlockCount() const { return static_cast<int32_t>(bytes_.size()) * 8; }
  uint64_t Word(int32_t block) const;
  int32_t NextBlock(int32_t from, int32_t end, bool used) const;
  void Mark(int32_t first, int32_t end, bool used);

  // The pages as they are stored, read and changed a little-endian word of 64 blocks at a time.
  Bytes bytes_;
  std::vector<bool> changed_;
  // Puts the start of the length asked for last back into the map, before the map is used.
  void StoreLastSearchStart();

  // For each length asked for: no free run of that length starts below this block. The entry of
  // the length asked for last is kept outside the map, since most runs ask for the same length.
  std::map<int32_t, int32_t> searchStarts_;
  static constexpr int32_t kNoCount = -1;
  int32_t lastCount_ = kNoCount;
  int32_t lastSearchStart_ = 0;
};

}  // namespace zq

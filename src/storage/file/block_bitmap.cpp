#include "storage/file/block_bitmap.h"

#include <algorithm>
#include <bit>

#include "storage/format/data_file_format.h"

namespace zq {
namespace {

// Little-endian words put block k at bit k & 7 of byte k >> 3, as the file does.
constexpr int32_t kWordBits = 64;
constexpr int32_t kWordsPerPage = kBlocksPerBitmapPage / kWordBits;

}  // namespace

void BlockBitmap::Resize(int32_t pageCount) {
  words_.resize(size_t(pageCount) * kWordsPerPage);
  changed_.resize(pageCount, true);
}

MutableByteSpan BlockBitmap::Page(int32_t page) {
  return {reinterpret_cast<uint8_t*>(&words_[size_t(page) * kWordsPerPage]), kBitmapPageSize};
}

// The first block in [from, end) that is used, or free; `end` when there is none.
int32_t BlockBitmap::NextBlock(int32_t from, int32_t end, bool used) const {
  const int32_t mapped = std::min(end, BlockCount());
  while (from < mapped) {
    const uint64_t word = words_[from / kWordBits];
    if (const uint64_t wanted = (used ? word : ~word) >> (from % kWordBits)) {
      return std::min(end, from + std::countr_zero(wanted));
    }
    from += kWordBits - from % kWordBits;
  }
  return used ? end : std::min(from, end);
}

void BlockBitmap::StoreLastSearchStart() {
  if (lastCount_ != kNoCount) searchStarts_[lastCount_] = lastSearchStart_;
  lastCount_ = kNoCount;
}

int32_t BlockBitmap::FindFreeRun(int32_t count, int32_t lowest) {
  if (count != lastCount_) {
    StoreLastSearchStart();
    const auto [known, isNew] = searchStarts_.try_emplace(count, lowest);
    // Where no shorter run fits, this one does not either.
    if (isNew && known != searchStarts_.begin()) known->second = std::prev(known)->second;
    lastCount_ = count;
    lastSearchStart_ = known->second;
  }
  int32_t first = std::max(lastSearchStart_, lowest);
  for (;;) {
    first = NextBlock(first, INT32_MAX, false);
    const int32_t obstacle = NextBlock(first, first + count, true);
    if (obstacle == first + count) return lastSearchStart_ = first;
    first = obstacle;
  }
}

void BlockBitmap::ClaimRun(int32_t first, int32_t count) {
  if (first + count > BlockCount()) Resize(DivideRoundingUp(first + count, kBlocksPerBitmapPage));
  Mark(first, first + count, true);
}

void BlockBitmap::ReleaseRun(int32_t first, int32_t count) {
  Mark(first, std::min(first + count, BlockCount()), false);
  StoreLastSearchStart();
  for (auto& [length, start] : searchStarts_) start = std::min(start, first - length + 1);
}

bool BlockBitmap::IsRunFree(int32_t first, int32_t count) const {
  return NextBlock(first, first + count, true) == first + count;
}

void BlockBitmap::Mark(int32_t first, int32_t end, bool used) {
  while (first < end) {
    const int32_t shift = first % kWordBits;
    const int32_t count = std::min(end - first, kWordBits - shift);
    const uint64_t mask = (~uint64_t{0} >> (kWordBits - count)) << shift;
    uint64_t& word = words_[first / kWordBits];
    word = used ? word | mask : word & ~mask;
    changed_[first / kBlocksPerBitmapPage] = true;
    first += count;
  }
}

}  // namespace zq

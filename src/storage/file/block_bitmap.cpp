#include "storage/file/block_bitmap.h"

#include <algorithm>
#include <bit>

#include "storage/format/data_file_format.h"

namespace zq {
namespace {

// The file puts block k at bit k & 7 of byte k >> 3, so block k is bit k % 64 of little-endian
// word k / 64, whatever the host's order.
constexpr int32_t kWordBits = 64;
constexpr size_t kWordBytes = sizeof(uint64_t);

}  // namespace

void BlockBitmap::Resize(int32_t pageCount) {
  bytes_.resize(size_t(pageCount) * kBitmapPageSize);
  changed_.resize(pageCount, true);
}

MutableByteSpan BlockBitmap::Page(int32_t page) {
  return std::span(bytes_).subspan(size_t(page) * kBitmapPageSize, kBitmapPageSize);
}

// The word of 64 blocks that holds the block.
uint64_t BlockBitmap::Word(int32_t block) const {
  return LoadInteger<uint64_t>(&bytes_[size_t(block / kWordBits) * kWordBytes], ByteOrder::kLittle);
}

// The first block in [from, end) that is used, or free; `end` when there is none.
// Inlined into the searches: it runs twice for every allocation.
__attribute__((always_inline)) inline int32_t BlockBitmap::NextBlock(int32_t from, int32_t end,
                                                                     bool used) const {
  const int32_t mapped = std::min(end, BlockCount());
  while (from < mapped) {
    const uint64_t word = Word(from);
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
    const uint64_t word = Word(first);
    StoreInteger<uint64_t>(&bytes_[size_t(first / kWordBits) * kWordBytes],
                           used ? word | mask : word & ~mask, ByteOrder::kLittle);
    changed_[first / kBlocksPerBitmapPage] = true;
    first += count;
  }
}

}  // namespace zq

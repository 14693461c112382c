#include "platform/memory/bytes.h"

#include <sys/mman.h>
#include <unistd.h>

namespace zq {
namespace {

// Below this a block is not worth a large page: it would hold little else.
constexpr size_t kLargePageBlock = size_t{4} << 20;

template <class T>
void SwapEach(MutableByteSpan values) {
  for (size_t at = 0; at + sizeof(T) <= values.size(); at += sizeof(T)) {
    uint8_t* place = values.data() + at;
    StoreInteger<T>(place, LoadInteger<T>(place, ByteOrder::kBig), ByteOrder::kLittle);
  }
}

}  // namespace

void ReserveBytes(Bytes& bytes, size_t capacity) {
  if (capacity <= bytes.capacity()) return;
  bytes.reserve(capacity);
  if (capacity < kLargePageBlock) return;
  // Only the whole pages of the block; the advice is a hint, and its failure changes nothing.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(bytes.data());
  const uintptr_t first = (start + page - 1) & ~(page - 1);
  const uintptr_t end = (start + capacity) & ~(page - 1);
  if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void ReleaseRoomPastBytes(Bytes& bytes) {
  if (bytes.capacity() < kLargePageBlock) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(bytes.data());
  const uintptr_t first = (start + bytes.size() + page - 1) & ~(page - 1);
  const uintptr_t end = (start + bytes.capacity()) & ~(page - 1);
  // Nothing lives past the size, so the pages may come back as zeros; a failure changes nothing.
  if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

void TbxSwap16Array(MutableByteSpan values) { SwapEach<uint16_t>(values); }
void TbxSwap32Array(MutableByteSpan values) { SwapEach<uint32_t>(values); }

}  // namespace zq

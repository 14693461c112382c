#pragma once

#include <cstdint>

#include "platform/memory/handle.h"

// What the private zone and the block heap share: a stretch of memory cut into blocks, each behind
// a header, and closed by an end marker. Two free blocks are never neighbours. Under
// AddressSanitizer the data of free blocks are poisoned.

namespace zq {

struct alignas(16) AreaBlock {
  static constexpr uint32_t kHeaderSize = 16;

  MasterPointer* owner = nullptr;  // of a relocatable block
  uint32_t previousExtent = 0;     // 0 for an area's first block
  uint32_t extent : 31 = 0;        // with the header; 0 for the end marker
  uint32_t inUse : 1 = true;

  // The extent of a block for that many bytes, which must not be above kLargestBlock.
  static constexpr uint32_t ExtentFor(size_t size) {
    return uint32_t(kHeaderSize + (size + kHeaderSize - 1) / kHeaderSize * kHeaderSize);
  }
  static constexpr size_t kLargestBlock = INT32_MAX - 4 * kHeaderSize;

  // Lays one free block of that extent and the end marker behind it.
  static AreaBlock* NewArea(void* memory, uint32_t extent);
  static AreaBlock* OfData(void* data) { return static_cast<AreaBlock*>(data) - 1; }

  uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
  uint32_t Capacity() const { return extent - kHeaderSize; }
  bool IsEnd() const { return extent == 0; }
  AreaBlock* Next() { return this + extent / kHeaderSize; }
  AreaBlock* Previous() { return previousExtent ? this - previousExtent / kHeaderSize : nullptr; }

  // Puts the block in use with just that extent. Answers the free block behind it that takes what
  // is left over, or null when nothing is.
  AreaBlock* Take(uint32_t wanted);
  // Frees the block and answers the free block that it is now part of.
  AreaBlock* Release();
};
static_assert(sizeof(AreaBlock) == AreaBlock::kHeaderSize);

}  // namespace zq

/*
 * Serves allocations from a set of free blocks ordered by extent and then address. An allocation
 * takes the smallest block that fits, adding an arena when there is none, and returns what is left
 * over to the set; freeing merges the block with its free neighbours and enters the result. A key
 * repeats its block's extent, so an entry must leave the set before the block changes size.
 */
#include "foundation/memory/block_heap.h"

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/memory/block_area.h"
#include "platform/memory/memory.h"

namespace zq {
namespace {

constexpr size_t kFirstArenaSize = 0x20000;
constexpr size_t kLeastArenaSize = 0x10000;

class BlockHeap {
 public:
  void* Allocate(size_t size) {
    if (size > AreaBlock::kLargestBlock) return nullptr;
    // Size 0 is raised to 1, so even an empty block gets 16 bytes of its own; 20 bytes need 16 +
    // 32 = 48.
    const uint32_t extent = AreaBlock::ExtentFor(std::max<size_t>(size, 1));
    const auto bestFit = [&] { return free_.lower_bound({extent, nullptr}); };
    if (bestFit() == free_.end() && !AddArena(size)) return nullptr;

    AreaBlock* block = free_.extract(bestFit()).value().second;
    if (AreaBlock* rest = block->Take(extent)) Enter(rest);
    return block->Data();
  }

  void Free(AreaBlock* block) {
    // Must come before Release: merging changes these extents, and the old keys could no longer be
    // found.
    for (AreaBlock* neighbour : {block->Previous(), block->Next()}) {
      if (neighbour && !neighbour->inUse) free_.erase({uint32_t{neighbour->extent}, neighbour});
    }
    Enter(block->Release());
  }

  size_t FreeBytes() const {
    size_t sum = 0;
    for (const auto& [extent, block] : free_) sum += block->Capacity();
    return sum;
  }

 private:
  void Enter(AreaBlock* block) { free_.insert({uint32_t{block->extent}, block}); }

  bool AddArena(size_t size) {
    const size_t least = arenas_.empty() ? kFirstArenaSize : kLeastArenaSize;
    const uint32_t extent = AreaBlock::ExtentFor(std::max(size, least));
    // The extra header is the end marker, which counts as in use and stops merging at the arena's
    // end.
    void* memory = TbxNewPtr(extent + AreaBlock::kHeaderSize);
    if (!memory) return false;
    arenas_.push_back(memory);
    Enter(AreaBlock::NewArea(memory, extent));
    return true;
  }

  std::vector<void*> arenas_;
  std::set<std::pair<uint32_t, AreaBlock*>> free_;  // by extent
};

// Never destroyed: objects with static lifetime free their blocks during exit.
BlockHeap& Heap() {
  static auto* heap = new BlockHeap;
  return *heap;
}

}  // namespace

void* HeapAllocate(size_t size) { return Heap().Allocate(size); }

void HeapFree(void* block) {
  if (block) Heap().Free(AreaBlock::OfData(block));
}

size_t HeapFreeBytes() { return Heap().FreeBytes(); }

}  // namespace zq

/*
 * Splits and merges the blocks of an area by rewriting headers in place. An extent is stored
 * twice, in the block's own header and as previousExtent in the next one, and both copies must
 * change together.
 */
#include "foundation/memory/block_area.h"

#include <sanitizer/asan_interface.h>

#include <new>

namespace zq {
namespace {

void SetExtent(AreaBlock& block, uint32_t extent) {
  block.extent = extent;
  block.Next()->previousExtent = extent;
}

}  // namespace

AreaBlock* AreaBlock::NewArea(void* memory, uint32_t extent) {
  auto* block = new (memory) AreaBlock{.extent = extent};
  new (block->Next()) AreaBlock{.previousExtent = extent};
  return block->Release();
}

AreaBlock* AreaBlock::Take(uint32_t wanted) {
  const bool wasInUse = inUse;
  const uint32_t leftOver = extent - wanted;
  inUse = true;
  // When something is left over, `wanted` bytes from Data() also take in the header of the rest,
  // which is written below.
  ASAN_UNPOISON_MEMORY_REGION(Data(), leftOver ? wanted : Capacity());
  if (leftOver == 0) return nullptr;

  extent = wanted;
  auto* rest = new (Next()) AreaBlock{.previousExtent = wanted, .inUse = wasInUse};
  SetExtent(*rest, leftOver);
  // Behind a free block lies one in use, so its rest has nothing to merge with; the rest of a
  // shrunk block may.
  return wasInUse ? rest->Release() : rest;
}

AreaBlock* AreaBlock::Release() {
  owner = nullptr;
  inUse = false;
  ASAN_POISON_MEMORY_REGION(Data(), Capacity());
  if (!Next()->inUse) SetExtent(*this, extent + Next()->extent);
  AreaBlock* previous = Previous();
  if (!previous || previous->inUse) return this;
  SetExtent(*previous, previous->extent + extent);
  return previous;
}

}  // namespace zq

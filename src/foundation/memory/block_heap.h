#pragma once

#include <cstddef>

// The heap of class objects: arenas from the layer, cut up by best fit, with free neighbours
// merged. Blocks are 16-byte aligned and never move; arenas are never given back.

namespace zq {

// Null when the layer has no more memory.
void* HeapAllocate(size_t size);
void HeapFree(void* block);
size_t HeapFreeBytes();

}  // namespace zq

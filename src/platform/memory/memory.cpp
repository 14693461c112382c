/*
 * Hands out relocatable and fixed blocks from the C heap and leaves the outcome of memory calls in
 * one shared error word. New and resized blocks go through Reallocate, which empties purgeable
 * handles, and then turns to the low-memory hook, when the heap refuses. The set of live master
 * pointers is how it finds those handles, so a handle enters the set when created and leaves it
 * when disposed of. The error word, the set and the hook are plain globals without
 * synchronisation, so calls must not overlap between threads.
 */
#include "platform/memory/memory.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "platform/system/fault_seam.h"

namespace zq {
namespace {

Error gMemError = kNoErr;
LowMemoryHook gLowMemoryHook;

// Never destroyed: objects with static lifetime dispose of their handles during exit.
std::unordered_set<MasterPointer*>& LiveHandles() {
  static auto* handles = new std::unordered_set<MasterPointer*>;
  return *handles;
}

// The master pointer outlives its block, so a purged handle stays valid but empty.
void FreeBlock(MasterPointer& master) {
  std::free(std::exchange(master.data, nullptr));
  master.size = 0;
}

// `spared` is the block being resized: freeing it would hand realloc a dangling pointer. False
// means that nothing was left to free, and the hook is tried next.
bool PurgeHandles(const void* spared) {
  bool freed = false;
  for (MasterPointer* master : LiveHandles()) {
    // With both bits masked, states 0x40 and 0x60 pass, while 0xC0, purgeable but locked, does
    // not.
    const bool purgeable = (master->state & (kHandlePurgeable | kHandleLocked)) == kHandlePurgeable;
    if (!purgeable || !master->data || master->data == spared) continue;
    FreeBlock(*master);
    freed = true;
  }
  return freed;
}

// Like realloc, but makes room and tries again when it can, and sets the error word.
uint8_t* Reallocate(uint8_t* block, int64_t size) {
  while (size >= 0 && size <= INT32_MAX) {
    if (InjectedFault(SystemCall::kAllocate) == kNoErr) {
      // At least one byte, so that a block of size 0 has an address and is not taken for a purged
      // one.
      const size_t bytes = std::max<size_t>(size, 1);
      // calloc zeroes a new block, but realloc leaves an added tail undefined, so TbxSetHandleSize
      // fills it.
      if (void* result = block ? std::realloc(block, bytes) : std::calloc(1, bytes)) {
        gMemError = kNoErr;
        return static_cast<uint8_t*>(result);
      }
    }
    if (!PurgeHandles(block) && !(gLowMemoryHook && gLowMemoryHook(int32_t(size)))) break;
  }
  gMemError = kErrMemoryFull;
  return nullptr;
}

bool CheckNotNil(RawHandle handle) {
  gMemError = handle ? kNoErr : kErrNilHandle;
  return gMemError == kNoErr;
}

// Blocks of the private zone are not the layer's to move or free.
bool CheckIsOurs(RawHandle handle) {
  if (CheckNotNil(handle) && handle.Master()->inPrivateZone) gMemError = kErrNotABlock;
  return gMemError == kNoErr;
}

void SetStateBit(RawHandle handle, uint8_t bit, bool on) {
  const uint8_t state = TbxHGetState(handle);
  TbxHSetState(handle, on ? state | bit : state & ~bit);
}

}  // namespace

Error TbxMemError() { return gMemError; }

RawHandle TbxNewEmptyHandle() {
  gMemError = kNoErr;
  return RawHandle(*LiveHandles().insert(new MasterPointer).first);
}

RawHandle TbxNewHandle(int64_t size) {
  // The block comes first, so a failure leaves no master pointer in the live set.
  uint8_t* data = Reallocate(nullptr, size);
  if (!data) return nullptr;
  const RawHandle handle = TbxNewEmptyHandle();
  *handle.Master() = {.data = data, .size = int32_t(size)};
  return handle;
}

RawHandle TbxNewHandleFrom(ByteSpan content) {
  const RawHandle handle = TbxNewHandle(std::ssize(content));
  if (handle) std::ranges::copy(content, handle.Data());
  return handle;
}

RawHandle TbxHandToHand(RawHandle original) {
  if (!CheckNotNil(original)) return nullptr;
  // Allocating the copy may purge, and the span taken from the original would then point at freed
  // bytes.
  const ScopedHandleLock notPurged(original);
  return TbxNewHandleFrom(original.Span());
}

void TbxDisposeHandle(RawHandle handle) {
  if (!CheckIsOurs(handle)) return;
  FreeBlock(*handle.Master());
  // Must leave the set before the delete, or a later purge would follow a dangling pointer.
  LiveHandles().erase(handle.Master());
  delete handle.Master();
}

int32_t TbxGetHandleSize(RawHandle handle) {
  CheckNotNil(handle);
  return handle.Size();
}

void TbxSetHandleSize(RawHandle handle, int64_t size) {
  // An empty handle goes on even when size 0 is asked for, since it still needs a block.
  if (!CheckIsOurs(handle) || (handle.Data() && size == handle.Size())) return;
  const ScopedHandleLock notPurged(handle);
  MasterPointer& master = *handle.Master();
  uint8_t* data = Reallocate(master.data, size);
  if (!data) return;
  if (size > master.size) std::fill(data + master.size, data + size, 0);
  master.data = data;
  master.size = int32_t(size);
}

Error TbxMunger(RawHandle handle, int32_t offset, int32_t count, ByteSpan replacement) {
  if (!CheckIsOurs(handle)) return gMemError;
  const int32_t oldSize = handle.Size();
  offset = std::clamp(offset, 0, oldSize);
  count = std::clamp(count, 0, oldSize - offset);

  // Copied first, since the replacement may lie in the block that is about to move.
  Bytes rest(replacement.begin(), replacement.end());
  // With "abcdef", offset 2, count 3 and replacement "XY", the rest is "XYf", the new size 5 and
  // the result "abXYf".
  rest.insert(rest.end(), handle.Data() + offset + count, handle.Data() + oldSize);
  TbxSetHandleSize(handle, offset + std::ssize(rest));
  if (gMemError == kNoErr) std::ranges::copy(rest, handle.Data() + offset);
  return gMemError;
}

Error TbxAppendToHandle(RawHandle handle, ByteSpan bytes) {
  return TbxMunger(handle, handle.Size(), 0, bytes);
}

void TbxReallocateHandle(RawHandle handle, int64_t size) {
  TbxSetHandleSize(handle, size);
  // An unchanged size keeps the old block and its content, so the whole span is cleared here.
  if (gMemError == kNoErr) std::ranges::fill(handle.Span(), 0);
}

void TbxHLock(RawHandle handle) { SetStateBit(handle, kHandleLocked, true); }
void TbxHUnlock(RawHandle handle) { SetStateBit(handle, kHandleLocked, false); }
void TbxHPurge(RawHandle handle) { SetStateBit(handle, kHandlePurgeable, true); }
void TbxHNoPurge(RawHandle handle) { SetStateBit(handle, kHandlePurgeable, false); }

uint8_t TbxHGetState(RawHandle handle) { return CheckNotNil(handle) ? handle.Master()->state : 0; }

void TbxHSetState(RawHandle handle, uint8_t state) {
  if (CheckNotNil(handle)) handle.Master()->state = state;
}

void* TbxNewPtr(int64_t size) { return Reallocate(nullptr, size); }

void TbxDisposePtr(void* block) {
  std::free(block);
  gMemError = kNoErr;
}

void TbxSetLowMemoryHook(LowMemoryHook hook) { gLowMemoryHook = std::move(hook); }

}  // namespace zq

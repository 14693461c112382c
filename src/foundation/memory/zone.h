#pragma once

#include <functional>
#include <vector>

#include "foundation/memory/handles.h"

// The private zone, in which the storage engine keeps what it caches. When it is full it asks the
// caches for memory, compacts itself (which moves unlocked blocks), and may at last fall back on
// the layer. Every operation passes a handle of the layer on to the layer. New bytes are not
// cleared. Outcomes go to gLayerError.

namespace zq {

inline constexpr int32_t kZoneBlockHeaderSize = 16;

// Frees about that many bytes of cached blocks and answers whether it freed any. Storage sets it.
inline std::function<bool(int32_t bytes)> gZonePurgeHook;
// The least that is asked of the hook; InitMemoryZone sets it to three tenths of the zone.
inline int32_t gZonePurgeAmount = 0;
// The handle that is being resized, which the hook must spare.
inline RawHandle gResizingHandle;
inline bool gZoneFallbackToLayer = false;

// Takes the memory from the system, in place of any earlier zone. False when it cannot be had.
[[nodiscard]] bool InitMemoryZone(int32_t totalBytes);
// May be called twice. Handles still held become empty, and can still be disposed of.
void DisposeMemoryZone();
// 0 without a zone.
int32_t GetZoneSize();

RawHandle NewZoneHandle(int32_t size);
// Turns the fallback on, for the rest of the run, and allocates.
RawHandle NewHandleAnywhere(int32_t size);
void DisposeZoneHandle(RawHandle handle);
// A negative size counts as its absolute value. A locked block is refused: kErrBlockLocked.
Error SetZoneHandleSize(RawHandle handle, int32_t size);

void LockZoneHandle(RawHandle handle);
void UnlockZoneHandle(RawHandle handle);
inline bool IsZoneHandleLocked(RawHandle handle) { return handle.IsLocked(); }
int32_t GetZoneHandleSize(RawHandle handle);
// With its header, for the caches' accounts.
// Nothing here calls this: the caches count the bytes of the items they keep themselves.
int32_t GetZoneBlockSize(RawHandle handle);

// A block that never moves.
// Nothing here calls this: nothing here needs a block of the zone that never moves.
void* NewZonePointer(int32_t size);
void DisposeZonePointer(void* block);

void CompactZone();
bool PurgeCacheForZone(int32_t size);
// Adds room for one block of that size, or for several smaller ones.
[[nodiscard]] bool NewZoneSegment(int32_t size);

int64_t SumZoneFreeBytes();
// Free blocks included.
int CountZoneBlocks();
// Whether the blocks, their links and their handles agree.
bool CheckZoneHeap();

}  // namespace zq

#pragma once

#include "platform/memory/memory.h"

// The layer's handles, with the outcome kept in one word. Locks are taken with ScopedHandleLock.

namespace zq {

// The outcome of the latest memory, resource or file wrapper. Nothing clears it between calls.
inline Error gLayerError = kNoErr;

// While false, an allocation must not make the caches give up what they hold.
inline bool gPurgeAllowed = false;

// Stores an outcome in gLayerError and passes it on.
inline Error RecordLayerError(Error error) { return gLayerError = error; }

// Nil, with kErrMemoryFull, on failure or for a negative size.
RawHandle NewHandleChecked(int64_t size);
Error SetHandleSizeChecked(RawHandle handle, int64_t size);
// Nothing here calls this: handles are freed by their OwnedHandle, or by DisposeHandleIfAny.
Error DisposeHandleChecked(RawHandle handle);

// The caches keep their items during the call. Afterwards purging is allowed, whatever it was.
// Nothing here calls this: only CopyHandleNoPurge, which nothing calls, allocates without purging.
RawHandle NewHandleNoPurge(int64_t size);
// Nothing here calls this: no block here is resized while the caches must keep their items.
Error SetHandleSizeNoPurge(RawHandle handle, int64_t size);

// Records nothing.
inline void DisposeHandleIfAny(RawHandle handle) {
  if (handle) TbxDisposeHandle(handle);
}

// For locks that outlast a scope.
// Nothing here calls this: every lock here is taken and released by a ScopedHandleLock.
uint8_t LockHandleSaveState(RawHandle handle);
// Nothing here calls this: every lock here is taken and released by a ScopedHandleLock.
void RestoreHandleLock(RawHandle handle, uint8_t state);

}  // namespace zq

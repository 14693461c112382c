/*
 * Wraps the platform's handle calls. Those that allocate, resize or free copy the memory error
 * into gLayerError right after the call, before another can replace it.
 */
#include "foundation/memory/handles.h"

namespace zq {

RawHandle NewHandleChecked(int64_t size) {
  const RawHandle handle = TbxNewHandle(size);
  gLayerError = TbxMemError();
  return handle;
}

Error SetHandleSizeChecked(RawHandle handle, int64_t size) {
  TbxSetHandleSize(handle, size);
  return RecordLayerError(TbxMemError());
}

Error DisposeHandleChecked(RawHandle handle) {
  TbxDisposeHandle(handle);
  return RecordLayerError(TbxMemError());
}

RawHandle NewHandleNoPurge(int64_t size) {
  gPurgeAllowed = false;
  const RawHandle handle = NewHandleChecked(size);
  gPurgeAllowed = true;
  return handle;
}

Error SetHandleSizeNoPurge(RawHandle handle, int64_t size) {
  gPurgeAllowed = false;
  const Error error = SetHandleSizeChecked(handle, size);
  gPurgeAllowed = true;
  return error;
}

uint8_t LockHandleSaveState(RawHandle handle) {
  const uint8_t state = TbxHGetState(handle);
  TbxHLock(handle);
  return state;
}

void RestoreHandleLock(RawHandle handle, uint8_t state) {
  // A handle that was locked when its state was saved stays locked, so inner pairs of calls leave
  // an outer lock alone.
  if (!(state & kHandleLocked)) TbxHUnlock(handle);
}

}  // namespace zq

#pragma once

#include <functional>
#include <utility>

#include "platform/memory/handle.h"
#include "platform/system/error.h"

// The layer's relocatable and fixed blocks. Every call leaves its outcome for TbxMemError.

namespace zq {

Error TbxMemError();

// New and added bytes are zero. Nil, with kErrMemoryFull, on failure or for a negative size.
RawHandle TbxNewHandle(int64_t size);
RawHandle TbxNewHandleFrom(ByteSpan content);
RawHandle TbxNewEmptyHandle();
RawHandle TbxHandToHand(RawHandle original);
void TbxDisposeHandle(RawHandle handle);

int32_t TbxGetHandleSize(RawHandle handle);
// On failure the block stays as it was. Growing may move it even when it is locked.
void TbxSetHandleSize(RawHandle handle, int64_t size);
// Replaces `count` bytes at `offset`; an offset or a count past the end stops there.
Error TbxMunger(RawHandle handle, int32_t offset, int32_t count, ByteSpan replacement);
Error TbxAppendToHandle(RawHandle handle, ByteSpan bytes);

// Gives a handle, empty or not, a new block of zeros.
void TbxReallocateHandle(RawHandle handle, int64_t size);

void TbxHLock(RawHandle handle);
void TbxHUnlock(RawHandle handle);
void TbxHPurge(RawHandle handle);
void TbxHNoPurge(RawHandle handle);
uint8_t TbxHGetState(RawHandle handle);
void TbxHSetState(RawHandle handle, uint8_t state);

void* TbxNewPtr(int64_t size);
void TbxDisposePtr(void* block);

// When memory runs out the layer empties the unlocked purgeable handles, then calls this hook with
// the size it needs and tries again for as long as the hook answers that it freed something.
using LowMemoryHook = std::function<bool(int32_t needed)>;
void TbxSetLowMemoryHook(LowMemoryHook hook);

// Owns a handle of the layer and disposes of it at the end of its life.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(RawHandle handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
  OwnedHandle& operator=(OwnedHandle other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~OwnedHandle() {
    if (handle_) TbxDisposeHandle(handle_);
  }

  explicit operator bool() const { return bool(handle_); }
  RawHandle Get() const { return handle_; }
  MutableByteSpan Span() const { return handle_.Span(); }
  [[nodiscard]] RawHandle Release() { return std::exchange(handle_, nullptr); }

 private:
  RawHandle handle_;
};

}  // namespace zq

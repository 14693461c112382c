#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/memory/bytes.h"
#include "platform/system/scoped.h"

namespace zq {

// The bits of a handle's state byte.
inline constexpr uint8_t kHandleLocked = 0x80;
inline constexpr uint8_t kHandlePurgeable = 0x40;
inline constexpr uint8_t kHandleIsResource = 0x20;

// What a handle points to. It stays where it is while the block moves, grows or is purged. The
// layer and the private zone both hand these out, and only they change `data` and `size`.
struct MasterPointer {
  uint8_t* data = nullptr;  // null when the handle is empty (purged)
  int32_t size = 0;
  uint8_t state = 0;
  bool inPrivateZone = false;
};

// A reference to a relocatable block that holds elements of type T, 16-byte aligned. Copying it
// shares the block, and nothing frees it by itself. Pointers and spans into the block last until
// it is resized or, in the private zone and unless it is locked, until the next allocation there.
template <class T = uint8_t>
class Handle {
 public:
  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}
  constexpr explicit Handle(MasterPointer* master) : master_(master) {}

  // Any handle may be passed as plain bytes; the way back is As().
  template <class U>
  requires(std::is_same_v<T, uint8_t>) constexpr Handle(Handle<U> other)
      : master_(other.Master()) {}
  template <class U>
  Handle<U> As() const {
    static_assert(std::is_trivially_copyable_v<U>, "blocks move as plain bytes");
    return Handle<U>(master_);
  }

  constexpr explicit operator bool() const { return master_ != nullptr; }
  constexpr auto operator<=>(const Handle&) const = default;
  constexpr MasterPointer* Master() const { return master_; }

  // A nil or empty handle has no data and no size.
  T* Data() const { return master_ ? reinterpret_cast<T*>(master_->data) : nullptr; }
  int32_t Size() const { return master_ ? master_->size : 0; }  // in bytes
  std::span<T> Span() const { return {Data(), Size() / sizeof(T)}; }
  T& operator*() const { return *Data(); }
  T* operator->() const { return Data(); }

  bool IsEmpty() const { return Data() == nullptr; }
  bool IsLocked() const { return master_ && (master_->state & kHandleLocked); }

 private:
  MasterPointer* master_ = nullptr;
};

using RawHandle = Handle<>;

// Locks a handle (nil is allowed) for a scope. A handle that was locked before stays locked.
class [[nodiscard]] ScopedHandleLock : Pinned {
 public:
  explicit ScopedHandleLock(RawHandle handle)
      : master_(handle.IsLocked() ? nullptr : handle.Master()) {
    if (master_) master_->state |= kHandleLocked;
  }
  ~ScopedHandleLock() {
    if (master_) master_->state &= ~kHandleLocked;
  }

 private:
  MasterPointer* master_;
};

}  // namespace zq

#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace zq {

// A 16-bit result code; 0 is success, so `if (Error error = Step()) return error;` reads well.
// The layer's codes stand here. A subsystem declares its own beside the code that gives them:
//   inline constexpr Error kErrDamagedRecord{-10502};
// clang-format off
enum [[nodiscard]] Error : int16_t {
  kNoErr = 0,
  kErrDirectoryFull = -33,
  kErrDiskFull = -34,
  kErrNoSuchVolume = -35,
  kErrIo = -36,
  kErrBadFileName = -37,
  kErrFileNotOpen = -38,
  kErrEndOfFile = -39,
  kErrBadPosition = -40,
  kErrTooManyFilesOpen = -42,
  kErrFileNotFound = -43,
  kErrWriteProtected = -44,
  kErrFileLocked = -45,
  kErrVolumeLocked = -46,
  kErrFileBusy = -47,
  kErrFileExists = -48,
  kErrAlreadyOpenForWriting = -49,
  kErrBadParameter = -50,
  kErrBadFileRef = -51,
  kErrPermissionDenied = -54,
  kErrNotOpenForWriting = -61,
  kErrMemoryFull = -108,
  kErrNilHandle = -109,
  kErrNotABlock = -111,
  kErrBlockLocked = -117,
  kErrFolderNotFound = -120,
  kErrUserCancelled = -128,
  kErrResourceNotFound = -192,
  kErrResourceFileNotFound = -193,
  kErrAddResourceFailed = -194,
  kErrRemoveResourceFailed = -196,
  kErrBadResourceFile = -199,
};
// clang-format on

// For steps that must all run, such as a write and the close after it: the first error wins.
constexpr void KeepFirstError(Error& first, Error next) {
  if (first == kNoErr) first = next;
}

// Marks the places where a failure changes nothing, such as closing a file that was only read.
constexpr void IgnoreError(Error) {}

// A value, or the error that kept it from being made.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(Error error) : error_(error) { assert(error != kNoErr); }
  template <class U = T>
  requires(std::is_convertible_v<U, T> && !std::is_same_v<std::decay_t<U>, Error>) Result(U&& value)
      : value_(std::forward<U>(value)) {}

  bool Ok() const { return error_ == kNoErr; }
  explicit operator bool() const { return Ok(); }
  Error GetError() const { return error_; }

  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return *std::move(value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T ValueOr(T fallback) const { return Ok() ? *value_ : std::move(fallback); }

 private:
  // A number needs no flag of its own, and without one the whole result travels in a register.
  struct Bare {
    Bare(T number = {}) : value(number) {}
    T& operator*() & { return value; }
    const T& operator*() const& { return value; }
    T&& operator*() && { return std::move(value); }
    T value;
  };

  std::conditional_t<std::is_integral_v<T>, Bare, std::optional<T>> value_;
  Error error_ = kNoErr;
};

}  // namespace zq

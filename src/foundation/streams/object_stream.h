#pragma once

#include "foundation/containers/dynamic_array.h"
#include "platform/graphics/geometry.h"

// The streams through which objects save and load themselves. An image begins with four bytes: a
// flag that is set when its numbers are big-endian, a zero, and the format's 16-bit version.

namespace zq {

class StreamBase : Pinned {
 public:
  static constexpr uint16_t kCurrentVersion = 5;

  virtual ~StreamBase() = default;

  // When fewer bytes are left, it gives those and kErrEndOfFile.
  virtual Error Read(MutableByteSpan buffer) = 0;
  virtual Error Write(ByteSpan bytes) = 0;
  virtual int32_t Remaining() const = 0;

  Error ReadHeader();
  Error WriteHeader();  // what follows is in native order
  uint16_t Version() const { return version_; }

  Error StreamWriteWord(uint16_t value);
  Error StreamWriteLong(uint32_t value);
  Error StreamWriteRect(const Rect& rect);
  Result<uint16_t> StreamReadWord();
  Result<uint32_t> StreamReadLong();
  Result<Rect> StreamReadRect();
  // A 32-bit length and that many bytes.
  Result<OwnedHandle> StreamReadHandle();

 private:
  uint16_t version_ = kCurrentVersion;
  ByteOrder order_ = kNativeOrder;
};

inline constexpr Error kErrStreamNotAtEnd{-1};

// A stream in memory. It can be written only at its end.
class HandleStream : public StreamBase {
 public:
  HandleStream() = default;
  explicit HandleStream(ByteSpan image) { data_.AppendBytes(image); }

  Error Read(MutableByteSpan buffer) override;
  Error Write(ByteSpan bytes) override;
  int32_t Remaining() const override { return data_.GetCount() - position_; }

  // Hands out all the bytes, and leaves the stream empty.
  Result<OwnedHandle> Detach();

 private:
  ByteArray data_;
  int32_t position_ = 0;
};

}  // namespace zq

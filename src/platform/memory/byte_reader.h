#pragma once

#include <algorithm>

#include "platform/memory/bytes.h"

namespace zq {

// Reads stored bytes that nobody has checked yet. A read past the end gives zeros or nothing and
// leaves the reader failed for good, so a codec reads all its fields and asks Ok() once.
class ByteReader {
 public:
  ByteReader(ByteSpan bytes, ByteOrder order) : bytes_(bytes), order_(order) {}

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  ByteOrder Order() const { return order_; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
  bool AtEnd() const { return Remaining() == 0; }

  // Whether a stored count of items, each of at least itemSize bytes, can be true. Fails if not.
  bool Holds(int64_t count, size_t itemSize) {
    if (count < 0 || static_cast<uint64_t>(count) > Remaining() / itemSize) Fail();
    return ok_;
  }

  void Seek(size_t position) {
    if (position > bytes_.size()) return Fail();
    position_ = position;
  }
  void Skip(size_t count) { Take(count); }
  void AlignEven() { Skip(std::min(position_ & 1, Remaining())); }

  // A negative count, converted, is too large and fails like any other.
  ByteSpan Take(size_t count) {
    if (!ok_ || count > Remaining()) {
      Fail();
      return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  template <std::integral T>
  T Read() {
    const ByteSpan field = Take(sizeof(T));
    return ok_ ? LoadInteger<T>(field.data(), order_) : T{};
  }
  uint8_t U8() { return Read<uint8_t>(); }
  int8_t I8() { return Read<int8_t>(); }
  uint16_t U16() { return Read<uint16_t>(); }
  int16_t I16() { return Read<int16_t>(); }
  uint32_t U32() { return Read<uint32_t>(); }
  int32_t I32() { return Read<int32_t>(); }
  bool Flag() { return U8() != 0; }

  std::string_view Text(size_t length) { return AsText(Take(length)); }
  // A length byte and that many characters.
  std::string_view PText() { return Text(U8()); }
  // A length-prefixed string in a field of fixed size. A length beyond the field is cut to it.
  std::string_view PTextField(size_t fieldSize) {
    const ByteSpan field = Take(fieldSize);
    return field.empty() ? std::string_view() : AsText(field).substr(1, field[0]);
  }

 private:
  ByteSpan bytes_;
  size_t position_ = 0;
  ByteOrder order_;
  bool ok_ = true;
};

}  // namespace zq

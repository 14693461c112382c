#pragma once

#include <algorithm>
#include <cassert>

#include "platform/memory/bytes.h"

namespace zq {

// Builds stored bytes in either order; the counterpart of ByteReader.
class ByteWriter {
 public:
  explicit ByteWriter(ByteOrder order) : order_(order) {}

  ByteOrder Order() const { return order_; }
  size_t Position() const { return bytes_.size(); }
  ByteSpan View() const { return bytes_; }
  Bytes Finish() { return std::move(bytes_); }
  // Room for this many bytes in all, for a writer that knows how far it may go.
  void Reserve(size_t capacity) { ReserveBytes(bytes_, capacity); }

  void Append(ByteSpan bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void Zeros(size_t count) { bytes_.resize(bytes_.size() + count); }
  void PadTo(size_t position) { bytes_.resize(std::max(position, bytes_.size())); }
  void AlignEven() { Zeros(bytes_.size() & 1); }

  template <std::integral T>
  void Write(std::type_identity_t<T> value) {
    Zeros(sizeof(T));
    Patch<T>(bytes_.size() - sizeof(T), value);
  }
  // Fills in a field written earlier, such as a length that is known only at the end.
  template <std::integral T>
  void Patch(size_t position, std::type_identity_t<T> value) {
    assert(position + sizeof(T) <= bytes_.size());
    StoreInteger<T>(bytes_.data() + position, value, order_);
  }
  void U8(uint8_t value) { bytes_.push_back(value); }
  void I8(int8_t value) { Write<int8_t>(value); }
  void U16(uint16_t value) { Write<uint16_t>(value); }
  void I16(int16_t value) { Write<int16_t>(value); }
  void U32(uint32_t value) { Write<uint32_t>(value); }
  void I32(int32_t value) { Write<int32_t>(value); }
  void Flag(bool value) { U8(value); }

  void Text(std::string_view text) { Append(AsBytes(text)); }
  // A length byte and the characters, cut to 255.
  void PText(std::string_view text) {
    text = text.substr(0, UINT8_MAX);
    U8(static_cast<uint8_t>(text.size()));
    Text(text);
  }
  // A length-prefixed string, cut or filled with zeros to a field of fixed size.
  void PTextField(std::string_view text, size_t fieldSize) {
    const size_t end = Position() + fieldSize;
    PText(text.substr(0, fieldSize - 1));
    PadTo(end);
  }

 private:
  Bytes bytes_;
  ByteOrder order_;
};

}  // namespace zq

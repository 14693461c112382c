#pragma once

#include "platform/memory/bytes.h"
#include "platform/resources/resource_id.h"

namespace zq {

// Walks stored bytes and swaps the numbers it passes. Values come back in native order whichever
// way it converts. A step that does not fit (a negative count never does) changes nothing and
// stops the cursor for good, so a layout is written straight down and asks Ok() once.
class FlipCursor {
 public:
  FlipCursor(FlipDirection direction, MutableByteSpan data) : direction_(direction), data_(data) {}

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  FlipDirection Direction() const { return direction_; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return ok_ ? data_.size() - position_ : 0; }
  MutableByteSpan Rest() const { return data_.subspan(position_, Remaining()); }

  MutableByteSpan Take(int64_t count) {
    if (!Holds(count)) return {};
    position_ += count;
    return data_.subspan(position_ - count, count);
  }
  void Skip(int64_t count) { Take(count); }
  // A length-prefixed string that takes an even number of bytes.
  void SkipPaddedString() { Skip(Even(1 + Peek<uint8_t>())); }

  // A value ahead of the cursor, which has not been converted yet.
  template <std::integral T>
  T Peek(size_t offset = 0) {
    if (!Holds(offset + sizeof(T))) return 0;
    const bool stillBig = direction_ == FlipDirection::kToNative;
    return LoadInteger<T>(&data_[position_ + offset], stillBig ? ByteOrder::kBig : kNativeOrder);
  }

  // Each gives the last value that it swapped, or 0.
  int16_t Words(int64_t count) { return Swap<int16_t>(count); }
  int32_t Longs(int64_t count) { return Swap<int32_t>(count); }
  int16_t Word() { return Words(1); }
  int32_t Long() { return Longs(1); }

  // Walks `item` that many times.
  template <class Item>
  void Repeat(int64_t count, Item item) {
    if (count < 0) Fail();
    for (; count > 0 && ok_; --count) {
      const size_t before = position_;
      item();
      if (position_ == before) break;
    }
  }

  // Passes over `size` bytes, which `layout` converts with a cursor of its own.
  template <class Layout>
  void Within(int64_t size, Layout layout) {
    FlipCursor part(direction_, Take(size));
    if (ok_) layout(part);
    if (!part.Ok()) Fail();
  }

  static constexpr int64_t Even(int64_t size) { return size < 0 ? size : size + (size & 1); }

 private:
  bool Holds(int64_t count) {
    if (count < 0 || static_cast<uint64_t>(count) > Remaining()) Fail();
    return ok_;
  }

  template <std::integral T>
  T Swap(int64_t count) {
    if (!Holds(count * int64_t{sizeof(T)}) || count == 0) return 0;
    const T last = Peek<T>((count - 1) * sizeof(T));
    (sizeof(T) == 2 ? TbxSwap16Array : TbxSwap32Array)(Take(count * sizeof(T)));
    return last;
  }

  FlipDirection direction_;
  MutableByteSpan data_;
  size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace zq

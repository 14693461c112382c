#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace zq {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

enum class ByteOrder : uint8_t { kLittle, kBig };

// The order of the files that the program creates, and of converted resources in memory.
inline constexpr ByteOrder kNativeOrder = ByteOrder::kLittle;
static_assert(std::endian::native == std::endian::little);

inline ByteSpan AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <std::integral T>
constexpr T SwapBytes(T value) {
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
  if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
  if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(value));
  return value;
}

// Unchecked, for inner loops that have checked their bounds. Codecs use ByteReader and ByteWriter.
template <std::integral T>
T LoadInteger(const uint8_t* place, ByteOrder order) {
  T value;
  std::memcpy(&value, place, sizeof value);
  return order == kNativeOrder ? value : SwapBytes(value);
}
template <std::integral T>
void StoreInteger(uint8_t* place, std::type_identity_t<T> value, ByteOrder order) {
  if (order != kNativeOrder) value = SwapBytes(value);
  std::memcpy(place, &value, sizeof value);
}

// Makes room for `capacity` bytes without filling it. A large block is asked of the system in
// large pages, so that filling it takes a few page faults rather than one each 4 KB.
void ReserveBytes(Bytes& bytes, size_t capacity);
// Gives the system back the whole pages of the room past the bytes' size; the room stays, and is
// filled afresh when the bytes grow into it. A block in large pages takes its last one whole, up to
// 2 MB more than the bytes need, until this.
void ReleaseRoomPastBytes(Bytes& bytes);

// Reverse, in place, the bytes of each whole 16- or 32-bit value of the span.
void TbxSwap16Array(MutableByteSpan values);
void TbxSwap32Array(MutableByteSpan values);

}  // namespace zq

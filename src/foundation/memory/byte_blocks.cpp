#include "foundation/memory/byte_blocks.h"

#include <algorithm>

namespace zq {
namespace {

constexpr size_t kChecksumLengthMask = 0xFFFE;
constexpr uint8_t kNibbleBase = 0x40;
constexpr uint32_t kAdlerModulus = 65521;

}  // namespace

bool AreBytesZero(ByteSpan bytes) {
  return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; });
}

void ZeroByteValues(MutableByteSpan bytes, uint8_t value) { std::ranges::replace(bytes, value, 0); }

uint16_t XorFoldChecksum(ByteSpan bytes) {
  const uint8_t* at = bytes.data();
  const uint8_t* const end = at + (bytes.size() & kChecksumLengthMask);
  // Four words at a time, which the processor can do side by side: the order of the terms of a
  // fold does not matter, only their alignment from the start.
  uint64_t folds[4] = {};
  for (; end - at >= 32; at += 32) {
    for (int word = 0; word < 4; ++word) {
      folds[word] ^= LoadInteger<uint64_t>(at + 8 * word, ByteOrder::kLittle);
    }
  }
  uint64_t fold = folds[0] ^ folds[1] ^ folds[2] ^ folds[3];
  for (; end - at >= 8; at += 8) fold ^= LoadInteger<uint64_t>(at, ByteOrder::kLittle);
  for (; at < end; at += 2) fold ^= LoadInteger<uint16_t>(at, ByteOrder::kLittle);
  fold ^= fold >> 32;
  return uint16_t(fold ^ fold >> 16);
}

void XorBlockWithWord(MutableByteSpan bytes, uint16_t word) {
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= i % 2 ? word >> 8 : word;
}

std::string EncodeNibbles(ByteSpan bytes) {
  std::string text;
  for (const uint8_t byte : bytes) {
    text += {char(kNibbleBase + (byte >> 4)), char(kNibbleBase + (byte & 0xF))};
  }
  return text;
}

Bytes DecodeNibbles(std::string_view text) {
  Bytes bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = text[2 * i] << 4 | (text[2 * i + 1] - kNibbleBase);
  }
  return bytes;
}

uint8_t GetNibble(ByteSpan array, size_t n) { return array[n / 2] >> (n % 2 * 4) & 0xF; }

void SetNibble(MutableByteSpan array, size_t n, uint8_t value) {
  const int shift = n % 2 * 4;
  array[n / 2] = (array[n / 2] & ~(0xF << shift)) | (value & 0xF) << shift;
}

uint32_t AdvanceAdlerSums(AdlerSums& sums) {
  const auto add = [](uint32_t x, uint32_t y) {
    return x + y > kAdlerModulus ? x + y - kAdlerModulus : x + y;
  };
  sums.a = add(sums.a, sums.b);
  sums.b = add(sums.b, sums.a);
  return sums.a << 16 | (sums.b & 0xFFFF);
}

}  // namespace zq

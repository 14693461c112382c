#include "foundation/memory/byte_blocks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zq {
namespace {

constexpr size_t kChecksumLengthMask = 0xFFFE;
constexpr uint8_t kNibbleBase = 0x40;
constexpr uint32_t kAdlerModulus = 65521;

// Two 64-bit words in one register of the processor. They are loaded as they lie in memory, which
// is the order of the checksum's words on a little-endian host.
using WordPair = uint64_t __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little);

WordPair LoadWordPair(const uint8_t* at) {
  WordPair pair;
  std::memcpy(&pair, at, sizeof pair);
  return pair;
}

}  // namespace

bool AreBytesZero(ByteSpan bytes) {
  return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; });
}

void ZeroByteValues(MutableByteSpan bytes, uint8_t value) { std::ranges::replace(bytes, value, 0); }

uint16_t XorFoldChecksum(ByteSpan bytes) {
  const uint8_t* at = bytes.data();
  const uint8_t* const end = at + (bytes.size() & kChecksumLengthMask);
  // Pairs of words, four at a time, which the processor can do side by side: the order of the
  // terms of a fold does not matter, only their alignment from the start. What is left after those
  // takes at most one step of each smaller size.
  WordPair first = {}, second = {}, third = {}, fourth = {};
  for (; end - at >= 64; at += 64) {
    first ^= LoadWordPair(at);
    second ^= LoadWordPair(at + 16);
    third ^= LoadWordPair(at + 32);
    fourth ^= LoadWordPair(at + 48);
  }
  if (end - at >= 32) {
    first ^= LoadWordPair(at);
    second ^= LoadWordPair(at + 16);
    at += 32;
  }
  if (end - at >= 16) {
    third ^= LoadWordPair(at);
    at += 16;
  }
  const WordPair pairs = first ^ second ^ third ^ fourth;
  uint64_t fold = pairs[0] ^ pairs[1];
  if (end - at >= 8) {
    fold ^= LoadInteger<uint64_t>(at, ByteOrder::kLittle);
    at += 8;
  }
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

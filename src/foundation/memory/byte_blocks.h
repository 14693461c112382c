#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "platform/memory/bytes.h"

// Plain moves, fills, comparisons and searches are the standard algorithms' work.

namespace zq {

bool AreBytesZero(ByteSpan bytes);
void ZeroByteValues(MutableByteSpan bytes, uint8_t value);

// The checksum of stored records: the XOR of the little-endian 16-bit words in the first
// (size & 0xFFFE) bytes. That a long record is covered only in part belongs to the format.
uint16_t XorFoldChecksum(ByteSpan bytes);
// XORs each little-endian 16-bit word, and the low byte of one that is cut off.
void XorBlockWithWord(MutableByteSpan bytes, uint16_t word);

// Each byte as two characters: 0x40 plus its high half, then 0x40 plus its low half.
std::string EncodeNibbles(ByteSpan bytes);
Bytes DecodeNibbles(std::string_view text);

// An array of 4-bit values, the even ones in the low half of their byte.
uint8_t GetNibble(ByteSpan array, size_t n);
void SetNibble(MutableByteSpan array, size_t n, uint8_t value);

// Two running sums modulo 65521.
struct AdlerSums {
  uint32_t a = 0;
  uint32_t b = 0;
};
uint32_t AdvanceAdlerSums(AdlerSums& sums);

// 64-bit counters and stamps are stored as two 32-bit words, the high one first in either order.
// Wraps to 0 past the largest value.
inline void Increment64(uint64_t& counter) { ++counter; }

}  // namespace zq

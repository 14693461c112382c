#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/memory/bytes.h"

// Two bit conventions exist side by side, and stored files rely on both.

namespace zq {

// Bit arrays (record sets, block bitmaps, locks): bit n is bit n & 7 of byte n >> 3.

// The bit must lie in the array.
inline bool TestBit(ByteSpan bits, size_t n) { return bits[n >> 3] >> (n & 7) & 1; }
inline void SetBit(MutableByteSpan bits, size_t n) { bits[n >> 3] |= 1 << (n & 7); }
inline void ClearBit(MutableByteSpan bits, size_t n) { bits[n >> 3] &= ~(1 << (n & 7)); }
inline void PutBit(MutableByteSpan bits, size_t n, bool on) {
  on ? SetBit(bits, n) : ClearBit(bits, n);
}
constexpr bool TestBit32(uint32_t word, unsigned n) { return n < 32 && (word >> n & 1); }

// These stop at the end of the array.
void PutBitRange(MutableByteSpan bits, size_t first, size_t count, bool on);
size_t CountSetBits(ByteSpan bits, size_t bitCount);
std::vector<int32_t> ListSetBits(ByteSpan bits, size_t bitCount);
// The first set or clear bit at or after `from`; the number of bits in the array when none is.
size_t FindSetBit(ByteSpan bits, size_t from);
size_t FindClearBit(ByteSpan bits, size_t from);
// The set bit with `rank` set bits before it.
std::optional<size_t> FindNthSetBit(ByteSpan bits, size_t rank);
// Fills `out` with the next set bits from `cursor` on, moves the cursor past the last of them and
// answers how many there were.
size_t NextSetBitIndexes(ByteSpan bits, size_t& cursor, std::span<int32_t> out);
size_t LargestZeroRun(ByteSpan bits);

// Set algebra, over the bytes that both arrays have.
// Nothing here calls this: record sets combine 64-bit words at a time (RecordBitset).
void AndBytes(MutableByteSpan destination, ByteSpan source);
// Nothing here calls this: record sets combine 64-bit words at a time (RecordBitset).
void OrBytes(MutableByteSpan destination, ByteSpan source);
// Nothing here calls this: record sets combine 64-bit words at a time (RecordBitset).
void InvertBytes(MutableByteSpan bytes);

// Sized bit sets (menus, dialogs, table sets) are one big-endian number: bit 0 is in the last byte.
// A bit outside the set reads as clear and is not written.

bool BitSetTest(ByteSpan set, int n);
void BitSetSet(MutableByteSpan set, int n);
// Nothing here calls this: no table set here loses a table once it is built.
void BitSetClear(MutableByteSpan set, int n);
// Both ends included.
void BitSetSetRange(MutableByteSpan set, int from, int to);

}  // namespace zq

/*
 * Searches, counts and edits packed bits. Counting and searching read the array as 64-bit
 * little-endian words through one loader, which pads a short last word with zeros. Sized sets go
 * through a single step that turns their numbering into the plain one and rejects numbers outside
 * the set; after that the same bit primitives serve both.
 */
#include "foundation/memory/bit_array.h"

#include <algorithm>
#include <bit>

namespace zq {
namespace {

constexpr size_t kWordBits = 64;

// Bits 64 * index and up; those beyond the array are clear.
uint64_t WordAt(ByteSpan bits, size_t index) {
  const size_t offset = index * sizeof(uint64_t);
  if (offset + sizeof(uint64_t) <= bits.size()) {
    return LoadInteger<uint64_t>(&bits[offset], ByteOrder::kLittle);
  }
  uint64_t word = 0;
  std::memcpy(&word, &bits[offset], bits.size() - offset);
  return word;
}

size_t FindBit(ByteSpan bits, size_t from, bool set) {
  const size_t end = bits.size() * 8;
  for (; from < end; from = (from / kWordBits + 1) * kWordBits) {
    const uint64_t word = WordAt(bits, from / kWordBits);
    const uint64_t ahead = (set ? word : ~word) >> (from % kWordBits);
    // Inverting turns the zero padding into set bits, hence the clamp: in 3 full bytes a search
    // for a clear bit finds 24, which is also the end.
    if (ahead) return std::min(from + std::countr_zero(ahead), end);
  }
  return end;
}

template <class Operation>
void Combine(MutableByteSpan destination, ByteSpan source, Operation operation) {
  const size_t count = std::min(destination.size(), source.size());
  for (size_t i = 0; i < count; ++i) destination[i] = operation(destination[i], source[i]);
}

// The bit's number by the other convention.
std::optional<size_t> BitSetLocate(ByteSpan set, int n) {
  if (n < 0 || size_t(n) / 8 >= set.size()) return std::nullopt;
  // In a 4-byte set, n = 9 becomes (4 - 1 - 1) * 8 + 1 = 17, which is bit 1 of the third byte.
  return (set.size() - 1 - n / 8) * 8 + n % 8;
}

}  // namespace

void PutBitRange(MutableByteSpan bits, size_t first, size_t count, bool on) {
  if (first >= bits.size() * 8) return;
  // Clamping the count before adding keeps first + count from overflowing. For first = 5 and count
  // = 14, bits 5 to 7 go singly, one whole byte covers 8 to 15, and 16 to 18 go singly.
  const size_t end = first + std::min(count, bits.size() * 8 - first);
  for (; first < end && first % 8 != 0; ++first) PutBit(bits, first, on);
  const size_t wholeBytes = (end - first) / 8;
  std::fill_n(bits.begin() + first / 8, wholeBytes, on ? 0xFF : 0);
  for (first += wholeBytes * 8; first < end; ++first) PutBit(bits, first, on);
}

size_t CountSetBits(ByteSpan bits, size_t bitCount) {
  bitCount = std::min(bitCount, bits.size() * 8);
  size_t count = 0;
  for (size_t at = 0; at < bitCount; at += kWordBits) {
    // Shifts the bits past bitCount out at the top: for 70 bits the second word is shifted by 58,
    // which keeps its low 6.
    const size_t unwanted = kWordBits - std::min(kWordBits, bitCount - at);
    count += std::popcount(WordAt(bits, at / kWordBits) << unwanted);
  }
  return count;
}

std::vector<int32_t> ListSetBits(ByteSpan bits, size_t bitCount) {
  std::vector<int32_t> list(CountSetBits(bits, bitCount));
  size_t cursor = 0;
  // The search is not limited to bitCount, but indexes come in rising order and the list is full
  // after the last wanted one.
  NextSetBitIndexes(bits, cursor, list);
  return list;
}

size_t FindSetBit(ByteSpan bits, size_t from) { return FindBit(bits, from, true); }
size_t FindClearBit(ByteSpan bits, size_t from) { return FindBit(bits, from, false); }

std::optional<size_t> FindNthSetBit(ByteSpan bits, size_t rank) {
  for (size_t at = 0; at < bits.size() * 8; at += kWordBits) {
    uint64_t word = WordAt(bits, at / kWordBits);
    if (const size_t here = std::popcount(word); rank >= here) {
      rank -= here;
      continue;
    }
    // Each step clears the lowest set bit: 0b10110 with rank 2 becomes 0b10000, so the answer is
    // 4. The word holds more than `rank` set bits here, so it cannot become zero.
    for (; rank > 0; --rank) word &= word - 1;
    return at + std::countr_zero(word);
  }
  return std::nullopt;
}

size_t NextSetBitIndexes(ByteSpan bits, size_t& cursor, std::span<int32_t> out) {
  size_t count = 0;
  while (count < out.size()) {
    const size_t found = FindSetBit(bits, cursor);
    if (found == bits.size() * 8) break;
    out[count++] = int32_t(found);
    cursor = found + 1;
  }
  return count;
}

size_t LargestZeroRun(ByteSpan bits) {
  size_t largest = 0;
  for (size_t end = 0; end < bits.size() * 8;) {
    const size_t start = FindClearBit(bits, end);
    // Past the last clear bit both searches answer the array's bit count, which adds a run of 0
    // and ends the loop.
    end = FindSetBit(bits, start);
    largest = std::max(largest, end - start);
  }
  return largest;
}

void AndBytes(MutableByteSpan destination, ByteSpan source) {
  Combine(destination, source, [](uint8_t a, uint8_t b) { return a & b; });
}

void OrBytes(MutableByteSpan destination, ByteSpan source) {
  Combine(destination, source, [](uint8_t a, uint8_t b) { return a | b; });
}

void InvertBytes(MutableByteSpan bytes) {
  for (uint8_t& byte : bytes) byte = ~byte;
}

bool BitSetTest(ByteSpan set, int n) {
  const auto bit = BitSetLocate(set, n);
  return bit && TestBit(set, *bit);
}

void BitSetSet(MutableByteSpan set, int n) {
  if (const auto bit = BitSetLocate(set, n)) SetBit(set, *bit);
}

void BitSetClear(MutableByteSpan set, int n) {
  if (const auto bit = BitSetLocate(set, n)) ClearBit(set, *bit);
}

void BitSetSetRange(MutableByteSpan set, int from, int to) {
  // For an empty set this gives -1, so nothing is written.
  to = std::min(to, int(set.size()) * 8 - 1);
  for (int n = std::max(from, 0); n <= to; ++n) BitSetSet(set, n);
}

}  // namespace zq

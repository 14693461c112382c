/*
 * Packs the bits into 64-bit words and works a word at a time. Whole-word steps can touch bits
 * past the size, so FromBytes, Resize and Invert end by clearing those. Count, Next, Nth and the
 * comparison rely on this and do not check the size.
 */
#include "foundation/containers/record_bitset.h"

#include <algorithm>
#include <bit>

namespace zq {

RecordBitset RecordBitset::FromBytes(ByteSpan bytes, int32_t size) {
  RecordBitset bits(size);
  const size_t count = std::min(bytes.size(), bits.words_.size() * sizeof(uint64_t));
  std::copy_n(bytes.data(), count, reinterpret_cast<uint8_t*>(bits.words_.data()));
  bits.ClearSpareBits();
  return bits;
}

Bytes RecordBitset::ToBytes() const {
  constexpr size_t kSpareBytes = 2;
  const size_t count = (size_t(size_) + 7) / 8;
  Bytes bytes(count + kSpareBytes);
  std::copy_n(reinterpret_cast<const uint8_t*>(words_.data()), count, bytes.data());
  return bytes;
}

void RecordBitset::Resize(int32_t size) {
  size_ = std::max(size, 0);
  words_.resize((size_t(size_) + 63) / 64);
  ClearSpareBits();
}

void RecordBitset::ClearSpareBits() {
  // For size 70 the mask is 0x3F, the low 6 bits. At a multiple of 64 it would be 0 and wipe a
  // full word, and at size 0 there is no last word.
  if (size_ % 64 != 0) words_.back() &= (uint64_t{1} << size_ % 64) - 1;
}

void RecordBitset::Set(int32_t bit) {
  // INT32_MAX is refused because bit + 1 would overflow.
  if (bit < 0 || bit == INT32_MAX) return;
  if (bit >= size_) Resize(bit + 1);
  words_[bit / 64] |= uint64_t{1} << bit % 64;
}

void RecordBitset::ClearAll() { std::ranges::fill(words_, 0); }

void RecordBitset::Fill() {
  ClearAll();
  Invert();
}

void RecordBitset::Invert() {
  for (uint64_t& word : words_) word = ~word;
  ClearSpareBits();
}

void RecordBitset::Intersect(const RecordBitset& other) {
  for (size_t i = 0; i < words_.size(); ++i) {
    words_[i] &= i < other.words_.size() ? other.words_[i] : 0;
  }
}

void RecordBitset::Unite(const RecordBitset& other) {
  // Growing first gives every word of the other a place here.
  Resize(std::max(size_, other.size_));
  for (size_t i = 0; i < other.words_.size(); ++i) words_[i] |= other.words_[i];
}

void RecordBitset::Subtract(const RecordBitset& other) {
  const size_t shared = std::min(words_.size(), other.words_.size());
  for (size_t i = 0; i < shared; ++i) words_[i] &= ~other.words_[i];
}

int32_t RecordBitset::Count() const {
  int32_t count = 0;
  for (const uint64_t word : words_) count += std::popcount(word);
  return count;
}

int32_t RecordBitset::Next(int32_t start) const {
  start = std::max(start, 0);
  uint64_t mask = ~uint64_t{0} << start % 64;
  for (size_t i = start / 64; i < words_.size(); ++i, mask = ~uint64_t{0}) {
    if (const uint64_t word = words_[i] & mask) return i * 64 + std::countr_zero(word);
  }
  return -1;
}

// Whole words are skipped by their bit counts; in the word that holds the answer the n lowest set
// bits are struck off. For the word 0b10110 and n = 2 that leaves 0b10000, so the result is 4.
int32_t RecordBitset::Nth(int32_t n, int32_t start) const {
  if (n < 0 || start < 0) return -1;
  uint64_t mask = ~uint64_t{0} << start % 64;
  for (size_t i = start / 64; i < words_.size(); ++i, mask = ~uint64_t{0}) {
    uint64_t word = words_[i] & mask;
    if (const int count = std::popcount(word); n >= count) {
      n -= count;
      continue;
    }
    while (n-- > 0) word &= word - 1;
    return i * 64 + std::countr_zero(word);
  }
  return -1;
}

}  // namespace zq

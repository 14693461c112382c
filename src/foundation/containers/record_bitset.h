#pragma once

#include <cstdint>
#include <vector>

#include "platform/memory/bytes.h"

namespace zq {

// One bit for each record number. Bits beyond the size are always clear.
class RecordBitset {
 public:
  RecordBitset() = default;
  explicit RecordBitset(int32_t size) { Resize(size); }

  // The stored form: record r is bit r % 8, from the low end, of byte r / 8.
  static RecordBitset FromBytes(ByteSpan bytes, int32_t size);
  Bytes ToBytes() const;  // with two spare bytes

  int32_t Size() const { return size_; }
  void Resize(int32_t size);

  bool Test(int32_t bit) const {
    return InRange(bit) && (words_[WordOf(bit)] >> (static_cast<uint32_t>(bit) % 64) & 1);
  }
  void Set(int32_t bit);  // grows to hold it; a negative number is ignored
  void Clear(int32_t bit) {
    if (InRange(bit)) words_[WordOf(bit)] &= ~(uint64_t{1} << static_cast<uint32_t>(bit) % 64);
  }
  // Tells the processor that the bit is to be looked at soon. The compiler takes a prefetch whose
  // place nothing else uses for dead code; the empty statement uses it.
  void Prefetch(int32_t bit) const {
    if (!InRange(bit)) return;
    const uint64_t* word = &words_[WordOf(bit)];
    __builtin_prefetch(word);
    asm volatile("" : : "r"(word));
  }

  void ClearAll();
  void Fill();
  void Invert();
  void Intersect(const RecordBitset& other);
  void Unite(const RecordBitset& other);  // grows to the other's size
  void Subtract(const RecordBitset& other);

  int32_t Count() const;
  // The first set bit at or after the start, and the one n set bits further on; -1 for none.
  int32_t Next(int32_t start) const;
  int32_t Nth(int32_t n, int32_t start = 0) const;

  bool operator==(const RecordBitset&) const = default;

 private:
  // One comparison: a negative bit is taken for one far beyond the size, which is never negative.
  bool InRange(int32_t bit) const {
    return static_cast<uint32_t>(bit) < static_cast<uint32_t>(size_);
  }
  // Of a bit in range.
  static size_t WordOf(int32_t bit) { return static_cast<uint32_t>(bit) / 64; }
  void ClearSpareBits();

  std::vector<uint64_t> words_;
  int32_t size_ = 0;
};

}  // namespace zq

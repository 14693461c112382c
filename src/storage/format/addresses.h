#pragma once

#include <cstdint>

namespace zq {

// A place in the data file: the low 6 bits hold the segment number less one, the others the byte
// position in that segment's file. In address entries, negative values link free entries.
using BlockAddress = int32_t;

inline constexpr BlockAddress kNoAddress = -1;
inline constexpr BlockAddress kAddressLookupFailed = -2;
inline constexpr BlockAddress kTransactionPlaceholderAddress = 0x7FFFFFC0;
inline constexpr int kMaxSegments = 64;

constexpr int SegmentOf(BlockAddress address) { return (address & (kMaxSegments - 1)) + 1; }
constexpr int32_t OffsetOf(BlockAddress address) { return address & ~(kMaxSegments - 1); }
constexpr BlockAddress MakeBlockAddress(int segment, int32_t offset) {
  return offset + (segment - 1);
}

// Records are numbered from 0 in each table.
inline constexpr int32_t kNoRecord = -1;
inline constexpr int32_t kKeepCurrentRecord = -2;
inline constexpr int32_t kNewRecord = -3;
inline constexpr int32_t kMaxRecords = 1 << 24;
inline constexpr int32_t kEndOfFreeChain = 17'000'000;
inline constexpr int32_t kFirstTransactionRecord = 18'000'000;

// Where a record or an index page lies. The length may be 0 or stale: the item's header decides.
// A deleted record has the complement of the next free record number for an address.
struct RecordAddressEntry {
  BlockAddress address = 0;
  int32_t length = 0;

  bool operator==(const RecordAddressEntry&) const = default;
};
using AddressEntry = RecordAddressEntry;

template <class T>
constexpr T DivideRoundingUp(T value, T unit) {
  return value / unit + (value % unit > 0);
}
template <class T>
constexpr T RoundUpTo(T value, T unit) {
  return DivideRoundingUp(value, unit) * unit;
}

}  // namespace zq

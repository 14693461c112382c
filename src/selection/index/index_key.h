#pragma once

#include <compare>
#include <cstdint>

#include "language/values/typed_value.h"

namespace zq {

enum class FieldType : uint8_t;

// The value by which an index orders a record. The kind says which member counts.
struct IndexKey {
  // From the value of a field of that type. Text is cut to 80 characters.
  static IndexKey FromValue(FieldType kind, const TypedValue& value);

  FieldType kind = {};
  Str80 text = {};
  double real = 0;
  DateRecord date = {};
  int64_t number = 0;  // boolean, integer, longint, time and the 8-byte kind

  bool operator==(const IndexKey&) const = default;
};

inline constexpr int32_t kNoIndexPage = -1;

struct IndexEntry {
  int32_t record = -1;
  int32_t child = kNoIndexPage;  // holds the keys between this entry and the next
  IndexKey key = {};
};
using IndexEntryBuffer = IndexEntry;

enum class KeyComparison : uint8_t {
  kSortOrder,  // exact: the order in which an index keeps its keys
  kMatch,      // a text key may hold the wildcard, and reals are equal within the epsilon
};

// Where the key lies relative to the entry. Equal keys are told apart by the record, unless it is
// -1.
std::weak_ordering CompareIndexKeys(const IndexKey& key, const IndexEntry& entry, int32_t record,
                                    KeyComparison comparison);

}  // namespace zq

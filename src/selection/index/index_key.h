#pragma once

#include <compare>

#include "platform/memory/bytes.h"
#include "storage/records/field_value.h"

namespace zq {

class TextPattern;

// The value of a field of an indexable type. Of a text, the first 80 characters count.
using IndexKey = FieldValue;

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

// Where the key lies relative to a value of its type. Whatever is not a number comes after every
// real, and all 8-byte values are equal.
std::weak_ordering CompareKeyWithValue(const IndexKey& key, const FieldValue& value,
                                       KeyComparison comparison);
// The same, matching, with a key that a page stores: the key's type must be the page's kind.
// Numbers and texts are read as they lie.
std::weak_ordering MatchKeyWithStoredValue(const IndexKey& key, const uint8_t* stored);
inline std::weak_ordering MatchKeyWithStoredKey(const IndexKey& key, const uint8_t* stored) {
  switch (key.type) {
    case FieldType::kBoolean:
    case FieldType::kInteger: return key.number <=> LoadInteger<int16_t>(stored, kNativeOrder);
    case FieldType::kLongint:
    case FieldType::kTime: return key.number <=> LoadInteger<int32_t>(stored, kNativeOrder);
    default: return MatchKeyWithStoredValue(key, stored);
  }
}
// The characters of a stored text key, and the pattern that a text key makes, as the matching
// above takes them.
inline std::string_view StoredKeyText(const uint8_t* stored) {
  return {reinterpret_cast<const char*>(stored + 1), std::min<size_t>(*stored, kMaxAlphaLength)};
}
TextPattern KeyPattern(const IndexKey& key);
// The same for two reals, the key's first.
std::weak_ordering CompareRealKeys(double key, double value, KeyComparison comparison);
// The same for an entry; equal keys are told apart by the record, unless that is -1.
std::weak_ordering CompareIndexKeys(const IndexKey& key, const IndexEntry& entry, int32_t record,
                                    KeyComparison comparison);

// A key as a page holds it, in native order and without the padding that may follow a text.
struct StoredKey {
  explicit StoredKey(const IndexKey& key);
  // From the bytes of a field in a native record; of a text, the characters.
  StoredKey(FieldType kind, ByteSpan fieldBytes);

  operator ByteSpan() const { return {bytes, size}; }

  size_t size;
  uint8_t bytes[1 + kMaxAlphaLength];
};

// The size of the stored key that starts here.
inline size_t StoredKeySize(FieldType kind, const uint8_t* start) {
  return kind == FieldType::kAlpha ? 1 + *start : FixedWidthOf(kind);
}
IndexKey ReadStoredKey(FieldType kind, const uint8_t* start);
// The same into a key whose room for a text is used again.
void ReadStoredKeyInto(FieldType kind, const uint8_t* start, IndexKey& key);

}  // namespace zq

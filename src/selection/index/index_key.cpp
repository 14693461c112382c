/*
 * Orders index keys against values and entries, and converts them to and from the bytes a page
 * holds. The comparisons lead to CompareKeyWithValue, which picks a rule by key type, except that
 * a stored text is matched in place. Writing goes through StoredKey, and reading strips the length
 * byte of a text before decoding.
 */
#include "selection/index/index_key.h"

#include "foundation/numbers/real_math.h"
#include "foundation/text/text_compare.h"
#include "selection/index/text_order.h"

namespace zq {
namespace {

// A plain <=> on doubles gives a partial ordering, in which NaN is unordered. Here two NaNs are
// equal and one NaN comes last, so sorting stays consistent.
std::weak_ordering CompareReals(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) <=> std::isnan(b);
  return (a > b) <=> (a < b);
}

std::string_view KeyText(const FieldValue& value) {
  const size_t limit = value.type == FieldType::kAlpha ? kMaxAlphaLength : std::string::npos;
  return std::string_view(value.bytes).substr(0, limit);
}

// Of a text, the characters without their length.
std::string_view StoredKeyValue(FieldType kind, const uint8_t* start) {
  const std::string_view stored = AsText({start, StoredKeySize(kind, start)});
  return kind == FieldType::kAlpha ? stored.substr(1) : stored;
}

}  // namespace

std::weak_ordering CompareKeyWithValue(const IndexKey& key, const FieldValue& value,
                                       KeyComparison comparison) {
  const bool matching = comparison == KeyComparison::kMatch;
  switch (key.type) {
    case FieldType::kAlpha:
    case FieldType::kText:
      // The pattern has to be the second argument, so the result is the value's position relative
      // to the key, and 0 <=> turns it round: -1 becomes greater.
      if (matching) return 0 <=> ToSign(CompareTextWildcard(KeyText(value), KeyText(key)));
      return CompareTextInSortOrder(KeyText(key), KeyText(value)) <=> 0;
    case FieldType::kReal: return CompareRealKeys(key.real, value.real, comparison);
    case FieldType::kDate: return key.date <=> value.date;
    // With equal keys, CompareIndexKeys orders such entries by record alone.
    case FieldType::kInt64: return std::weak_ordering::equivalent;
    default: return key.number <=> value.number;
  }
}

std::weak_ordering CompareRealKeys(double key, double value, KeyComparison comparison) {
  if (comparison == KeyComparison::kMatch && RealsEqual(key, value)) {
    return std::weak_ordering::equivalent;
  }
  return CompareReals(key, value);
}

std::weak_ordering MatchKeyWithStoredValue(const IndexKey& key, const uint8_t* stored) {
  if (key.type != FieldType::kAlpha) {
    return CompareKeyWithValue(key, ReadStoredKey(key.type, stored), KeyComparison::kMatch);
  }
  return 0 <=> ToSign(CompareTextWildcard(StoredKeyText(stored), KeyText(key)));
}

TextPattern KeyPattern(const IndexKey& key) { return TextPattern(KeyText(key)); }

std::weak_ordering CompareIndexKeys(const IndexKey& key, const IndexEntry& entry, int32_t record,
                                    KeyComparison comparison) {
  // Passing -1 makes every entry with an equal key compare equal.
  const std::weak_ordering order = CompareKeyWithValue(key, entry.key, comparison);
  return order == 0 && record != -1 ? record <=> entry.record : order;
}

StoredKey::StoredKey(const IndexKey& key) : StoredKey(key.type, AsBytes(EncodeFieldValue(key))) {}

StoredKey::StoredKey(FieldType kind, ByteSpan fieldBytes) {
  if (kind == FieldType::kAlpha) {
    // A text of 100 characters gets length byte 80 and size 81.
    bytes[0] = static_cast<uint8_t>(std::min<size_t>(fieldBytes.size(), kMaxAlphaLength));
    size = 1 + bytes[0];
    std::copy_n(fieldBytes.data(), bytes[0], bytes + 1);
    return;
  }
  size = FixedWidthOf(kind);
  // Field bytes shorter than the fixed width are filled up with zeros, so no byte of the key is
  // left unset.
  uint8_t* end = std::copy_n(fieldBytes.data(), std::min(size, fieldBytes.size()), bytes);
  std::fill(end, bytes + size, 0);
}

IndexKey ReadStoredKey(FieldType kind, const uint8_t* start) {
  return DecodeFieldValue(kind, StoredKeyValue(kind, start));
}

void ReadStoredKeyInto(FieldType kind, const uint8_t* start, IndexKey& key) {
  DecodeFieldValueInto(kind, StoredKeyValue(kind, start), key);
}

}  // namespace zq

#pragma once

#include <optional>
#include <vector>

#include "platform/memory/bytes.h"
#include "platform/system/error.h"
#include "storage/records/field_value.h"

namespace zq {

class TextPattern;

// The numbers of both are stored.
enum class Comparator : uint8_t {
  kEqual = 1,
  kNotEqual = 2,
  kGreater = 3,
  kGreaterOrEqual = 4,
  kLess = 5,
  kLessOrEqual = 6,
  kContains = 7,
  kDoesNotContain = 8,
};
enum class Conjunction : uint8_t { kNone = 0, kAnd = 1, kOr = 2, kExcept = 3 };

// One line of a search. Lines are joined strictly from left to right.
struct CriteriaLine {
  Conjunction conjunction = Conjunction::kNone;
  int16_t table = 0;  // 0: the table that is searched; otherwise a related one
  int16_t field = 0;
  // With these, `field` is a subtable field, and the line holds when it does for any subrecord.
  std::vector<int16_t> subfields = {};
  Comparator comparator = Comparator::kEqual;
  FieldValue value = {};  // a text may hold the wildcard

  bool operator==(const CriteriaLine&) const = default;
};

// Whether a field's value meets the line, whose own value is of the same type. Both phases of a
// search decide by this alone. Nothing for the types that are not compared.
std::optional<bool> CompareCriterionValue(const CriteriaLine& line, const FieldValue& value);
// The same for the value as a native record stores it, of the line's type: numbers are compared
// where they lie, and any other value is read into `room` first.
std::optional<bool> CompareCriterionStored(const CriteriaLine& line, ByteSpan stored,
                                           FieldValue& room);
// The same for an alpha line whose value `pattern` ranks (TextPattern::Ranked), on the field's
// stored characters, under the settings that the pattern was made under: it reads no setting.
std::optional<bool> CompareCriterionRanked(const CriteriaLine& line, ByteSpan stored, const TextPattern& pattern);

// The stored form of a search: 96 bytes for each line, and apart from those 12 for its subfields.
struct StoredCriteria {
  Bytes lines;
  Bytes links;
};
StoredCriteria EncodeCriteria(std::span<const CriteriaLine> lines, ByteOrder order);
// kErrBadParameter unless both parts hold the same whole number of entries.
Result<std::vector<CriteriaLine>> DecodeCriteria(const StoredCriteria& stored, ByteOrder order);

}  // namespace zq

/*
 * Tests field values against the lines of a search, and turns such lines into stored bytes and
 * back. Ordering tests on a decoded value, on stored bytes or on a ranked pattern are all reduced
 * to where the record's value lies from the line's, and Decide turns that into the verdict; the
 * two contains comparators go through a wildcard match instead. EncodeCriteria and DecodeCriteria
 * share one layout, and WriteValue and ReadValue must agree type by type, so a change to one side
 * needs the same change to the other.
 */
#include "selection/search/criteria.h"

#include "foundation/numbers/extended_real.h"
#include "foundation/text/text_compare.h"
#include "selection/index/index_key.h"

namespace zq {
namespace {

constexpr size_t kLineSize = 96;
// The value takes bytes 8 to 91, the conjunction follows at 8 + 84 = 92, and padding fills the
// line up to 96.
constexpr size_t kValueOffset = 8;
constexpr size_t kValueSize = 84;
// A count of two bytes, then five subfield numbers of two bytes each: 2 + 5 * 2 = 12.
constexpr size_t kLinkSize = 12;
constexpr size_t kMostSubfields = 5;

bool HoldsText(FieldType type) { return type == FieldType::kAlpha || type == FieldType::kText; }

bool Contains(const CriteriaLine& line, const FieldValue& value) {
  // With a wildcard at both ends, a match of the whole value means that the text occurs somewhere
  // in it: "bc" is found in "abcd". A wildcard within the line's own text keeps its effect.
  const std::string pattern = gWildcardChar + line.value.bytes + gWildcardChar;
  return CompareTextWildcard(value.bytes, pattern) == TextOrder::kEqual;
}

void WriteValue(ByteWriter& out, const FieldValue& value) {
  using enum FieldType;
  switch (value.type) {
    case kAlpha:
    case kText: return out.PText(std::string_view(value.bytes).substr(0, kMaxAlphaLength));
    case kReal: return WriteExtended(out, value.real);
    case kBoolean:
    case kInteger: return out.I16(static_cast<int16_t>(value.number));
    case kLongint:
    case kTime: return out.I32(static_cast<int32_t>(value.number));
    case kInt64: return out.Text(EncodeFieldValue(value));
    case kDate:
      for (const int16_t word : {value.date.day, value.date.month, value.date.year}) out.I16(word);
      return;
    // Other types write nothing; the caller's padding still gives the line its full length.
    default: return;
  }
}

FieldValue ReadValue(ByteReader in, FieldType type) {
  using enum FieldType;
  switch (type) {
    case kAlpha:
    case kText: return FieldValue::Of(type, in.PTextField(1 + kMaxAlphaLength));
    case kReal: return FieldValue::Real(ReadExtended(in));
    case kBoolean:
    case kInteger: return {type, in.I16()};
    case kLongint:
    case kTime: return {type, in.I32()};
    case kInt64: return DecodeFieldValue(type, in.Text(sizeof(int64_t)));
    // Braces evaluate their reads from left to right, which keeps day, month and year in the order
    // WriteValue gave them.
    case kDate: return FieldValue::Date({in.I16(), in.I16(), in.I16()});
    default: return {type};
  }
}

// The epsilon of reals counts only for equality.
KeyComparison KeyComparisonFor(const CriteriaLine& line, FieldType type) {
  const bool equality =
      line.comparator == Comparator::kEqual || line.comparator == Comparator::kNotEqual;
  // Under kMatch, a real just above the line's but within the epsilon would count as equal and
  // fail kGreater.
  return type == FieldType::kReal && !equality ? KeyComparison::kSortOrder : KeyComparison::kMatch;
}

// Whether a value meets the line, given where the value lies from the line's.
std::optional<bool> Decide(Comparator comparator, std::weak_ordering order) {
  using enum Comparator;
  switch (comparator) {
    case kEqual: return order == 0;
    case kNotEqual: return order != 0;
    case kGreater: return order > 0;
    case kGreaterOrEqual: return order >= 0;
    case kLess: return order < 0;
    case kLessOrEqual: return order <= 0;
    // DecodeCriteria casts the stored byte unchecked, so a number outside the enum can arrive here
    // too and gets no verdict.
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<bool> CompareCriterionValue(const CriteriaLine& line, const FieldValue& value) {
  using enum Comparator;
  if (!IsIndexableType(value.type) && !HoldsText(value.type)) return std::nullopt;
  if (line.comparator == kContains || line.comparator == kDoesNotContain) {
    if (!HoldsText(value.type)) return std::nullopt;
    // For kDoesNotContain the right side is false, so a text without the pattern gives false ==
    // false, which is true.
    return Contains(line, value) == (line.comparator == kContains);
  }

  // The comparison tells where the line's value lies from the record's, and 0 <=> turns it round.
  // For a line "greater than 5" and a field of 7, 5 against 7 is less, reversed it is greater, and
  // the line holds.
  return Decide(line.comparator,
                0 <=> CompareKeyWithValue(line.value, value, KeyComparisonFor(line, value.type)));
}

std::optional<bool> CompareCriterionStored(const CriteriaLine& line, ByteSpan stored,
                                           FieldValue& room) {
  using enum FieldType;
  const FieldValue& key = line.value;
  const bool contains =
      line.comparator == Comparator::kContains || line.comparator == Comparator::kDoesNotContain;
  const size_t width = FixedWidthOf(key.type);
  // The loads below take a fixed number of bytes, so a value of another length must go through
  // decoding instead.
  if (!contains && stored.size() == width) {
    switch (key.type) {
      case kBoolean:
      case kInteger:
        return Decide(line.comparator,
                      0 <=> (key.number <=> LoadInteger<int16_t>(stored.data(), kNativeOrder)));
      case kLongint:
      case kTime:
        return Decide(line.comparator,
                      0 <=> (key.number <=> LoadInteger<int32_t>(stored.data(), kNativeOrder)));
      case kReal:
        return Decide(line.comparator, 0 <=> CompareRealKeys(key.real, Extended80ToDouble(stored),
                                                             KeyComparisonFor(line, kReal)));
      default: break;
    }
  }
  DecodeFieldValueInto(key.type, AsText(stored), room);
  return CompareCriterionValue(line, room);
}

std::optional<bool> CompareCriterionRanked(const CriteriaLine& line, ByteSpan stored,
                                           const TextPattern& pattern) {
  const TextOrder order = pattern.MatchRanks(AsText(stored).substr(0, kMaxAlphaLength));
  // Where the record's value lies from the line's, as CompareCriterionValue takes it.
  return Decide(line.comparator, ToSign(order) <=> 0);
}

StoredCriteria EncodeCriteria(std::span<const CriteriaLine> lines, ByteOrder order) {
  ByteWriter out(order);
  ByteWriter links(order);
  for (const CriteriaLine& line : lines) {
    const size_t start = out.Position();
    // The sign marks a line with subfields: field 3 with subfield 2 is stored as -3, and its link
    // entry as 1, 2, 0, 0, 0, 0.
    out.I16(line.subfields.empty() ? line.field : -line.field);
    out.I16(line.table);
    out.U8(static_cast<uint8_t>(line.comparator));
    out.U8(0);
    out.U8(static_cast<uint8_t>(line.value.type));
    out.PadTo(start + kValueOffset);
    WriteValue(out, line.value);
    out.PadTo(start + kValueOffset + kValueSize);
    out.U8(static_cast<uint8_t>(line.conjunction));
    out.PadTo(start + kLineSize);

    // Subfields past the fifth are not stored, and unused places are written as 0 so that every
    // entry keeps its 12 bytes.
    const size_t depth = std::min(line.subfields.size(), kMostSubfields);
    links.U16(static_cast<uint16_t>(depth));
    for (size_t i = 0; i < kMostSubfields; ++i) links.I16(i < depth ? line.subfields[i] : 0);
  }
  return {out.Finish(), links.Finish()};
}

Result<std::vector<CriteriaLine>> DecodeCriteria(const StoredCriteria& stored, ByteOrder order) {
  const size_t count = stored.lines.size() / kLineSize;
  // The division rounds down, so a broken line shows up here: 100 bytes give a count of 1, and 96
  // is not 100. Two empty parts pass and give no lines.
  if (stored.lines.size() != count * kLineSize || stored.links.size() != count * kLinkSize) {
    return kErrBadParameter;
  }
  std::vector<CriteriaLine> lines(count);
  for (size_t i = 0; i < count; ++i) {
    ByteReader in(ByteSpan(stored.lines).subspan(i * kLineSize, kLineSize), order);
    CriteriaLine& line = lines[i];
    const int16_t field = in.I16();
    line.field = static_cast<int16_t>(std::abs(field));
    line.table = in.I16();
    line.comparator = static_cast<Comparator>(in.U8());
    in.Skip(1);
    const auto type = static_cast<FieldType>(in.U8());
    in.Seek(kValueOffset);
    // The value gets a reader of its own over its 84 bytes, so that `in` stands at the conjunction
    // however few of them the type uses.
    line.value = ReadValue({in.Take(kValueSize), order}, type);
    line.conjunction = static_cast<Conjunction>(in.U8());

    ByteReader link(ByteSpan(stored.links).subspan(i * kLinkSize, kLinkSize), order);
    // The count is read only when the field was negative, and is capped at five so that the loop
    // below stays within this line's entry.
    line.subfields.resize(field < 0 ? std::min<size_t>(link.U16(), kMostSubfields) : 0);
    for (int16_t& subfield : line.subfields) subfield = link.I16();
  }
  return lines;
}

}  // namespace zq

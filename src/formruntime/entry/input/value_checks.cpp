#include "formruntime/entry/input/value_checks.h"

#include <cmath>

#include "formruntime/entry/records/current_records.h"
#include "forms/lists/choice_lists.h"
#include "foundation/numbers/real_math.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/text/number_format.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/value_text.h"
#include "selection/index/index.h"
#include "shell/reporting/alerts.h"

namespace zq {
namespace {

constexpr StringItem kBadIntegerText{80, 3};
constexpr StringItem kBadLongintText{80, 4};
constexpr StringItem kBadRealText{80, 5};
constexpr StringItem kBadDateText{14, 7};
constexpr StringItem kBadTimeText{132, 2};
constexpr StringItem kNotAllowedText{122, 1};
constexpr StringItem kAboveMaximumText{122, 2};
constexpr StringItem kBelowMinimumText{122, 3};
constexpr StringItem kAfterLastDateText{122, 4};
constexpr StringItem kBeforeFirstDateText{122, 5};
constexpr StringItem kDuplicateValueText{24, 4};

constexpr double kIntegerBound = 32767;  // excluded
// Entered texts and the items of a list are compared by this many characters, both of them: the
// items are kept cut to 31, so that one of 31 or more would otherwise never match.
constexpr size_t kComparedTextLength = 30;
constexpr std::string_view kRangeMark = "..";

// The insertion takes the place of the text's "^".
bool Refuse(StringItem reason, std::string_view insertion = {}) {
  std::string text = GetIndexedString(reason).ToString();
  if (const size_t mark = text.find('^'); mark != text.npos) text.replace(mark, 1, insertion);
  ShowAlert(text);
  return false;
}

struct Parsed {
  TypedValue value;
  bool valid = true;
  StringItem refusal = {};
};

// A whole number is tested as a real, before it could wrap.
Parsed Parse(std::string_view text, ValueKind kind) {
  const double number = TextToReal(text);
  const double whole = std::trunc(number);
  switch (kind) {
    case ValueKind::kReal: return {TypedValue::Real(number), std::isfinite(number), kBadRealText};
    case ValueKind::kInt64:
      return {TypedValue::Int64(SaturateToInt64(whole)), std::isfinite(number), kBadRealText};
    case ValueKind::kLongint:
      return {TypedValue::Longint(TypedValue::Real(whole).AsLong()),
              whole >= INT32_MIN && whole <= INT32_MAX, kBadLongintText};
    case ValueKind::kInteger:
      return {TypedValue::Integer(int16_t(TypedValue::Real(whole).AsLong())),
              std::abs(number) < kIntegerBound, kBadIntegerText};
    case ValueKind::kDate:
      return {TypedValue::Date(TextToDate(text)), IsValidDate(TextToDate(text)), kBadDateText};
    case ValueKind::kTime:
      return {TypedValue::Time(TextToTime(text)), gTimeTextValid, kBadTimeText};
    default: return {TypedValue::Text(text)};
  }
}

// Numbers, dates and times on one scale.
double Magnitude(const TypedValue& value) {
  if (value.Is(ValueKind::kDate)) return value.AsDate().OrderKey();
  return value.Is(ValueKind::kInt64) ? double(value.AsInt64()) : value.AsReal();
}

bool IsInChoiceList(const TypedValue& value, int16_t listId) {
  ListObject list;
  if (LoadChoiceListIntoList(listId, list, ListSettings::kSkip) != kNoErr) return false;
  return FindListItem(list,
                      [&](const ListItem& item) { return MatchesChoiceItem(value, item.text); });
}

// Nothing unless the limit is of the value's kind.
std::optional<TypedValue> LimitFor(const TypedValue& value, const EntryLimit& limit) {
  if (limit.kind == EntryLimit::kReal && value.IsNumber()) return TypedValue::Real(limit.number);
  if (limit.kind == EntryLimit::kTime && value.Is(ValueKind::kTime)) {
    return TypedValue::Time(TypedValue::Real(limit.number).AsLong());
  }
  if (limit.kind == EntryLimit::kDate && value.Is(ValueKind::kDate)) {
    return TypedValue::Date({limit.day, limit.month, limit.year});
  }
  return std::nullopt;
}

Str80 LimitText(const TypedValue& limit) {
  if (limit.Is(ValueKind::kDate)) return DateToText(limit.AsDate(), DateFormat::kNumericPadded);
  if (limit.Is(ValueKind::kTime)) return TimeToText(limit.AsLong(), TimeFormat::kHourMinuteSecond);
  return RealToText(limit.AsReal());
}

}  // namespace

std::optional<TypedValue> ParseEnteredValue(std::string_view text, ValueKind kind,
                                            Checking checking) {
  Parsed parsed = Parse(text, kind);
  if (!parsed.valid && checking == Checking::kStrict) {
    Refuse(parsed.refusal);
    return std::nullopt;
  }
  return std::move(parsed.value);
}

bool CheckEntryRules(const TypedValue& value, const std::optional<DisplayFormatRecord>& rules) {
  if (!rules) return true;
  if ((rules->allowedListId != kNoChoiceList && !IsInChoiceList(value, rules->allowedListId)) ||
      (rules->refusedListId != kNoChoiceList && IsInChoiceList(value, rules->refusedListId))) {
    return Refuse(kNotAllowedText);
  }
  const bool isDate = value.Is(ValueKind::kDate);
  if (const auto most = LimitFor(value, rules->maximum);
      most && Magnitude(value) > Magnitude(*most)) {
    return Refuse(isDate ? kAfterLastDateText : kAboveMaximumText, LimitText(*most));
  }
  if (const auto least = LimitFor(value, rules->minimum);
      least && Magnitude(value) < Magnitude(*least)) {
    return Refuse(isDate ? kBeforeFirstDateText : kBelowMinimumText, LimitText(*least));
  }
  return true;
}

bool MatchesChoiceItem(const TypedValue& value, std::string_view item) {
  if (value.IsText()) {
    return EqualTextByLanguage(item.substr(0, kComparedTextLength),
                               value.AsText().substr(0, kComparedTextLength)) == TextOrder::kEqual;
  }
  const ValueKind kind = value.IsNumber() ? ValueKind::kReal : value.Kind();
  const auto read = [kind](std::string_view text) { return Magnitude(Parse(text, kind).value); };
  const size_t mark = item.find(kRangeMark);
  if (mark == item.npos) return RealsEqual(read(item), Magnitude(value));
  return read(item.substr(0, mark)) <= Magnitude(value) &&
         Magnitude(value) <= read(item.substr(mark + kRangeMark.size()));
}

bool CheckUniqueValue(const BoundField& field, const FieldValue& value) {
  const FieldDescriptor& descriptor = *field.descriptor;
  const TableDescriptor* table = FindTableState(field.table);
  if (!table || !descriptor.IsIndexed() || !descriptor.Has(kFieldUnique) ||
      descriptor.Has(kFieldIndexMissing)) {
    return true;
  }
  // The index is let go before the user is asked to answer.
  const auto isTaken = [&] {
    const ScopedIndexLock lock(descriptor.indexNumber);
    return lock && FindRecordByIndexKey(value, table->currentRecordNumber) != kNoRecord;
  };
  return !isTaken() || Refuse(kDuplicateValueText, descriptor.name);
}

}  // namespace zq

#include "formruntime/entry/page/text_references.h"

#include <algorithm>

#include "formruntime/entry/records/current_records.h"
#include "foundation/text/number_format.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/value_text.h"
#include "language/values/field_values.h"
#include "language/values/variables.h"
#include "storage/access/data_access.h"

namespace zq {
namespace {

// A value that refers to itself would otherwise be expanded for ever.
constexpr int kMaxExpansions = 1000;
constexpr size_t kMaxExpandedLength = 32000;

constexpr char kTableOpening = '[';
constexpr char kTableClosing = ']';
constexpr char kFormatMark = ';';

// The position of the ">" that closes the "<" at `start`.
size_t FindReferenceEnd(std::string_view text, size_t start) {
  int depth = 0;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] == '<') ++depth;
    if (text[i] == '>' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// Of several names that match, the last counts.
template <class NameOf>
int FindLastNamed(std::string_view name, int count, NameOf nameOf) {
  int number = count;
  while (number > 0 && CompareTextWildcard(nameOf(number), name) != TextOrder::kEqual) --number;
  return number;
}

std::optional<FieldValue> FindFieldValue(std::string_view name, const FieldArray* fields,
                                         const RecordBuffer* record) {
  if (!DatabaseIsOpen()) return std::nullopt;
  if (const size_t opening = name.find(kTableOpening); opening != name.npos) {
    name.remove_prefix(opening + 1);
    if (const size_t closing = name.find(kTableClosing); closing != name.npos) {
      if (const int table = FindLastNamed(name.substr(0, closing), TableCount(), TableName)) {
        fields = TableFields(table);
        record = CurrentRecordOf(table);
      }
      name.remove_prefix(closing + 1);
    }
  }
  if (!fields) return std::nullopt;
  const int field = FindLastNamed(name, fields->Count(), [&](int n) { return (*fields)[n].name; });
  if (field == 0) return std::nullopt;
  return GetFieldValue(fields, record, field);
}

TypedValue FindVariableValue(std::string_view reference) {
  const Str255 name = StripLeadingMarker(reference);
  if (name.View().starts_with(gRunTimePrefix.View())) {
    return FindVariable(name.View().substr(gRunTimePrefix.size()));
  }
  return FindVariableInProcess(name);
}

std::string FormatValue(const TypedValue& value, std::string_view format) {
  if (value.IsText()) {
    if (format.empty()) return std::string(value.AsText());
    return FillTextMask(Str80(value.AsText()), format).ToString();
  }
  switch (value.Kind()) {
    case ValueKind::kReal:
    case ValueKind::kInteger:
    case ValueKind::kLongint:
      if (format.empty()) return RealToText(value.AsReal()).ToString();
      return FormatReal(value.AsReal(), format).ToString();
    case ValueKind::kDate:
      return DateToText(value.AsDate(), DateFormat(TextToLong(format))).ToString();
    case ValueKind::kTime:
      return TimeToText(value.AsLong(), TimeFormat(TextToLong(format))).ToString();
    default: return {};
  }
}

std::string ValueOfReference(std::string_view reference, const FieldArray* fields,
                             const RecordBuffer* record) {
  const size_t mark = reference.find(kFormatMark);
  const Str80 name = reference.substr(0, mark);
  if (name.empty()) return {};
  const std::string_view format =
      mark == reference.npos ? std::string_view() : reference.substr(mark + 1);
  const std::optional<FieldValue> field = FindFieldValue(name, fields, record);
  // A text field goes in whole: its format is for the variables' texts, which it cuts to 80.
  if (field && field->type == FieldType::kText) return field->bytes;
  return FormatValue(field ? ToTypedValue(*field) : FindVariableValue(name), format);
}

}  // namespace

// Each pass expands the first reference from where the last one began, so that a value that holds
// references is expanded in its turn. A "<" of the text's own that has no ">" leaves the rest as
// it stands; one that a value brought is only a character of that value.
std::string ExpandTextReferences(std::string_view text, const FieldArray* fields,
                                 const RecordBuffer* record) {
  std::string result(text);
  size_t start = 0;
  size_t insertedEnd = 0;  // what lies before it came from values
  int expansions = 0;
  while (expansions < kMaxExpansions && result.size() <= kMaxExpandedLength) {
    start = result.find('<', start);
    if (start == result.npos) break;
    const size_t end = FindReferenceEnd(result, start);
    if (end == result.npos) {
      if (start >= insertedEnd) break;
      ++start;
      continue;
    }
    const Str255 reference = std::string_view(result).substr(start + 1, end - start - 1);
    const std::string value = ValueOfReference(reference, fields, record);
    const size_t removed = end - start + 1;
    insertedEnd =
        (start < insertedEnd ? std::max(insertedEnd, end + 1) - removed : start) + value.size();
    result.replace(start, removed, value);
    ++expansions;
  }
  return result;
}

}  // namespace zq

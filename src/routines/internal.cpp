#include <algorithm>
#include <optional>
#include <string>

#include "foundation/text/date_record.h"
#include "foundation/text/text_compare.h"
#include "language/dispatch/routine_call.h"
#include "language/interpreter/operators.h"
#include "language/language_error.h"
#include "language/values/field_values.h"
#include "routines/install.h"
#include "shell/reporting/errors.h"
#include "storage/records/record_buffer.h"
#include "storage/users/users.h"

// The routines that the interpreter calls for comparisons and arithmetic of texts and dates, and
// for the operators of compiled code. Their result goes to the call's result cell: a comparison
// gives 0 when equal, 1 when the first operand sorts after the second and -1 when before.

namespace zq {

namespace {

enum InternalRoutine : int {
  kCompareTexts = 2051,
  kCompareDates = 2052,
  kCompareStrings = 2053,
  kCompareStringWithText = 2054,
  kCompareTextWithString = 2055,
  kRepeatText = 2056,
  kDateMinusDate = 2057,
  kDateMinusDays = 2058,
  kDatePlusDays = 2059,
  kOperator = 2060,
  kRaiseError = 2061,
  kUserInGroup = 2062,
  kFieldIntoValue = 2049,
  kValueIntoField = 2050,
  kFieldByte = 2064,
  kSetFieldByte = 2065,
};

constexpr ErrorClassIndex kNoErrorClass{0};
// A repeated text stops below this length.
constexpr size_t kLongestRepeatedText = 32767;

void SetComparison(RoutineCallFrame& frame, int sign) {
  SetResultValue(frame, TypedValue::Integer(static_cast<int16_t>(sign)));
}

void CompareTexts(RoutineCallFrame& frame) {
  const std::string a = GetArgText(frame, 1);
  const std::string b = GetArgText(frame, 2);
  const TextOrder order =
      frame.number == kCompareStrings ? CompareTextWildcard(a, b) : CompareTextByCollation(a, b);
  SetComparison(frame, ToSign(order));
}

void CompareDates(RoutineCallFrame& frame) {
  const DateRecord a = GetArgValue(frame, 1).AsDate();
  const DateRecord b = GetArgValue(frame, 2).AsDate();
  SetComparison(frame, a == b ? 0 : a > b ? 1 : -1);
}

// A text or string and a number, in either order. The piece is added whole or not at all, within
// the cell's capacity for a string cell.
void RepeatText(RoutineCallFrame& frame) {
  int textArgument = 1;
  int numberArgument = 2;
  if (GetArgValue(frame, 1).IsNumber()) std::swap(textArgument, numberArgument);
  const std::string piece = GetArgText(frame, textArgument);
  const int32_t times = GetArgLong(frame, numberArgument);
  const size_t limit =
      frame.result->Is(ValueKind::kString) ? frame.result->Capacity() : kLongestRepeatedText;
  std::string text;
  for (int32_t i = 0; i < times && text.size() + piece.size() <= limit; ++i) text += piece;
  SetResultString(frame, text);
}

DateRecord DateArgument(RoutineCallFrame& frame, int i) { return GetArgValue(frame, i).AsDate(); }

void DateArithmetic(RoutineCallFrame& frame) {
  const double days = DateToDayNumber(DateArgument(frame, 1));
  switch (frame.number) {
    case kDateMinusDate:
      if (frame.result->Is(ValueKind::kInt64)) return SetResultValue(frame, TypedValue::Int64(0));
      return SetResultReal(frame, days - DateToDayNumber(DateArgument(frame, 2)));
    case kDateMinusDays:
      return SetResultValue(frame, TypedValue::Date(DayNumberToDate(days - GetArgReal(frame, 2))));
    default:
      return SetResultValue(frame, TypedValue::Date(DayNumberToDate(days + GetArgReal(frame, 2))));
  }
}

void Operator(RoutineCallFrame& frame) {
  const OperatorArgument* written = GetArgOperator(frame, 3);
  const auto code = written ? written->code : static_cast<OperatorCode>(GetArgLong(frame, 3));
  if (static_cast<int>(code) >= kOperatorCount) return;
  TypedValue result;
  if (const Error error =
          EvaluateOperator(GetArgValue(frame, 1), GetArgValue(frame, 2), code, result);
      error != kNoErr) {
    return RaiseLanguageError(error, frame);
  }
  SetResultValue(frame, std::move(result));
}

void RaiseError(RoutineCallFrame& frame) {
  const auto code = static_cast<Error>(GetArgLong(frame, 1));
  if (code < 1) return ReportLanguageError(kNoErrorClass, code);
  RaiseLanguageError(code, frame);
}

void CurrentUserInGroup(RoutineCallFrame& frame) {
  SetResultBoolean(frame, UserInGroup(GetArgLong(frame, 1)));
}

// The field's value of the current record into the result cell, which keeps its kind where the
// field's type allows.
void FieldIntoValue(RoutineCallFrame& frame) {
  const FieldReference* reference = GetArgField(frame, 1);
  if (!reference || !frame.result) return;
  FieldToValue(*reference, *frame.result);
}

// The value into the field of the current record, in the field's type as an assignment stores it;
// a value of a kind that the field does not take changes nothing. The record counts as modified.
void ValueIntoField(RoutineCallFrame& frame) {
  const FieldReference* reference = GetArgField(frame, 1);
  if (!reference) return;
  const ResolvedField at = ResolveFieldReference(*reference);
  if (!at.fields || at.field == 0 || !at.record) return;
  if (std::optional<FieldValue> stored =
          ConvertForField(GetArgValue(frame, 2), (*at.fields)[at.field])) {
    SetFieldValue(at.fields, *at.record, at.field, std::move(*stored));
  }
}

// The data of a BLOB or picture field of the current record; nothing when the reference leads to
// no such field.
struct FieldData {
  ResolvedField at;
  FieldValue value;
};
std::optional<FieldData> ResolveFieldData(RoutineCallFrame& frame) {
  const FieldReference* reference = GetArgField(frame, 1);
  if (!reference) return std::nullopt;
  const ResolvedField at = ResolveFieldReference(*reference);
  if (!at.fields || at.field == 0 || !at.record) return std::nullopt;
  const FieldType type = (*at.fields)[at.field].type;
  if (type != FieldType::kBlob && type != FieldType::kPicture) return std::nullopt;
  return FieldData{at, GetFieldValue(at.fields, at.record, at.field)};
}

// Byte n of the data into the variable; the variable is left alone for an n outside the data, and
// set to 0 when there is no such field.
void FieldByte(RoutineCallFrame& frame) {
  const std::optional<FieldData> data = ResolveFieldData(frame);
  if (!data) return AssignLongToArgument(frame, 2, 0);
  const int32_t n = GetArgLong(frame, 3);
  if (n < 0 || static_cast<size_t>(n) >= data->value.bytes.size()) return;
  AssignLongToArgument(frame, 2, static_cast<uint8_t>(data->value.bytes[static_cast<size_t>(n)]));
}

// Byte n of the data takes the number's low eight bits, and the record counts as modified; an n
// outside the data changes nothing.
void SetFieldByte(RoutineCallFrame& frame) {
  std::optional<FieldData> data = ResolveFieldData(frame);
  if (!data) return;
  const int32_t n = GetArgLong(frame, 3);
  if (n < 0 || static_cast<size_t>(n) >= data->value.bytes.size()) return;
  data->value.bytes[static_cast<size_t>(n)] = static_cast<char>(GetArgLong(frame, 2) & 0xFF);
  SetFieldValue(data->at.fields, *data->at.record, data->at.field, std::move(data->value));
}

}  // namespace

void InstallInternalRoutines() {
  for (const int number :
       {kCompareTexts, kCompareStrings, kCompareStringWithText, kCompareTextWithString})
    InstallRoutine(number, CompareTexts);
  InstallRoutine(kCompareDates, CompareDates);
  InstallRoutine(kRepeatText, RepeatText);
  for (const int number : {kDateMinusDate, kDateMinusDays, kDatePlusDays})
    InstallRoutine(number, DateArithmetic);
  InstallRoutine(kOperator, Operator);
  InstallRoutine(kRaiseError, RaiseError);
  InstallRoutine(kUserInGroup, CurrentUserInGroup);
  InstallRoutine(kFieldIntoValue, FieldIntoValue);
  InstallRoutine(kValueIntoField, ValueIntoField);
  InstallRoutine(kFieldByte, FieldByte);
  InstallRoutine(kSetFieldByte, SetFieldByte);
}

}  // namespace zq

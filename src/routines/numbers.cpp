#include <cmath>
#include <limits>
#include <string>

#include "foundation/numbers/real_math.h"
#include "foundation/text/number_format.h"
#include "foundation/text/value_text.h"
#include "language/dispatch/routine_call.h"
#include "language/values/field_values.h"
#include "routines/install.h"
#include "routines/table_argument.h"
#include "selection/index/index.h"
#include "selection/index/index_queries.h"
#include "selection/records/selection.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

// Whole and fractional parts, rounding, modulo, the mathematical functions and random numbers.
// A result goes into the call's result cell, whose kind decides whether it is a real or a longint.

namespace zq {

namespace {

enum NumberRoutine : int {
  kTotalOfField = 1,
  kMeanOfField = 2,
  kGreatestOfField = 3,
  kSmallestOfField = 4,
  kSubrecordCount = 7,
  kIntegerPart = 8,
  kFractionalPart = 9,
  kSine = 17,
  kCosine = 18,
  kTangent = 19,
  kArcTangent = 20,
  kExponential = 21,
  kNaturalLog = 22,
  kDeviationOfSubfield = 26,
  kVarianceOfSubfield = 27,
  kSquaresOfSubfield = 28,
  kNot = 34,
  kIsUndefined = 82,
  kRoundToPlaces = 94,
  kCutToPlaces = 95,
  kModulo = 98,
  kAbsoluteValue = 99,
  kRandom = 100,
  kConstantOne = 342,
};

// Below these a real's whole part is taken from its text, which drops the noise of binary
// fractions (0.1 * 3 * 10 is 3, not 2.9999...).
constexpr double kWholePartThroughText = 1e13;
constexpr double kFractionThroughText = 1e18;
constexpr double kCutNudge = 0.000000009;
constexpr double kRoundingFraction = 0.4999999;
constexpr Error kErrNotANumericField{3};
constexpr Error kErrNotASubtable{6};
// Where the maximum and the minimum over subrecords start.
constexpr double kBelowEveryValue = -1e50;
constexpr double kAboveEveryValue = 1e50;
// An index answers the statistics of a field once the selection holds more than this share of
// the table's records; below it, reading the selected records is quicker.
constexpr double kShareWorthAnIndex = 0.05;

bool IsLongArgument(RoutineCallFrame& frame, int i) {
  return GetArgValue(frame, i).Is(ValueKind::kLongint);
}

double Floor(double x) { return TbxIntegerPart(x, RoundingMode::kDownward); }

// The text of x split at the decimal separator, or nothing when the text has an exponent (whose
// digits before the separator are not the whole part).
std::optional<std::pair<std::string, std::string>> SplitDecimalText(double x) {
  const std::string text = RealToText(x).ToString();
  if (text.find_first_of("eE") != std::string::npos) return std::nullopt;
  const size_t separator = text.find(gDecimalSeparator);
  if (separator == std::string::npos) return std::pair{text, std::string()};
  return std::pair{text.substr(0, separator), text.substr(separator + 1)};
}

double WholePart(double x) {
  if (x > 0 && x < kWholePartThroughText)
    if (const auto parts = SplitDecimalText(x)) return TextToReal(parts->first);
  return Floor(x);
}

void IntegerPart(RoutineCallFrame& frame) {
  if (IsLongArgument(frame, 1)) return SetResultLong(frame, GetArgLong(frame, 1));
  SetResultReal(frame, WholePart(GetArgReal(frame, 1)));
}

void FractionalPart(RoutineCallFrame& frame) {
  if (IsLongArgument(frame, 1)) return SetResultLong(frame, 0);
  const double x = GetArgReal(frame, 1);
  if (x > 0 && x < kFractionThroughText) {
    if (const auto parts = SplitDecimalText(x)) {
      const double fraction =
          parts->second.empty()
              ? 0
              : TextToReal("0" + std::string(1, gDecimalSeparator) + parts->second);
      return SetResultReal(frame, fraction);
    }
  }
  const double magnitude = std::abs(x);
  SetResultReal(frame, magnitude - Floor(magnitude));
}

void Mathematics(RoutineCallFrame& frame) {
  const double x = GetArgReal(frame, 1);
  double y = 0;
  switch (frame.number) {
    case kSine: y = Sine(x); break;
    case kCosine: y = Cosine(x); break;
    case kTangent: y = Tangent(x); break;
    case kArcTangent: y = ArcTangent(x); break;
    case kExponential: y = Exponential(x); break;
    case kNaturalLog: y = NaturalLog(x); break;
    default: break;
  }
  SetResultReal(frame, y);
}

void Not(RoutineCallFrame& frame) { SetResultBoolean(frame, !GetArgBoolean(frame, 1)); }

void IsUndefined(RoutineCallFrame& frame) {
  SetResultBoolean(frame, GetArgValue(frame, 1).IsUndefined());
}

double RoundHalfUp(double y) {
  const double fraction = y - Floor(y);
  return Floor(y + (fraction < kRoundingFraction ? 0.5 : 0.51));
}

void ToPlaces(RoutineCallFrame& frame) {
  const double x = GetArgReal(frame, 1);
  const double factor = PowerReal(10, GetArgReal(frame, 2));
  const double y = x * factor;
  double whole;
  if (frame.number == kCutToPlaces) {
    whole = Floor(y + kCutNudge);
  } else {
    whole = y >= 0 ? RoundHalfUp(y) : -RoundHalfUp(-y);
  }
  SetResultReal(frame, whole / factor);
}

void Modulo(RoutineCallFrame& frame) {
  if (IsLongArgument(frame, 1) && IsLongArgument(frame, 2) &&
      frame.result->Is(ValueKind::kLongint)) {
    const int64_t a = GetArgLong(frame, 1);
    const int64_t b = GetArgLong(frame, 2);
    return SetResultLong(frame, b == 0 ? 0 : static_cast<int32_t>(a % b));
  }
  const double a = GetArgReal(frame, 1);
  const double b = GetArgReal(frame, 2);
  // a - 0 * (a / 0) is not a number, and the quotient would not go through text.
  if (b == 0) return SetResultReal(frame, std::numeric_limits<double>::quiet_NaN());
  double q = a / b;
  if (q < kFractionThroughText) {
    const auto parts = SplitDecimalText(q);
    q = parts ? TextToReal(parts->first) : std::trunc(q);
  } else {
    q = Floor(q);
  }
  SetResultReal(frame, a - b * q);
}

void AbsoluteValue(RoutineCallFrame& frame) {
  if (IsLongArgument(frame, 1)) {
    const int32_t x = GetArgLong(frame, 1);
    return SetResultLong(frame, x < 0 && x != INT32_MIN ? -x : x);
  }
  const double x = GetArgReal(frame, 1);
  SetResultReal(frame, x >= 0 ? x : -x);
}

bool IsStatisticsType(FieldType type) {
  return type == FieldType::kReal || type == FieldType::kInteger || type == FieldType::kLongint ||
         type == FieldType::kTime || type == FieldType::kInt64;
}

// The records of the selection, read one by one; 0 for an empty selection, as the index gives.
double ComputeOverSelection(Aggregate operation, int table, int field) {
  const int32_t count = SelectionCount(table);
  if (count == 0) return 0;
  const FieldArray* fields = TableFields(table);
  CurrentRecordState before = SaveCurrentRecordState(table);
  double result = 0;
  for (int32_t position = 0; position < count; ++position) {
    IgnoreError(LoadCurrentRecord(GetSelectedRecord(position, table), table));
    const double value =
        ToTypedValue(GetFieldValue(fields, TableState(table).currentRecordBuffer.get(), field))
            .AsReal();
    switch (operation) {
      case Aggregate::kMaximum: result = position == 0 ? value : std::max(result, value); break;
      case Aggregate::kMinimum: result = position == 0 ? value : std::min(result, value); break;
      default: result += value; break;
    }
  }
  RestoreCurrentRecordState(table, std::move(before));
  return operation == Aggregate::kAverage ? result / count : result;
}

// The field of argument 1, with its table filled in where the line left it to the context.
std::optional<FieldReference> FieldArgument(RoutineCallFrame& frame) {
  const FieldReference* given = GetArgField(frame, 1);
  if (!given) return std::nullopt;
  FieldReference reference = *given;
  if (reference.table == 0) reference.table = static_cast<int16_t>(TableOfArgument(frame, 1));
  return reference;
}

// The subrecords that a subtable field holds in the current record (and the current subrecords
// above it), and the fields that describe them.
struct Subrecords {
  const FieldArray* fields = nullptr;
  const SubrecordList* rows = nullptr;
};
std::optional<Subrecords> SubrecordsOfField(const FieldReference& subtableField) {
  const FieldLocation location = ResolveFieldPath(subtableField);
  if (!location || !location.Descriptor().IsSubtable()) return std::nullopt;
  static const SubrecordList kNone;
  const ResolvedField at = ResolveFieldReference(subtableField);
  return Subrecords{location.fields->Subtable(location.field),
                    at.field ? &GetSubtableHandle(at.record, at.field) : &kNone};
}

// The values of a subfield over the subrecords of its subtable field; nothing when the reference
// names no subfield.
struct SubfieldColumn {
  FieldType type = FieldType::kReal;
  std::vector<double> values;
};
std::optional<SubfieldColumn> SubfieldValues(const FieldReference& reference) {
  if (reference.subfields.empty()) return std::nullopt;
  FieldReference holder = reference;
  holder.subfields.pop_back();
  const std::optional<Subrecords> subrecords = SubrecordsOfField(holder);
  const int field = reference.subfields.back();
  if (!subrecords || !subrecords->fields->Has(field)) return std::nullopt;
  SubfieldColumn column{(*subrecords->fields)[field].type, {}};
  for (const RecordPtr& row : *subrecords->rows)
    column.values.push_back(
        ToTypedValue(GetFieldValue(subrecords->fields, row.get(), field)).AsReal());
  return column;
}

double Aggregated(Aggregate operation, std::span<const double> values) {
  double result = operation == Aggregate::kMaximum   ? kBelowEveryValue
                  : operation == Aggregate::kMinimum ? kAboveEveryValue
                                                     : 0;
  for (const double value : values) {
    switch (operation) {
      case Aggregate::kMaximum: result = std::max(result, value); break;
      case Aggregate::kMinimum: result = std::min(result, value); break;
      default: result += value; break;
    }
  }
  if (operation == Aggregate::kAverage) return values.empty() ? 0 : result / double(values.size());
  return result;
}

void SetStatisticsResult(RoutineCallFrame& frame, FieldType type, double result) {
  if (type == FieldType::kTime && frame.result->IsUndefined())
    return SetResultValue(frame, TypedValue::Time(RealToLong(result, RoundingMode::kTowardZero)));
  SetResultReal(frame, result);
}

// Over the subrecords of the current record's subtable.
void SubfieldStatistics(RoutineCallFrame& frame, const FieldReference& reference) {
  const std::optional<SubfieldColumn> column = SubfieldValues(reference);
  if (!column) return;
  if (!IsStatisticsType(column->type)) return RaiseLanguageError(kErrNotANumericField, frame);
  SetStatisticsResult(frame, column->type,
                      Aggregated(static_cast<Aggregate>(frame.number), column->values));
}

// Through the field's index when the selection is a large enough share of the table, else over
// the selected records; both give the same answer.
void FieldStatistics(RoutineCallFrame& frame) {
  const std::optional<FieldReference> reference = FieldArgument(frame);
  if (reference && !reference->subfields.empty()) return SubfieldStatistics(frame, *reference);
  const int table = reference ? reference->table : 0;
  const FieldArray* fields = TableFields(table);
  if (!reference || !fields || !fields->Has(reference->field)) return;
  const FieldDescriptor& field = (*fields)[reference->field];
  if (!IsStatisticsType(field.type)) return RaiseLanguageError(kErrNotANumericField, frame);
  const auto operation = static_cast<Aggregate>(frame.number);
  const int32_t total = RecountTableRecords(table);
  const double share = total > 0 ? double(SelectionCount(table)) / total : 0;
  std::optional<double> result;
  if (field.IsIndexed() && field.indexNumber != kNoIndex && share > kShareWorthAnIndex) {
    const ScopedIndexLock lock(field.indexNumber);
    if (lock) {
      const Result<double> byIndex = ComputeAggregateByIndex(operation, table);
      if (byIndex) result = *byIndex;
    }
  }
  if (!result) result = ComputeOverSelection(operation, table, reference->field);
  SetStatisticsResult(frame, field.type, *result);
}

void SubrecordCount(RoutineCallFrame& frame) {
  const std::optional<FieldReference> reference = FieldArgument(frame);
  if (!reference) return SetResultLong(frame, 0);
  const std::optional<Subrecords> subrecords = SubrecordsOfField(*reference);
  if (!subrecords) return RaiseLanguageError(kErrNotASubtable, frame);
  SetResultLong(frame, static_cast<int32_t>(subrecords->rows->size()));
}

// Standard deviation, variance and sum of squares of a subfield. A single subrecord divides by
// zero: the deviation and the variance are then not a number.
void SubfieldSpread(RoutineCallFrame& frame) {
  const std::optional<FieldReference> reference = FieldArgument(frame);
  const std::optional<SubfieldColumn> column =
      reference ? SubfieldValues(*reference) : std::nullopt;
  if (!column) return;
  using enum FieldType;
  if (column->type != kReal && column->type != kInteger && column->type != kLongint)
    return RaiseLanguageError(kErrNotANumericField, frame);
  double sum = 0, squares = 0;
  for (const double v : column->values) {
    sum += v;
    squares += v * v;
  }
  const double n = double(column->values.size());
  const double variance = (n * squares - sum * sum) / ((n - 1) * n);
  switch (frame.number) {
    case kSquaresOfSubfield: return SetResultReal(frame, squares);
    case kVarianceOfSubfield: return SetResultReal(frame, variance);
    default: return SetResultReal(frame, PowerReal(variance, 0.5));
  }
}

void Random(RoutineCallFrame& frame) { SetResultLong(frame, TbxRandom() & 0x7FFF); }

void ConstantOne(RoutineCallFrame& frame) { SetResultLong(frame, 1); }

}  // namespace

void InstallNumberRoutines() {
  for (const int number : {kTotalOfField, kMeanOfField, kGreatestOfField, kSmallestOfField})
    InstallRoutine(number, FieldStatistics);
  InstallRoutine(kSubrecordCount, SubrecordCount);
  for (const int number : {kDeviationOfSubfield, kVarianceOfSubfield, kSquaresOfSubfield})
    InstallRoutine(number, SubfieldSpread);
  InstallRoutine(kIntegerPart, IntegerPart);
  InstallRoutine(kFractionalPart, FractionalPart);
  for (const int number : {kSine, kCosine, kTangent, kArcTangent, kExponential, kNaturalLog})
    InstallRoutine(number, Mathematics);
  InstallRoutine(kNot, Not);
  InstallRoutine(kIsUndefined, IsUndefined);
  InstallRoutine(kRoundToPlaces, ToPlaces);
  InstallRoutine(kCutToPlaces, ToPlaces);
  InstallRoutine(kModulo, Modulo);
  InstallRoutine(kAbsoluteValue, AbsoluteValue);
  InstallRoutine(kRandom, Random);
  InstallRoutine(kConstantOne, ConstantOne);
}

}  // namespace zq

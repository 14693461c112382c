#include "language/values/field_values.h"

#include "foundation/numbers/real_math.h"
#include "foundation/text/truncate_text.h"
#include "language/interpreter.h"
#include "storage/records/record_helpers.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

Bytes BytesOf(const FieldValue& value) { return {value.bytes.begin(), value.bytes.end()}; }

std::optional<FieldValue> ReadField(const FieldReference& reference) {
  const LineContext* context = gLineContext;
  const ResolvedField field = ResolveFieldReference(
      reference, context ? context->fieldArray : nullptr, context ? context->record : nullptr);
  if (field.fields && field.field != 0) {
    return GetFieldValue(field.fields, field.record, field.field);
  }
  // A subfield of a subtable without a current subrecord reads as the empty value of its type.
  if (!reference.subfields.empty() && field.fields &&
      field.fields->Has(reference.subfields.back())) {
    return FieldValue{(*field.fields)[reference.subfields.back()].type};
  }
  return std::nullopt;
}

bool KeepsKind(const TypedValue& target, FieldType type) {
  using enum FieldType;
  const bool whole = type == kInteger || type == kLongint || type == kInt64;
  switch (target.Kind()) {
    case ValueKind::kString: return type == kAlpha || type == kText;
    case ValueKind::kLongint: return whole || type == kReal;
    case ValueKind::kInt64: return whole;
    default: return false;
  }
}

}  // namespace

TypedValue ToTypedValue(const FieldValue& value) {
  using enum FieldType;
  switch (value.type) {
    case kAlpha:
    case kText: return TypedValue::Text(value.bytes);
    case kReal: return TypedValue::Real(value.real);
    case kInteger:
    case kLongint: return TypedValue::Real(static_cast<double>(value.number));
    case kInt64: return TypedValue::Real(0);
    case kTime: return TypedValue::Time(static_cast<int32_t>(value.number));
    case kBoolean: return TypedValue::Boolean(value.number == 1);
    case kDate: return TypedValue::Date(value.date);
    case kPicture: return TypedValue::Picture(BytesOf(value));
    case kBlob: return TypedValue::Blob(BytesOf(value));
    default: return {};
  }
}

FieldValue ToFieldValue(const TypedValue& value) {
  using enum ValueKind;
  switch (value.Kind()) {
    case kText: return FieldValue::Text(value.AsText());
    case kReal: return FieldValue::Real(value.AsReal());
    case kInteger: return FieldValue::Integer(static_cast<int16_t>(value.AsLong()));
    case kLongint: return FieldValue::Longint(value.AsLong());
    case kInt64: return FieldValue::Int64(value.AsInt64());
    case kTime: return FieldValue::Time(value.AsLong());
    case kBoolean: return FieldValue::Boolean(value.AsBoolean());
    case kDate: return FieldValue::Date(value.AsDate());
    case kPicture: return FieldValue::Picture(AsText(value.AsBytes()));
    case kBlob: return FieldValue::Blob(AsText(value.AsBytes()));
    default: return FieldValue::Alpha(value.AsText());
  }
}

TypedValue FieldToValue(const FieldReference& reference) {
  const std::optional<FieldValue> field = ReadField(reference);
  return field ? ToTypedValue(*field) : TypedValue();
}

void FieldToValue(const FieldReference& reference, TypedValue& target) {
  const std::optional<FieldValue> field = ReadField(reference);
  if (!field || !KeepsKind(target, field->type)) {
    return AssignValue(field ? ToTypedValue(*field) : TypedValue(), target);
  }
  const bool wide = field->type == FieldType::kInt64;
  ConvertValue(wide ? TypedValue::Int64(field->number) : ToTypedValue(*field), target);
}

ResolvedField ResolveFieldReference(const FieldReference& reference, FieldArray* defaultFields,
                                    RecordBuffer* defaultRecord) {
  ResolvedField at{defaultFields, defaultRecord, reference.field};
  if (reference.table != 0) {
    at.fields = TableFields(reference.table);
    at.record = at.fields ? TableState(reference.table).currentRecordBuffer.get() : nullptr;
  }
  for (const int16_t subfield : reference.subfields) {
    const FieldStateDescriptor* state = at.record ? GetSubrecordList(at.fields) : nullptr;
    const bool hasEntry = state && state->entries.Has(at.field);
    at = {at.fields ? at.fields->Subtable(at.field) : nullptr,
          hasEntry ? state->entries[at.field].currentSubrecord : nullptr, subfield};
  }
  if (!at.fields || !at.record || !at.fields->Has(at.field)) at.field = 0;
  return at;
}

FieldLocation ResolveFieldPath(const FieldReference& reference, FieldArray* defaultFields) {
  return LocateField(reference.table, reference.field, reference.subfields, defaultFields);
}

std::optional<FieldValue> ConvertForField(const TypedValue& value, const FieldDescriptor& field) {
  using enum FieldType;
  const FieldType type = field.type;
  const bool whole = type == kInteger || type == kLongint || type == kTime;
  switch (value.Kind()) {
    case ValueKind::kReal: {
      const double real = value.AsReal();
      if (type == kReal) return FieldValue::Real(real);
      if (type == kInteger) return FieldValue::Integer(static_cast<int16_t>(RealToLong(real)));
      if (type == kLongint) return FieldValue::Longint(RealToLong(real));
      if (type == kTime) return FieldValue::Time(RealToLong(real));
      if (type == kInt64) return FieldValue::Int64(SaturateToInt64(real));
      return std::nullopt;
    }
    case ValueKind::kText:
    case ValueKind::kString:
      if (type == kAlpha) {
        return FieldValue::Alpha(TruncateText(value.AsText(), size_t(field.alphaLength)));
      }
      if (type == kText) return FieldValue::Text(value.AsText());
      return std::nullopt;
    case ValueKind::kDate:
      if (type == kDate) return FieldValue::Date(value.AsDate());
      return std::nullopt;
    case ValueKind::kBoolean:
      if (type == kBoolean) return FieldValue::Boolean(value.AsBoolean());
      if (type == kInteger) return FieldValue::Integer(value.AsBoolean() ? 1 : 0);
      return std::nullopt;
    case ValueKind::kLongint:
    case ValueKind::kTime: {
      const int32_t number = value.AsLong();
      if (type == kReal) return FieldValue::Real(number);
      if (type == kInteger && value.Is(ValueKind::kLongint)) {
        return FieldValue::Integer(static_cast<int16_t>(number));  // its low 16 bits
      }
      if (type == kLongint) return FieldValue::Longint(number);
      if (type == kTime) return FieldValue::Time(number);
      if (type == kInt64) return FieldValue::Int64(number);
      return std::nullopt;
    }
    case ValueKind::kInt64: {
      const int64_t number = value.AsInt64();
      if (type == kReal) return FieldValue::Real(double(number));
      if (type == kInt64) return FieldValue::Int64(number);
      if (whole) return FieldValue{.type = type, .number = static_cast<int32_t>(number)};
      return std::nullopt;
    }
    case ValueKind::kPicture:
      if (type == kPicture) return FieldValue::Picture(AsText(value.AsBytes()));
      return std::nullopt;
    case ValueKind::kBlob:
      if (type == kBlob) return FieldValue::Blob(AsText(value.AsBytes()));
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace zq

#include "language/values/field_values.h"

#include "language/interpreter.h"
#include "storage/records/record_helpers.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

Bytes BytesOf(const FieldValue& value) { return {value.bytes.begin(), value.bytes.end()}; }

std::optional<FieldValue> ReadField(const FieldReference& reference) {
  const LineContext context = gLineContext ? *gLineContext : LineContext();
  const ResolvedField field = ResolveFieldReference(reference, context.fieldArray, context.record);
  if (!field.fields || field.field == 0) return std::nullopt;
  return GetFieldValue(field.fields, field.record, field.field);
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
  gLastResolvedField = at.field;
  return at;
}

FieldLocation ResolveFieldPath(const FieldReference& reference, FieldArray* defaultFields) {
  return LocateField(reference.table, reference.field, reference.subfields, defaultFields);
}

}  // namespace zq

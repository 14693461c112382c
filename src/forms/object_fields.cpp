#include "forms/object_fields.h"

#include "foundation/text/string_operations.h"
#include "storage/records/record_buffer.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

ObjectField::Kind KindOf(FieldType type) {
  switch (type) {
    case FieldType::kBoolean: return ObjectField::Kind::kBoolean;
    case FieldType::kPicture: return ObjectField::Kind::kPicture;
    case FieldType::kText: return ObjectField::Kind::kText;
    default: return ObjectField::Kind::kOther;
  }
}

TypedValue ShownValueOf(const FieldValue& value) {
  switch (value.type) {
    case FieldType::kAlpha:
    case FieldType::kText: return TypedValue::Text(value.bytes);
    case FieldType::kReal: return TypedValue::Real(value.real);
    case FieldType::kDate: return TypedValue::Date(value.date);
    case FieldType::kBoolean: return TypedValue::Boolean(value.number != 0);
    case FieldType::kInteger:
    case FieldType::kLongint: return TypedValue::Longint(static_cast<int32_t>(value.number));
    case FieldType::kTime: return TypedValue::Time(static_cast<int32_t>(value.number));
    case FieldType::kInt64: return TypedValue::Int64(value.number);
    case FieldType::kPicture: return TypedValue::Picture({value.bytes.begin(), value.bytes.end()});
    default: return {};
  }
}

}  // namespace

const FieldArray* FieldsOfTableNumber(int table) { return TableFields(table); }

Str255 BracketedTableName(int table) {
  return IsTableNumber(table) ? PStrConcat('[', TableName(table), ']') : Str255();
}

const FieldArray* FieldsOfObject(const FieldObjectRecord& object, const FieldArray* formFields) {
  return object.tableNumber == 0 ? formFields : TableFields(object.tableNumber);
}

std::optional<ObjectField> FindFieldInArray(const FieldArray* fields, int number) {
  if (!fields || !fields->Has(number)) return std::nullopt;
  return ObjectField{(*fields)[number].name, KindOf((*fields)[number].type)};
}

std::optional<ObjectField> FindObjectField(const FieldObjectRecord& object,
                                           const FieldArray* formFields) {
  return FindFieldInArray(FieldsOfObject(object, formFields), object.fieldNumber);
}

TypedValue ReadObjectField(const FieldObjectRecord& object, const FieldArray* formFields,
                           const RecordBuffer* formRecord) {
  if (!FindObjectField(object, formFields)) return {};
  const RecordBuffer* record = formRecord;
  if (object.tableNumber != 0) {
    const TableDescriptor& table = TableState(object.tableNumber);
    record = table.recordLoaded ? table.currentRecordBuffer.get() : nullptr;
  }
  if (!record) return {};
  return ShownValueOf(
      GetFieldValue(FieldsOfObject(object, formFields), record, object.fieldNumber));
}

}  // namespace zq

#include "forms/object_fields.h"

#include "foundation/text/string_operations.h"
#include "language/values/field_values.h"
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
  return ToTypedValue(
      GetFieldValue(FieldsOfObject(object, formFields), record, object.fieldNumber));
}

}  // namespace zq

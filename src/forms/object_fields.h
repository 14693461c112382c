#pragma once

#include <optional>

#include "forms/format/form_object_record.h"
#include "language/values/typed_value.h"

// All that forms ask of the database. The numbers come from stored forms, so each is checked.

namespace zq {

struct FieldArray;
struct RecordBuffer;

struct ObjectField {
  enum class Kind { kBoolean, kPicture, kText, kOther };

  Str31 name;
  Kind kind = Kind::kOther;
};

// Null and empty when there is no such table.
const FieldArray* FieldsOfTableNumber(int table);
Str255 BracketedTableName(int table);

// The fields of the object's own table if it names one, else those of the form's.
const FieldArray* FieldsOfObject(const FieldObjectRecord& object, const FieldArray* formFields);
std::optional<ObjectField> FindFieldInArray(const FieldArray* fields, int number);
std::optional<ObjectField> FindObjectField(const FieldObjectRecord& object,
                                           const FieldArray* formFields);

// From the form's record, or from the current record of the object's own table. Undefined when
// there is no such record or field.
TypedValue ReadObjectField(const FieldObjectRecord& object, const FieldArray* formFields,
                           const RecordBuffer* formRecord);

}  // namespace zq

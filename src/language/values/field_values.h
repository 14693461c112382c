#pragma once

#include <optional>

#include "language/values/typed_value.h"
#include "storage/records/field_value.h"
#include "storage/records/record_buffer.h"
#include "storage/structure/structure.h"

// Between the values of fields and those of the language.

namespace zq {

// An alpha field gives a text, and a whole number a real.
TypedValue ToTypedValue(const FieldValue& value);
// In the field type that is nearest to the value's kind; an empty alpha where there is none.
FieldValue ToFieldValue(const TypedValue& value);
// The value in the type of a field, as an assignment stores it; nothing when the kinds do not meet.
std::optional<FieldValue> ConvertForField(const TypedValue& value, const FieldDescriptor& field);

// A field of the running line's record, or of a table's current record. Undefined when the
// reference leads to no field or no record.
TypedValue FieldToValue(const FieldReference& reference);
// The same for an assignment: a string, longint or 64-bit target keeps its kind where the field's
// type allows.
void FieldToValue(const FieldReference& reference, TypedValue& target);

struct ResolvedField {
  FieldArray* fields = nullptr;
  RecordBuffer* record = nullptr;
  int field = 0;  // 0 when the path leads nowhere, or ends without a record
};
// Follows a reference through current records and subrecords. The defaults serve for table 0.
ResolvedField ResolveFieldReference(const FieldReference& reference,
                                    FieldArray* defaultFields = nullptr,
                                    RecordBuffer* defaultRecord = nullptr);
FieldLocation ResolveFieldPath(const FieldReference& reference,
                               FieldArray* defaultFields = nullptr);

}  // namespace zq

#pragma once

#include <optional>
#include <span>
#include <string>

#include "forms/format/form_object_record.h"

// The values of field and variable objects, with their display formats and frames. A marked
// object is not drawn.

namespace zq {

struct FieldArray;
struct RecordBuffer;

// Without a record the field is drawn empty. A field of another table shows that table's current
// record instead. `currentObject` has the entry focus.
void DrawFieldObjectValue(const FieldObjectRecord& object, const FieldArray* fields,
                          const RecordBuffer* record,
                          const FormObjectRecord* currentObject = nullptr);
// The empty field, whatever its table.
void DrawFieldObjectFrame(const FieldObjectRecord& object, const FieldArray* fields);

// What a field shows while no record stands behind it.
struct PreparedFieldText {
  std::string text;
  std::optional<bool> truth;  // of a boolean field
};
using PreparedFieldTexts = std::span<const PreparedFieldText>;  // element 0 is for field 1

void DrawFieldInLook(const FieldObjectRecord& object, const FieldArray* fields,
                     PreparedFieldTexts texts);

// `currentObject` decides which push button wears the default ring.
void DrawVariableObjectValue(VariableObjectRecord& object,
                             const FormObjectRecord* currentObject = nullptr);
// Only the erased rectangle and the look's frame.
void DrawVariableObjectFrame(const VariableObjectRecord& object);

}  // namespace zq

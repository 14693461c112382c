#pragma once

#include "forms/document/form_document.h"
#include "forms/looks/look.h"
#include "storage/format/field_type.h"

// What an object of a document is, as far as its document and the database have a say in it.

namespace zq {

// Alpha, and no name, for a field that is not there.
// Nothing here calls this: only the form editor, not part of this program, describes objects.
FieldType FieldTypeOfObject(const FieldObjectRecord& field, const FormDocument& document);
// Nothing here calls this: only the form editor, not part of this program, describes objects.
Str31 FieldNameOfObject(const FieldObjectRecord& field, const FormDocument& document);

// The object's own look, else the document's; null for the current look.
// Nothing here calls this: only DescribeVariableObject, which nothing calls, asks for it.
const Look* ObjectLookProc(const FormObjectRecord& object, const FormDocument& document);

// What a plug-in is told of its area. The default data are still the object's.
struct VariableObjectDescription {
  uint16_t version = 0x0600;
  ObjectTextStyle style;
  int32_t foreColor = 0;
  int32_t backColor = 0;
  const Look* look = nullptr;
  ByteSpan defaultData;
};
// Nothing here calls this: only the form editor, not part of this program, describes objects.
VariableObjectDescription DescribeVariableObject(const VariableObjectRecord& variable,
                                                 const FormDocument& document);

}  // namespace zq

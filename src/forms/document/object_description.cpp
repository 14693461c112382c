/*
 * Looks up what a form object is by combining its own record with the document's fields and
 * options. Field questions share one lookup that falls back to a default descriptor, so a missing
 * field needs no check in the callers.
 */
#include "forms/document/object_description.h"

#include "forms/object_fields.h"
#include "storage/structure/field_array.h"

namespace zq {
namespace {

FieldDescriptor DescriptorOf(const FieldObjectRecord& field, const FormDocument& document) {
  const FieldArray* fields = FieldsOfObject(field, document.fields);
  // Has is asked before indexing, so a field number the array lacks gives the default descriptor.
  return fields && fields->Has(field.fieldNumber) ? (*fields)[field.fieldNumber]
                                                  : FieldDescriptor();
}

}  // namespace

FieldType FieldTypeOfObject(const FieldObjectRecord& field, const FormDocument& document) {
  return DescriptorOf(field, document).type;
}

Str31 FieldNameOfObject(const FieldObjectRecord& field, const FormDocument& document) {
  return DescriptorOf(field, document).name;
}

const Look* ObjectLookProc(const FormObjectRecord& object, const FormDocument& document) {
  // Look number 0 means that the object sets none, and the form's own number is used instead.
  return LookProcForNumber(object.lookNumber ? object.lookNumber
                                             : document.form.options.lookNumber);
}

VariableObjectDescription DescribeVariableObject(const VariableObjectRecord& variable,
                                                 const FormDocument& document) {
  return {.style = variable.style,
          .foreColor = variable.foreColor,
          .backColor = variable.backColor,
          .look = ObjectLookProc(variable, document),
          .defaultData = variable.defaultData};
}

}  // namespace zq

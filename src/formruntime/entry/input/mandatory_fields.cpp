/*
 * Looks for the first mandatory field that is empty and names it in an alert. The table's own
 * fields come first, down through the subtables, followed by the fields that are mandatory only
 * through their display record on the form. True means that an empty field was found and reported,
 * and it travels up unchanged to ConfirmEndOfEntry, which then resumes the entry.
 */
#include "formruntime/entry/input/validation.h"
#include "forms/object_fields.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/text/string_operations.h"
#include "shell/reporting/alerts.h"
#include "storage/records/record_buffer.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

// The parts of: The field X of the table T must be filled in.
constexpr StringItem kBeforeFieldText{146, 1};
constexpr StringItem kAfterFieldText{146, 2};
constexpr StringItem kSubtableText{146, 3};
constexpr StringItem kTableText{146, 4};
constexpr StringItem kClosingText{146, 5};

Str255 TablePart(int table) {
  return PStrConcat(GetIndexedString(kTableText), BracketedTableName(table));
}

// A boolean that is false is an answer and can't be told from an empty one, so booleans never
// count as empty, nor do subtables and BLOBs. Other kinds are empty when they equal a fresh value
// of their type.
bool IsFieldValueEmpty(const FieldValue& value) {
  if (value.type == FieldType::kBoolean || value.type == FieldType::kSubtable ||
      value.type == FieldType::kBlob) {
    return false;
  }
  return value == FieldValue{.type = value.type};
}

bool ReportIfEmpty(const FieldArray& fields, const RecordBuffer* record, int field,
                   std::string_view tablePart) {
  // Without a record there is nothing to report, and the field passes.
  if (!record || !IsFieldValueEmpty(GetFieldValue(&fields, record, field))) return false;
  ShowAlert(PStrConcat(GetIndexedString(kBeforeFieldText), fields[field].name,
                       GetIndexedString(kAfterFieldText), tablePart,
                       GetIndexedString(kClosingText)));
  return true;
}

// Field numbers start at 1. A subtable is checked by a recursive call for its subrecords, with its
// own name in place of the table's in the alert. One without subrecords passes, whatever its
// fields demand.
bool CheckRecordMandatoryFields(const FieldArray& fields, const RecordBuffer* record,
                                std::string_view tablePart) {
  for (int field = 1; field <= fields.Count(); ++field) {
    if (const FieldArray* subtable = fields.Subtable(field)) {
      const Str255 subtablePart = PStrConcat(GetIndexedString(kSubtableText), fields[field].name);
      for (const RecordPtr& subrecord : GetSubtableHandle(record, field)) {
        if (CheckRecordMandatoryFields(*subtable, subrecord.get(), subtablePart)) return true;
      }
    } else if (fields[field].Has(kFieldMandatory) &&
               ReportIfEmpty(fields, record, field, tablePart)) {
      return true;
    }
  }
  return false;
}

bool CheckFormMandatoryFields(const EntryState& state) {
  for (const FormObjectRecord* each : state.formRecord->AllObjects()) {
    const FieldObjectRecord* object = each->AsField();
    // Only the object's display record counts here; the field's own attribute has been checked
    // with the record.
    if (!object || !object->displayRecord || !object->displayRecord->IsMandatory()) continue;
    const BoundField field = LocateBoundField(LevelOf(state), *object);
    if (field.descriptor &&
        ReportIfEmpty(*field.fields, field.record, object->fieldNumber, TablePart(field.table))) {
      return true;
    }
  }
  return false;
}

}  // namespace

// In these modes, and without a table, nothing is checked and the answer is false. The form's
// fields are examined only if the record passed, so at most one alert appears.
bool CheckMandatoryFields(EntryState& state) {
  if (state.showOptions.keepTitle() || state.showOptions.listMode() ||
      state.showOptions.fieldValueMode() || !state.tableFields)
    return false;
  return CheckRecordMandatoryFields(*state.tableFields, state.recordHandle,
                                    TablePart(state.tableNumber)) ||
         CheckFormMandatoryFields(state);
}

}  // namespace zq

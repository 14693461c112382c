#include "formruntime/entry/methods/object_methods.h"

#include <algorithm>

#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/event_masks.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/table_forms.h"
#include "forms/form_loader.h"

namespace zq {
namespace {

// The kinds that only react to the user, and take no part in the events of a row.
bool IsPureControl(const FormObjectRecord& object) {
  using enum VariableObjectKind;
  return object.Is(kButton, kDefaultButton, kPopupMenu, kScrollableArea, kInvisibleButton,
                   kHighlightButton, kDropDownList, kDropDownMenu, kHierarchicalList,
                   kHierarchicalPopup);
}

bool HasMethodFor(const FormObjectRecord& object, FormEvent event) {
  return object.AsData() && object.AsData()->methodId != 0 && ObjectWantsEvent(&object, event);
}

// A method may have moved to another record, so the scope's is taken afresh.
void RunObjectMethod(const FormObjectRecord& object, MethodScope& scope, FormEvent event) {
  if (!HasMethodFor(object, event)) return;
  const DataObjectRecord& data = *object.AsData();
  RunMethod(LoadMethodCode(data.methodId), scope, *ObjectWantsEvent(&object, event), &data);
  if (scope.record) scope.record = FollowRelationPath(scope.fields, scope.table);
}

void RunFormMethods(MethodScope scope, int formIndex, FormEvent event, TableMethod tableMethod);

void RunSubformMethods(const SubformRecord& subform, MethodScope& scope, FormEvent event) {
  const int field = subform.subtableRef;
  FieldArray* subtable = scope.fields->Subtable(field);
  if (!subtable) return;
  const int formIndex =
      FindSubformFormNumber(subtable, subform.listFormName, DefaultOutputForm(subtable));
  // The methods may add or remove subrecords, or the record itself.
  for (size_t row = 0; row < GetSubtableHandle(scope.record, field).size(); ++row) {
    RecordBuffer* subrecord = GetSubtableHandle(scope.record, field)[row].get();
    SetCurrentSubrecord(scope.fields, field, subrecord);
    {
      const ScopedRelation relation(field);
      if (!relation.Pushed()) break;
      RunFormMethods({subtable, subrecord, scope.table, scope.entry}, formIndex, event,
                     TableMethod::kRun);
    }
    scope.record = FollowRelationPath(scope.fields, scope.table);
    if (gLanguageError != kNoErr) break;
  }
  SetCurrentSubrecord(scope.fields, field, nullptr);
}

void RunFormMethods(MethodScope scope, int formIndex, FormEvent event, TableMethod tableMethod) {
  gLanguageError = kNoErr;
  const std::optional<FormListEntry> entry = GetTableForm(scope.fields, formIndex);
  if (!entry) return;
  const auto form = LoadForm(entry->formId);
  const std::optional<FormEvent> formEvent =
      form ? FormWantsEvent(form->get(), event) : std::nullopt;
  if (!formEvent) return;
  if (!EntryProcess().subrecordPath.empty()) scope.table = -std::abs(scope.table);

  for (const FormObjectRecord* object : (*form)->AllObjects()) {
    if (gLanguageError != kNoErr) break;
    if (const SubformRecord* subform = object->AsSubform()) {
      RunSubformMethods(*subform, scope, event);
    } else {
      RunObjectMethod(*object, scope, event);
    }
  }
  if (scope.record) ClearModifiedFieldBits(*scope.record);

  const bool listed = scope.entry && scope.entry->showOptions.listMode();
  if (tableMethod == TableMethod::kRun && !listed && gTableAccess.tableMethodsEnabled) {
    RunMethod(LoadMethodCode(scope.fields->methodId), scope, *formEvent);
    if (scope.record) scope.record = FollowRelationPath(scope.fields, scope.table);
  }
  RunMethod(LoadMethodCode(entry->methodId), scope, *formEvent);
}

}  // namespace

ValuePointer ObjectToVariableRef(const DataObjectRecord& object, int table) {
  if (const VariableObjectRecord* variable = object.AsVariable()) return VariableRefOf(*variable);
  const FieldObjectRecord& field = *object.AsField();
  if (field.tableNumber != 0) return FieldReference{field.tableNumber, field.fieldNumber};
  SubrecordPath path = EntryProcess().subrecordPath;
  path.push_back(field.fieldNumber);
  return FieldReference{int16_t(std::abs(table)), path.front(), {path.begin() + 1, path.end()}};
}

TypedValue RunMethod(const MethodCode& method, const MethodScope& scope, FormEvent event,
                     const DataObjectRecord* object) {
  if (method.methodId == 0) return {};
  EntryProcessState& process = EntryProcess();
  const ScopedValue self(
      process.methodObject,
      object ? std::optional(ObjectToVariableRef(*object, scope.table)) : std::nullopt);
  return CallMethodChecked(
      method, {.fieldArray = scope.fields,
               .record = scope.record,
               .inEntry = scope.entry != nullptr,
               .table = int16_t(scope.table),
               .callKind = uint8_t(event),
               .entryState = scope.entry,
               .relationPath = scope.table < 0 ? process.subrecordPath : SubrecordPath()});
}

void RunObjectMethods(const MethodScope& scope, int formIndex, TableMethod tableMethod) {
  RunFormMethods(scope, formIndex, FormEvent::kLoad, tableMethod);
}

void RunObjectMethodsForEvent(FieldArray* fields, RecordBuffer* record, int table, int formIndex,
                              FormEvent event) {
  RunFormMethods({fields, record, table}, formIndex, event, TableMethod::kRun);
}

void RunRowObjectMethods(FormObjectSpan objects, const MethodScope& scope, FormEvent event,
                         FormBand band, int field) {
  MethodScope current = scope;
  for (const FormObjectRecord* object : objects) {
    if (gLanguageError != kNoErr) break;
    if (object->rect.top > band.bottom || object->rect.bottom < band.top) continue;
    const bool wanted = field == 0 ? !IsPureControl(*object)
                                   : object->AsField() && object->AsField()->fieldNumber == field;
    if (wanted) RunObjectMethod(*object, current, event);
  }
}

TypedValue RunDialogObjectMethods(EntryState& dialog) {
  if (!FormWantsEvent(dialog.formRecord.get(), FormEvent::kLoad)) return {};
  MethodScope scope{dialog.tableFields, nullptr, dialog.tableNumber, &dialog};
  for (const FormObjectRecord* object : dialog.formRecord->AllObjects()) {
    if (gLanguageError != kNoErr) break;
    if (object->AsVariable()) RunObjectMethod(*object, scope, FormEvent::kLoad);
  }
  return RunMethod(dialog.formMethodCode, scope, FormEvent::kLoad);
}

bool FormHasMethodsForEvent(const FieldArray* fields, int formIndex, FormEvent event) {
  if (fields && gTableAccess.tableMethodsEnabled && fields->methodId != 0) return true;
  const std::optional<FormListEntry> entry = GetTableForm(fields, formIndex);
  if (!entry) return false;
  if (entry->methodId != 0) return true;
  const auto form = LoadForm(entry->formId);
  if (!form || !FormWantsEvent(form->get(), event)) return false;
  const FormObjectList objects = (*form)->AllObjects();
  return std::any_of(objects.begin(), objects.end(), [&](const FormObjectRecord* object) {
    const SubformRecord* subform = object->AsSubform();
    return subform ? fields->Subtable(subform->subtableRef) != nullptr
                   : HasMethodFor(*object, event);
  });
}

}  // namespace zq

#include "formruntime/entry/input/validation.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/input/value_checks.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/records/linked_records.h"
#include "formruntime/entry/records/record_sync.h"
#include "forms/bound_variable.h"
#include "forms/lists/drop_down.h"
#include "forms/lists/list_interaction.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/truncate_text.h"
#include "language/values/field_values.h"
#include "platform/ui/windows.h"
#include "storage/records/record_buffer.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

// An area's answer when it will not give up the focus.
constexpr uint32_t kAreaRefuses = 103;

// The separators of a date or time count even when they come from the mask.
std::string TextToStore(const EntryState& state, ValueKind kind) {
  const TextEdit& edit = *state.activeTextEdit;
  const bool whole = kind == ValueKind::kDate || kind == ValueKind::kTime;
  return whole ? edit.text : GetEnteredText(edit, state.entryFormatTable);
}

std::optional<TypedValue> ReadEnteredValue(const EntryState& state, const DataObjectRecord& object,
                                           ValueKind kind) {
  const Checking checking = state.entryCancelled() ? Checking::kQuiet : Checking::kStrict;
  std::optional<TypedValue> value = ParseEnteredValue(TextToStore(state, kind), kind, checking);
  if (value && checking == Checking::kStrict && !CheckEntryRules(*value, object.displayRecord)) {
    return std::nullopt;
  }
  return value;
}

bool AcceptAreaEntry(EntryState& state, VariableObjectRecord& area, EntryEnd end) {
  if (!area.hasFocus) return true;
  const bool staying = end == EntryEnd::kStaying;
  if (SendAreaEvent(state, area, AreaEvent::kDeselect, staying) == kAreaRefuses) return false;
  SendAreaEvent(state, area, staying ? AreaEvent::kSelect : AreaEvent::kLoseFocus, staying);
  return true;
}

bool AcceptVariableEntry(EntryState& state, VariableObjectRecord& object, EntryEnd end) {
  if (IsAreaObject(&object)) return AcceptAreaEntry(state, object, end);
  if (ListObject* list = FindList(object.attachedList); list && list->editRecord)
    StoreListItemEdit(*list);
  if (!state.activeTextEdit) return true;
  if (object.Is(Kind::kComboBox)) {
    ValidateArrayObjectValue(object, TextToStore(state, ValueKind::kText));
    return true;
  }

  TypedValue value = FindBoundVariable(object).value;
  const std::optional<TypedValue> entered = ReadEnteredValue(state, object, value.Kind());
  if (!entered) return false;
  if (entered->IsText()) {
    SetValueFromString(entered->AsText(), value);
  } else {
    value = *entered;
  }
  SetBoundVariable(object, std::move(value));
  return true;
}

// The kind in which a field's text is read.
ValueKind EntryKindOf(FieldType type) {
  switch (type) {
    case FieldType::kReal: return ValueKind::kReal;
    case FieldType::kDate: return ValueKind::kDate;
    case FieldType::kInteger: return ValueKind::kInteger;
    case FieldType::kLongint: return ValueKind::kLongint;
    case FieldType::kTime: return ValueKind::kTime;
    case FieldType::kInt64: return ValueKind::kInt64;
    default: return ValueKind::kText;
  }
}

bool AcceptFieldEntry(EntryState& state, FieldObjectRecord& object) {
  const BoundField field = LocateBoundField(LevelOf(state, state.CurrentArea()), object);
  if (!state.activeTextEdit || !field.descriptor || !field.record) return true;
  const FieldType type = field.descriptor->type;
  const std::optional<TypedValue> entered = ReadEnteredValue(state, object, EntryKindOf(type));
  if (!entered) return false;

  FieldValue value = ConvertFieldValue(ToFieldValue(*entered), type);
  if (type == FieldType::kAlpha)
    value.bytes = TruncateText(entered->AsText(), field.descriptor->alphaLength);
  if (!state.entryCancelled() && !CheckUniqueValue(field, value)) {
    TbxTESetSelect(0, kMaxTextEditLength, state.activeTextEdit.get());
    return false;
  }
  SetFieldValue(field.fields, *field.record, object.fieldNumber, std::move(value));
  return state.entryCancelled() || FollowEnteredRelation(state, object);
}

// Converts, checks and assigns the value, and redraws the other objects that show it.
bool AcceptObjectEntry(EntryState& state, DataObjectRecord& object, EntryEnd end) {
  SubformArea* row = state.CurrentArea();
  const ScopedDrawingLevel drawing;
  const ScopedMember inFormEvent(state.activity, EntryActivity::kInFormEvent);
  ClipToSubformRow(state, row);
  ClearEntryModifiedMarks(state, LevelOf(state, row).record);
  BeginValueWatch(LevelOf(state, row));
  bool accepted;
  {
    const ScopedEditColours colours(state);
    accepted = object.AsField() ? AcceptFieldEntry(state, *object.AsField())
                                : AcceptVariableEntry(state, *object.AsVariable(), end);
  }
  ClipToSubformRow(state, row);
  DrawObjectValue(state, LevelOf(state, row));
  return accepted;
}

// So that the user can correct just what they typed.
void RestoreTypedText(EntryState& state, const std::string& typed) {
  TextEdit* edit = state.activeTextEdit.get();
  if (!edit || edit->text == typed) return;
  TbxTESetText(typed, edit);
  TbxInvalRect(edit->viewRect);
}

}  // namespace

bool ValidateEnteredValue(EntryState& state, EntryEnd end) {
  DataObjectRecord* object = state.currentObject ? state.currentObject->AsData() : nullptr;
  if (!object || (!object->modified && !IsAreaObject(object))) return true;
  const std::string typed = state.activeTextEdit ? state.activeTextEdit->text : std::string();
  if (state.showOptions.fieldValueMode()) {
    if (state.activeTextEdit) state.fieldValues[object->AsField()->fieldNumber - 1].text = typed;
    return true;
  }

  bool accepted = AcceptObjectEntry(state, *object, end);
  if (accepted && state.currentObject == object) {
    RunFormEvent(state, object, FormEvent::kDataChange, state.CurrentArea());
    accepted = IsValueNotRejected(state, object);
  }
  // A value that was stored unchecked is checked after all, should the entry go on.
  if (accepted && !state.entryCancelled()) object->modified = false;
  if (!accepted) RestoreTypedText(state, typed);
  return accepted;
}

bool CheckCurrentEntryValue(EntryState& state) {
  const FormObjectRecord* object = state.currentObject;
  if (object && object->Is(Kind::kEnterable, Kind::kDialogEnterable, Kind::kHierarchicalList,
                           Kind::kComboBox)) {
    state.currentObjectName = object->AsVariable()->varName;
  }
  return ValidateEnteredValue(state, EntryEnd::kStaying);
}

bool IsValueNotRejected(const EntryState& state, const FormObjectRecord* object) {
  const RejectionMarks& rejected = EntryProcess().rejected;
  if (const FieldObjectRecord* field = object ? object->AsField() : nullptr) {
    const auto tableOf = [&](int table) { return table != 0 ? table : state.tableNumber; };
    return rejected.field != field->fieldNumber ||
           tableOf(rejected.table) != tableOf(field->tableNumber);
  }
  const VariableObjectRecord* variable = object ? object->AsVariable() : nullptr;
  return !variable || rejected.variable.empty() ||
         CompareTextWildcard(variable->varName, rejected.variable) != TextOrder::kEqual;
}

}  // namespace zq

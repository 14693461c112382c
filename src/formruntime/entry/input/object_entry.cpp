/*
 * Moves the entry focus into and out of a form's objects. ActivateEntryObject settles which object
 * comes next and, unless that is a subform, enters it through a pseudo click. BeginObjectEntry
 * makes an object current, runs its getting-focus event and then opens the kind of editing that it
 * needs. EndObjectEntry validates the value, runs the closing events, clears the current object
 * and leaves the subform, saving its row first where asked. They all work on the focus pointers in
 * EntryState, and leaving can be refused, so its result must be heeded before the focus goes
 * elsewhere.
 */
#include "formruntime/entry/input/object_entry.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/page_drawing.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/input/entry_keys.h"
#include "formruntime/entry/input/entry_text.h"
#include "formruntime/entry/input/form_clicks.h"
#include "formruntime/entry/input/validation.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/records/record_sync.h"
#include "forms/bound_variable.h"
#include "forms/lists/drop_down.h"
#include "forms/object_fields.h"
#include "platform/ui/windows.h"
#include "storage/structure/field_array.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

// Wide enough for the default button's ring.
constexpr int kFocusFrameWidth = 5;

// The negative inset grows the rectangle by 5 on each side, so that a ring drawn outside the
// object is repainted too; the intersection keeps this within the content area.
void InvalidateCurrentObject(EntryState& state) {
  TbxInvalRect(CurrentObjectRect(state).Inset(-kFocusFrameWidth).Intersection(state.contentRect));
}

// The default ring follows the focus from button to button.
void InvalidateDefaultButtons(const EntryState& state) {
  for (const FormObjectRecord* object : state.pageObjects) {
    if (object->Is(Kind::kDefaultButton)) InvalidateFocusFrame(state.ToWindow(object->rect));
  }
}

// A field of a type that fails this test still becomes the current object, but no text edit is
// opened for it.
bool IsTyped(FieldType type) {
  return type == FieldType::kText || (IsIndexableType(type) && type != FieldType::kBoolean);
}

void BeginFieldEntry(EntryState& state, FieldObjectRecord& object) {
  const EntryLevel level = LevelOf(state, state.CurrentArea());
  const FieldDescriptor* field = LocateBoundField(level, object).descriptor;
  if (!field || !IsTyped(field->type)) return;
  // In this mode the text comes from a list and not from the record. Field numbers start at 1, so
  // field 3 is read from index 2.
  if (state.showOptions.fieldValueMode()) {
    return OpenEntryText(state, object, CurrentObjectRect(state),
                         state.fieldValues[object.fieldNumber - 1].text);
  }
  OpenEntryText(state, object, CurrentObjectRect(state),
                EntryTextOf(ReadObjectField(object, level.fields, level.record), object));
  // Only an alpha field brings a length limit of its own; the format table is made here when there
  // is none yet.
  if (field->type != FieldType::kAlpha) return;
  if (!state.entryFormatTable) state.entryFormatTable.emplace();
  state.entryFormatTable->lengthLimit = field->alphaLength;
}

// An undefined value passes, so that a variable that has not been set can still be filled in by
// typing.
bool IsTyped(const TypedValue& value) {
  return value.IsUndefined() || value.IsText() || value.IsNumber() || value.Is(ValueKind::kDate) ||
         value.Is(ValueKind::kTime) || value.Is(ValueKind::kBoolean);
}

void BeginVariableEntry(EntryState& state, VariableObjectRecord& object) {
  // The old flag matters for areas: one that already has the focus must not be sent the select and
  // focus events a second time.
  const bool hadFocus = std::exchange(object.hasFocus, true);
  if (IsAreaObject(&object)) {
    if (hadFocus) return;
    SendAreaEvent(state, object, AreaEvent::kSelect);
    SendAreaEvent(state, object, AreaEvent::kGetFocus);
  } else if (object.Is(Kind::kHierarchicalList)) {
    state.editForeColor = object.foreColor;
    state.editBackColor = object.backColor;
    state.listEditActive = true;
  } else if (object.Is(Kind::kComboBox)) {
    OpenEntryText(state, object, GetDropDownTextRect(CurrentObjectRect(state)),
                  PrepareArrayObjectEntry(object));
  } else if (IsValueObject(object)) {
    const TypedValue value = FindBoundVariable(object).value;
    if (IsTyped(value))
      OpenEntryText(state, object, CurrentObjectRect(state), EntryTextOf(value, object));
  }
}

// In a dialog of buttons the focus starts on the one that Return stands for.
FormObjectRecord* ChooseFirstObject(EntryState& state) {
  FormObjectRecord* first = FirstEnterableObject(state);
  if (!state.IsDialog() || !IsButtonObject(first)) return first;
  VariableObjectRecord* preferred = FindDefaultButton(state);
  if (!preferred) return first;
  // When tabbing may not enter the default button the answer is null and not the first object, so
  // the dialog then starts with no object entered.
  return CanEnterField(state, preferred, FocusRoute::kTabbing) ? preferred : nullptr;
}

void RunValueAssignedEvent(EntryState& state, FormObjectRecord& object) {
  SubformArea* row = state.CurrentArea();
  ClearEntryModifiedMarks(state, LevelOf(state, row).record);
  RunFormEvent(state, &object, FormEvent::kLosingFocus, row);
}

bool FinishCurrentObject(EntryState& state) {
  FormObjectRecord& object = *state.currentObject;
  const bool isList = object.Is(Kind::kHierarchicalList);
  // The only refusal comes before any event or change of state, so on false the object is still
  // current. Hierarchical lists skip the check.
  if (!isList && !ValidateEnteredValue(state, EntryEnd::kLeaving)) return false;
  RunValueAssignedEvent(state, object);
  if (isList && state.CurrentTextEdit()) {
    EndListEditOfObject(&object);
    RunFormEvent(state, &object, FormEvent::kDataChange);
  }

  // Has to run while the current object is still set, because its rectangle is found through the
  // state.
  if (!IsAreaObject(&object)) InvalidateCurrentObject(state);
  if (IsButtonObject(&object)) InvalidateDefaultButtons(state);
  if (VariableObjectRecord* variable = object.AsVariable()) variable->hasFocus = false;
  // With an empty clip, nothing that is drawn while the text edit is discarded reaches the window.
  const ScopedClip nothing(Rect{});
  DiscardTextEntry(state);
  state.currentObject = nullptr;
  return true;
}

}  // namespace

void ActivateEntryObject(EntryState& state) {
  if (FormObjectRecord* requested = FindRequestedObject(state)) state.nextEntryObject = requested;
  // The request has been read by now; left in place, it would steer the next activation as well.
  state.pending.ClearFocusMove();
  if (!state.nextEntryObject) state.nextEntryObject = ChooseFirstObject(state);
  FormObjectRecord* object = state.nextEntryObject;
  if (!object) return;
  // A subform only becomes the current subform here, with no click and no event.
  if (SubformRecord* subform = object->AsSubform()) {
    state.currentSubform = subform;
  } else {
    EnterObjectByPseudoClick(state, *object);
  }
}

void ActivateFormObject(FormObjectRecord& object, EntryState& state) {
  state.nextEntryObject = &object;
  ActivateEntryObject(state);
}

void BeginObjectEntry(EntryState& state, FormObjectRecord& object) {
  if (SubformRecord* subform = object.AsSubform()) {
    state.currentSubform = subform;
    state.currentObject = nullptr;
    return;
  }
  if (IsButtonObject(&object)) InvalidateDefaultButtons(state);
  state.lastEnteredObject = state.currentObject = &object;
  state.marks.Add(EntryMark::kRefreshAfterEvent);
  if (!state.showOptions.fieldValueMode()) {
    const ScopedMember gettingFocus(state.activity, EntryActivity::kGettingFocus);
    RunFormEvent(state, &object, FormEvent::kGettingFocus, state.CurrentArea());
  }
  // The methods may have taken the object's row away.
  if (state.currentObject != &object) return;

  // Reset after the getting-focus event, so entry starts unmodified even when the event's methods
  // set the flag.
  if (DataObjectRecord* data = object.AsData()) data->modified = false;
  if (FieldObjectRecord* field = object.AsField()) BeginFieldEntry(state, *field);
  if (VariableObjectRecord* variable = object.AsVariable()) BeginVariableEntry(state, *variable);
  SyncTextScrollBar(state);
  InvalidateCurrentObject(state);
}

bool EndObjectEntry(EntryState& state, RowExit exit) {
  const ScopedDrawingLevel drawing;
  const bool hadObject = state.currentObject != nullptr;
  if (hadObject && !FinishCurrentObject(state)) return false;
  if (hadObject) state.marks.Add(EntryMark::kRefreshAfterEvent);

  SubformArea* row = state.CurrentArea();
  // With kStay or a cancelled entry the row is neither saved nor forgotten, yet the subform is
  // still left below. The row of a subtable is forgotten without a save of its own here.
  if (row && exit == RowExit::kLeave && !state.entryCancelled()) {
    // A row that could not be saved stays the current one, with all that was entered.
    if (!row->IsSubtable() && !SaveSubformRowRecord(state, row->RelatedTable())) return false;
    row->ForgetCurrentRow();
  }
  LeaveSubform(state);
  return true;
}

void InvalidateFocusFrame(const Rect& rect) { TbxInvalRect(rect.Inset(-kFocusFrameWidth)); }

void LeaveSubform(EntryState& state) {
  // The marker is drawn while currentSubform is still set, and the exchange keeps a second call
  // from drawing it again.
  if (std::exchange(state.rowMarkerShown, false)) DrawSubformRowMarker(state);
  state.currentSubform = nullptr;
}

}  // namespace zq

/*
 * Guards the changes of an entry's phase and ending, and resolves where its objects, records and
 * text edit are to be found. LevelOf picks the form or a subform row; LocateBoundField then turns
 * that level and a field object into fields, record and descriptor.
 */
#include "formruntime/entry/entry_state.h"

#include <cassert>

#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/window_takeover.h"
#include "forms/lists/list_object.h"

namespace zq {

// Defined here because the header only forward-declares ListObject and WindowTakeover, which must
// be complete types where the unique pointers destroy them.
EntryState::EntryState() = default;
EntryState::~EntryState() = default;

void EntryState::EnterPhase(EntryPhase next) {
  switch (next) {
    case EntryPhase::kIdle: break;
    case EntryPhase::kLoading: assert(phase == EntryPhase::kIdle && formRecord); break;
    case EntryPhase::kRunning:
      assert(phase == EntryPhase::kLoading && formRecord && pageIsSetUp);
      break;
    case EntryPhase::kRefused:
      assert(phase == EntryPhase::kIdle && ending == EntryEnding::kCancelled && !pageIsSetUp);
      break;
  }
  phase = next;
}

// `endAction` has to be set first, as EndBy does, since the asserts judge the new ending against
// it.
void EntryState::EnterEnding(EntryEnding next) {
  switch (next) {
    case EntryEnding::kGoingOn: assert(phase != EntryPhase::kRefused); break;
    case EntryEnding::kCancelling: assert(!entryEnded() && phase == EntryPhase::kRunning); break;
    case EntryEnding::kEnded:
      assert(phase != EntryPhase::kRefused && endAction != StandardAction::kDeleteRecord);
      assert(!showOptions.listMode() || endAction == StandardAction::kAccept);
      break;
    case EntryEnding::kCancelled:
      assert(endAction == StandardAction::kNone || IsCancellingAction(endAction));
      break;
  }
  ending = next;
}

TextEdit* EntryState::CurrentTextEdit() const {
  if (activeTextEdit) return activeTextEdit.get();
  if (!listEditActive || !currentObject || !currentObject->AsVariable()) return nullptr;
  const ListObject* list = FindList(currentObject->AsVariable()->attachedList);
  return list ? list->editRecord.get() : nullptr;
}

SubformArea* EntryState::AreaOf(const FormObjectRecord* subform) {
  for (SubformArea& area : subformAreas) {
    if (area.object == subform) return &area;
  }
  return nullptr;
}

EntryLevel LevelOf(const EntryState& state, const SubformArea* area) {
  if (!area) return {state.pageObjects, state.tableFields, state.recordHandle, state.tableNumber};
  // A subtable's row lies within a record of the entered table, so it keeps that table's number; a
  // related row takes its own.
  return {area->formObjects, area->subtableFields, area->currentRecord,
          area->IsSubtable() ? state.tableNumber : area->RelatedTable()};
}

BoundField LocateBoundField(const EntryLevel& level, const FieldObjectRecord& object) {
  BoundField field{level.fields, level.record, level.table};
  if (const int table = object.tableNumber)
    field = {TableFields(table), CurrentRecordOf(table), table};
  if (field.fields && field.fields->Has(object.fieldNumber)) {
    field.descriptor = &(*field.fields)[object.fieldNumber];
  }
  return field;
}

void DiscardTextEntry(EntryState& state) {
  // The list is found through the current object, so this must run before the focus moves on.
  if (state.listEditActive) EndListEditOfObject(state.currentObject);
  state.listEditActive = false;
  // Deactivated while still owned: the reset below gives the edit up.
  TbxTEDeactivate(state.activeTextEdit.get());
  state.activeTextEdit.reset();
  state.entryFormatTable.reset();
  state.entryStartText.reset();
}

}  // namespace zq

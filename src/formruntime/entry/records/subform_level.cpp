// A row of a subform opened as a form of its own. The row runs in the entry state's `subformState`,
// in the same window, and the dispatcher hands it the window's events until it ends:
//
//   a subrecord       is edited in place; what it held when it was opened is kept in the area, so
//                     that a cancel puts it back exactly as it was
//   a related record  is loaded as its table's current record and saved when the row is left
//
// What the level ends with (accept, another record, a page, delete, cancel) is carried out here.

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_geometry.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/entry_changes.h"
#include "formruntime/entry/records/record_sync.h"
#include "formruntime/entry/records/subform_rows.h"
#include "formruntime/entry/records/table_forms.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "selection/records/selection.h"
#include "shell/process/process.h"
#include "storage/access/transactions.h"
#include "storage/records/record_delete.h"
#include "storage/records/record_load.h"
#include "storage/records/record_locks.h"
#include "storage/records/record_save.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr int kMaxSubformRows = 32000;

// Asked when the row of a related table is opened outside list mode: a true answer makes
// EnterSubformLayout start a transaction around the row, unless one is already running.
bool RowTransactions() { return gTableAccess.Has(kStructureEntryTransactions); }

// `enteredSubformArea` counts from 1, and 0 stands for no area: 1 gives subformAreas[0]. Null is
// an ordinary answer that callers must handle, since a level can also run without an area, on the
// entry's own table.
SubformArea* EnteredArea(EntryState& state) {
  const int index = state.enteredSubformArea;
  if (index < 1 || index > std::ssize(state.subformAreas)) return nullptr;
  return &state.subformAreas[index - 1];
}

// The subtable field that the level shows, or 0 for a related table.
int SubtableFieldOf(EntryState& state) {
  const SubformArea* area = EnteredArea(state);
  return area ? area->SubtableField() : 0;
}

// Without an area the answer is the entry's own table, so the level is then treated like that of a
// related record. A subtable gives 0, which lets callers tell the two kinds of row apart by
// testing `table > 0`.
int RelatedTableOf(EntryState& state) {
  const SubformArea* area = EnteredArea(state);
  if (!area) return state.tableNumber;
  return area->IsSubtable() ? 0 : area->RelatedTable();
}

// The list belongs to the entered record, and the pointer is good for as long as that record keeps
// its slots. Null means that there is no record, or that it has no such field.
SubrecordList* SubrecordsOfField(EntryState& state, int field) {
  if (!state.recordHandle || !state.recordHandle->slots.Has(field)) return nullptr;
  return &state.recordHandle->slots[field].subrecords;
}

// Compares addresses, not contents, so a copy of a subrecord is not found. Positions count from 0,
// and -1 means that the subrecord is not in the list; callers test for it before they index.
int PositionOf(const SubrecordList& list, const RecordBuffer* subrecord) {
  for (int i = 0; i < std::ssize(list); ++i) {
    if (list[i].get() == subrecord) return i;
  }
  return -1;
}

// Counts the rows afresh rather than adjusting the old count, and keeps the area's two fields and
// the scroll bar's maximum equal. It has to run after rows are added or removed.
void SetAreaRowCount(EntryState& state, SubformArea& area) {
  area.rowCount = area.scrollMaximum = CountSubformRows(state, area);
  const ScopedClip clip(state.windowRect);
  TbxSetControlMaximum(area.scrollBar, area.rowCount);
}

// The current subrecord is noted in two places, the area and the table's fields. They have to
// change together: UpdateSubformRows compares the one in the fields with the area's `rowRecord`.
void MakeSubrecordCurrent(EntryState& state, SubformArea& area, RecordBuffer* subrecord) {
  area.currentRecord = subrecord;
  SetCurrentSubrecord(state.tableFields, area.SubtableField(), subrecord);
}

// A new subrecord at the end of the field's list; the parent record counts as changed.
RecordBuffer* AppendSubrecord(EntryState& state, SubformArea& area) {
  if (!state.recordHandle) return nullptr;
  RecordBuffer* subrecord =
      AddSubrecord(*state.tableFields, *state.recordHandle, area.SubtableField());
  if (!subrecord) return nullptr;
  subrecord->isNew = true;
  if (TableDescriptor* table = FindTableState(state.tableNumber)) table->recordModified = true;
  return subrecord;
}

// The record of a related table, or a new one, as the table's current record.
void LoadRelatedLevelRecord(EntryState& state, EntryState& level, int table, int32_t record) {
  // The handle is cleared first, so a new record that cannot be created leaves the level with none
  // rather than with the previous row's record.
  level.recordNumber = record;
  level.recordHandle = nullptr;
  if (record == kNewRecord) {
    if (LoadCurrentRecord(kNewRecord, table) != kNoErr) return;
    RecordBuffer* created = CurrentRecordOf(table);
    // The values come from the current records of the tables that this one relates to, so that the
    // new record is linked from the start. They are filled in before the level's start event runs
    // its methods.
    if (!state.showOptions.listMode()) CopyAutomaticRelationValues(state, table);
    if (created) created->isNew = true;
    level.recordHandle = created;
    return;
  }
  (void)LoadCurrentRecord(record, table);
  TableDescriptor& descriptor = TableState(table);
  // The result of the load is not looked at; the handle is taken from the table's descriptor and
  // may be null, which the branches below allow for.
  level.recordHandle = descriptor.currentRecordBuffer.get();
  if (descriptor.readOnly) {
    // Held by another process, rather than loaded read-only on purpose: the user is told who holds
    // it.
    if (state.recordOptions.writeAllowed && !descriptor.readOnlyMode && !descriptor.tableBusy)
      ShowRecordInUse(table);
    // With writing off, UpdateSubformRows skips the save when the row is left, and merely unloads
    // the record.
    level.recordOptions.writeAllowed = false;
  } else if (level.recordHandle) {
    level.recordHandle->isNew = false;
  }
}

// Where the level's record stands among the others, for its buttons.
void NoteLevelBrowsing(EntryState& state, EntryState& level, SubformArea* area) {
  // A new row has no place among the others yet, so both directions are turned off. `addMode` has
  // to be tested as well, because a subtable row has record number 0 whether it is new or not.
  const bool isNew = level.recordNumber == kNewRecord || level.recordOptions.addMode;
  level.recordOptions.browsingSelection = !isNew;
  if (isNew) {
    level.recordOptions.hasNextRecord = level.recordOptions.hasPreviousRecord = false;
    return;
  }
  if (area && area->IsSubtable()) {
    const SubrecordList* list = SubrecordsOfField(state, area->SubtableField());
    const int position = list ? PositionOf(*list, level.recordHandle) : -1;
    // With three subrecords, the one at position 1 has a next (2 < 3) and the one at position 2
    // has none (3 < 3 fails). A subrecord missing from the list, at -1, has none either.
    level.recordOptions.hasNextRecord = list && position >= 0 && position + 1 < std::ssize(*list);
    level.recordOptions.hasPreviousRecord =
        PreviousSubrecord(state, area->SubtableField(), level.recordHandle) != nullptr;
  } else {
    const TableSelection& selection = CurrentSelection(level.tableNumber);
    level.recordOptions.hasNextRecord = selection.position < selection.Count() - 1;
    level.recordOptions.hasPreviousRecord = selection.position > 0;
  }
}

void PrepareLevel(EntryState& state, EntryState& level, SubformArea* area, int32_t record) {
  level.window = state.window;
  level.showOptions.mode = EntryShowMode::kRecord;
  // A subtable row is new when the area has no current record. This must be read before
  // TakeSubtableRow, which appends a subrecord and makes it current, after which a new row would
  // look like an existing one.
  level.recordOptions.addMode =
      record == kNewRecord || (area && area->IsSubtable() && !area->currentRecord);
  if (!area) {
    // With no area number to show that a level is open, this flag records it. CloseLevel clears
    // both marks.
    state.subformLevelRunning = true;
    level.tableNumber = state.tableNumber;
    level.tableFields = state.tableFields;
    level.recordOptions.writeAllowed = state.recordOptions.writeAllowed;
    level.recordOptions.givenRecord = false;
  } else if (area->IsSubtable()) {
    level.tableNumber = state.tableNumber;
    level.tableFields = area->subtableFields;
    // The row can be written only if the entered record can be and the subform is enterable, so a
    // read-only parent makes its rows read-only too.
    level.recordOptions.writeAllowed =
        state.recordOptions.writeAllowed && (area->object->flags & kSubformEnterable);
    // CopyAutomaticRelationValues does nothing for an entry whose record is given, so a level on a
    // subrecord copies no relation values into records of its own subforms.
    level.recordOptions.givenRecord = true;
  } else {
    level.tableNumber = area->RelatedTable();
    level.tableFields = TableFields(level.tableNumber);
    level.recordOptions.writeAllowed =
        state.recordOptions.writeAllowed && (area->object->flags & kSubformEnterable);
    level.recordOptions.givenRecord = false;
  }
  // The window's scroll bars stay the form's own.
  level.showOptions.hasScrollBars = false;
}

// An existing subrecord is edited in place, and what it holds now is kept; a new one is appended.
void TakeSubtableRow(EntryState& state, EntryState& level, SubformArea& area) {
  // A null `savedRecord` beside a set `rowRecord` is how RestoreSubtableRow later knows that the
  // row is new. That is why the old copy is dropped first and a new one is made only for an
  // existing row.
  RecordBuffer* row = area.currentRecord;
  area.savedRecord.reset();
  if (row) {
    area.savedRecord = CopyRecordFields(*row);
    // The marks start out clear, so that those found later come from this stay in the row.
    ClearModifiedFieldBits(*row);
  } else {
    row = AppendSubrecord(state, area);
    SetAreaRowCount(state, area);
  }
  // `rowRecord` stays with the subrecord that was opened, while `currentRecord` can move on to
  // another. Saving, restoring and deleting go by `rowRecord`.
  area.rowRecord = row;
  MakeSubrecordCurrent(state, area, row);
  level.recordHandle = row;
  level.recordNumber = 0;
  // The level's path is the entry's path with the subtable field added. At the greatest depth the
  // path is left as it is, so it does not outgrow its limit.
  level.subrecordPath = state.subrecordPath;
  if (level.subrecordPath.size() < kMaxSubrecordPathDepth)
    level.subrecordPath.push_back(int16_t(area.SubtableField()));
}

// The close event goes first, while the area, the relation and the row are still in place for the
// level's methods. PopRelation undoes the PushRelation that EnterSubformLayout made at the start
// of a subtable row; a related row pushed none and so pops none.
void CloseLevel(EntryState& state, EntryState& level, SubformArea* area) {
  SendEntryEvent(level, kEntryCloseEvent);
  level.currentPage = 0;
  state.subformLevelRunning = false;
  if (area && area->IsSubtable()) PopRelation();
  state.enteredSubformArea = 0;
  // The row's pointers and copy are dropped here, so a caller that wants to open the same row
  // again must take them beforehand, as ReenterSubformRow does. The rows are recounted because the
  // level may have added or removed one.
  if (area) {
    area->currentRow = kNoRow;
    area->rowRecord = nullptr;
    area->savedRecord.reset();
    SetAreaRowCount(state, *area);
  }
  TbxSetPort(state.window);
  RecomputeEntryArea(state);
  InvalidateEntryWindow(state);
}

// Puts the subrecord back as it was when the row was opened; a new one goes.
void RestoreSubtableRow(EntryState& state, SubformArea& area) {
  // The row is looked up again by address, since methods may have changed the list meanwhile. If
  // it is no longer there, nothing is restored.
  SubrecordList* list = SubrecordsOfField(state, area.SubtableField());
  const int position = list ? PositionOf(*list, area.rowRecord) : -1;
  if (position < 0) return;
  if (area.savedRecord) {
    (*list)[position] = std::move(area.savedRecord);
    // The move put the kept copy in the slot of the edited subrecord, at another address. The
    // current subrecord must therefore be set anew from the list, or it would still point to the
    // one replaced.
    MakeSubrecordCurrent(state, area, (*list)[position].get());
  } else {
    // No copy was kept, so the row was appended when the level opened; taking it out brings the
    // list back to what it was.
    RemoveSubrecord(*state.tableFields, *state.recordHandle, area.SubtableField(),
                    size_t(position));
    MakeSubrecordCurrent(state, area, nullptr);
  }
  area.rowRecord = nullptr;
}

void DeleteSubtableRow(EntryState& state, SubformArea& area) {
  SubrecordList* list = SubrecordsOfField(state, area.SubtableField());
  RecordBuffer* row = area.rowRecord;
  const int position = list ? PositionOf(*list, row) : -1;
  if (position < 0) return;
  // A subrecord that was stored keeps its place among the removed ones until the record is saved;
  // one that never was is freed.
  state.recordHandle->changedFields.set(area.SubtableField());
  // The row's removal is stored with the parent record. Marking the field and the table as changed
  // is what tells the parent's save that there is something to write.
  if (TableDescriptor* table = FindTableState(state.tableNumber)) table->recordModified = true;
  RemoveSubrecord(*state.tableFields, *state.recordHandle, area.SubtableField(), size_t(position));
  // The subrecord may be freed by the removal, so the pointers to it are cleared straight
  // afterwards.
  MakeSubrecordCurrent(state, area, nullptr);
  area.rowRecord = nullptr;
  area.savedRecord.reset();
}

// Needs the record loaded as the table's current one and a position inside the selection.
// ForwardSubformEvent therefore calls it before UpdateSubformRows closes the level.
void DeleteRelatedRow(int table) {
  TableSelection& selection = CurrentSelection(table);
  if (TableState(table).currentRecordNumber < 0 || selection.position >= selection.Count()) return;
  const int32_t position = selection.position;
  // A failure can show in the returned error or in `gLanguageError`. The latter is cleared first
  // so that an older error does not count as one of this deletion; on failure the selection keeps
  // the record.
  gLanguageError = kNoErr;
  const Error error = DeleteCurrentRecord(table, GetSelectedRecord(position, table));
  if (error || gLanguageError != kNoErr) return;
  RemoveFromSelection(table, position);
  CurrentSelection(table).position = 0;
}

// Moves the level to another record or subrecord; false when there is none in that direction.
bool MoveLevel(EntryState& state, EntryState& level, SubformArea* area, StandardAction action) {
  if (area && area->IsSubtable()) {
    SubrecordList* list = SubrecordsOfField(state, area->SubtableField());
    if (!list || list->empty()) return false;
    // In a list of three, next from position 2 gives 3 and previous from 0 gives -1, and the range
    // test refuses both. A current subrecord that is not in the list (-1) gives -1 or -2, but
    // first and last still work.
    const int at = PositionOf(*list, area->currentRecord);
    int target = -1;
    switch (action) {
      case StandardAction::kNextRecord: target = at >= 0 ? at + 1 : -1; break;
      case StandardAction::kPreviousRecord: target = at - 1; break;
      case StandardAction::kFirstRecord: target = 0; break;
      case StandardAction::kLastRecord: target = int(std::ssize(*list)) - 1; break;
      default: break;
    }
    if (target < 0 || target >= std::ssize(*list)) return false;
    MakeSubrecordCurrent(state, *area, (*list)[target].get());
    return true;
  }
  const int table = level.tableNumber;
  TableSelection& selection = CurrentSelection(table);
  const int32_t count = selection.Count();
  int32_t target = -1;
  switch (action) {
    case StandardAction::kNextRecord:
      target = selection.position + 1 < count ? selection.position + 1 : -1;
      break;
    case StandardAction::kPreviousRecord:
      target = selection.position > 0 ? selection.position - 1 : -1;
      break;
    case StandardAction::kFirstRecord: target = count > 0 ? 0 : -1; break;
    // For an empty selection this is -1, which counts as no target.
    case StandardAction::kLastRecord: target = count - 1; break;
    default: break;
  }
  if (target < 0) return false;
  selection.position = target;
  if (area) area->currentRow = target;
  return true;
}

// A subtable row is found through the area's current record, so its number is just 0. For a
// related table the number is read at the selection's position, which means after MoveLevel has
// set it.
int32_t RecordToEnter(EntryState& level, SubformArea* area) {
  if (area && area->IsSubtable()) return 0;
  const TableSelection& selection = CurrentSelection(level.tableNumber);
  return GetSelectedRecord(selection.position, level.tableNumber);
}

// The answer 0 means that there is no page to change to. On page 3 of 3, next and last give 0,
// previous gives 2 and first gives 1. A level without a form record counts as having one page.
int TargetPage(const EntryState& level, StandardAction action) {
  const int last = level.formRecord ? level.formRecord->LastPage() : 1;
  switch (action) {
    case StandardAction::kNextPage: return level.currentPage < last ? level.currentPage + 1 : 0;
    case StandardAction::kPreviousPage: return level.currentPage > 1 ? level.currentPage - 1 : 0;
    case StandardAction::kFirstPage: return level.currentPage != 1 ? 1 : 0;
    case StandardAction::kLastPage: return level.currentPage != last ? last : 0;
    default: return 0;
  }
}

void CarryOutEnding(EntryState& state, EntryState& level, SubformArea* area) {
  const StandardAction action = level.endAction;
  switch (action) {
    case StandardAction::kNextRecord:
    case StandardAction::kPreviousRecord:
    case StandardAction::kFirstRecord:
    case StandardAction::kLastRecord: {
      // The row is saved without closing the level, which is then used again for the next record.
      // A refused save resumes the entry, and that is what the test below looks at.
      UpdateSubformRows(state, false);
      // A row that could not be saved stays open with its edits instead of moving on.
      if (!level.entryEnded()) return;
      if (MoveLevel(state, level, area, action)) {
        EnterSubformLayout(state, RecordToEnter(level, area), level.currentPage, false);
      } else {
        // There is no record in that direction. The row was already dealt with by the call above,
        // so what remains is to close the level.
        UpdateSubformRows(state, true);
      }
      return;
    }
    case StandardAction::kNextPage:
    case StandardAction::kPreviousPage:
    case StandardAction::kFirstPage:
    case StandardAction::kLastPage:
      if (const int page = TargetPage(level, action)) {
        // ReenterSubformRow takes the page from the level, so it must be set before the call.
        level.currentPage = page;
        ReenterSubformRow(state);
      } else {
        // There is no such page, so the ending is taken back and the level goes on with the same
        // row.
        level.ResumeEntry();
      }
      return;
    default:
      // Any other ending that was not a cancel saves the row and closes the level. If the save is
      // refused, UpdateSubformRows returns early and the level stays open.
      UpdateSubformRows(state, true);
      RecomputeEntryArea(state);
      return;
  }
}

}  // namespace

// Null both for the first subrecord and for one that is not in the field's list.
RecordBuffer* PreviousSubrecord(const EntryState& state, int field, const RecordBuffer* subrecord) {
  if (field < 1 || !subrecord) return nullptr;
  const SubrecordList& list = GetSubtableHandle(state.recordHandle, field);
  const int position = PositionOf(list, subrecord);
  return position > 0 ? list[position - 1].get() : nullptr;
}

// Only a transaction that the level started itself is ended here. One that was running before
// belongs to whoever began it, and is neither validated nor cancelled with the row.
void ValidateSubformTransaction(EntryState& level) {
  if (InTransaction() && !level.startFacts.transactionFromOutside) (void)ValidateTransaction();
}

void CancelSubformTransaction(EntryState& level) {
  if (InTransaction() && !level.startFacts.transactionFromOutside) CancelTransaction();
}

// With `start` the level is opened: form chosen, transaction begun or relation pushed, start event
// sent. Without it the open level moves to another record: the old record's end is announced, the
// new one is set up and a reset event follows. `enteredSubformArea` must be set beforehand,
// because the area is looked up from it.
void EnterSubformLayout(EntryState& state, int32_t record, int page, bool start) {
  if (!state.subformState) state.subformState = std::make_unique<EntryState>();
  EntryState& level = *state.subformState;
  SubformArea* area = EnteredArea(state);
  state.activity.Add(EntryActivity::kEnteringLayout);
  if (start) SnapshotRecordState(state);
  gLanguageError = kNoErr;
  TbxSetPort(state.window);
  TbxSetOrigin(0, 0);
  TbxInvalRect(state.window->portRect);

  // The record that the level shows until now ends before the next one is set up.
  if (!start) {
    const ScopedValue nesting(gCurrentProcess->dialogNesting, 1);
    SendEntryEvent(level, kEntryEndRecordEvent);
  }
  // This gives the level its table, fields and write permission, which the two ways of taking a
  // row below build on.
  PrepareLevel(state, level, area, record);
  if (area && area->IsSubtable()) {
    TakeSubtableRow(state, level, *area);
  } else {
    const int table = level.tableNumber;
    if (start && !state.showOptions.listMode() && RowTransactions()) {
      // Must be noted before the next line: once the level has started its own transaction,
      // InTransaction would be true either way, and the level would no longer end it.
      level.startFacts.transactionFromOutside = InTransaction();
      StartTransactionUnlessActive();
    }
    LoadRelatedLevelRecord(state, level, table, record);
    if (area) {
      area->currentRecord = level.recordHandle;
      area->currentRow = CurrentSelection(table).position;
    }
  }
  NoteLevelBrowsing(state, level, area);
  level.currentPage = page;

  if (start) {
    if (area && area->IsSubtable()) {
      // A subtable row is stored with its parent record, so the level has no transaction of its
      // own. Setting this makes ValidateSubformTransaction and CancelSubformTransaction do nothing
      // for it.
      level.startFacts.transactionFromOutside = true;
      (void)PushRelation(area->SubtableField());
    }
    level.formIndex = area ? area->formIndex : 0;
    if (area && area->object->inputFormName.size() > 0) {
      // A form named on the subform object takes precedence over the area's form index. If the
      // table has no form of that name, the area's index stays.
      const int named = FindTableFormByName(level.tableFields, area->object->inputFormName.View());
      if (named > 0) level.formIndex = named;
    }
    state.activity.Remove(EntryActivity::kEnteringLayout);
    SendEntryEvent(level, kEntryStartEvent);
  } else {
    const ScopedValue nesting(gCurrentProcess->dialogNesting, 1);
    SendEntryEvent(level, kEntryResetEvent);
  }
  // The level's methods may have changed the parent's record, so its handle is taken again once
  // the events are through.
  RefreshEntryRecord(state);
  state.activity.Remove(EntryActivity::kEnteringLayout);
}

void OpenSubformRow(EntryState& state, SubformArea& area) {
  if (state.IsInSubformLevel() || !CanEnterField(state, area.object, FocusRoute::kDirect)) return;
  // The number is worked out from the area's address, so `area` must be an element of
  // `state.subformAreas` itself and not a copy. The third element gives 2 + 1 = 3.
  const int index = int(&area - state.subformAreas.data()) + 1;
  if (index < 1 || index > std::ssize(state.subformAreas)) return;
  int32_t record = 0;
  if (!area.IsSubtable()) {
    // The row's record is saved as it stands before the level loads it again.
    const int table = area.RelatedTable();
    // Read before the save below, which unloads the record. A row without a current record becomes
    // kNoRow, and so opens a new record.
    const int32_t position = area.currentRecord ? area.currentRow : kNoRow;
    if (!SaveSubformRowRecord(state, table)) return;
    // The position is checked again after the save, and the selection is moved to it, since the
    // level takes its place among the records from there.
    if (position >= 0 && position < SelectionCount(table)) {
      CurrentSelection(table).position = position;
      record = GetSelectedRecord(position, table);
    } else {
      record = kNewRecord;
    }
  }
  DiscardTextEntry(state);
  state.currentObject = nullptr;
  state.enteredSubformArea = index;
  EnterSubformLayout(state, record, 1, true);
  // The start event can leave the level without a running entry. It is then closed at once, so
  // that the form is not left with an entered row that nothing handles.
  if (state.subformState && !state.subformState->entryStarted()) UpdateSubformRows(state, true);
}

// Settles the row according to how the level ended: accepted rows are saved, cancelled ones put
// back, deleted ones removed. With `closeNested` the level closes as well; without it the level
// stays set up for another record. A refused save returns early in either case.
void UpdateSubformRows(EntryState& state, bool closeNested) {
  if (!state.subformState) return;
  EntryState& level = *state.subformState;
  SubformArea* area = EnteredArea(state);
  const int field = SubtableFieldOf(state);
  const int table = RelatedTableOf(state);
  gLanguageError = kNoErr;
  SendEntryEvent(level, kEntryAreaSaveEvent);

  if (!level.entryCancelled()) {
    if (field > 0 && area) {
      // Dropping the copy is what accepts the edits, since they were made in the parent's own
      // subrecord. They reach storage when the parent record is saved.
      area->savedRecord.reset();
      if (area->rowRecord && CurrentSubrecord(state.tableFields, field) == area->rowRecord)
        ClearModifiedFieldBits(*area->rowRecord);
    } else if (table > 0 && level.recordOptions.writeAllowed && state.recordOptions.writeAllowed &&
               CurrentRecordOf(table)) {
      TableDescriptor& descriptor = TableState(table);
      const bool isNew = level.recordNumber == kNewRecord;
      CheckEntryModified(level);
      // An unchanged existing record is not written. A new one is saved even when nothing was
      // typed, as it has no number until then.
      if (isNew || level.recordModified) {
        if (isNew) descriptor.currentRecordNumber = kNewRecord;
        if (SaveRecord(table) == kNoErr && gLanguageError == kNoErr) {
          ValidateSubformTransaction(level);
          // The new record joins the end of the selection. With 4 records selected, the selection
          // grows to 5 and the record goes to position 4, which becomes the current one. The level
          // then takes the real number, so that it no longer counts as new.
          if (isNew && descriptor.currentRecordNumber >= 0) {
            const int32_t count = SelectionCount(table);
            ResetSelection(table, count + 1);
            SetSelectedRecord(count, table, descriptor.currentRecordNumber);
            CurrentSelection(table).position = count;
            level.recordNumber = descriptor.currentRecordNumber;
          }
        } else {
          // A record that cannot be saved keeps the level open with its edits.
          level.ResumeEntry();
          // Leaves before the unload and the close below, because either would lose the edits that
          // the user still has to correct.
          return;
        }
      } else {
        // With nothing to save, a transaction that the level started must still be ended.
        ValidateSubformTransaction(level);
      }
    }
    if (table > 0) UnloadCurrentRecord(table);
  } else if (table > 0) {
    if (level.endAction != StandardAction::kDeleteRecord) UnloadCurrentRecord(table);
    CancelSubformTransaction(level);
  } else if (area) {
    // Both branches work on the parent's list in memory: a delete takes the subrecord out and
    // marks the parent as changed, while a plain cancel brings back the copy kept at opening.
    if (level.endAction == StandardAction::kDeleteRecord) {
      DeleteSubtableRow(state, *area);
    } else {
      RestoreSubtableRow(state, *area);
    }
  }

  if (closeNested) CloseLevel(state, level, area);
}

void ReenterSubformRow(EntryState& state) {
  if (!state.subformState) return;
  EntryState& level = *state.subformState;
  SubformArea* area = EnteredArea(state);
  // All of this is taken before UpdateSubformRows, because CloseLevel resets the entered area, the
  // page and the area's `rowRecord`.
  const int index = state.enteredSubformArea;
  const int page = level.currentPage;
  const bool subtable = area && area->IsSubtable();
  RecordBuffer* row = subtable ? area->rowRecord : nullptr;
  const int table = level.tableNumber;
  // The row's edits count as accepted when the level changes its page.
  level.EndBy(level.endAction);
  UpdateSubformRows(state, true);
  if (!area) return;
  state.enteredSubformArea = index;
  if (subtable) {
    if (!row) return;
    // An accepted subrecord is still in the parent's list, so the pointer taken above can be made
    // current again. Otherwise TakeSubtableRow could append a new row in place of this one.
    MakeSubrecordCurrent(state, *area, row);
    EnterSubformLayout(state, 0, page, true);
    return;
  }
  const TableSelection& selection = CurrentSelection(table);
  if (selection.position < selection.Count()) {
    EnterSubformLayout(state, GetSelectedRecord(selection.position, table), page, true);
  } else {
    // No record is left at the selection's position, so the row is not reopened, and the form goes
    // on without an entered row.
    state.enteredSubformArea = 0;
    area->ForgetCurrentRow();
    RecomputeEntryArea(state);
  }
}

void ForwardSubformEvent(EntryContext& context) {
  EntryState& state = context.state;
  if (!state.subformState) {
    state.enteredSubformArea = 0;
    state.subformLevelRunning = false;
    return;
  }
  EntryState& level = *state.subformState;
  // When the parent's record ends, the row cannot outlive it, so the level is closed and not
  // merely told of a record's end.
  if (context.event.what == kEntryEndRecordEvent) context.event.what = kEntryCloseEvent;
  // The level gets a copy, so `context.event` still holds the kind of event that is tested further
  // down.
  EventRecord event = context.event;
  context.reply = DispatchEntryEvent(level, event);
  RefreshEntryRecord(state);
  if (context.event.what == kEntryCloseEvent) {
    // The whole entry closes under the row: the row is left as a cancel leaves it.
    SubformArea* area = EnteredArea(state);
    // The level has already had its close event through the dispatcher. CloseLevel would send
    // another, so the relation, the copy and the marks are put away here instead.
    if (area && area->IsSubtable()) {
      RestoreSubtableRow(state, *area);
      PopRelation();
    } else if (const int table = RelatedTableOf(state); table > 0) {
      UnloadCurrentRecord(table);
      CancelSubformTransaction(level);
    }
    if (area) area->savedRecord.reset(), area->rowRecord = nullptr;
    state.enteredSubformArea = 0;
    state.subformLevelRunning = false;
    return;
  }
  if (!level.entryEnded()) return;

  SubformArea* area = EnteredArea(state);
  if (level.entryCancelled()) {
    // A new row that is cancelled was never saved, and goes with the level.
    const int table = RelatedTableOf(state);
    // The record is deleted before the level closes, while it is still the table's current one. A
    // record without a number of its own was not stored, so there is nothing to delete.
    if (table > 0 && level.recordOptions.writeAllowed && level.recordNumber != kNewRecord &&
        level.endAction == StandardAction::kDeleteRecord) {
      DeleteRelatedRow(table);
    }
    UpdateSubformRows(state, true);
    if (area) area->selectedRow = 0;
    RecomputeEntryArea(state);
    return;
  }
  CarryOutEnding(state, level, area);
}

}  // namespace zq

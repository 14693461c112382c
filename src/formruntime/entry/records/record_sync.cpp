/*
 * Keeps an entry in step with the records and selections that code run during it may change.
 * `SnapshotRecordState` notes load counts, selection counters and window size beforehand;
 * `SyncEntryWithRecord` compares them afterwards, takes over a new record and resets the subforms
 * whose rows changed. The two belong together, since the second relies on what the first has
 * stored in the state. The rest saves the record of a subform row and translates between rows and
 * subrecords.
 */
#include "formruntime/entry/records/record_sync.h"

#include <algorithm>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_geometry.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/object_methods.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/table_forms.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "selection/records/selection.h"
#include "shell/process/field_changes.h"
#include "storage/access/data_access.h"
#include "storage/access/transactions.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"

namespace zq {
namespace {

constexpr int kMaxSubformRows = 32000;

const SubrecordList& SubrecordsOf(const EntryState& state, const SubformRecord& subform) {
  return GetSubtableHandle(state.recordHandle, subform.subtableRef);
}

// The clip is narrowed to the current subform, so `currentSubform` must still be set here; only
// `currentObject` is cleared.
void AbandonSubformEntry(EntryState& state) {
  const ScopedClip clip;
  ClipToCurrentSubform(state);
  DiscardTextEntry(state);
  state.currentObject = nullptr;
}

// True when another record has become the entered one.
bool TakeOverRecord(EntryState& state) {
  const TableDescriptor* table = state.IsDialog() ? nullptr : FindTableState(state.tableNumber);
  if (!table) return false;
  // Updated even when the function returns false, so the number follows the table although no
  // other record was loaded.
  state.recordNumber = table->currentRecordNumber;
  RecordBuffer* record = state.recordOptions.givenRecord
                             ? RecordOnPath(state.tableNumber, state.subrecordPath)
                             : table->currentRecordBuffer.get();
  // A given record is compared by its buffer as well, because the path can lead to another
  // subrecord while the table's load count stands still.
  if (table->loadCount == state.recordStamp &&
      (!state.recordOptions.givenRecord || record == state.recordHandle)) {
    return false;
  }
  state.recordStamp = table->loadCount;
  state.recordHandle = record;
  if (!state.recordOptions.givenRecord) {
    const TableSelection& selection = CurrentSelection(state.tableNumber);
    // With 5 records and position 4 the test is 4 < 4, so there is no next one.
    state.recordOptions.hasNextRecord = selection.position < selection.Count() - 1;
    state.recordOptions.hasPreviousRecord = selection.position > 0;
  }
  return true;
}

// Whether the row that is being entered is still its table's current one.
bool KeepCurrentRow(const EntryState& state, SubformArea& area) {
  if (area.IsSubtable()) {
    return CurrentSubrecord(state.tableFields, area.SubtableField()) == area.currentRecord;
  }
  const int table = area.RelatedTable();
  if (CurrentSelection(table).position != area.currentRow || !CurrentRecordOf(table)) return false;
  // Position and presence are all that is tested. If a record was loaded anew at the same
  // position, its buffer and stamp are adopted here, so the area does not hold on to the old one.
  area.currentRecord = CurrentRecordOf(table);
  area.recordStamp = RecordStampOf(table);
  return true;
}

void SyncSubformRows(EntryState& state, SubformArea& area, bool recordChanged) {
  const int rows = CountSubformRows(state, area);
  const uint32_t stamp =
      area.IsSubtable() ? 0 : CurrentSelection(area.RelatedTable()).changeCounter;
  // `scrollMaximum` doubles as the last known row count. The change counter catches a selection
  // replaced by another of the same size; a subtable has none, so there only the count or a new
  // record tells.
  if (rows == area.scrollMaximum && !recordChanged && stamp == area.selectionStamp) return;

  area.ForgetCurrentRow();
  area.firstRow = area.selectedRow = 0;
  area.rowCount = area.scrollMaximum = rows;
  area.selectionStamp = stamp;
  const ScopedClip clip(state.contentRect);
  TbxSetControlMaximum(area.scrollBar, rows);
  TbxSetControlValue(area.scrollBar, 0);
  TbxInvalRect(state.ToWindow(area.object->rect));
  if (area.object == state.currentSubform) AbandonSubformEntry(state);
}

// Needs the number that the save assigned, so it runs after it. A last entry of `kNewRecord` is
// the new row's place and is filled in: {12, 15, kNewRecord} becomes {12, 15, 31}. Otherwise one
// entry is added to the count first.
void AppendToSelection(int table, int32_t record) {
  const int32_t count = SelectionCount(table);
  const bool placeKept = count > 0 && GetSelectedRecord(count - 1, table) == kNewRecord;
  if (!placeKept) ResetSelection(table, count + 1);
  SetSelectedRecord(SelectionCount(table) - 1, table, record);
}

bool SaveRowRecord(int table, int formIndex) {
  TableDescriptor& state = TableState(table);
  const int32_t number = state.currentRecordNumber;
  // A new record is saved even when nothing in it was changed.
  if (number != kNewRecord && !state.recordModified) return true;
  // Runs before the save, so that what the validating methods assign is stored too.
  RunObjectMethodsForEvent(TableFields(table), CurrentRecordOf(table), table, formIndex,
                           FormEvent::kValidate);
  // The methods may have saved, changed or unloaded the record themselves. A new record that they
  // saved now has a number of its own, and going on would save it again.
  if (state.currentRecordNumber != number || !CurrentRecordOf(table)) return true;
  if (SaveRecord(table) != kNoErr) return false;
  if (number == kNewRecord) AppendToSelection(table, state.currentRecordNumber);
  return true;
}

}  // namespace

void SnapshotRecordState(EntryState& state, MethodRun run) {
  if (run == MethodRun::kEvent) {
    EntryProcess().rejected = {};
    EntryProcess().requestedAction = 0;
    // Taken without being published, so that the sync publishes only the changes made from here
    // on.
    TakeFieldChanges();
  }
  state.snapshotWindowRect = state.window->portRect;
  if (!state.IsDialog()) state.recordStamp = RecordStampOf(state.tableNumber);
  for (SubformArea& area : state.subformAreas) {
    // Read back from the control, since `SyncSubformRows` later compares the row count with it.
    area.scrollMaximum = TbxGetControlMaximum(area.scrollBar);
    if (area.IsSubtable()) continue;
    area.recordStamp = RecordStampOf(area.RelatedTable());
    // The first snapshot of an event keeps the old stamp, so that a change between events shows.
    if (state.snapshotTaken())
      area.selectionStamp = CurrentSelection(area.RelatedTable()).changeCounter;
  }
  state.marks.Add(EntryMark::kSnapshotTaken);
}

void SyncEntryWithRecord(EntryState& state, MethodRun run) {
  TbxSetPort(state.window);
  SetEntryOrigin(state);
  if (run == MethodRun::kEvent && TakeFieldChanges()) PublishFieldChanges();

  // Comes before any row is counted, because the rows of a subtable are read through
  // `recordHandle`.
  const bool recordChanged = TakeOverRecord(state);
  SubformArea* current = state.CurrentArea();
  // When the record itself changed, the row is given up without a look at whether its position
  // still matches.
  if (current && (recordChanged || !KeepCurrentRow(state, *current))) {
    AbandonSubformEntry(state);
    current->ForgetCurrentRow();
    current->selectedRow = 0;
  }
  for (SubformArea& area : state.subformAreas) SyncSubformRows(state, area, recordChanged);

  state.marks.Add(EntryMark::kRefreshAfterEvent);
  // The window was resized since the snapshot, so the layout is worked out again and everything
  // redrawn.
  if (state.window->portRect != state.snapshotWindowRect) {
    RecomputeEntryArea(state);
    InvalidateEntryWindow(state);
  }
}

// A list or a dialog has no single entered record, hence null. The path used is the process's,
// which need not be that of this entry.
RecordBuffer* GetRecordOnRelationPath(const EntryState& state, int table) {
  if (state.showOptions.listMode() || state.IsDialog()) return nullptr;
  return RecordOnPath(table, EntryProcess().subrecordPath);
}

void RefreshEntryRecord(EntryState& state) {
  // Puts the entry's own path in place for the lookup only; the process's path is back on return.
  const ScopedValue path(EntryProcess().subrecordPath, state.subrecordPath);
  state.recordHandle = GetRecordOnRelationPath(state, state.tableNumber);
}

bool SaveSubformRowRecord(EntryState& state, int table) {
  SubformArea* area = state.CurrentArea();
  // Precedes the early return below, so a transaction may be started even when there is no record
  // to save.
  if (!state.showOptions.listMode() && gTableAccess.Has(kStructureEntryTransactions))
    StartTransactionUnlessActive();
  if (!CurrentRecordOf(table) || (!area && !state.showOptions.listMode())) return true;

  const int formIndex = area ? area->formIndex : DefaultOutputForm(TableFields(table));
  // A refused save returns with the record still current and the row still entered, so the user's
  // edits are not lost. Without write permission the record is unloaded unsaved.
  if (state.recordOptions.writeAllowed && !SaveRowRecord(table, formIndex)) return false;
  UnloadCurrentRecord(table);
  // The area must not keep pointing to the record that was just unloaded.
  if (area) area->ForgetCurrentRow();
  return true;
}

void StartTransactionUnlessActive() {
  // A transaction that is already active is joined, not nested.
  if (!InTransaction()) StartTransaction();
}

void ClearEntryModifiedMarks(EntryState& state, RecordBuffer* record) {
  if (!DatabaseIsOpen()) return;
  // Both may be the same buffer, and clearing it twice does no harm; either may be null.
  for (RecordBuffer* shown : {record, state.recordHandle}) {
    if (shown) ClearModifiedFieldBits(*shown);
  }
  for (const int table : state.relatedTables) {
    if (RecordBuffer* related = CurrentRecordOf(table)) ClearModifiedFieldBits(*related);
  }
}

int CountSubformRows(const EntryState& state, const SubformArea& area) {
  if (area.IsSubtable()) return CountSubrecords(state, *area.object);
  // A selection of 40000 records shows 32000 rows; a subtable's count is not capped.
  return std::min(SelectionCount(area.RelatedTable()), kMaxSubformRows);
}

// A subtable's row is searched for by its record each time, so it stays right when subrecords
// before it come or go; a related table's row is the stored number.
int CurrentSubformRow(const EntryState& state, const SubformArea& area) {
  return area.IsSubtable() ? RowOfSubrecord(state, *area.object, area.currentRecord)
                           : area.currentRow;
}

int CountSubrecords(const EntryState& state, const SubformRecord& subform) {
  return int(SubrecordsOf(state, subform).size());
}

// Rows count from 0: of 3 subrecords, rows 0 to 2 exist and others give null. The list keeps
// ownership of the result.
RecordBuffer* NthSubrecord(const EntryState& state, const SubformRecord& subform, int row) {
  const SubrecordList& subrecords = SubrecordsOf(state, subform);
  return row >= 0 && row < std::ssize(subrecords) ? subrecords[row].get() : nullptr;
}

int RowOfSubrecord(const EntryState& state, const SubformRecord& subform,
                   const RecordBuffer* subrecord) {
  if (!subrecord) return 0;
  const SubrecordList& subrecords = SubrecordsOf(state, subform);
  const auto found = std::find_if(subrecords.begin(), subrecords.end(),
                                  [&](const RecordPtr& each) { return each.get() == subrecord; });
  // A subrecord that is not in the list gives the list's size, one past the last row: 3 for a list
  // of 3.
  return int(found - subrecords.begin());
}

bool IsSubrecordInList(const EntryState& state, const SubformRecord& subform,
                       const RecordBuffer* subrecord) {
  // The null test is needed because `RowOfSubrecord` gives 0 for null, which would pass for the
  // first row.
  return subrecord && RowOfSubrecord(state, subform, subrecord) < CountSubrecords(state, subform);
}

}  // namespace zq

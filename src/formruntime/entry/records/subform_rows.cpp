// The rows of a subform, outside typing: selecting one in a subform that is only for display,
// entering the first, adding one and deleting the current one. A row is a subrecord of a subtable
// field of the entered record, kept with it and saved with it, or a selected record of a related
// table, saved when the row is left.

#include "formruntime/entry/records/subform_rows.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/input/form_clicks.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/methods/object_methods.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/record_sync.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "selection/records/selection.h"
#include "shell/reporting/alerts.h"
#include "shell/windows/window_list.h"
#include "storage/records/record_buffer.h"
#include "storage/records/record_delete.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

namespace zq {
namespace {

constexpr StringItem kAddingRefusedText{160, 5};
constexpr StringItem kRecordLockedText{154, 2};
constexpr Error kErrRecordLocked{-9986};
// No subform shows more rows than its scroll bar can count.
constexpr int kMaxSubformRows = 32000;

Rect FrameOf(const EntryState& state, const SubformArea& area) {
  return state.ToWindow(area.object->rect);
}

// Counts whole rows: a band of 100 with rows of 30 shows 3. The answer is at least 1, even when a
// row is taller than the band or its height is not known, so callers can count back from it.
int VisibleRows(const EntryState& state, const SubformArea& area) {
  const int band = area.RowsRect(FrameOf(state, area)).Height();
  return area.rowHeight > 0 ? std::max(band / area.rowHeight, 1) : 1;
}

// The row's rectangle in the window, within the rows band and the content.
Rect RowHighlight(const EntryState& state, const SubformArea& area, int selectedRow) {
  // `selectedRow` counts from 1 and 0 means none, whereas RowBand counts from 0. An empty
  // rectangle is the answer for no selection, and SelectSubformRow skips it.
  if (selectedRow <= 0) return {};
  const Rect frame = FrameOf(state, area);
  return area.RowBand(frame, selectedRow - 1).Intersection(state.contentRect);
}

// The area's count and the scroll bar's maximum are kept equal and capped together: 40000 rows
// become 32000 in both.
void SetRowCount(EntryState& state, SubformArea& area, int rows) {
  area.rowCount = area.scrollMaximum = std::min(rows, kMaxSubformRows);
  const ScopedClip clip(state.contentRect);
  TbxSetControlMaximum(area.scrollBar, area.rowCount);
}

// `firstRow` counts from 0. Only the rows band is redrawn, as the header does not move, and
// nothing is drawn when the row is already at the top.
void ScrollTo(EntryState& state, SubformArea& area, int firstRow) {
  if (area.firstRow == firstRow) return;
  area.firstRow = firstRow;
  const ScopedClip clip(state.contentRect);
  TbxSetControlValue(area.scrollBar, firstRow);
  TbxInvalRect(area.RowsRect(FrameOf(state, area)));
}

void LoadSubtableRow(EntryState& state, SubformArea& area, RecordBuffer* subrecord) {
  area.currentRecord = subrecord;
  SetCurrentSubrecord(state.tableFields, area.SubtableField(), subrecord);
}

// Loads the row's record of a related table; row kNoRow leaves the table with none, past its end.
void LoadRelatedRow(SubformArea& area, int row) {
  const int table = area.RelatedTable();
  if (row == kNoRow) {
    UnloadCurrentRecord(table);
    // A position equal to the count lies behind the last record, so the selection points at none.
    CurrentSelection(table).position = SelectionCount(table);
  } else {
    CurrentSelection(table).position = row;
    (void)LoadCurrentRecord(GetSelectedRecord(row, table), table);
  }
  area.recordStamp = RecordStampOf(table);
  area.currentRecord = CurrentRecordOf(table);
  // A record that could not be loaded leaves no current row, so the row number and the record do
  // not contradict each other.
  area.currentRow = area.currentRecord ? row : kNoRow;
}

// A new subrecord at the end of the field's list: the row after the last.
RecordBuffer* AddSubtableRow(EntryState& state, SubformArea& area) {
  // Marks the parent's table as modified, because the new subrecord is stored with the parent
  // record. Null when no record is entered or the subrecord could not be added.
  RecordBuffer* subrecord =
      state.recordHandle
          ? AddSubrecord(*state.tableFields, *state.recordHandle, area.SubtableField())
          : nullptr;
  if (!subrecord) return nullptr;
  subrecord->isNew = true;
  if (TableDescriptor* table = FindTableState(state.tableNumber)) table->recordModified = true;
  LoadSubtableRow(state, area, subrecord);
  return subrecord;
}

// A new record of the related table, saved at once so that it has its number, and appended to the
// table's selection. Null when the user may not add records or the save is refused.
RecordBuffer* AddRelatedRow(EntryState& state, SubformArea& area) {
  const int table = area.RelatedTable();
  if (!UserInGroup(gTableAccess.tables[table].addGroup)) {
    ShowAlert(GetIndexedString(kAddingRefusedText));
    return nullptr;
  }
  if (LoadCurrentRecord(kNewRecord, table) != kNoErr) return nullptr;
  // The transaction begins before the save, so that the new record falls inside it and goes too if
  // the entry is cancelled.
  if (gTableAccess.Has(kStructureEntryTransactions)) StartTransactionUnlessActive();
  CopyAutomaticRelationValues(state, table);
  (void)SaveNewRecord(table);
  TableDescriptor& descriptor = TableState(table);
  // The number tells whether the save worked: a stored record has received one of its own. If it
  // is still kNewRecord the record is unloaded again, and the selection has not been touched yet.
  if (descriptor.currentRecordNumber == kNewRecord) {
    area.ForgetCurrentRow();
    UnloadCurrentRecord(table);
    return nullptr;
  }
  const int32_t count = SelectionCount(table);
  // With 4 records selected, the selection grows to 5 and the new record goes to position 4, which
  // is also its row.
  ResetSelection(table, count + 1);
  SetSelectedRecord(count, table, descriptor.currentRecordNumber);
  ++CurrentSelection(table).changeCounter;
  CurrentSelection(table).position = count;
  area.currentRow = count;
  area.currentRecord = CurrentRecordOf(table);
  area.recordStamp = RecordStampOf(table);
  // The stamp is taken after the counter was raised, so the area agrees with the selection that it
  // has just changed.
  area.selectionStamp = CurrentSelection(table).changeCounter;
  return area.currentRecord;
}

// The load methods of the row's form and table, then those of its objects.
void RunNewRowMethods(EntryState& state, SubformArea& area, int row) {
  // Expects the row's record in `area.currentRecord`, as the two functions above leave it. The
  // snapshot before the methods and the sync after them are a nested pair, which leaves the marks
  // of the event under way alone.
  const bool subtable = area.IsSubtable();
  FieldArray* fields = subtable ? area.subtableFields : TableFields(area.RelatedTable());
  // A subtable row goes by its parent table's number with the sign turned: a row in table 3 runs
  // under -3.
  const int table = subtable ? -state.tableNumber : area.RelatedTable();
  ClearModifiedFieldBits(*area.currentRecord);
  gLanguageError = kNoErr;
  SnapshotRecordState(state, MethodRun::kNested);
  {
    const ScopedDrawingLevel drawing;
    UseRowLevel(state, area, row);
    const ScopedMember inRowEvent(state.activity, EntryActivity::kInRowEvent);
    const ScopedMember inFormEvent(state.activity, EntryActivity::kInFormEvent);
    SubrecordPath path = state.subrecordPath;
    if (subtable && path.size() < kMaxSubrecordPathDepth) path.push_back(area.object->subtableRef);
    // While the methods run, the process's path leads to the subrecord. For a related row it is
    // empty, since that record is reached through its own table.
    const ScopedValue onPath(EntryProcess().subrecordPath, subtable ? path : SubrecordPath());
    const MethodScope scope{fields, area.currentRecord, table, nullptr};
    if (gTableAccess.tableMethodsEnabled && area.tableMethodCode.methodId != 0)
      RunMethod(area.tableMethodCode, scope, FormEvent::kLoad);
    if (area.formMethodCode.methodId != 0) RunMethod(area.formMethodCode, scope, FormEvent::kLoad);
    // The record of a related table is asked for again, because the methods just run may have
    // loaded another one.
    const MethodScope after{fields,
                            subtable ? area.currentRecord : CurrentRecordOf(area.RelatedTable()),
                            table, nullptr};
    // Limits the run to the objects in the row's strip of the form: with a header of 20 and rows
    // of 15, those between 20 and 35.
    RunRowObjectMethods(area.formObjects, after, FormEvent::kLoad,
                        {area.headerHeight, area.headerHeight + area.rowHeight});
  }
  area.scrollMaximum = TbxGetControlMaximum(area.scrollBar);
  SyncEntryWithRecord(state, MethodRun::kNested);
}

// Scrolls the rows so that the row is the last one shown, when it lies below them.
void ShowRowAtBottom(EntryState& state, SubformArea& area, int row) {
  // With 4 rows visible, row 9 needs first row 9 - 4 + 1 = 6, so that 6 to 9 show. If the subform
  // is already scrolled that far or further, it stays where it is.
  const int first = row - VisibleRows(state, area) + 1;
  if (first > area.firstRow) ScrollTo(state, area, first);
}

void EnterFirstObjectOfRow(EntryState& state, SubformArea& area) {
  FormObjectRecord* first =
      area.formObjects.empty()
          ? nullptr
          : NextEnterableObject(state, area.formObjects.front(), EntryDirection::kForward, &area);
  if (!first) return;
  // The current subform and the clip to the row are set before entry begins, so that the object is
  // entered as part of this row.
  state.currentSubform = area.object;
  ClipToSubformRow(state, &area);
  BeginObjectEntry(state, *first);
}

}  // namespace

// Fills the new record's relation fields from the current records of the tables they point to. It
// is called before the record is saved or shown, and does nothing when the entry's record is given
// or the table has no current record.
void CopyAutomaticRelationValues(const EntryState& state, int table) {
  if (state.recordOptions.givenRecord) return;
  const FieldArray& fields = *TableFields(table);
  RecordBuffer* record = CurrentRecordOf(table);
  if (!record) return;
  for (int field = 1; field <= fields.Count(); ++field) {
    const FieldDescriptor& descriptor = fields[field];
    if (descriptor.IsSubtable() || descriptor.relationPathLength != 0 ||
        !descriptor.Has(kFieldAutomaticRelation) || descriptor.relatedTable == 0 ||
        descriptor.relatedField == 0) {
      continue;
    }
    const FieldArray* related = TableFields(descriptor.relatedTable);
    // The value is copied as it is, so a related field that is missing or of another type is
    // passed over.
    if (!related || !related->Has(descriptor.relatedField) ||
        (*related)[descriptor.relatedField].type != descriptor.type) {
      continue;
    }
    SetFieldValue(
        &fields, *record, field,
        GetFieldValue(related, CurrentRecordOf(descriptor.relatedTable), descriptor.relatedField));
  }
}

void SelectSubformRow(EntryState& state, SubformArea& area, Point point) {
  const Rect band = area.RowsRect(FrameOf(state, area));
  if (!band.Contains(point) || area.rowHeight <= 0) return;
  // The old highlight is worked out before `selectedRow` changes, because the inversion below has
  // to undo it.
  const Rect before = RowHighlight(state, area, area.selectedRow);
  // With first row 5, rows of 20 and a click 45 below the band's top, this is 5 + 2 + 1 = 8,
  // counted from 1. A row height of 0 was turned away above, before this division.
  const int row = area.firstRow + (point.v - band.top) / area.rowHeight + 1;
  // Below the last row nothing is selected.
  area.selectedRow = row > area.rowCount ? 0 : row;
  const Rect after = RowHighlight(state, area, area.selectedRow);
  // Inverting the old row removes its highlight and inverting the new one adds it. When the same
  // row is clicked again, the two inversions cancel out and it stays highlighted.
  for (const Rect& highlight : {before, after}) {
    if (highlight.IsEmpty()) continue;
    const ScopedClip clip(highlight);
    TbxInvertRect(highlight);
  }
  TbxClipRect(state.contentRect);

  if (area.IsSubtable()) {
    // The row becomes current before the click event runs, so that the event's methods find its
    // record. With nothing selected, no subrecord is current.
    LoadSubtableRow(
        state, area,
        area.selectedRow ? NthSubrecord(state, *area.object, area.selectedRow - 1) : nullptr);
  } else {
    LoadRelatedRow(area, area.selectedRow - 1);
  }
  RunFormEvent(state, nullptr,
               state.doubleClick() ? FormEvent::kDoubleClicked : FormEvent::kClicked);
}

void EnterSubformFirstRow(EntryState& state, SubformRecord& subform) {
  TbxClipRect(state.contentRect);
  SubformArea* area = state.AreaOf(&subform);
  if (!area) {
    state.currentSubform = nullptr;
    return;
  }
  state.currentSubform = &subform;
  ScrollTo(state, *area, 0);
  if (area->IsSubtable()) {
    LoadSubtableRow(state, *area, NthSubrecord(state, subform, 0));
  } else {
    // Loading another row would replace the table's current record, so the one there is saved
    // first. If that fails, the row stays as it is.
    if (!SaveSubformRowRecord(state, area->RelatedTable())) return;
    area->selectedRow = 0;
    LoadRelatedRow(*area, SelectionCount(area->RelatedTable()) > 0 ? 0 : kNoRow);
  }
  if (area->currentRecord) EnterFirstObjectOfRow(state, *area);
}

void InsertSubformRow(EntryState& state) {
  SubformRecord* subform = state.currentSubform;
  if (!subform || !CanEnterField(state, subform, FocusRoute::kDirect)) return;
  SubformArea* area = state.AreaOf(subform);
  if (!area) return;
  // While the row is made, no update may draw it half made.
  const WindowDrawProc draw = SetWindowDrawProc(state.window, {});
  const bool ended = EndObjectEntry(state, RowExit::kLeave);
  // Ending the object's entry may change the current subform, so it is set again before the new
  // row is built.
  state.currentSubform = subform;
  const bool related = !area->IsSubtable();
  if (ended && (!related || SaveSubformRowRecord(state, area->RelatedTable()))) {
    TbxClipRect(state.contentRect);
    // Counted before the row is added, the number is also the new row's index from 0: with 4 rows
    // before, the new one is row 4 and the count becomes 5.
    const int rowsBefore = CountSubformRows(state, *area);
    if (related ? AddRelatedRow(state, *area) : AddSubtableRow(state, *area)) {
      // The scroll bar's maximum must grow before ShowRowAtBottom sets its value, which may lie
      // beyond the old maximum.
      SetRowCount(state, *area, rowsBefore + 1);
      const int row = rowsBefore;
      ShowRowAtBottom(state, *area, row);
      RunNewRowMethods(state, *area, row);
      TbxInvalRect(area->RowBand(FrameOf(state, *area), row));
      // The row's methods may have left it without a current record, and then there is nothing to
      // enter.
      if (area->currentRecord) EnterFirstObjectOfRow(state, *area);
    }
  }
  // Reached whether or not a row was added, so the window gets its own drawing back. The returns
  // further up come before it was taken away.
  SetWindowDrawProc(state.window, draw);
}

void DeleteSubformRow(EntryState& state) {
  SubformArea* area = state.CurrentArea();
  if (!area) return;
  bool deleted = false;
  if (area->IsSubtable()) {
    const int row = RowOfSubrecord(state, *area->object, area->currentRecord);
    // RowOfSubrecord gives 0 for no subrecord and the count for one that is not in the list, so
    // both tests are needed. Without the first, a missing current record would delete row 0.
    if (area->currentRecord && row < CountSubrecords(state, *area->object)) {
      // The storage frees a subrecord that was never saved, and keeps a stored one until the
      // record is saved, so that its keys can go.
      RemoveSubrecord(*state.tableFields, *state.recordHandle, area->SubtableField(), size_t(row));
      state.recordHandle->changedFields.set(area->SubtableField());
      if (TableDescriptor* table = FindTableState(state.tableNumber)) table->recordModified = true;
      SetCurrentSubrecord(state.tableFields, area->SubtableField(), nullptr);
      deleted = true;
    }
  } else if (area->currentRow >= 0) {
    const int table = area->RelatedTable();
    const int32_t position = area->currentRow;
    const int32_t record = GetSelectedRecord(position, table);
    gLanguageError = kNoErr;
    // A negative number means that there is no record at this position; nothing is then deleted
    // and the subform stays as it is.
    const Error error = record < 0 ? kNoErr : DeleteCurrentRecord(table, record);
    if (record >= 0 && !error && gLanguageError == kNoErr) {
      RemoveFromSelection(table, position);
      // The area takes over the counter after its own removal, so that its stamp agrees with the
      // shortened selection.
      area->selectionStamp = CurrentSelection(table).changeCounter;
      deleted = true;
    } else if (gLanguageError == kErrRecordLocked || error == kErrRecordLocked) {
      ShowAlert(GetIndexedString(kRecordLockedText));
    }
    gLanguageError = kNoErr;
  }
  if (!deleted) return;

  const int rows = CountSubformRows(state, *area);
  int first = TbxGetControlValue(area->scrollBar);
  // If the first row shown now lies behind the count, the view moves up by one: with first row 5
  // and 4 rows left, it becomes 4.
  if (rows < first) --first;
  TbxClipRect(state.contentRect);
  area->firstRow = first;
  TbxSetControlValue(area->scrollBar, first);
  SetRowCount(state, *area, rows);
  area->ForgetCurrentRow();
  area->selectedRow = 0;
  TbxInvalRect(FrameOf(state, *area));
  // The text being typed belonged to the deleted row, so it is dropped rather than stored, and no
  // object stays current.
  DiscardTextEntry(state);
  state.currentObject = nullptr;
}

}  // namespace zq

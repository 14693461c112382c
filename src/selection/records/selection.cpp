/*
 * Works on the selections and record marks of the running process, which are reached through
 * CurrentSelection. Replacing or resizing a selection ends in NoteReplaced, which raises the
 * change counter, sets the replaced flag and fits the marks to the table. Marks are an optional
 * RecordSet, absent until something asks for them. SelectionFromRecordSet and SelectionAsRecordSet
 * convert between an ordered list and such a set.
 */
#include "selection/records/selection.h"

#include "selection/records/paged_records.h"
#include "selection/selection_state.h"
#include "shell/process/process.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

void NoteReplaced(int table) {
  TableSelection& selection = CurrentSelection(table);
  ++selection.changeCounter;
  selection.replaced = true;
  SyncRecordBitsetSize(table);
}

// Null while the table has no marks. The pointer leads into the optional itself, so it ends when
// DisposeTableBitsets resets that.
RecordSet* MarksOf(int table) {
  std::optional<RecordSet>& marks = CurrentSelection(table).marks;
  return marks ? &*marks : nullptr;
}

}  // namespace

TableSelection& CurrentSelection(int table) { return SelectionState().selections[table]; }

int32_t GetSelectedRecord(int32_t position, int table) {
  const RecordList& records = CurrentSelection(table).records;
  // Checked first, so that a position outside the selection is not reported to the user as a
  // paging error.
  if (position < 0 || position >= records.Count()) return kNoRecord;
  const Result<int32_t> record = records.At(position);
  return ReportPagingError(record.GetError()) ? kNoRecord : *record;
}

void SetSelectedRecord(int32_t position, int table, int32_t record) {
  RecordList& records = CurrentSelection(table).records;
  if (position < 0 || position >= records.Count()) return;
  IgnoreError(ReportPagingError(records.Set(position, record)));
}

void ResetSelection(int table, int32_t count) {
  IgnoreError(ReportPagingError(CurrentSelection(table).records.Resize(count)));
  NoteReplaced(table);
}

void TruncateSelection(int table, int32_t count) {
  // The current position returns to 0 even when nothing is cut. A count at or above the present
  // one never lengthens the selection.
  CurrentSelection(table).position = 0;
  if (count < SelectionCount(table)) ResetSelection(table, count);
}

void RemoveFromSelection(int table, int32_t position) {
  TableSelection& selection = CurrentSelection(table);
  const Result<int32_t> record = selection.records.At(position);
  if (!record) return;
  if (const RecordBitset* bits = selection.records.Bitset()) {
    RecordBitset fewer = *bits;
    fewer.Clear(*record);
    // If that was the last set bit, the constructor yields an empty array instead.
    selection.records = RecordList(std::move(fewer));
  } else {
    const int32_t count = selection.Count();
    // Moves up in ascending order, so that each entry is read before it is overwritten. Taking
    // position 1 out of 4, 7, 9 gives 4, 9, 9, and the resize below drops the last.
    for (int32_t i = position; i + 1 < count; ++i) {
      if (const Result<int32_t> later = selection.records.At(i + 1))
        SetSelectedRecord(i, table, *later);
    }
    ResetSelection(table, count - 1);
  }
  // The array and paged branch has already raised the counter in ResetSelection, so it goes up by
  // two there and by one for a bit set.
  ++selection.changeCounter;
}

void ReplaceSelection(int table, RecordList records) {
  CurrentSelection(table).records = std::move(records);
  NoteReplaced(table);
}

void SelectSingleRecord(int table, int32_t record) {
  ReplaceSelection(table, RecordList(std::vector{record}));
}

void SelectionFromBitset(const RecordBitset& bits, int table) {
  RecordBitset records = bits;
  NewRecordBitSet(records, table);
  // The round trip through a bit set lists the records in ascending order and leaves the selection
  // as an array. No error is possible, as the temporary list is not paged.
  ReplaceSelection(table, RecordList(*RecordList(std::move(records)).ToVector()));
}

void SelectionFromTransactionBitset(const RecordBitset& bits, int table) {
  // The negative table limits the search to the transaction's new records. With 5 entries present,
  // bits 0 and 3 land at positions 5 and 6 as kFirstTransactionRecord and kFirstTransactionRecord
  // + 3.
  for (int32_t bit = FindNextMarkedInBitset(bits, 0, -table); bit >= 0;
       bit = FindNextMarkedInBitset(bits, bit + 1, -table)) {
    const int32_t position = SelectionCount(table);
    ResetSelection(table, position + 1);
    SetSelectedRecord(position, table, kFirstTransactionRecord + bit);
  }
}

void SelectionFromRecordSet(const RecordSet& records, int table) {
  // The stored records come first because this call replaces the whole selection; the next one
  // only appends.
  SelectionFromBitset(records.stored, table);
  SelectionFromTransactionBitset(records.transaction, table);
}

Result<RecordSet> SelectionAsRecordSet(int table) {
  const RecordList& records = CurrentSelection(table).records;
  RecordSet set = RecordSet::NoneOf(table);
  if (records.Bitset()) {
    UnionTableBitset(set.stored, *records.Bitset(), table);
    return set;
  }
  for (int32_t position = 0; position < records.Count(); ++position) {
    const Result<int32_t> record = records.At(position);
    if (!record) return ReportPagingError(record.GetError());
    // Entries that are no record number of the table are skipped. Duplicates fall together and the
    // order is lost.
    if (IsRecordNumberOf(*record, table)) set.Add(*record);
  }
  return set;
}

Error PageOutSelection(int table) {
  // Table and process are both in the name, so selections of the same table in two processes get
  // separate files.
  const std::string name = MakeSelectionFileName(table, gCurrentProcess->processNumber);
  return CurrentSelection(table).records.PageOut(name);
}

int64_t PageOutLongSelections() {
  int64_t freed = 0;
  for (const auto& [table, selection] : SelectionState().selections) {
    // Must be read before PageOutSelection, which changes the form. Only arrays count as freed: a
    // bit set stays in memory, and the pages dropped from a paged list are not added.
    const bool inArray = !selection.records.Paged() && !selection.records.Bitset();
    // PageOutSelection looks the table up in the map being walked, but its key is already there,
    // so nothing is inserted during the loop.
    if (selection.Count() <= PagedRecords::kPageEntries || PageOutSelection(table)) continue;
    if (inArray) freed += selection.Count() * sizeof(int32_t);
  }
  return freed;
}

void EnsureTableBitsets(int table) {
  if (!MarksOf(table)) CurrentSelection(table).marks = RecordSet::NoneOf(table);
}

void ResizeTableBitsets(int table, bool markReplaced) {
  RecordSet* marks = MarksOf(table);
  if (!marks) return;
  // Uniting with an empty set changes no mark and leaves only the resizing. Outside a transaction
  // the second call shrinks the transaction's marks to nothing.
  UnionTableBitset(marks->stored, {}, table);
  UnionTableBitset(marks->transaction, {}, -table);
  if (markReplaced) CurrentSelection(table).replaced = true;
}

void SyncRecordBitsetSize(int table) {
  // NewRecordBitSet may pass a negative table. Looking that up would create a selection entry
  // under the negative number.
  if (table > 0) ResizeTableBitsets(table, false);
}

void DisposeTableBitsets(int table) {
  CurrentSelection(table).marks.reset();
  CurrentSelection(table).replaced = false;
}

void MarkRecordInTable(int32_t record, int table) {
  // The marks come into being even if the record is then refused, whereas unmarking never creates
  // them.
  EnsureTableBitsets(table);
  if (!IsRecordNumberOf(record, table)) return;
  MarksOf(table)->Add(record);
  CurrentSelection(table).marksChanged = true;
}

void UnmarkRecordInTable(int32_t record, int table) {
  if (!MarksOf(table)) return;
  MarksOf(table)->Remove(record);
  CurrentSelection(table).marksChanged = true;
}

bool IsRecordMarked(int32_t record, int table) {
  return MarksOf(table) && MarksOf(table)->Contains(record);
}

int32_t NextMarkedRecord(int32_t start, int table) {
  const RecordSet* marks = MarksOf(std::abs(table));
  if (!marks) return kNoRecord;
  // The sign only picks the half. For a negative table the result is a bit number, to which the
  // caller must add kFirstTransactionRecord.
  return FindNextMarkedInBitset(table < 0 ? marks->transaction : marks->stored, start, table);
}

int32_t CountMarkedRecords(int table) { return MarksOf(table) ? MarksOf(table)->Count() : 0; }

void ClearTableMarks(int table) {
  if (RecordSet* marks = MarksOf(table)) *marks = RecordSet::NoneOf(table);
  CurrentSelection(table).replaced = false;
  CurrentSelection(table).marksChanged = true;
}

void UseTableMarksAsSelection(int table) {
  // Without marks the selection stays as it was; marks that are present but empty give an empty
  // selection.
  if (const RecordSet* marks = MarksOf(table)) SelectionFromRecordSet(*marks, table);
}

}  // namespace zq

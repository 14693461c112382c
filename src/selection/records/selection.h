#pragma once

#include <optional>

#include "selection/records/record_list.h"

// Each process's current selection of each table, and its record marks. Tables count from 1 and
// positions from 0. A paging file that fails is reported to the user and noted in gLayerError.

namespace zq {

struct TableSelection {
  int32_t Count() const { return records.Count(); }

  RecordList records;
  int32_t position = 0;  // of the current record
  uint32_t changeCounter = 0;
  bool replaced = false;

  std::optional<RecordSet> marks;
  bool marksChanged = false;
};

// The running process's; it comes into being, empty, when it is first asked for.
TableSelection& CurrentSelection(int table);
inline int32_t SelectionCount(int table) { return CurrentSelection(table).Count(); }

// -1 outside the selection.
int32_t GetSelectedRecord(int32_t position, int table);
void SetSelectedRecord(int32_t position, int table, int32_t record);
// Gives the selection that many entries, keeping those that it has.
void ResetSelection(int table, int32_t count);
void TruncateSelection(int table, int32_t count);
// Takes the record at a position out; the later ones move up. A bit set stays one.
void RemoveFromSelection(int table, int32_t position);
void SelectSingleRecord(int table, int32_t record);
// The list becomes the selection, in its own form. Selecting all records passes a bit set here.
void ReplaceSelection(int table, RecordList records);
// The marked records, in ascending order.
void SelectionFromBitset(const RecordBitset& bits, int table);
// Appends the marked records of the open transaction.
void SelectionFromTransactionBitset(const RecordBitset& bits, int table);
void SelectionFromRecordSet(const RecordSet& records, int table);
Result<RecordSet> SelectionAsRecordSet(int table);

// Moves the selection into its paging file.
Error PageOutSelection(int table);
// For the purge: pages out the long selections of the running process, and gives the bytes freed.
int64_t PageOutLongSelections();

// Drops the running process's selections, marks, sets, sort criteria and transaction keys: when
// the process ends or the database closes.
void ReleaseSelectionState();
// Drops the interprocess sets and named selections, when the database closes.
void ReleaseInterprocessSelections();

// Record marks. They grow with the table, and records of a transaction count only inside it.
void EnsureTableBitsets(int table);
void ResizeTableBitsets(int table, bool markReplaced);
void SyncRecordBitsetSize(int table);
void DisposeTableBitsets(int table);
void MarkRecordInTable(int32_t record, int table);
void UnmarkRecordInTable(int32_t record, int table);
bool IsRecordMarked(int32_t record, int table);
int32_t NextMarkedRecord(int32_t start, int table);  // a negative table: the transaction's marks
int32_t CountMarkedRecords(int table);
void ClearTableMarks(int table);
void UseTableMarksAsSelection(int table);

}  // namespace zq

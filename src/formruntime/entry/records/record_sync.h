#pragma once

// Methods may change the current record, a selection, a subtable or the window. The entry takes a
// snapshot before they run, and afterwards catches up with whatever differs from it.

#include "formruntime/entry/entry_state.h"

namespace zq {

// A nested run, such as that of a row's display methods, leaves the event's own marks alone.
enum class MethodRun : bool { kEvent, kNested };
void SnapshotRecordState(EntryState& state, MethodRun run = MethodRun::kEvent);
void SyncEntryWithRecord(EntryState& state, MethodRun run = MethodRun::kEvent);

// The record on the process's subrecord path; none in a dialog or in list mode.
RecordBuffer* GetRecordOnRelationPath(const EntryState& state, int table);
// Takes `recordHandle` afresh, along the entry's own path.
void RefreshEntryRecord(EntryState& state);

// Saves the related record of the current subform's row and unloads it. A record that could not be
// saved stays loaded, and the answer is false.
bool SaveSubformRowRecord(EntryState& state, int table);
void StartTransactionUnlessActive();

// Of `record`, the entered record and those of the other tables that the page shows.
void ClearEntryModifiedMarks(EntryState& state, RecordBuffer* record = nullptr);

// Subrecords, or selected records up to the most that a subform can show.
int CountSubformRows(const EntryState& state, const SubformArea& area);
// The row of the area's current record.
int CurrentSubformRow(const EntryState& state, const SubformArea& area);

int CountSubrecords(const EntryState& state, const SubformRecord& subform);
RecordBuffer* NthSubrecord(const EntryState& state, const SubformRecord& subform, int row);
// 0 for no subrecord, and the count for one that is not in the list.
int RowOfSubrecord(const EntryState& state, const SubformRecord& subform,
                   const RecordBuffer* subrecord);
bool IsSubrecordInList(const EntryState& state, const SubformRecord& subform,
                       const RecordBuffer* subrecord);

}  // namespace zq

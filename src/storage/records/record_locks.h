#pragma once

#include <cstdint>

// Which process holds which record. Nothing in the tool takes such a lock, so every record is free
// unless SetRecordLockOwner said otherwise.

namespace zq {

// Process 0 frees the record.
void SetRecordLockOwner(int table, int32_t record, int processNumber);
// 0 when the record is free.
int RecordLockOwner(int table, int32_t record);
// The records of a table that any process holds (process 0), that the process holds (own) or that
// the others hold.
// Nothing in the tool calls this: the routine that sets a field's index does not ask for it.
int32_t CountLockedRecords(int table, int processNumber, bool own);
// Frees every record, when a database opens or closes.
void ResetRecordLocks();

// Tells the user why the current record of the table cannot be changed.
void ShowRecordInUse(int table);

}  // namespace zq

#pragma once

#include "platform/system/error.h"
#include "storage/records/record_buffer.h"

// Saving the running process's current record of a table. The record goes to the cache, or to the
// open transaction, and its keys to the indexes. A failure is reported and returned.

namespace zq {

// Saves the current record, changed or not, then the changed records of related tables.
Error SaveRecord(int table);

// A record that could not be stored is still new.
Error SaveNewRecord(int table);
// A read-only record is left as it is.
Error SaveExistingRecord(int table);

// The sequence number of the table's new record, which is drawn when it is first asked for.
int32_t DrawSequenceNumber(int table);

// Whether the disks can take a record of this packed size, with its keys and all that waits for
// the flush.
bool HasRoomForRecord(int table, int64_t size);
int CountIndexedFields(const FieldArray& fields);

// Counts saves and deletions, so that others can tell that something has changed.
inline uint64_t gRecordChangeCount = 0;

}  // namespace zq

#pragma once

#include "platform/system/error.h"
#include "storage/records/record_buffer.h"

// The three changes that can be made to a table, apart from anyone's current record and rights.
// Inside a transaction they change the transaction. A failure is reported and returned.
//
// Index keys follow from comparing the stored version of a record with the new one, so they come
// out right whatever the buffer has been through. Keys are changed last: when that fails the
// record has been stored or removed all the same, and the index is marked for rebuilding.

namespace zq {

struct SaveOutcome {
  Error error = kNoErr;
  int32_t number = kNewRecord;  // stays so when nothing was stored
  BlockAddress address = kNoAddress;
  int32_t packedSize = 0;
};

SaveOutcome StoreNewRecord(int table, RecordBuffer& record);
SaveOutcome StoreExistingRecord(int table, int32_t number, RecordBuffer& record);
// A record that is gone already is no error, and a damaged one goes without freeing its blocks.
Error RemoveRecord(int table, int32_t number);

}  // namespace zq

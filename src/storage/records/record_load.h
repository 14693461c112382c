#pragma once

#include "platform/system/error.h"
#include "storage/cache/record_cache.h"
#include "storage/records/record_buffer.h"

// Loading records of the open database. A load that fails reports it and returns the error.

namespace zq {

// Makes record `number` the running process's current record of the table. kNewRecord gives a new
// one, kNoRecord none, and kKeepCurrentRecord leaves it. A deleted record loads empty and
// read-only; after a failure the table has no current record.
Error LoadCurrentRecord(int32_t number, int table);
// The same for a stored record whose packed data, in native order and checked, the caller has
// read already, as a scan gives it: the file is not read again. Without the data, or when the
// data do not unpack, the record loads as LoadCurrentRecord loads it.
Error LoadCurrentRecordFromImage(int32_t number, int table, ByteSpan image);
void UnloadCurrentRecord(int table);

struct LoadedRecord {
  RecordPtr record;  // never null: an empty record stands in for a deleted or damaged one
  Error error = kNoErr;
  bool exists = false;  // the record is the stored one
  BlockAddress address = kNoAddress;
  int32_t packedSize = 0;
};
// Loads a record apart from the current one, as the running process sees it. Reports a failure.
LoadedRecord LoadRecord(int32_t number, int table);
// The same without the report, and without a record unless it exists.
LoadedRecord FetchRecord(int32_t number, int table);

// Reads and checks the record at an address, and gives its data in native order. Reports nothing
// and leaves the cache alone.
Result<Bytes> ReadRecordBlock(int table, int32_t number, BlockAddress address);

// Skips the next LoadCurrentRecord, for a form that has put the record in place itself.
inline bool gSkipNextRecordLoad = false;
// Loads of records and index pages that succeeded at their second attempt.
inline int32_t gLoadRetryCount = 0;

}  // namespace zq

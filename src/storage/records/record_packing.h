#pragma once

#include "platform/system/error.h"
#include "storage/records/record_buffer.h"

// Between a RecordBuffer and a native PackedRecord. Neither files nor indexes are touched.

namespace zq {

// kErrDamagedRecord when the data are not a whole record. The subrecords of a field that is no
// subtable in `fields` are left out.
Result<RecordPtr> UnpackRecordFromBuffer(const FieldArray& fields, ByteSpan data);

// Makes the record's subtable fields those of the definition, and gives its packed size.
int64_t ConformRecordAndSize(const FieldArray& fields, RecordBuffer& record);

// Packs into `data`, replacing what it held. kErrNoRoomForRecord for a record beyond the format.
Error PackRecordData(const FieldArray& fields, RecordBuffer& record, Bytes& data);

// The packed size of a typical record, to size a first read.
// Nothing here calls this: a record's first read is always 512 bytes, whatever its fields.
int32_t EstimateRecordSize(const FieldArray& fields);

}  // namespace zq

#pragma once

#include "platform/memory/bytes.h"
#include "platform/system/error.h"
#include "platform/system/four_cc.h"
#include "selection/records/record_set.h"

// The document of file type 'SETT' that keeps one named set, big-endian:
//
//   0  i32  the set's current record, -1 for none
//   4  i32  n, the number of records that the bits cover
//   8       (n div 8) + 2 bytes of bits: record r is bit r % 8, from the low end, of byte r / 8
//
// A set read into a table that has fewer records keeps the bits of those it has.

namespace zq {

inline constexpr FourCC kSetDocumentType = "SETT"_cc;
inline constexpr size_t kSetDocumentHeaderSize = 8;

struct SetDocument {
  int32_t currentRecord = -1;
  RecordBitset bits;  // its size is n

  bool operator==(const SetDocument&) const = default;
};

Bytes EncodeSetDocument(const SetDocument& document);
// Fits the set to a table of `tableRecords` records: the bits beyond are dropped, and a current
// record outside the table becomes none. kErrEndOfFile for a document shorter than its count says
// or with a negative count.
Result<SetDocument> DecodeSetDocument(ByteSpan bytes, int32_t tableRecords);

}  // namespace zq

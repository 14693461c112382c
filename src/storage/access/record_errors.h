#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/error.h"
#include "shell/reporting/errors.h"

// The reporters of errors met on records and indexes, and what their alerts offer: they name the
// table, the record and the index of the open database.

namespace zq {

// These store the code as ReportAndStoreError does. A negative record number is left out of the
// text.
void ReportRecordError(ErrorClassIndex errorClass, Error code, int table, int32_t record);
void ReportRecordAddressError(ErrorClassIndex errorClass, Error code, int table, int32_t record);
void ReportErrorWithContext(ErrorClassIndex errorClass, Error code, int table, int32_t record,
                            std::string_view fieldName);
// Offers to delete the record, and does so inside a transaction. gLayerError stays as it is.
void ReportDamagedRecord(ErrorClassIndex errorClass, Error code, int table, int32_t record);
// Names the index in the process's indexBusyWord, and marks it for rebuilding when the user
// accepts. The indexing process's errors are always shown.
void ReportIndexError(ErrorClassIndex errorClass, Error code, bool withAction);

// "[Table]Field", with "'Field" for each level of subtables; empty for a number that is no index.
std::string IndexName(int index);
void MarkIndexForRebuild(int index);

// Frees the record's number without reading the record, whose keys therefore stay behind: the
// table's indexes are marked for rebuilding.
Error DropDamagedRecord(int table, int32_t record);

}  // namespace zq

#pragma once

#include <cstdint>
#include <string>

#include "platform/system/error.h"

// What the error reporters need of the open database: names, and the actions that an alert offers.

namespace zq {

// "[Table]Field", with "'Field" for each level of subtables; empty for a number that is no index.
std::string IndexName(int index);
void MarkIndexForRebuild(int index);

// Frees the record's number without reading the record, whose keys therefore stay behind: the
// table's indexes are marked for rebuilding.
Error DropDamagedRecord(int table, int32_t record);

}  // namespace zq

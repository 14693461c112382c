#pragma once

#include <functional>

#include "storage/file/data_file.h"

namespace zq {

// Told before each address page of a table (`index` 0) or table page of an index (`table` 0).
using ConversionProgress = std::function<void(int table, int index, int32_t done, int32_t total)>;

// Gives a data file of format 0, whose address pages hold bare addresses, the current address
// pages. All new pages are written before anything that the old format relies on is changed.
Error ConvertDataFile(DataFile& file, const ConversionProgress& progress);

}  // namespace zq

#pragma once

#include "storage/file/data_file.h"

namespace zq {

// Fills a new, empty data file from the open one, through its address tables. Deleted and damaged
// records are left behind and the others numbered anew from 0; `damagedLeft` counts the damaged
// ones, which the user is told of. An index is copied page by page when that is sure to give a true
// one, and is otherwise left out, to be built again. A stop gives kErrUserCancelled.
// `sourceFailed` tells an error of the open file, which could not be read, from one of the new.
Error CopyDataSegments(DataFile& old, DataFile& made, int64_t& damagedLeft, bool& sourceFailed);

}  // namespace zq

#pragma once

#include "storage/records/record_upkeep.h"

namespace zq {

// The indexes' and the selections' part of what the storage asks above itself.
RecordUpkeep SelectionRecordUpkeep();

}  // namespace zq

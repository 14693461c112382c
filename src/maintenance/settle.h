#pragma once

#include "platform/system/error.h"

namespace zq {

// Each operation reads the data file itself, so it first lets the index builds that are waiting run
// and has everything written. An index that cannot be built does not hold the operation up; a stop
// or a failed flush does. A failure has been reported.
Error SettleOpenDatabase();

}  // namespace zq

#pragma once

#include "platform/system/error.h"

namespace zq {

class HeldIndex;
class KeyTable;
class ProgressMeter;

// Fills the index, which must be empty, from sorted keys: the leaves first, then each level
// above, written straight to the file in long runs. The index has a root only once all is written.
// kErrUserCancelled when the meter says stop; any other failure has been reported.
Error LoadIndexBottomUp(const HeldIndex& index, const KeyTable& keys, ProgressMeter& meter);

}  // namespace zq

#pragma once

#include "platform/system/error.h"

namespace zq {

// The rebuild found no sound record, and so made no new data file: told, and the old one stays.
inline constexpr Error kErrNothingSaved{-10513};

// A rebuild has given the open database its data file, so there is no point in another.
inline bool gDataFileRebuilt = false;

// Asks for a new data file, saves every sound record of the open one into it, and makes it the open
// one. The old file is only read, and is renamed once the new one is complete and on the disk. A
// stop or a failure deletes the new file, and so does a rebuild that keeps no record of a file that
// may hold some. A failure has been reported.
Error SalvageIntoNewDataFile();

// The command. For a file that did not open properly it asks first, and ends the main event loop
// if that file is still the open one afterwards.
void RebuildDataFile();

}  // namespace zq

#pragma once

#include "platform/system/four_cc.h"

// Where the program stands in its run. A run cycle opens one database and ends with a quit or with
// a restart for another database.

namespace zq {

// The main event loop ends after the current event.
inline bool gLoopExit = false;
// The coming quit is a restart, in which the user chooses another database.
inline bool gRestartRequested = false;

// The cycle ends when both are set. While the first is, every process runs at every pass.
inline bool gQuitRequested = false;
inline bool gUserProcessDone = false;

inline bool gQuitInProgress = false;
// The coming quit ends the program.
inline bool gFinalQuit = false;

inline bool gInBackground = false;

}  // namespace zq

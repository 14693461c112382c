#pragma once

#include "platform/system/four_cc.h"

// Where the program stands in its run. A run cycle opens one database and ends with a quit or with
// a restart for another database.

namespace zq {

// Read and written through RunState(); a cycle starts with StartRunCycle().
//   loopExit          the main event loop ends after the current event
//   restartRequested  the coming quit is a restart, in which the user chooses another database
//   quitRequested     the cycle is ending: while it is, every process runs at every pass
//   userProcessDone   the user process has finished; never without quitRequested in the cycle
//                     that set it
//   quitInProgress    the quit sequence runs; it does not begin again inside itself
//   finalQuit         the coming quit ends the program, not only the cycle
//   inBackground      another program is in front
struct ProgramRunState {
  bool loopExit = false;
  bool restartRequested = false;
  bool quitRequested = false;
  bool userProcessDone = false;
  bool quitInProgress = false;
  bool finalQuit = false;
  bool inBackground = false;
};

inline ProgramRunState& RunState() {
  static constinit ProgramRunState state;
  return state;
}

// A new cycle: nothing asks it to end yet. Whether the program ends, quits or is in the background
// carries over.
inline void StartRunCycle() {
  ProgramRunState& state = RunState();
  state.quitRequested = state.userProcessDone = state.restartRequested = state.loopExit = false;
}

}  // namespace zq

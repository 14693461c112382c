#pragma once

#include "platform/system/error.h"

// Every way out of the program leads back through ApplicationMain, so none skips the flush.

namespace zq {

enum class ProcessWait : bool { kEndAtOnce, kLetThemEnd };

// Ends the other processes, flushes and closes the database, and frees what belonged to it. Gives
// the first failure to write, which has been reported. Works in a process and outside any.
Error QuitSequence(ProcessWait wait);

// The last step: closes the tool's own files and takes its hooks out.
void QuitCleanup();

// Has the program quit at the end of the scheduler's pass, whatever the processes are doing.
void HandleQuitAppleEvent();
// The same, once the user process has had up to ten seconds to finish.
// Nothing here calls this: every quit here is a request that the main loop answers.
void QuitAllProcesses();

}  // namespace zq

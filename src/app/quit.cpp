/*
 * Takes the program down in a fixed order: indexing first, then the other processes, then the
 * database and the log, and last the tables and caches. The steps work through the scheduler: a
 * process is marked to stop and woken, and the caller yields so that it can run to its end.
 * RunState carries the quit flags between the parts. QuitSequence leaves the start window standing
 * as the current one, so QuitCleanup, which disposes of it, has to come after.
 */
#include "app/quit.h"

#include "language/constants.h"
#include "language/values/variables.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/ui/windows.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/process/semaphores.h"
#include "shell/reporting/log.h"
#include "shell/settings/font_settings.h"
#include "shell/settings/memory_settings.h"
#include "shell/windows/program_window.h"
#include "storage/access/database_in_use.h"
#include "storage/access/index_requests.h"
#include "storage/cache/flush.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

constexpr Ticks kPatience = 600;

// The list is built afresh on each call, because processes end during every yield. The caller is
// left out, and so is the flush process, which StopFlushProcess ends last.
std::vector<ProcessRecord*> ProcessesToStop() {
  std::vector<ProcessRecord*> processes = LiveProcesses();
  std::erase_if(processes, [](const ProcessRecord* process) {
    return process->processNumber == Scheduler().flushProcess ||
           process->processNumber == gCurrentProcessNumber;
  });
  return processes;
}

void AskToStop(ProcessRecord& process) {
  process.marks.Add(ProcessMark::kAbortRequested);
  ResumeProcess(process.processNumber);
  WakeProcessForEvent(process.processNumber);
}

// An index that is left half built has to be marked so, which takes as long as it takes.
void StopIndexing() {
  // This wait has no deadline. It passes over the case where the caller is itself the indexing
  // process, which would otherwise wait for itself for ever.
  while (Scheduler().indexingProcess != kNoProcess &&
         Scheduler().indexingProcess != gCurrentProcessNumber) {
    AskToStop(*ProcessByNumber(Scheduler().indexingProcess));
    YieldProcess();
  }
  DatabaseInUse().ClearIndexRequests();
}

// An operation that shows its progress is never cut short: it stops, or finishes, by itself.
void LetProcessesEnd() {
  for (Ticks deadline = TbxPeekTickCount() + kPatience; TbxPeekTickCount() <= deadline;) {
    if (ProcessesToStop().empty()) return;
    for (ProcessRecord* process : ProcessesToStop()) AskToStop(*process);
    // A yield that takes 200 ticks, at 60 a second, moves the deadline on by 140.
    const Ticks start = TbxPeekTickCount();
    YieldProcess();
    // Time in which a process could not reach a check point, as in a long sync, does not count.
    deadline += std::max<Ticks>(TbxPeekTickCount() - start - kTicksPerSecond, 0);
    for (const ProcessRecord* process : ProcessesToStop()) {
      if (process->thermometerNesting > 0) deadline = TbxPeekTickCount() + kPatience;
    }
  }
}

void StopProcesses(ProcessWait wait) {
  StopIndexing();
  RunState().quitRequested = true;
  if (wait == ProcessWait::kLetThemEnd) LetProcessesEnd();
  // Whatever outlasted the patience, or was never asked under kEndAtOnce, loses its scheduler
  // entry here.
  for (const ProcessRecord* process : ProcessesToStop()) EndSchedulerEntry(process->processNumber);
  StopFlushProcess();
}

void ReleaseCaches() {
  ClearAllSemaphores();
  gVariableTable = {};
  gConstants = {};
  HoldSpareMemoryBlock();
  // The current window and port must not stay on a window that went with the database.
  gCurrentWindow = gStartWindow;
  TbxSetPort(gStartWindow);
}

}  // namespace

Error QuitSequence(ProcessWait wait) {
  // A second call during a quit does no work of its own: a process that makes it is ended, and a
  // caller outside any process gets kNoErr.
  if (RunState().quitInProgress) {
    if (gCurrentProcessNumber != kNoProcess) TerminateCurrentProcess();
    return kNoErr;
  }
  const ScopedValue inProgress(RunState().quitInProgress, true);
  StopProcesses(wait);
  // A failure is kept and given back at the end; the steps after it run all the same.
  const Error error = CloseDatabase();
  CloseLogFile();
  ReleaseCaches();
  return error;
}

void QuitCleanup() {
  RemoveFontInfoHook();
  DisposeSchedulerTables();
  gCurrentWindow = nullptr;
  TbxDisposeWindow(std::exchange(gStartWindow, nullptr));
  TbxSetLowMemoryHook(nullptr);
  ReleaseSpareMemoryBlock();
  IgnoreError(TbxCloseAllResFiles());  // only the preferences are left
}

void HandleQuitAppleEvent() { RunState().finalQuit = true; }

void QuitAllProcesses() {
  for (ProcessRecord* process : ProcessesToStop()) AskToStop(*process);
  const Ticks deadline = TbxPeekTickCount() + kPatience;
  do {
    YieldProcess();
  } while (!RunState().userProcessDone && TbxPeekTickCount() <= deadline);
  HandleQuitAppleEvent();
}

}  // namespace zq

#pragma once

#include "platform/memory/bytes.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "platform/system/enum_set.h"
#include "platform/system/fiber.h"
#include "shell/process/process.h"
#include "shell/process/process_hooks.h"

// What the scheduler keeps of each process. Not for use outside this folder.
//
// The life of an entry, and the function that moves it on:
//   free         -> just started  StartProcess gives the entry a new process
//   just started -> running       RunSlice, before it first resumes the process
//   running      -> cleaned up    ProcessCleanup or EndProcessAfterCleanup, on the process's stack
//   running or cleaned up -> terminated  TerminateCurrentProcess; the scheduler frees the entry
//                                 after the switch-out
//   any          -> free          EndSchedulerEntry
// Beside its phase an entry carries marks, which others set and clear at any time.

namespace zq {

class Port;

// The values of the per-process globals while their process is not running.
struct SavedGlobals {
  // As they are now; `forNewProcess` zeroes those that are not inherited.
  static SavedGlobals Capture(bool forNewProcess = false);
  void Install() const;

  Bytes values;
  Port* port = nullptr;
  ResFileRef resourceFile = kNoResFile;
};

enum class SchedulerPhase : uint8_t {
  kFree,
  kJustStarted,  // it alone runs in the next pass, whatever holds the others
  kRunning,
  kCleanedUp,   // its clean-up has finished: it is given no forwarded calls
  kTerminated,  // it has ended on its own stack
};

enum class SchedulerMark : uint8_t {
  kHasRecord,        // OpenProcessRecord made its record that of a live process
  kAwaited,          // its creator waits for its start, so the number is not given out again
  kPaused,           // PauseProcess, until ResumeProcess
  kHidden,           // its windows are hidden
  kWaitsForEvent,    // WaitForWakeUp, until WakeProcessForEvent
  kInForwardedCall,  // a call that the event router forwarded runs in it
};

struct SchedulerEntry : Pinned {
  bool InUse() const { return fiber != nullptr; }

  bool justStarted() const { return phase == SchedulerPhase::kJustStarted; }
  bool cleanedUp() const { return phase >= SchedulerPhase::kCleanedUp; }
  bool terminated() const { return phase == SchedulerPhase::kTerminated; }
  bool hasRecord() const { return marks.Has(SchedulerMark::kHasRecord); }
  bool awaited() const { return marks.Has(SchedulerMark::kAwaited); }
  bool paused() const { return marks.Has(SchedulerMark::kPaused); }
  bool hidden() const { return marks.Has(SchedulerMark::kHidden); }
  bool waitsForEvent() const { return marks.Has(SchedulerMark::kWaitsForEvent); }
  bool inForwardedCall() const { return marks.Has(SchedulerMark::kInForwardedCall); }

  ProcessRecord record;
  std::unique_ptr<Fiber> fiber;
  SavedGlobals globals;
  int sliceUnits = 1;

  SchedulerPhase phase = SchedulerPhase::kFree;
  EnumSet<SchedulerMark> marks;
  std::optional<Ticks> wakeTick;
  const int16_t* waitFlag = nullptr;
  const int32_t* waitCounter = nullptr;

  Ticks runTicks = 0;
  Ticks ticksAtReset = 0;
};

// Null outside 1..ProcessCount(). An entry keeps its address until its number is given out again.
SchedulerEntry* FindSchedulerEntry(int number);

// Its clean-up has finished; a terminated entry stays so.
void MarkCleanedUp(SchedulerEntry& entry);

void RunProcessHooks(void (*ProcessHooks::*hook)());
// Makes the entry's record that of a live process.
void OpenProcessRecord(int number, const ProcessOptions& options);

}  // namespace zq

#pragma once

#include <cstdint>
#include <functional>

#include "platform/system/clock.h"
#include "platform/system/scoped.h"
#include "shell/process/process.h"

// The scheduler runs on the thread's own stack and gives each process that may run one time slice,
// in number order. Nothing is preempted: a process loses control only at the two check points.

namespace zq {

// The sleep of the event wait, in 1/256 tick, and the least ticks between two polls for input
// while processes are busy. Settings: ZQ.INI sets them at the start, and a structure's 'schd'
// resource replaces the first three.
struct SchedulerTiming {
  int maxTime = 2048;
  int minTime = 0;
  int ticksBetween = 1;
  int stepTime = 64;
};

// What the scheduler shares with the rest of the program, reached through Scheduler() and reset
// only by DisposeSchedulerTables, which keeps the timing.
//   switchBlocked     while set, CheckTimeSlice never switches; YieldProcess still does. Each
//                     process has its own (a per-process global), which starts cleared.
//   busyDepth         while positive, no update or click is forwarded into another process
//   busy              while positive, the scheduler does not sleep
//   exclusiveProcess  while a process holds exclusivity, the others but the flush process are held
//                     back: for 900 ticks, or for good when `exclusiveStrict` is set;
//                     `flushBarred` holds the flush process back too. ScopedExclusivity sets
//                     the three for a scope.
//   flushProcess, indexingProcess, systemProcess  the processes that others wake or wait for
//   checksUntilClock  the check points left until the clock is read again
//   routeInput        how input reaches the processes, installed with the layer routines: at the
//                     start of a pass it waits up to `sleep` ticks for input, hands out all that
//                     there is, and wakes those who got some. Without one the scheduler sleeps.
// Invariants: a process number here names a scheduler entry in use, or is kNoProcess: freeing an
// entry (EndSchedulerEntry) clears every field that names it, and the strict and barring marks of
// the holder with it. The two depths are never negative, and are 0 between run cycles.
struct SchedulerState {
  bool switchBlocked = false;
  int busyDepth = 0;
  int busy = 0;

  int exclusiveProcess = kNoProcess;
  bool exclusiveStrict = false;
  bool flushBarred = false;

  int flushProcess = kNoProcess;
  int indexingProcess = kNoProcess;
  int systemProcess = kNoProcess;

  SchedulerTiming timing;
  int checksUntilClock = 0;
  void (*routeInput)(Ticks sleep) = nullptr;
};
inline SchedulerState& Scheduler() {
  static constinit SchedulerState state;
  return state;
}

// Reads the settings, installs the process-aware layer routines and starts with no process.
void InitScheduler();
// Ends whatever process is left, and takes the routines out again.
void DisposeSchedulerTables();

// One pass: routes the pending input, then runs every process that may run. Only on the
// scheduler's own stack.
void EventLoopTick(bool mayWait = true);

// Gives up the rest of the time slice. On the scheduler's stack it runs one pass.
void YieldProcess();
// The scheduler's next pass reads the input however soon it comes after the last reading, so that
// a key or click that is already waiting reaches its process then.
void RequestInputPoll();

void CheckTimeSliceClock();

// The check point of long loops: switches only when the time slice is used up.
inline void CheckTimeSlice() {
  if (--Scheduler().checksUntilClock < 0) [[unlikely]]
    CheckTimeSliceClock();
}

// Starts a body on a stack of its own, without a record. 0 when there is no memory for the stack.
int StartProcess(ProcessBody body, int sliceUnits, int32_t stackSize);
// Cleans the running process up, unless that was done, and ends it. Its stack is not unwound.
[[noreturn]] void TerminateCurrentProcess();
// Nothing here calls this: ProcessCleanup marks the running entry cleaned up itself, and
// TerminateCurrentProcess ends it.
void EndProcessAfterCleanup();
// Ends a process from outside, with its windows. Its stack is not unwound.
void EndSchedulerEntry(int number);

// Makes a call on the scheduler's stack while the process waits; no other process runs meanwhile.
void RunOnMainProcess(const std::function<void()>& call);

// Yields as a process with nothing to do: it runs again at the next pass, but that may sleep first.
void WaitForWakeUp();
// Ends that wait, and any delay with it, so that the next pass does not sleep.
void WakeProcessForEvent(int number);
// From the scheduler's stack: has the process make the call at the check point where it stands,
// such as drawing one of its windows while it is busy. False when it cannot do so now.
bool ForwardCallToProcess(int number, const std::function<void()>& call);
void SetProcessHidden(int number, bool hidden);

// These take effect at the process's next check point. Numbers out of range are ignored.
void PauseProcess(int number);
// Also ends a delay, unless the number is given negated.
void ResumeProcess(int number);
// A delay of 0 wakes the process at the next pass.
void SetProcessWakeTime(int number, uint32_t delayTicks);
// The running process sleeps at its check points while the flag is set or the counter positive,
// unless it is asked to abort. Null ends the wait.
void SetProcessWaitFlag(const int16_t* flag);
void SetProcessWaitCounter(const int32_t* counter);

enum class ProcessState : int16_t {
  kNoSuchProcess = -100,
  kEnded = -1,
  kReady = 0,
  kDelayed = 1,
  kWaitingForEvent = 2,
  kWaitingOnCounter = 3,
  kWaitingOnFlag = 4,
  kPaused = 5,
  kHiddenAndWaiting = 6,
};
ProcessState GetProcessState(int number);

enum class SchedulerLoad { kIdle, kWaitingOnCounters, kBusy };
SchedulerLoad GetSchedulerLoad();

struct ProcessTime {
  uint32_t runTicks = 0;
  uint32_t ticksSinceReset = 0;
};
ProcessTime GetProcessTime(int number, bool reset = false);

bool IsProcessVisible(int number);
bool IsProcessSwitchAllowed(int number);
void ClearProcessInCallback(int number);
// Stack sizes and budgets are given in nominal bytes, as 32-bit code had them; the real stacks are
// this many times larger, for the sanitizers and the font engine.
inline constexpr int64_t kStackSizeFactor = 32;
// The lowest address of the running process's stack; null on the scheduler's.
const void* GetProcessStackLimit();
// The bytes that are left of it.
int64_t CheckStackSpace();

// Holds exclusivity for the running process for a scope.
class [[nodiscard]] ScopedExclusivity : Pinned {
 public:
  enum Kind { kOverridable, kStrict, kBarringFlush };

  explicit ScopedExclusivity(Kind kind)
      : holder_(Scheduler().exclusiveProcess, gCurrentProcessNumber),
        strict_(Scheduler().exclusiveStrict, Scheduler().exclusiveStrict || kind == kStrict),
        barred_(Scheduler().flushBarred, Scheduler().flushBarred || kind == kBarringFlush) {}

 private:
  ScopedValue<int> holder_;
  ScopedValue<bool> strict_;
  ScopedValue<bool> barred_;
};

}  // namespace zq

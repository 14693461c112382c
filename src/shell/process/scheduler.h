#pragma once

#include <cstdint>
#include <functional>

#include "platform/system/clock.h"
#include "platform/system/scoped.h"
#include "shell/process/process.h"

// The scheduler runs on the thread's own stack and gives each process that may run one time slice,
// in number order. Nothing is preempted: a process loses control only at the two check points.

namespace zq {

// While set, CheckTimeSlice never switches; YieldProcess still does.
inline bool gSwitchBlocked = false;
// While positive, no update or click is forwarded into another process.
inline int gSchedulerBusyDepth = 0;
// While positive, the scheduler does not sleep.
inline int gSchedulerBusy = 0;

// While a process holds exclusivity, the others but the flush process are held back: for 900 ticks,
// or for good when it is strict.
inline int gExclusiveProcess = kNoProcess;
inline bool gExclusiveStrict = false;
inline bool gFlushBarred = false;  // holds the flush process back too

// The processes that others wake or wait for; 0 when they do not run.
inline int gFlushProcess = kNoProcess;
inline int gIndexingProcessNumber = kNoProcess;
inline int gSystemProcessNumber = kNoProcess;

// The sleep of the event wait, in 1/256 tick, and the least ticks between two polls for input
// while processes are busy. A structure's 'schd' resource replaces the first three.
inline int gMaxTime = 2048;
inline int gMinTime = 0;
inline int gTicksBetween = 1;
inline int gStepTime = 64;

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

// The check points left until the clock is read again.
inline int gChecksUntilClock = 0;
void CheckTimeSliceClock();

// The check point of long loops: switches only when the time slice is used up.
inline void CheckTimeSlice() {
  if (--gChecksUntilClock < 0) [[unlikely]]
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

// How input reaches the processes. At the start of a pass the router waits up to `sleep` ticks for
// input, hands out all that there is, and wakes those who got some. Without one the scheduler
// sleeps.
inline void (*gRouteInput)(Ticks sleep) = nullptr;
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
      : holder_(gExclusiveProcess, gCurrentProcessNumber),
        strict_(gExclusiveStrict, gExclusiveStrict || kind == kStrict),
        barred_(gFlushBarred, gFlushBarred || kind == kBarringFlush) {}

 private:
  ScopedValue<int> holder_;
  ScopedValue<bool> strict_;
  ScopedValue<bool> barred_;
};

}  // namespace zq

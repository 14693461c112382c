// Setting and reading the marks by which the scheduler decides who runs.

#include "shell/process/scheduler.h"
#include "shell/process/scheduler_entry.h"

namespace zq {

void PauseProcess(int number) {
  if (SchedulerEntry* entry = FindSchedulerEntry(number)) entry->marks.Add(SchedulerMark::kPaused);
}

// A negative number lifts the pause alone and leaves the wake time: -3 resumes process 3 but keeps
// its delay, 3 ends both.
void ResumeProcess(int number) {
  SchedulerEntry* entry = FindSchedulerEntry(std::abs(number));
  if (entry) entry->marks.Remove(SchedulerMark::kPaused);
  if (entry && number > 0) entry->wakeTick.reset();
}

void SetProcessWakeTime(int number, uint32_t delayTicks) {
  SchedulerEntry* entry = FindSchedulerEntry(number);
  if (entry) entry->wakeTick.reset();
  // The added tick makes up for the current one being partly over: a delay of 5 set at tick 100
  // wakes at 106. A delay of 0 leaves no wake time.
  if (entry && delayTicks > 0) entry->wakeTick = TbxPeekTickCount() + delayTicks + 1;
}

// Keeps the pointer, not the value, so the flag must outlive the wait; null ends it.
void SetProcessWaitFlag(const int16_t* flag) {
  if (SchedulerEntry* entry = FindSchedulerEntry(gCurrentProcessNumber)) entry->waitFlag = flag;
}

void SetProcessWaitCounter(const int32_t* counter) {
  if (SchedulerEntry* entry = FindSchedulerEntry(gCurrentProcessNumber))
    entry->waitCounter = counter;
}

void SetProcessHidden(int number, bool hidden) {
  if (SchedulerEntry* entry = FindSchedulerEntry(number))
    entry->marks.Set(SchedulerMark::kHidden, hidden);
}

// The first test that holds decides, so a paused process that also has a wake time reports
// kPaused.
ProcessState GetProcessState(int number) {
  using enum ProcessState;
  const SchedulerEntry* entry = FindSchedulerEntry(number);
  if (!entry) return kNoSuchProcess;
  if (!entry->InUse()) return kEnded;
  if (entry->paused()) return kPaused;
  if (entry->waitsForEvent()) return entry->hidden() ? kHiddenAndWaiting : kWaitingForEvent;
  if (entry->waitCounter) return kWaitingOnCounter;
  if (entry->waitFlag) return kWaitingOnFlag;
  if (entry->wakeTick) return kDelayed;
  // A hidden process with a dialog open is not ready, while one without a dialog can go on running
  // hidden.
  return entry->hidden() && entry->record.dialogNesting > 0 ? kHiddenAndWaiting : kReady;
}

ProcessTime GetProcessTime(int number, bool reset) {
  SchedulerEntry* entry = FindSchedulerEntry(number);
  if (!entry) return {};
  // With 500 ticks run and 200 at the last reset this gives 500 and 300. The reset comes
  // afterwards, so the caller still gets the old span.
  const ProcessTime time{static_cast<uint32_t>(entry->runTicks),
                         static_cast<uint32_t>(entry->runTicks - entry->ticksAtReset)};
  if (reset) entry->ticksAtReset = entry->runTicks;
  return time;
}

bool IsProcessVisible(int number) {
  const SchedulerEntry* entry = FindSchedulerEntry(number);
  return entry && !entry->hidden();
}

bool IsProcessSwitchAllowed(int number) {
  const SchedulerEntry* entry = FindSchedulerEntry(number);
  return !entry || (!entry->inForwardedCall() && !entry->record.creatingProcess());
}

void ClearProcessInCallback(int number) {
  if (SchedulerEntry* entry = FindSchedulerEntry(number))
    entry->marks.Remove(SchedulerMark::kInForwardedCall);
}

}  // namespace zq

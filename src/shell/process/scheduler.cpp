/*
 * Runs each process as a fiber of its own and resumes them one at a time from the thread's stack.
 * A pass in EventLoopTick may wait for input, then gives a slice to the entries that MayRun
 * admits; RunSlice installs the process's globals, resumes its fiber and captures them again once
 * it suspends. The same suspension carries calls across stacks: a process leaves one in mainCall
 * for the scheduler, and the scheduler leaves one in forwardedCall for a process. gTables.running
 * is null on the scheduler's stack, and much of the code decides by that.
 */
#include "shell/process/scheduler.h"

#include <cstdlib>

#include "shell/process/layer_patches.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler_entry.h"
#include "shell/settings/memory_settings.h"
#include "shell/settings/program_settings.h"

namespace zq {
namespace {

// A process started with 3 slice units may run 3 * 16 = 48 ms before CheckTimeSlice switches.
constexpr int64_t kSliceUnitMilliseconds = 16;
constexpr int kChecksBetweenClockReadings = 32;
constexpr Ticks kExclusivityLimit = 900;
constexpr Ticks kSpareBlockInterval = 600;
constexpr int kSleepUnitsPerTick = 256;
// Drawing text and the sanitizers take far more than the nominal sizes allow for.
constexpr size_t kStackFactor = kStackSizeFactor;
constexpr size_t kLeastStack = 2 << 20;

// What only the scheduler sees.
struct SchedulerTables {
  std::vector<std::unique_ptr<SchedulerEntry>> entries;
  // Whose stack this is; gCurrentProcessNumber may name another process for a while.
  SchedulerEntry* running = nullptr;
  int64_t sliceEnd = 0;  // in milliseconds
  const std::function<void()>* mainCall = nullptr;
  const std::function<void()>* forwardedCall = nullptr;
  // During a main call `running` is null, so this mark is what keeps EventLoopTick from starting a
  // pass inside it.
  bool inMainCall = false;

  std::optional<Ticks> exclusiveSince;
  int sleepRamp = 0;
  Ticks lastInputPoll = 0;
  Ticks lastSpareBlockTry = 0;
};
// Never destroyed: the program may exit from the stack of a process.
SchedulerTables& gTables = *new SchedulerTables;

// Gives control back, and runs the calls that are forwarded meanwhile.
void SwitchToScheduler() {
  SchedulerEntry& entry = *gTables.running;
  // Resumed with no forwarded call, the process simply goes on. Otherwise the call runs here and
  // the fiber suspends again, so the process itself does not advance.
  for (entry.fiber->Suspend(); gTables.forwardedCall; entry.fiber->Suspend()) {
    // The call may yield in its turn, and so outlive the one who forwarded it.
    const std::function<void()> call = *std::exchange(gTables.forwardedCall, nullptr);
    const ScopedValue blocked(Scheduler().switchBlocked, true);
    const ScopedMember inCall(entry.marks, SchedulerMark::kInForwardedCall);
    call();
  }
}

void RunSlice(SchedulerEntry& entry, int number) {
  // The scheduler's own values, put back at the end so that they do not mix with those of the
  // process.
  const SavedGlobals own = SavedGlobals::Capture();
  const ScopedValue record(gCurrentProcess, entry.hasRecord() ? &entry.record : &gSchedulerRecord);
  const ScopedValue current(gCurrentProcessNumber, number);
  const ScopedValue running(gTables.running, &entry);
  entry.globals.Install();
  RunProcessHooks(&ProcessHooks::switchedIn);

  const Ticks start = TbxPeekTickCount();
  gTables.sliceEnd = TbxMilliseconds() + entry.sliceUnits * kSliceUnitMilliseconds;
  if (entry.justStarted()) entry.phase = SchedulerPhase::kRunning;
  // A suspension with mainCall set asks for a call, not for a switch. The scoped values below end
  // with each round, before Resume, so the process finds its own number and entry again.
  for (entry.fiber->Resume(); gTables.mainCall; entry.fiber->Resume()) {
    const ScopedValue none(gCurrentProcessNumber, kNoProcess);
    const ScopedValue onOwnStack(gTables.running, nullptr);
    const ScopedValue alone(gTables.inMainCall, true);
    const ScopedValue busy(Scheduler().busyDepth, Scheduler().busyDepth + 1);
    (*std::exchange(gTables.mainCall, nullptr))();
  }
  entry.runTicks += TbxPeekTickCount() - start;

  if (!entry.record.ended()) RunProcessHooks(&ProcessHooks::switchedOut);
  entry.globals = SavedGlobals::Capture();
  own.Install();
}

void SwitchToProcess(int number) {
  SchedulerEntry& entry = *FindSchedulerEntry(number);
  RunSlice(entry, number);
  // By now the fiber is suspended or finished and gTables.running is restored, so
  // EndSchedulerEntry can free the stack.
  if (entry.terminated() || entry.fiber->Finished()) EndSchedulerEntry(number);
  if (Scheduler().exclusiveProcess == kNoProcess) gTables.exclusiveSince.reset();
}

// The flush process is tested first, so strict exclusivity alone does not hold it back. The time
// limit counts from the first process found held back, not from the taking of exclusivity: first
// asked at tick 1000, the others wait through tick 1900 and may run from 1901.
bool IsHeldBack(int number) {
  const SchedulerState& shared = Scheduler();
  if (shared.exclusiveProcess == kNoProcess || shared.exclusiveProcess == number) return false;
  if (number == shared.flushProcess && !shared.flushBarred) return false;
  if (shared.exclusiveStrict) return true;
  if (!gTables.exclusiveSince) gTables.exclusiveSince = TbxPeekTickCount();
  return TbxPeekTickCount() - *gTables.exclusiveSince <= kExclusivityLimit;
}

bool IsDelayOver(const SchedulerEntry& entry) {
  return entry.wakeTick && (RunState().quitRequested || TbxPeekTickCount() >= *entry.wakeTick);
}

// A quit overrides pauses and exclusivity. A flag wait ends when the flag is 0, on an abort, when
// a delay set beside it is over, or at a quit inside a dialog; a counter wait ends only at 0 or
// below or on an abort, whatever the delay.
bool MayRun(const SchedulerEntry& entry, int number) {
  if (!entry.InUse()) return false;
  if (entry.justStarted()) return true;
  if (!RunState().quitRequested && (entry.paused() || IsHeldBack(number))) return false;
  const bool aborts = entry.record.abortRequested();
  if (entry.waitFlag) {
    return *entry.waitFlag == 0 || aborts || IsDelayOver(entry) ||
           (RunState().quitRequested && entry.record.dialogNesting > 0);
  }
  if (entry.waitCounter) return *entry.waitCounter <= 0 || aborts;
  return !entry.wakeTick || IsDelayOver(entry);
}

// How long nothing is to be done but for input: never past the end of a delay.
Ticks ChooseSleep() {
  const SchedulerLoad load = GetSchedulerLoad();
  int& ramp = gTables.sleepRamp;
  const SchedulerTiming& timing = Scheduler().timing;
  // With the default timing the ramp grows by 64 a pass: the first three passes round down to 0
  // ticks, the fourth sleeps 256 / 256 = 1 tick, and from the 32nd on it stays at 2048, or 8
  // ticks. Any other load starts it again from 0.
  ramp = load == SchedulerLoad::kWaitingOnCounters
             ? std::min(ramp + timing.stepTime, timing.maxTime)
             : 0;
  const int units = load == SchedulerLoad::kIdle ? timing.maxTime : std::max(ramp, timing.minTime);
  Ticks sleep = units / kSleepUnitsPerTick;
  for (const auto& entry : gTables.entries) {
    if (entry->InUse() && entry->wakeTick && !IsDelayOver(*entry)) {
      sleep = std::min(sleep, *entry->wakeTick - TbxPeekTickCount());
    }
  }
  return sleep;
}

void WaitForInput() {
  const Ticks now = TbxPeekTickCount();
  const Ticks sleep = ChooseSleep();
  // With ticksBetween 1 and a last poll at tick 100, a busy pass at 101 skips the input and one at
  // 102 reads it.
  if (sleep <= 0 && std::abs(now - gTables.lastInputPoll) <= Scheduler().timing.ticksBetween)
    return;
  if (!HasSpareMemoryBlock() && now - gTables.lastSpareBlockTry > kSpareBlockInterval) {
    gTables.lastSpareBlockTry = now;
    HoldSpareMemoryBlock();
  }
  Scheduler().routeInput ? Scheduler().routeInput(sleep) : TbxDelay(sleep);
  gTables.lastInputPoll = TbxPeekTickCount();
}

}  // namespace

void MarkCleanedUp(SchedulerEntry& entry) {
  if (entry.phase < SchedulerPhase::kCleanedUp) entry.phase = SchedulerPhase::kCleanedUp;
}

// Numbers start at 1, so process 1 is entries[0]. The vector holds pointers, so an entry found
// here stays in place when StartProcess adds another during a slice.
SchedulerEntry* FindSchedulerEntry(int number) {
  return number >= 1 && number <= ProcessCount() ? gTables.entries[number - 1].get() : nullptr;
}

int ProcessCount() { return static_cast<int>(gTables.entries.size()); }

void InitScheduler() {
  // Comes first, because it also takes out the patches and resets the shared state that the lines
  // below fill.
  DisposeSchedulerTables();
  SchedulerTiming& timing = Scheduler().timing;
  timing.maxTime = GetZqIniInt("MAXTIME", timing.maxTime);
  timing.minTime = GetZqIniInt("MINTIME", timing.minTime);
  timing.ticksBetween = GetZqIniInt("TICKSBETWEEN", timing.ticksBetween);
  timing.stepTime = GetZqIniInt("STEPTIME", timing.stepTime);
  InstallToolboxPatches();
}

void DisposeSchedulerTables() {
  // Needs the scheduler's stack: ending the running process would not return here.
  for (int number = ProcessCount(); number >= 1; --number) EndSchedulerEntry(number);
  RemoveToolboxPatches();
  gTables = {};
  // The one place where the shared state starts again; the timing is the settings'.
  Scheduler() = {.timing = Scheduler().timing};
}

void EventLoopTick(bool mayWait) {
  if (gTables.running || gTables.inMainCall) return;
  if (mayWait) WaitForInput();
  // The count is read again at each step, so a process started during the pass under a higher
  // number gets its first slice in the same pass.
  for (int number = 1; number <= ProcessCount(); ++number) {
    SchedulerEntry& entry = *FindSchedulerEntry(number);
    if (!MayRun(entry, number)) continue;
    // Cleared before the slice, so that a delay set during it survives. A forwarded call bypasses
    // this line and leaves the delay standing.
    entry.wakeTick.reset();
    SwitchToProcess(number);
  }
  // Even on the virtual clock a pass takes time, so that polling for a delayed process ends.
  if (IsClockVirtual()) AdvanceVirtualClock(1);
}

void RequestInputPoll() {
  // At tick 500 with ticksBetween 1 this records 498, and the difference of 2 passes the test in
  // WaitForInput.
  gTables.lastInputPoll = TbxPeekTickCount() - Scheduler().timing.ticksBetween - 1;
}

void YieldProcess() { gTables.running ? SwitchToScheduler() : EventLoopTick(); }

void CheckTimeSliceClock() {
  // CheckTimeSlice counts down before it tests for a negative value, so the 33rd check from here
  // reads the clock again.
  Scheduler().checksUntilClock = kChecksBetweenClockReadings;
  if (Scheduler().switchBlocked || TbxMilliseconds() < gTables.sliceEnd) return;
  if (gTables.running) return SwitchToScheduler();
  EventLoopTick(/*mayWait=*/false);
  // The slices in the pass have overwritten sliceEnd, so the scheduler's own interval is set anew.
  gTables.sliceEnd = TbxMilliseconds() + kSliceUnitMilliseconds;
}

int StartProcess(ProcessBody body, int sliceUnits, int32_t stackSize) {
  const auto run = [body = std::move(body)] {
    body();
    ProcessCleanup(-1);
  };
  // A negative size counts as 0 before it meets the unsigned factor. 32000 nominal bytes give
  // 1024000, which is raised to the least stack of 2097152; 100000 give 3200000.
  auto fiber = Fiber::Create(run, std::max(kLeastStack, std::max(stackSize, 0) * kStackFactor));
  // No entry has been touched yet, so a failure leaves the table as it was.
  if (!fiber) return kNoProcess;

  const auto isFree = [](const auto& entry) { return !entry->InUse() && !entry->awaited(); };
  // The highest free number is taken; 0 means that none is free and the table must grow.
  int number = ProcessCount();
  while (number >= 1 && !isFree(gTables.entries[number - 1])) --number;
  if (number == 0) {
    gTables.entries.push_back(std::make_unique<SchedulerEntry>());
    number = ProcessCount();
  }
  // In place, because others may still hold the address of the record.
  SchedulerEntry& entry = *FindSchedulerEntry(number);
  std::destroy_at(&entry);
  std::construct_at(&entry);
  entry.record.EnterPhase(ProcessPhase::kEnded);
  entry.fiber = std::move(fiber);
  // The new process inherits from whoever calls StartProcess, not from what is current at its
  // first slice.
  entry.globals = SavedGlobals::Capture(/*forNewProcess=*/true);
  entry.sliceUnits = std::max(sliceUnits, 1);
  entry.phase = SchedulerPhase::kJustStarted;
  return number;
}

void TerminateCurrentProcess() {
  if (!gTables.running) std::abort();
  ProcessCleanup(-1);
  gTables.running->phase = SchedulerPhase::kTerminated;
  // Suspends directly, not through SwitchToScheduler, so no forwarded call can run on this stack
  // any more.
  for (;;) gTables.running->fiber->Suspend();
}

void EndProcessAfterCleanup() {
  Scheduler().switchBlocked = false;
  if (gTables.running) MarkCleanedUp(*gTables.running);
  YieldProcess();
}

void EndSchedulerEntry(int number) {
  SchedulerEntry* entry = FindSchedulerEntry(number);
  if (!entry || !entry->InUse()) return;
  if (entry == gTables.running) TerminateCurrentProcess();
  ProcessCleanup(number);
  {
    const ScopedProcessRecord current(entry->record);
    // Must precede the release of the fiber: a state may point to an object on that stack, as the
    // registration of WorkerThreads can.
    entry->record.states.Clear();
  }
  entry->fiber.reset();
  entry->phase = SchedulerPhase::kFree;
  ForgetEndedProcess(number);
  SchedulerState& shared = Scheduler();
  // Before the loop below, which clears exclusiveProcess and with it the sign that this process
  // was the holder.
  if (shared.exclusiveProcess == number) shared.exclusiveStrict = shared.flushBarred = false;
  for (int* role : {&shared.exclusiveProcess, &shared.flushProcess, &shared.indexingProcess,
                    &shared.systemProcess}) {
    if (*role == number) *role = kNoProcess;
  }
}

void RunOnMainProcess(const std::function<void()>& call) {
  if (!gTables.running) return call();
  // The address is enough, since the caller stays suspended until the call has returned.
  gTables.mainCall = &call;
  gTables.running->fiber->Suspend();
}

void WaitForWakeUp() {
  if (!gTables.running) return;
  const ScopedMember waiting(gTables.running->marks, SchedulerMark::kWaitsForEvent);
  SwitchToScheduler();
}

// A process without the mark keeps its delay, so an event does not cut short a plain sleep.
void WakeProcessForEvent(int number) {
  SchedulerEntry* entry = FindSchedulerEntry(number);
  if (entry && entry->marks.Take(SchedulerMark::kWaitsForEvent)) entry->wakeTick.reset();
}

bool ForwardCallToProcess(int number, const std::function<void()>& call) {
  const SchedulerEntry* entry = FindSchedulerEntry(number);
  if (gTables.running || Scheduler().busyDepth > 0 || !entry || !entry->InUse()) return false;
  // A process that has just started has not yet suspended in SwitchToScheduler, where forwarded
  // calls are picked up. MayRun is not asked, so one that waits for a delay or a flag can still
  // take the call.
  if (entry->justStarted() || entry->cleanedUp() || entry->paused() || entry->hidden() ||
      entry->waitCounter || !IsProcessSwitchAllowed(number) || IsHeldBack(number)) {
    return false;
  }
  gTables.forwardedCall = &call;
  SwitchToProcess(number);
  // The call may have yielded, so true does not mean that it has finished.
  return true;
}

SchedulerLoad GetSchedulerLoad() {
  SchedulerLoad load = Scheduler().busy > 0 ? SchedulerLoad::kBusy : SchedulerLoad::kIdle;
  for (int number = 1; number <= ProcessCount() && load != SchedulerLoad::kBusy; ++number) {
    const SchedulerEntry& entry = *FindSchedulerEntry(number);
    if (entry.InUse() && entry.waitCounter) load = SchedulerLoad::kWaitingOnCounters;
    // Comes after the counter test so that one runnable process outweighs any number of waiting
    // ones. A process in WaitForWakeUp does not count, which lets the pass sleep.
    if (!entry.waitsForEvent() && MayRun(entry, number)) load = SchedulerLoad::kBusy;
  }
  return load;
}

const void* GetProcessStackLimit() {
  return gTables.running ? gTables.running->fiber->StackLimit() : nullptr;
}

// The stack grows downwards, so the distance from this frame to the lowest address is what
// remains, in real bytes and not nominal ones. The scheduler's stack has no known limit and gets a
// fixed answer.
int64_t CheckStackSpace() {
  const char* limit = static_cast<const char*>(GetProcessStackLimit());
  return limit ? static_cast<const char*>(__builtin_frame_address(0)) - limit : kLeastStack;
}

}  // namespace zq

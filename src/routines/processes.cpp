#include <algorithm>

#include "language/dispatch/routine_call.h"
#include "routines/install.h"
#include "shell/process/front_process.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/process/semaphores.h"

// The routines on the cooperative processes as the scheduler keeps them. Processes 1 and 2 are
// the system's own: they are never paused or delayed from a method.

namespace zq {

namespace {

enum ProcessRoutine : int {
  kTestAndSetSemaphore = 143,
  kPause = 319,
  kResume = 320,
  kCurrent = 322,
  kDelay = 323,
  kHide = 324,
  kShow = 325,
  kBringToFront = 326,
  kState = 330,
  kCount = 335,
  kProperties = 336,
  kUserProcessCount = 343,
};

constexpr int kLastSystemProcess = 2;
constexpr size_t kSemaphoreNameLength = 15;

int ProcessArgument(RoutineCallFrame& frame) { return GetArgLong(frame, 1); }

void Pause(RoutineCallFrame& frame) {
  const int number = ProcessArgument(frame);
  if (number <= kLastSystemProcess) return;
  PauseProcess(number);
  YieldProcess();
}

void Resume(RoutineCallFrame& frame) { ResumeProcess(ProcessArgument(frame)); }

void Current(RoutineCallFrame& frame) { SetResultLong(frame, CurrentProcessNumber()); }

void Delay(RoutineCallFrame& frame) {
  const int number = ProcessArgument(frame);
  if (number <= kLastSystemProcess) return;
  SetProcessWakeTime(number, static_cast<uint32_t>(std::max(GetArgLong(frame, 2), 0)));
  YieldProcess();
}

void Visibility(RoutineCallFrame& frame) {
  const int number = ProcessArgument(frame);
  switch (frame.number) {
    case kHide: return HideProcess(number);
    case kShow: return ShowProcess(number);
    default: return BringProcessToFront(number);
  }
}

void State(RoutineCallFrame& frame) {
  SetResultLong(frame, static_cast<int32_t>(GetProcessState(ProcessArgument(frame))));
}

void Count(RoutineCallFrame& frame) { SetResultLong(frame, ProcessCount()); }

void Properties(RoutineCallFrame& frame) {
  const int number = ProcessArgument(frame);
  const ProcessRecord* process = ProcessByNumber(number);
  if (number < 1 || !process) return;
  AssignValueToArgument(frame, 2, TypedValue::Text(process->name.View()));
  AssignLongToArgument(frame, 3, static_cast<int32_t>(GetProcessState(number)));
  AssignLongToArgument(frame, 4, static_cast<int32_t>(GetProcessTime(number).runTicks));
  if (frame.Count() >= 5) AssignBooleanToArgument(frame, 5, IsProcessVisible(number));
}

// The live processes but the user's own.
void UserProcessCount(RoutineCallFrame& frame) {
  SetResultLong(frame, static_cast<int32_t>(LiveProcesses().size()) - 1);
}

void TestAndSet(RoutineCallFrame& frame) {
  const std::string name = GetArgText(frame, 1).substr(0, kSemaphoreNameLength);
  SetResultBoolean(frame, TestAndSetSemaphore(name));
}

}  // namespace

void InstallProcessRoutines() {
  InstallRoutine(kTestAndSetSemaphore, TestAndSet);
  InstallRoutine(kPause, Pause);
  InstallRoutine(kResume, Resume);
  InstallRoutine(kCurrent, Current);
  InstallRoutine(kDelay, Delay);
  for (const int number : {kHide, kShow, kBringToFront}) InstallRoutine(number, Visibility);
  InstallRoutine(kState, State);
  InstallRoutine(kCount, Count);
  InstallRoutine(kProperties, Properties);
  InstallRoutine(kUserProcessCount, UserProcessCount);
}

}  // namespace zq

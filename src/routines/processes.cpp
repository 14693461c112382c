#include <algorithm>

#include "foundation/numbers/real_math.h"
#include "language/dispatch/routine_call.h"
#include "language/interpreter/language_processes.h"
#include "language/tokens/method_table.h"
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
  kStartProcess = 317,
  kStartProcessToo = 373,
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
  kSetRealTolerance = 623,
};

constexpr int kLastSystemProcess = 2;
constexpr size_t kSemaphoreNameLength = 15;
constexpr int32_t kLeastStack = 16000;
// Reals closer than the tolerance are equal; a method may only make it finer than this.
constexpr double kCoarsestTolerance = 0.001;
constexpr size_t kLongestMethodText = 80;
constexpr size_t kLongestMethodName = 31;

int ProcessArgument(RoutineCallFrame& frame) { return GetArgLong(frame, 1); }

// Starts a process that runs a project method with the arguments after the third as its
// parameters. A '*' asks for one process of the name only: when it runs already, its number is the
// answer and nothing starts. 0 when there is no such method or the process cannot be made.
void StartProcess(RoutineCallFrame& frame) {
  const std::string method =
      GetArgText(frame, 1).substr(0, kLongestMethodText).substr(0, kLongestMethodName);
  const int32_t stack = std::max(GetArgLong(frame, 2), kLeastStack);
  bool unique = IsStarArgument(frame, 3);
  const std::string name = unique ? method : frame.Count() >= 3 ? GetArgText(frame, 3) : "";
  NewProcessStart start;
  for (int i = 4; i <= frame.Count(); ++i) {
    if (IsStarArgument(frame, i)) {
      unique = true;
    } else {
      start.parameters.push_back(GetArgValue(frame, i));
    }
  }
  if (unique) {
    if (const int running = FindProcessByName(name)) return SetResultLong(frame, running);
  }
  const std::optional<ProjectMethodEntry> entry = MethodEntry(FindMethodIndexByName(method));
  if (!entry) return SetResultLong(frame, 0);
  start.method = LoadMethodCode(entry->resourceId);
  const int number = CreateProcess(NewProcessBody(std::move(start)), {.name = name, .stackSize = stack});
  SetResultLong(frame, number);
}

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

void SetRealTolerance(RoutineCallFrame& frame) {
  const double tolerance = GetArgReal(frame, 1);
  if (tolerance <= kCoarsestTolerance) gRealEpsilon = tolerance;
}

}  // namespace

void InstallProcessRoutines() {
  InstallRoutine(kStartProcess, StartProcess);
  InstallRoutine(kStartProcessToo, StartProcess);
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
  InstallRoutine(kSetRealTolerance, SetRealTolerance);
}

}  // namespace zq

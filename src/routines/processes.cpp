#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <optional>

#include "formruntime/entry/entry_process.h"
#include "foundation/memory/handles.h"
#include "foundation/numbers/real_math.h"
#include "language/dispatch/routine_call.h"
#include "language/interpreter/language_processes.h"
#include "language/tokens/method_table.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "routines/install.h"
#include "routines/table_argument.h"
#include "shell/process/front_process.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/process/semaphores.h"
#include "shell/reporting/errors.h"
#include "shell/windows/window_list.h"
#include "storage/records/record_locks.h"
#include "storage/records/table_descriptor.h"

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
  kSetSettings = 302,
  kClearEventFlag = 321,
  kFrontProcess = 327,
  kCallProcess = 329,
  kRecordLockOwner = 353,
  kAuxiliaryWord = 369,
  kSetReference = 396,
  kEntryCount = 398,
  kEntryValues = 399,
  kWriteVariables = 370,
  kReadVariables = 371,
  kProcessNamed = 372,
  kCopyVariables = 635,
};

// Reported after the pairs when a variable of the other process could not be reached.
constexpr auto kWriteVariablesClass = static_cast<ErrorClassIndex>(29);
constexpr auto kReadVariablesClass = static_cast<ErrorClassIndex>(30);
constexpr Error kUnreachableVariable = static_cast<Error>(-1);
constexpr ErrorClassIndex kStartProcessClass{96};
constexpr ErrorClassIndex kHideProcessClass{101};
constexpr size_t kLongestProcessName = 80;

constexpr int kLastSystemProcess = 2;
constexpr size_t kSemaphoreNameLength = 15;
constexpr int32_t kLeastStack = 16000;
// Reals closer than the tolerance are equal; a method may only make it finer than this.
constexpr double kCoarsestTolerance = 0.001;
constexpr size_t kLongestMethodText = 80;
constexpr size_t kLongestMethodName = 31;
constexpr int kEveryProcess = -1;
constexpr int32_t kRecordWithoutAddress = -1;

// What a method keeps in its process's record for other code to read: two settings words, an
// auxiliary word, a reference (a number with a variable or a name) and a list of entries. Nothing
// in this system reads them yet; the routines keep and give them back all the same.
struct ProcessWords {
  std::array<int16_t, 2> settings{};
  bool settingsSet = false;
  int32_t auxiliaryWord = 0;
  int32_t reference = 0;
  std::optional<VariableRef> referenceVariable;
  std::string referenceText;  // the variable's value when it was given
  Str31 referenceName;
  struct Entry {
    int32_t first = 0;
    int16_t second = 0;
    int16_t third = 0;
  };
  std::vector<Entry> entries;
};
ProcessWords& Words() { return gCurrentProcess->State<ProcessWords>(); }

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
  const Result<int> number =
      CreateProcess(NewProcessBody(std::move(start)), {.name = name, .stackSize = stack});
  // 0 also names a process that ended before its start was seen, which is no failure.
  if (number.GetError() == kErrMemoryFull) ReportLanguageError(kStartProcessClass, kErrMemoryFull);
  SetResultLong(frame, number.ValueOr(kNoProcess));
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
    case kHide:
      if (const Error error = HideProcess(number); error == kErrProcessInDialog) {
        ReportLanguageError(kHideProcessClass, error);
      }
      return;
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

// The live processes but the user's own, and the event-call process (the one that catches every
// event) while it runs.
void UserProcessCount(RoutineCallFrame& frame) {
  const bool eventCallRuns = IsProcessAlive(GetEventCaptureProcess());
  SetResultLong(frame, static_cast<int32_t>(LiveProcesses().size()) - 1 - (eventCallRuns ? 1 : 0));
}

void TestAndSet(RoutineCallFrame& frame) {
  const std::string name = GetArgText(frame, 1).substr(0, kSemaphoreNameLength);
  SetResultBoolean(frame, TestAndSetSemaphore(name));
}

void SetRealTolerance(RoutineCallFrame& frame) {
  const double tolerance = GetArgReal(frame, 1);
  if (tolerance <= kCoarsestTolerance) gRealEpsilon = tolerance;
}

void SetSettings(RoutineCallFrame& frame) {
  int32_t second = 0;
  (void)GetOptionalArgLong(frame, 2, second);
  ProcessWords& words = Words();
  words.settings = {static_cast<int16_t>(GetArgLong(frame, 1)), static_cast<int16_t>(second)};
  words.settingsSet = true;
}

// The event method clears it to keep the event from the window it was meant for.
void ClearEventFlag(RoutineCallFrame&) { gPassEventOn = false; }

// The owner of the front window; with an argument, of the front-most program window, palettes and
// the tool bar left out.
void FrontProcess(RoutineCallFrame& frame) {
  const Window* front = frame.Count() >= 1 ? FrontWindowOfProcess() : TbxFrontWindow();
  SetResultLong(frame, front ? ProcessOfWindow(front) : 0);
}

// The process's windows hear of the call at its next idle pass; -1 calls every process.
void CallProcess(RoutineCallFrame& frame) {
  const int number = ProcessArgument(frame);
  for (int other = 1; other <= ProcessCount(); ++other) {
    ProcessRecord* process = ProcessByNumber(other);
    if (!process || process->ended() || (number != kEveryProcess && other != number)) continue;
    process->State<EntryProcessState>().validationRequested = true;
  }
}

// The process that holds the table's current record. This system knows no users or machines.
void RecordLockOwnerRoutine(RoutineCallFrame& frame) {
  const bool tableGiven = GetArgField(frame, 1) != nullptr;
  const int table = TableOrDefault(frame, 1);
  if (!table) return;
  const int first = tableGiven ? 2 : 1;
  const int32_t record = TableState(table).currentRecordNumber;
  const int owner = record < 0 ? kRecordWithoutAddress : RecordLockOwner(table, record);
  const ProcessRecord* holder = owner > 0 ? ProcessByNumber(owner) : nullptr;
  AssignLongToArgument(frame, first, owner);
  AssignValueToArgument(frame, first + 1, TypedValue::Text(""));
  AssignValueToArgument(frame, first + 2, TypedValue::Text(""));
  AssignValueToArgument(frame, first + 3,
                        TypedValue::Text(holder ? holder->name.View() : std::string_view()));
}

void AuxiliaryWord(RoutineCallFrame& frame) { SetResultLong(frame, Words().auxiliaryWord); }

// A single argument clears the reference. Otherwise a variable is kept with its current text, and
// a string as the reference's name.
void SetReference(RoutineCallFrame& frame) {
  ProcessWords& words = Words();
  words.reference = frame.Count() >= 2 ? GetArgLong(frame, 1) : 0;
  words.referenceVariable.reset();
  words.referenceText.clear();
  words.referenceName = Str31();
  if (words.reference == 0) return;
  if (const VariableRef* variable = GetArgVariable(frame, 2)) {
    words.referenceVariable = *variable;
    words.referenceText = GetArgText(frame, 2);
  } else {
    words.referenceName = Str31(GetArgText(frame, 2));
  }
}

void EntryCount(RoutineCallFrame& frame) {
  SetResultLong(frame, static_cast<int32_t>(Words().entries.size()));
}

// Entry n (from 1); any other n leaves the variables alone.
void EntryValues(RoutineCallFrame& frame) {
  const std::vector<ProcessWords::Entry>& entries = Words().entries;
  const int32_t n = GetArgLong(frame, 1);
  if (n < 1 || static_cast<size_t>(n) > entries.size()) return;
  const ProcessWords::Entry& entry = entries[static_cast<size_t>(n) - 1];
  AssignLongToArgument(frame, 2, entry.first);
  AssignLongToArgument(frame, 3, entry.second);
  AssignLongToArgument(frame, 4, entry.third);
}

// The process whose variables the routines reach: the absolute value of the first argument, and
// none when it is 0, past the last process or ended.
ProcessRecord* OtherProcess(RoutineCallFrame& frame) {
  const int32_t number = ValueAsLong(GetArgValue(frame, 1));
  const int absolute = number == INT32_MIN ? 0 : std::abs(number);
  ProcessRecord* process = absolute > 0 ? ProcessByNumber(absolute) : nullptr;
  return process && !process->ended() ? process : nullptr;
}

// Lends the running process the variable table of another for one access, and takes it back.
class BorrowedVariables {
 public:
  explicit BorrowedVariables(ProcessRecord& other)
      : own_(CurrentVariables()), saved_(own_.processTable) {
    own_.processTable = other.State<ProcessVariables>().processTable;
  }
  ~BorrowedVariables() { own_.processTable = std::move(saved_); }
  BorrowedVariables(const BorrowedVariables&) = delete;
  BorrowedVariables& operator=(const BorrowedVariables&) = delete;

 private:
  ProcessVariables& own_;
  std::shared_ptr<VariableTable> saved_;
};

// The host's cells hold the running process's variables only: the other process's are out of
// reach there, unless the variable is an interprocess one.
bool Reachable(const VariableRef& variable) {
  VariableRef normalized = variable;
  NormalizeVariablePointer(normalized);
  if (!gCompiledMode || normalized.scope == VariableScope::kInterprocess) return true;
  return FindHostCell(normalized.name, normalized.scope) == nullptr;
}

// The value in the kind that the receiving variable holds; as it is when that one is undefined.
// Nothing when the kinds do not convert.
std::optional<TypedValue> InKindOf(const TypedValue& value, TypedValue receiver) {
  if (receiver.IsUndefined()) return value;
  if (!ConvertValue(value, receiver)) return std::nullopt;
  return receiver;
}

void Receive(const VariableRef& variable, const TypedValue& value) {
  if (std::optional<TypedValue> converted = InKindOf(value, GetVariableWithElement(variable))) {
    SetVariableWithElement(variable, std::move(*converted));
  }
}

// Pairs from the second argument on: a variable of the other process, then a value (370) or a
// variable of the caller (371, 635). 370 and 371 report a variable out of reach once, after the
// pairs; 635 stops without a word at a pair that is not two variables.
void ExchangeVariables(RoutineCallFrame& frame) {
  ProcessRecord* other = OtherProcess(frame);
  if (!other) return;
  bool refused = false;
  for (int i = 2; i + 1 <= frame.Count() && !refused; i += 2) {
    const VariableRef* theirs = GetArgVariable(frame, i);
    const VariableRef* ours =
        frame.number == kWriteVariables ? nullptr : GetArgVariable(frame, i + 1);
    if (!theirs || (frame.number != kWriteVariables && !ours)) {
      if (frame.number == kCopyVariables) return;
      refused = true;
      break;
    }
    if (!Reachable(*theirs)) {
      refused = true;
      break;
    }
    if (frame.number == kReadVariables) {
      TypedValue value;
      {
        const BorrowedVariables borrowed(*other);
        value = GetVariableWithElement(*theirs);
      }
      Receive(*ours, value);
    } else {
      const TypedValue value = frame.number == kWriteVariables ? GetArgValue(frame, i + 1)
                                                               : GetVariableWithElement(*ours);
      const BorrowedVariables borrowed(*other);
      Receive(*theirs, value);
    }
  }
  if (!refused || frame.number == kCopyVariables) return;
  ReportLanguageError(frame.number == kWriteVariables ? kWriteVariablesClass : kReadVariablesClass,
                      kUnreachableVariable);
}

void ProcessNamed(RoutineCallFrame& frame) {
  const std::string name = GetArgText(frame, 1).substr(0, kLongestProcessName);
  SetResultLong(frame, FindProcessByName(name));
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
  for (const int number : {kWriteVariables, kReadVariables, kCopyVariables}) {
    InstallRoutine(number, ExchangeVariables);
  }
  InstallRoutine(kProcessNamed, ProcessNamed);
  InstallRoutine(kSetSettings, SetSettings);
  InstallRoutine(kClearEventFlag, ClearEventFlag);
  InstallRoutine(kFrontProcess, FrontProcess);
  InstallRoutine(kCallProcess, CallProcess);
  InstallRoutine(kRecordLockOwner, RecordLockOwnerRoutine);
  InstallRoutine(kAuxiliaryWord, AuxiliaryWord);
  InstallRoutine(kSetReference, SetReference);
  InstallRoutine(kEntryCount, EntryCount);
  InstallRoutine(kEntryValues, EntryValues);
}

}  // namespace zq

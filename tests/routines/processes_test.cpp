/*
 * Runs language methods that pause, delay, start, call and inspect processes, and compares their
 * results with what the scheduler, the semaphores and the variable tables hold. A typical test
 * opens a structure with small methods, creates a worker process in C++, and puts the worker's
 * number into a variable that the methods name. Processes take turns, so a test must yield or
 * sleep before it can see what a worker did. Workers loop around SleepTicks to stay alive while
 * the methods act on them. The record lock test sets lock owners directly instead of creating a
 * second process.
 */
#include "formruntime/entry/entry_process.h"
#include "language/interpreter/language_processes.h"
#include "language/values/variable_table.h"
#include "language/values/variables.h"
#include "platform/ui/windows.h"
#include "routines/data_fixture.h"
#include "shell/process/front_process.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/process/semaphores.h"
#include "shell/windows/window_list.h"
#include "storage/records/record_locks.h"
#include "support/engine/language_host.h"

// Methods that look at and steer the other processes, as the scheduler sees them.

namespace zq {
namespace {

using ProcessRoutines = LanguageTest;

// The worker adds to turns once per wakeup, so a counter that stands still shows that the
// scheduler really stopped it, beyond the state it reports.
PROCESS_TEST(ProcessRoutines, PauseResumeDelayAndCountAsTheSchedulerSees) {
  OpenWithMethods({{"Steer", R"(me:=Number of this process
count:=Count of processes
Pause a process(worker)
paused:=State of a process(worker)
Pause a process(2)
system:=State of a process(2)
Properties of a process(worker;name;state;ticks;visible)
taken:=Try to take a semaphore("shared")
free:=Try to take a semaphore("ours"))"},
                   {"Wake", R"(Resume a process(worker)
resumed:=State of a process(worker)
Delay a process(worker;600)
delayed:=State of a process(worker)
Properties of a process(0;none;none;none))"}});
  int turns = 0;
  int idle = 0;
  // Processes 1 and 2 are the system's own: the worker comes after them.
  while (ProcessCount() < 2) {
    EXPECT_TRUE(CreateProcess(
                    [&idle] {
                      gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                      for (;; SleepTicks(1)) ++idle;
                    },
                    {.name = "idle"})
                    .Ok());
  }
  // The worker takes "shared" before its first turn. Waiting for turns > 0 below therefore also
  // guarantees that the semaphore is held when Steer tries it.
  const int worker = CreateProcess(
                         [&turns] {
                           gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                           (void)TestAndSetSemaphore("shared");
                           for (;; SleepTicks(1)) ++turns;
                         },
                         {.name = "worker"})
                         .ValueOr(kNoProcess);
  // Were the worker process 1 or 2, pausing it would be refused as it is for process 2, and the
  // checks on its state would mean nothing.
  ASSERT_GT(worker, 2);
  ASSERT_TRUE(YieldUntil([&] { return turns > 0; }));
  SetVariableValue("worker", TypedValue::Longint(worker));

  ASSERT_TRUE(Run("Steer"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("me"), CurrentProcessNumber());
  EXPECT_EQ(Real("count"), ProcessCount());
  EXPECT_EQ(Real("paused"), static_cast<int>(ProcessState::kPaused));
  EXPECT_NE(Real("system"), static_cast<int>(ProcessState::kPaused));  // the system's own
  EXPECT_EQ(Text("name"), "worker");
  EXPECT_EQ(Real("state"), static_cast<int>(ProcessState::kPaused));
  // The result tells whether the semaphore was already taken: true means the caller did not get
  // it, false means it is now the caller's.
  EXPECT_TRUE(Variable("taken") == TypedValue::Boolean(true));  // the worker holds it
  EXPECT_TRUE(Variable("free") == TypedValue::Boolean(false));
  // The worker would wake about once a tick if it ran, so 20 ticks are ample to show a pause that
  // did not hold.
  const int pausedAt = turns;
  SleepTicks(20);
  EXPECT_EQ(turns, pausedAt);

  ASSERT_TRUE(Run("Wake"));
  EXPECT_EQ(Real("resumed"), static_cast<int>(ProcessState::kReady));
  EXPECT_EQ(Real("delayed"), static_cast<int>(ProcessState::kDelayed));
  // Process 0 does not exist; the call leaves its variables undefined and raises no error.
  EXPECT_TRUE(Variable("none").IsUndefined());
  SleepTicks(20);
  // One turn is allowed because the worker may wake once between being resumed and being delayed.
  EXPECT_LE(turns, pausedAt + 1);  // delayed for 600 ticks
}

// The values after the process name become $1, $2 and $3 of the new process's method: 40 + 2 gives
// 42, and "x" arrives as the name. The variables marked <> are shared between processes, which is
// how the test sees them.
PROCESS_TEST(ProcessRoutines, StartAMethodInANewProcessWithItsParameters) {
  OpenWithMethods({{"Child", "<>got:=$1+$2\n<>name:=$3"},
                   {"Waiter", "While (<>go=0)\nEnd while"},
                   {"Start", R"(first:=Start a new process("Child";4000;"kid";40;2;"x")
w1:=Start a new process("Waiter";0;"waiting";*)
w2:=Start a new process("Waiter";0;"waiting";*)
count:=Count of processes
none:=Start a new process("Nobody";0))"}});
  // Must be set before Start: Waiter loops while go is 0, and the first one has to be still alive
  // when the second start looks for a process of that name.
  SetVariable("go", TypedValue::Real(0));
  ASSERT_TRUE(Run("Start"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_GT(Real("first"), 0);
  ASSERT_TRUE(YieldUntil([] { return FindVariable("got").AsReal() == 42; }));
  EXPECT_EQ(FindVariable("name").AsText(), "x");
  EXPECT_GT(Real("w1"), 0);
  // The trailing * asks for the process already running under that name, so the second start
  // returns the first one's number.
  EXPECT_EQ(Real("w2"), Real("w1"));  // no twin
  // No method is called Nobody: the result is 0 and the language error stays clear.
  EXPECT_EQ(Real("none"), 0);
  // Lets Waiter leave its loop, so that its process ends before the test does.
  SetVariable("go", TypedValue::Real(1));
  const int waiter = static_cast<int>(Real("w1"));
  ASSERT_TRUE(YieldUntil([&] { return ProcessByNumber(waiter)->ended(); }));
}

// The worker keeps variables of its own; a method reaches them by the worker's number.
PROCESS_TEST(ProcessRoutines, ReadAndWriteTheVariablesOfAnotherProcess) {
  OpenWithMethods({{"Reach", R"(Write variables of a process(-worker;count;2.6;label;"sent")
Read variables of a process(worker;label;got;count;n)
mine:="copied"
Copy variables to a process(worker;extra;mine;bad;7;never;mine)
found:=Number of a named process("worker")
nobody:=Number of a named process("nobody")
Read variables of a process(gone;label;fromGone)
Write variables of a process(0;label;"lost"))"},
                   {"Refuse", "Write variables of a process(worker;5;1;label;\"late\")"}});
  while (ProcessCount() < 2) {
    EXPECT_TRUE(CreateProcess(
                    [] {
                      gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                      for (;;) SleepTicks(1);
                    },
                    {.name = "idle"})
                    .Ok());
  }
  // Set only after both variables exist. The worker's count has to be a longint before Reach
  // writes to it, or there would be no type for 2.6 to be rounded into.
  bool ready = false;
  const int worker = CreateProcess(
                         [&ready] {
                           gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                           SetVariableInProcess("count", TypedValue::Longint(0));
                           SetVariableInProcess("label", TypedValue::Text("own"));
                           ready = true;
                           for (;;) SleepTicks(1);
                         },
                         {.name = "worker"})
                         .ValueOr(kNoProcess);
  // Ends after one tick, to give a number that once belonged to a process but no longer has a live
  // one behind it.
  const int gone = CreateProcess(
                       [] {
                         gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                         SleepTicks(1);
                       },
                       {.name = "gone"})
                       .ValueOr(kNoProcess);
  ASSERT_GT(gone, 0);
  ASSERT_TRUE(YieldUntil([&] { return ready && ProcessByNumber(gone)->ended(); }));
  SetVariableValue("worker", TypedValue::Longint(worker));
  SetVariableValue("gone", TypedValue::Longint(gone));
  SetVariableValue("n", TypedValue::Text(""));  // a number read into a text does not convert

  ASSERT_TRUE(Run("Reach"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // The worker's own table, looked at directly so that the checks do not rest on the language
  // routines under test. It also shows the effect of Refuse further down.
  const VariableTable& theirs = *GetProcessVariableTable(worker);
  // Process -3 is process 3; the real is rounded into the worker's longint.
  EXPECT_TRUE(theirs.Find("count")->value == TypedValue::Longint(3));
  EXPECT_EQ(theirs.Find("label")->value.AsText(), "sent");
  EXPECT_EQ(Text("got"), "sent");
  EXPECT_EQ(Text("n"), "");
  EXPECT_EQ(theirs.Find("extra")->value.AsText(), "copied");
  // The pairs are worked through in order: extra is created from mine, then 7 stands where a
  // source variable belongs, so never is not reached.
  EXPECT_EQ(theirs.Find("never"), nullptr);  // the copy stopped at the pair that is no variable
  EXPECT_EQ(Real("found"), worker);
  EXPECT_EQ(Real("nobody"), 0);
  EXPECT_TRUE(Variable("fromGone").IsUndefined());
  // The caller has no value in a count of its own, so a write that went to the wrong process would
  // show here as 3.
  EXPECT_EQ(FindVariableInProcess("count").AsReal(), 0);  // the caller's own are untouched

  // A value where the other process's variable belongs is refused, and the pairs after it skipped.
  (void)Run("Refuse");
  EXPECT_EQ(LanguageError(), static_cast<Error>(-1));
  // "late" would have replaced "sent" if the second pair had been carried out.
  EXPECT_EQ(theirs.Find("label")->value.AsText(), "sent");
}

PROCESS_TEST(ProcessRoutines, CallAProcessAndFindTheFrontOneAndTheEventFlag) {
  OpenWithMethods({{"Call", "Call on a process(worker)"},
                   {"CallAll", "Call on a process(-1)"},
                   {"Owners", "front:=Process at the front\nprogram:=Process at the front(1)"},
                   {"Unflag", "Clear event flag"},
                   {"HideIt", "Hide a process(worker)"},
                   {"CountThem", "others:=Count of user processes"}});
  const int worker = CreateProcess(
                         [] {
                           gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                           for (;; SleepTicks(1)) {
                           }
                         },
                         {.name = "worker"})
                         .ValueOr(kNoProcess);
  ASSERT_GT(worker, 0);
  SetVariableValue("worker", TypedValue::Longint(worker));
  // A call shows as a validation request in the target's entry state. A process without such a
  // state counts as not called.
  const auto called = [](int number) {
    const EntryProcessState* state = ProcessByNumber(number)->FindState<EntryProcessState>();
    return state && state->validationRequested;
  };
  ASSERT_TRUE(Run("Call"));
  EXPECT_TRUE(called(worker));
  // Checked before CallAll, because -1 addresses the calling process too and sets its flag.
  EXPECT_FALSE(called(CurrentProcessNumber()));
  ASSERT_TRUE(Run("CallAll"));
  EXPECT_TRUE(called(CurrentProcessNumber()));

  // The front process is found through the owner of the front window, so a window handed to the
  // worker puts it at the front without the worker doing anything.
  Window* window = TbxNewWindow({.bounds = {100, 100, 200, 300}, .title = "Theirs"});
  SetWindowOwner(window, worker);
  ASSERT_EQ(TbxFrontWindow(), window);
  ASSERT_EQ(ProcessOfWindow(window), worker);
  ASSERT_TRUE(Run("Owners"));
  EXPECT_EQ(Real("front"), worker);
  EXPECT_EQ(Real("program"), worker);

  // A process that shows a dialog cannot be hidden: the method hears of it.
  window->windowKind = kDialogWindowKind;
  // The refusal arrives as a language error; Run itself still succeeds.
  ASSERT_TRUE(Run("HideIt"));
  EXPECT_EQ(LanguageError(), kErrProcessInDialog);
  EXPECT_TRUE(IsProcessVisible(worker));

  // The process that catches every event (the event-call process) is not counted.
  ASSERT_TRUE(Run("CountThem"));
  const double others = Real("others");
  // One live process is left out even before an event-call process is set; naming the worker as
  // that process lowers the count by one more.
  EXPECT_EQ(others, double(LiveProcesses().size()) - 1);
  SetEventCaptureProcess(worker);
  ASSERT_TRUE(Run("CountThem"));
  EXPECT_EQ(Real("others"), others - 1);
  // The setting is global, so it is put back before the test goes on.
  SetEventCaptureProcess(kNoProcess);

  // Raised first, so that the check below can tell a cleared flag from one that was never set.
  gPassEventOn = true;
  ASSERT_TRUE(Run("Unflag"));
  EXPECT_FALSE(gPassEventOn);
  EXPECT_EQ(LanguageError(), kNoErr);
}

// The words that a method keeps in its process for other code: its own only.
PROCESS_TEST(ProcessRoutines, KeepTheProcessWords) {
  // The first two calls must pass without error, and the auxiliary word still reads 0 after them.
  // With no list entries, both 1 and 0 are out of range, and -5 is a value that no successful read
  // is expected to leave.
  OpenWithMethods({{"Words", R"(Set the process settings(3;4)
Set the process reference(7;v)
word:=Auxiliary word of the process
entries:=Count of process list entries
e:=-5
Entry of the process list(1;e;e;e)
Entry of the process list(0;e;e;e))"}});
  SetVariableValue("v", TypedValue::Text("x"));
  ASSERT_TRUE(Run("Words"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("word"), 0);
  EXPECT_EQ(Real("entries"), 0);
  EXPECT_EQ(Real("e"), -5);  // no such entry: left alone
}

using RecordLockRoutines = DataRoutineTest;

// The lock owner is set by table number, record number and process number, with 0 for no owner.
// The answer p follows the same rule: 0 when nobody holds the record, otherwise the holder's
// number.
PROCESS_TEST(RecordLockRoutines, NameTheProcessThatHoldsTheRecord) {
  OpenItems(3);
  RunText("Go to a record by its number([Items];1)");
  RunText("Who locks the record([Items];p;lockUser;lockMachine;lockName)");
  EXPECT_EQ(Real("p"), 0);
  EXPECT_EQ(Text("lockName"), "");
  SetRecordLockOwner(1, 1, CurrentProcessNumber());
  RunText("Who locks the record(p;lockUser;lockMachine;lockName)");  // the default table
  EXPECT_EQ(Real("p"), CurrentProcessNumber());
  EXPECT_EQ(Text("lockName"), ProcessByNumber(CurrentProcessNumber())->name.View());
  EXPECT_EQ(Text("lockUser"), "");
  SetRecordLockOwner(1, 1, 0);
  // The first record of the file is record 0.
  RunText("Go to a record by its number([Items];0)");
  // Record 0 can be locked like the others; its number must not be mistaken for having no current
  // record.
  SetRecordLockOwner(1, 0, CurrentProcessNumber());
  RunText("Who locks the record([Items];p;lockUser;lockMachine;lockName)");
  EXPECT_EQ(Real("p"), CurrentProcessNumber());
  SetRecordLockOwner(1, 0, 0);
  RunText("Start a new record([Items])");
  RunText("Who locks the record([Items];p;lockUser;lockMachine;lockName)");
  EXPECT_EQ(Real("p"), -1);  // a new record has no place in the file yet
}

// A semaphore, by the first 15 characters of its name, goes back only from the process that holds
// it.
PROCESS_TEST(ProcessRoutines, OnlyTheHolderGivesBackASemaphore) {
  // Both long names begin with the 15 characters "a long semaphor", so giving back "a long
  // semaphoreXYZ" frees the semaphore taken as "a long semaphore name".
  OpenWithMethods({{"Take",
                    "x:=Try to take a semaphore(\"ours\")\n"
                    "y:=Try to take a semaphore(\"a long semaphore name\")"},
                   {"Give",
                    "Give back a semaphore(\"ours\")\n"
                    "Give back a semaphore(\"a long semaphoreXYZ\")\n"
                    "Give back a semaphore(\"shared\")"}});
  bool held = false;
  const int worker = CreateProcess(
                         [&held] {
                           gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                           // TestAndSetSemaphore returns true when the semaphore was already set,
                           // so the negation means that this process got it.
                           held = !TestAndSetSemaphore("shared");
                           for (;;) SleepTicks(1);
                         },
                         {.name = "holder"})
                         .ValueOr(kNoProcess);
  ASSERT_GT(worker, 0);
  // Without this wait, Give could run before "shared" is taken, and the last check would not test
  // a semaphore held by another process.
  ASSERT_TRUE(YieldUntil([&] { return held; }));
  ASSERT_TRUE(Run("Take"));
  // Proves that Take did set both semaphores, so that the zeros after Give mean they were given
  // back.
  EXPECT_NE(FindSemaphore("ours"), 0);
  EXPECT_NE(FindSemaphore("a long semaphore name"), 0);
  ASSERT_TRUE(Run("Give"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(FindSemaphore("ours"), 0);
  EXPECT_EQ(FindSemaphore("a long semaphore name"), 0);
  EXPECT_NE(FindSemaphore("shared"), 0) << "another process holds it";
}

}  // namespace
}  // namespace zq

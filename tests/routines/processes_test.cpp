#include "language/values/variables.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/process/semaphores.h"
#include "support/engine/language_host.h"

// Methods that look at and steer the other processes, as the scheduler sees them.

namespace zq {
namespace {

using ProcessRoutines = LanguageTest;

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
    CreateProcess([&idle] {
      gCurrentProcess->startPending = false;
      for (;; SleepTicks(1)) ++idle;
    }, {.name = "idle"});
  }
  const int worker = CreateProcess(
      [&turns] {
        gCurrentProcess->startPending = false;
        (void)TestAndSetSemaphore("shared");
        for (;; SleepTicks(1)) ++turns;
      },
      {.name = "worker"});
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
  EXPECT_TRUE(Variable("taken") == TypedValue::Boolean(true));  // the worker holds it
  EXPECT_TRUE(Variable("free") == TypedValue::Boolean(false));
  const int pausedAt = turns;
  SleepTicks(20);
  EXPECT_EQ(turns, pausedAt);

  ASSERT_TRUE(Run("Wake"));
  EXPECT_EQ(Real("resumed"), static_cast<int>(ProcessState::kReady));
  EXPECT_EQ(Real("delayed"), static_cast<int>(ProcessState::kDelayed));
  EXPECT_TRUE(Variable("none").IsUndefined());
  SleepTicks(20);
  EXPECT_LE(turns, pausedAt + 1);  // delayed for 600 ticks
}

PROCESS_TEST(ProcessRoutines, StartAMethodInANewProcessWithItsParameters) {
  OpenWithMethods({{"Child", "<>got:=$1+$2\n<>name:=$3"},
                   {"Waiter", "While (<>go=0)\nEnd while"},
                   {"Start", R"(first:=Start a new process("Child";4000;"kid";40;2;"x")
w1:=Start a new process("Waiter";0;"waiting";*)
w2:=Start a new process("Waiter";0;"waiting";*)
count:=Count of processes
none:=Start a new process("Nobody";0))"}});
  SetVariable("go", TypedValue::Real(0));
  ASSERT_TRUE(Run("Start"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_GT(Real("first"), 0);
  ASSERT_TRUE(YieldUntil([] { return FindVariable("got").AsReal() == 42; }));
  EXPECT_EQ(FindVariable("name").AsText(), "x");
  EXPECT_GT(Real("w1"), 0);
  EXPECT_EQ(Real("w2"), Real("w1"));  // no twin
  EXPECT_EQ(Real("none"), 0);
  SetVariable("go", TypedValue::Real(1));
  const int waiter = static_cast<int>(Real("w1"));
  ASSERT_TRUE(YieldUntil([&] { return ProcessByNumber(waiter)->ended; }));
}

}  // namespace
}  // namespace zq

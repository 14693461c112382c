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

}  // namespace
}  // namespace zq

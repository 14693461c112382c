/*
 * Runs a test body as a scheduler process on a virtual clock, turning the event loop from outside
 * until that process ends or the time limit passes. YieldUntil and SleepTicks are for code inside
 * a process, as they give up its turn.
 */
#include "support/engine/process_fixture.h"

#include "app/engine_seams.h"
#include "shell/settings/program_settings.h"

namespace zq {

void RunAsProcess(const std::function<void()>& body) {
  InstallEngineSeams();
  constexpr Ticks kPatience = 3600 * kTicksPerSecond;
  const bool wasVirtual = IsClockVirtual();
  if (!wasVirtual) UseVirtualClock(true);
  InitScheduler();

  bool done = false;
  const auto run = [&] {
    body();
    done = true;
    // The others may refer to the body's variables, so they must not get another turn.
    for (int other = ProcessCount(); other >= 1; --other) {
      // The process that runs this function is skipped, since it still has to return from it.
      if (other != CurrentProcessNumber()) EndSchedulerEntry(other);
    }
  };
  const int number =
      CreateProcess(run, {.name = "Test", .waitForStart = false}).ValueOr(kNoProcess);
  const Ticks deadline = TbxPeekTickCount() + kPatience;
  // kNoProcess is ruled out first, because the process looked up is dereferenced at once.
  while (number != kNoProcess && !ProcessByNumber(number)->ended() && TbxPeekTickCount() < deadline) {
    EventLoopTick();
  }
  EXPECT_TRUE(done) << "the process did not get to the end of the test";

  DisposeSchedulerTables();
  if (!wasVirtual) UseVirtualClock(false);
}

bool YieldUntil(const std::function<bool()>& condition, uint32_t ticks) {
  // The condition is tested before the time, so one that already holds gives true without a yield,
  // even with 0 ticks.
  for (const Ticks end = TbxPeekTickCount() + ticks; !condition(); SleepTicks(1)) {
    if (TbxPeekTickCount() >= end) return false;
  }
  return true;
}

void SleepTicks(uint32_t ticks) {
  SetProcessWakeTime(gCurrentProcessNumber, ticks);
  YieldProcess();
}

ProcessTest::ProcessTest() {
  InstallEngineSeams();
  LoadProgramSettings();
}

}  // namespace zq

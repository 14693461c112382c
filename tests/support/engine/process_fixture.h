#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "shell/process/scheduler.h"
#include "support/engine/recording_presenter.h"
#include "support/tool_resources.h"

namespace zq {

// Starts the real scheduler on the headless layer and its virtual clock, runs the body as process 1
// and returns when the body has. Processes that are left are then cleaned up and ended. The test
// fails, rather than hangs, when the body takes more than an hour of virtual time.
void RunAsProcess(const std::function<void()>& body);

// Yields until the condition holds; false when it still does not after so many ticks.
[[nodiscard]] bool YieldUntil(const std::function<bool()>& condition, uint32_t ticks = 36000);
// Sleeps for so many ticks while the other processes run.
void SleepTicks(uint32_t ticks);

// Has the program's resources open and its settings loaded, and records what is reported.
class ProcessTest : public testing::Test {
 protected:
  ProcessTest();

  const test::ToolResources resources;
  RecordingPresenter user;
};

// TEST_F for a body that runs as process 1, between the fixture's EnterProcess and LeaveProcess if
// it has them.
#define PROCESS_TEST(Fixture, Name)                                                             \
  struct Fixture##Name##Process : Fixture {                                                     \
    void Body();                                                                                \
    template <class Self>                                                                       \
    static void RunIn(Self* self) {                                                             \
      if constexpr (requires { self->EnterProcess(); }) self->EnterProcess();                   \
      if (!HasFatalFailure()) self->Body();                                                     \
      if constexpr (requires { self->LeaveProcess(); }) self->LeaveProcess();                   \
    }                                                                                           \
  };                                                                                            \
  GTEST_TEST_(Fixture, Name, Fixture##Name##Process, testing::internal::GetTypeId<Fixture>()) { \
    RunAsProcess([this] { RunIn<Fixture##Name##Process>(this); });                              \
  }                                                                                             \
  void Fixture##Name##Process::Body()

}  // namespace zq

#include "shell/process/system_process.h"

#include <gtest/gtest.h>

#include "platform/ui/windows.h"
#include "shell/process/event_queue.h"
#include "shell/process/events.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "support/engine/process_fixture.h"

namespace zq {
namespace {

using SystemProcess = ProcessTest;

void YieldTurns(int turns) {
  for (int turn = 0; turn < turns; ++turn) YieldProcess();
}

// The system process, started by a high-level event, gives an update that it is handed an empty
// one, so that it does not stay waiting; other events for a window leave the window alone.
PROCESS_TEST(SystemProcess, AnUpdateHandedToTheSystemProcessIsGivenAnEmptyOne) {
  HandleHighLevelEvent({.what = kHighLevelEvent, .message = "aevt"_cc, .highLevelId = "odoc"_cc});
  YieldTurns(5);
  const int system = Scheduler().systemProcess;
  ASSERT_NE(system, kNoProcess);
  Window* window = NewProgramWindow({.bounds = {100, 20, 200, 220}});
  YieldTurns(5);
  DropWindowEvents(window);

  window->updateRgn = Region(Rect{0, 0, 10, 10});
  PostEventToProcess({.what = kKeyDown, .message = 'a', .window = window}, system);
  YieldTurns(5);
  EXPECT_FALSE(window->updateRgn.IsEmpty()) << "a key leaves the window's update alone";

  PostEventToProcess({.what = kUpdateEvent, .window = window}, system);
  YieldTurns(5);
  EXPECT_FALSE(IsEventQueued(system, kUpdateEvent));
  EXPECT_TRUE(window->updateRgn.IsEmpty());

  EndSchedulerEntry(system);
  CloseProcessWindow(window);
}

}  // namespace
}  // namespace zq

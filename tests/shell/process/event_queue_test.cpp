#include "shell/process/event_queue.h"

#include <gmock/gmock.h>

#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/process/front_process.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "support/engine/process_fixture.h"

namespace zq {
namespace {

using EventQueue = ProcessTest;

EventRecord Key(int what, char character) {
  return {.what = what, .message = uint8_t(character)};
}

EventRecord OfWindow(int what, Window& window, Modifiers modifiers = 0) {
  return {.what = what, .modifiers = modifiers, .window = &window};
}

// What the running process is given, one take at a time, until nothing new is left.
std::vector<std::pair<int, uint32_t>> TakeAll() {
  std::vector<std::pair<int, uint32_t>> taken;
  while (HasNewEvent(kEveryEvent)) {
    const EventRecord event = TakeQueuedEvent(kEveryEvent);
    const uint32_t detail = event.IsKey() ? uint8_t(event.Character()) : event.modifiers;
    taken.emplace_back(event.what, event.window ? detail + 1000 * (event.window->reference) : detail);
  }
  return taken;
}

// Starts another process that counts its turns, and lets it begin: the count starts at 0.
void StartTurnCounter(int& turns) {
  ASSERT_TRUE(CreateProcess(
                  [&turns] {
                    for (;; YieldProcess()) ++turns;
                  },
                  {.name = "other", .waitForStart = false})
                  .Ok());
  YieldProcess();
  turns = 0;
}

// Windows that the layer does not know, so that the queue holds only what the test puts there.
struct TwoWindows {
  TwoWindows() {
    first.reference = 1;
    second.reference = 2;
  }
  Window first;
  Window second;
};

PROCESS_TEST(EventQueue, AWindowKeepsOneUpdateAndItsLatestActivationAndOneKeyRepeatWaits) {
  FlushProcessEvents(kEveryEvent);
  TwoWindows windows;
  for (const EventRecord& event :
       {OfWindow(kUpdateEvent, windows.first), OfWindow(kUpdateEvent, windows.first),
        OfWindow(kUpdateEvent, windows.second), OfWindow(kActivateEvent, windows.first, 0),
        OfWindow(kActivateEvent, windows.first, kActiveFlag), Key(kAutoKey, 'x'),
        Key(kAutoKey, 'y'), Key(kKeyDown, 'z'), EventRecord{.what = kNullEvent}}) {
    QueueEvent(kUserProcess, event);
  }
  EXPECT_TRUE(IsEventQueued(kUserProcess, kAutoKey));
  EXPECT_FALSE(IsEventQueued(kUserProcess, kMouseDown));
  // Input first, in its order; then the activation; then the updates, each once.
  EXPECT_THAT(TakeAll(), testing::ElementsAre(std::pair(kAutoKey, uint32_t('x')),
                                              std::pair(kKeyDown, uint32_t('z')),
                                              std::pair(kActivateEvent, 1000u + kActiveFlag),
                                              std::pair(kUpdateEvent, 1000u),
                                              std::pair(kUpdateEvent, 2000u)));
  // An update that was taken stays until it is begun, but wakes nobody.
  EXPECT_TRUE(IsEventQueued(kUserProcess, kUpdateEvent));
  EXPECT_FALSE(IsEventQueued(kUserProcess, kAutoKey));
  DropWindowEvents(&windows.first);
  DropWindowEvents(&windows.second);
  EXPECT_FALSE(IsEventQueued(kUserProcess, kUpdateEvent));
}

PROCESS_TEST(EventQueue, AProcessAskedToStopIsGivenTheAbortEventWhereverItLooks) {
  FlushProcessEvents(kEveryEvent);
  TwoWindows windows;
  QueueEvent(kUserProcess, OfWindow(kUpdateEvent, windows.first));
  // A peek sees neither updates nor activations.
  EXPECT_EQ(PeekQueuedEvent(kEveryEvent).what, kNullEvent);
  QueueEvent(kUserProcess, Key(kKeyDown, 'a'));
  {
    const ScopedMember abort(gCurrentProcess->marks, ProcessMark::kAbortRequested);
    EXPECT_EQ(PeekQueuedEvent(kEveryEvent).what, kAbortEvent);
    EXPECT_EQ(TakeQueuedEvent(kEveryEvent).what, kAbortEvent);
  }
  EXPECT_EQ(PeekQueuedEvent(kEveryEvent).what, kKeyDown);
  EXPECT_EQ(PeekQueuedEvent(kMouseMask).what, kNullEvent);
  EXPECT_EQ(TakeQueuedEvent(kEveryEvent).Character(), 'a');
  DropWindowEvents(&windows.first);
}

// A process asked to stop gives the others their turn before it is handed the abort event.
PROCESS_TEST(EventQueue, AProcessAskedToStopLetsTheOthersRunBeforeItHearsOfIt) {
  FlushProcessEvents(kEveryEvent);
  int turns = 0;
  StartTurnCounter(turns);
  EventRecord event;
  {
    const ScopedMember abort(gCurrentProcess->marks, ProcessMark::kAbortRequested);
    EXPECT_TRUE(GetProcessEvent(kEveryEvent, event));
  }
  EXPECT_EQ(event.what, kAbortEvent);
  EXPECT_GT(turns, 0);
}

// What a process has just invalidated in its own window is there for it at once, before the
// scheduler's next pass has looked at the windows.
PROCESS_TEST(EventQueue, AProcessFindsTheUpdateOfItsOwnWindowAtOnce) {
  Window* window = NewProgramWindow({.bounds = {100, 20, 200, 220}});
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->visible);
  DropWindowEvents(window);
  FlushProcessEvents(kEveryEvent);
  window->updateRgn = Region(Rect{0, 0, 10, 10});
  EXPECT_TRUE(HasNewEvent(kUpdateMask));
  const EventRecord event = TakeQueuedEvent(kUpdateMask);
  EXPECT_EQ(event.what, kUpdateEvent);
  EXPECT_EQ(event.window, window);
  EXPECT_TRUE(window->updateRgn.IsEmpty()) << "it waits with the event until the update begins";
  CloseProcessWindow(window);
}

// The update of a window that does not show, or that the window list does not know, is dropped
// and its update region cleared: nobody is to draw it.
PROCESS_TEST(EventQueue, AnUpdateOfAHiddenOrUnknownWindowIsDroppedWithItsRegion) {
  Window* hidden = NewProgramWindow({.bounds = {100, 20, 200, 220}, .visible = false});
  ASSERT_NE(hidden, nullptr);
  TwoWindows unknown;
  unknown.first.visible = true;
  FlushProcessEvents(kEveryEvent);
  for (Window* window : {hidden, &unknown.first}) {
    window->updateRgn = Region(Rect{0, 0, 10, 10});
    QueueWindowUpdate(window);
    EXPECT_TRUE(window->updateRgn.IsEmpty()) << window->reference;
    EXPECT_FALSE(IsEventQueued(kUserProcess, kUpdateEvent)) << window->reference;
  }
  // Nor is the hidden one found among the process's own updates.
  hidden->updateRgn = Region(Rect{0, 0, 10, 10});
  EXPECT_FALSE(HasNewEvent(kUpdateMask));
  EXPECT_TRUE(hidden->updateRgn.IsEmpty());
  CloseProcessWindow(hidden);
}

// A delay asked for with the wait does not hold back an event that is already there.
PROCESS_TEST(EventQueue, AnEventThatWaitsEndsTheDelayOfTheWait) {
  FlushProcessEvents(kEveryEvent);
  QueueEvent(kUserProcess, Key(kKeyDown, 'a'));
  constexpr Ticks kLongSleep = 600;
  const Ticks start = TbxPeekTickCount();
  // The slice is over, so that the wait gives the others their turn.
  AdvanceVirtualClock(100);
  Scheduler().checksUntilClock = 0;
  EventRecord event;
  ASSERT_TRUE(GetNextEventForProcess(kEveryEvent & ~kUpdateMask, event, kLongSleep));
  EXPECT_EQ(event.Character(), 'a');
  EXPECT_LT(TbxPeekTickCount() - start, kLongSleep);
}

// A wait that keeps the scheduler from sleeping still gives the others their turn when nothing
// is there for the process, and so comes to read what the user types meanwhile.
PROCESS_TEST(EventQueue, AWaitThatKeepsTheSchedulerAwakeStillLetsTheOthersRun) {
  FlushProcessEvents(kEveryEvent);
  int turns = 0;
  StartTurnCounter(turns);
  EventRecord event;
  EXPECT_FALSE(GetNextEventKeepingIdle(kKeyMask, event));
  EXPECT_GT(turns, 0);

  TbxPostKey('k');
  RequestInputPoll();
  for (int wait = 0; wait < 100 && !GetNextEventKeepingIdle(kKeyMask, event); ++wait) {
  }
  EXPECT_EQ(event.what, kKeyDown);
  EXPECT_EQ(event.Character(), 'k');
}

// On the scheduler's own stack the waits read the layer's events.
PROCESS_TEST(EventQueue, OnTheSchedulersStackTheWaitsReadTheLayer) {
  FlushProcessEvents(kEveryEvent);
  std::string typed;
  RunOnMainProcess([&] {
    TbxPostKey('a');
    TbxPostKey('b');
    EventRecord event;
    if (GetNextEventKeepingIdle(kKeyMask, event)) typed += event.Character();
    if (WaitNextEventInProcess(kKeyMask, event)) typed += event.Character();
  });
  EXPECT_EQ(typed, "ab");
}

// A window that goes leaves nothing of its own queued.
PROCESS_TEST(EventQueue, AClosedWindowLeavesNoEventsBehind) {
  Window* window = NewProgramWindow({.bounds = {100, 20, 200, 220}});
  FlushProcessEvents(kEveryEvent);
  QueueEvent(kUserProcess, OfWindow(kUpdateEvent, *window));
  QueueEvent(kUserProcess, OfWindow(kActivateEvent, *window, kActiveFlag));
  QueueEvent(kUserProcess, Key(kKeyDown, 'a'));
  CloseProcessWindow(window);
  EXPECT_FALSE(IsEventQueued(kUserProcess, kUpdateEvent));
  EXPECT_FALSE(IsEventQueued(kUserProcess, kActivateEvent));
  EXPECT_TRUE(IsEventQueued(kUserProcess, kKeyDown));
}

}  // namespace
}  // namespace zq

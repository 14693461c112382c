/*
 * Passes high-level events from the scheduler's stack to one process that handles them.
 * HandleHighLevelEvent starts that process at the first event and posts later ones to it;
 * SystemProcessMain then loops over its events until it is aborted, and takes its window down
 * before it ends.
 */
#include "shell/process/system_process.h"

#include "foundation/resources/indexed_strings.h"
#include "platform/ui/high_level_events.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

constexpr StringItem kSystemProcessName{178, 1};
constexpr uint32_t kLongSleep = 216000;
constexpr int kOffScreen = -10000;
constexpr EventMask kAllButClicks = kEveryEvent & ~kMouseDownMask;

void TakeHighLevelEvent(const EventRecord& event) {
  IgnoreError(TbxProcessHighLevelEvent(event));
  gHoldHighLevelEvents = false;
}

}  // namespace

void HandleHighLevelEvent(const EventRecord& event) {
  gHoldHighLevelEvents = true;
  if (Scheduler().systemProcess != kNoProcess) {
    PostEventToProcess(event, Scheduler().systemProcess);
  } else {
    // The first event goes to the new process directly; queued as well, it would be taken twice.
    gFirstHighLevelEvent = event;
    // This only prepares the process; its body runs in a later pass and reads gFirstHighLevelEvent
    // then.
    const int number = StartProcess(SystemProcessMain, 1, kSystemProcessStack);
    if (number == kNoProcess) return;
    Scheduler().systemProcess = number;
  }
  WakeProcessForEvent(Scheduler().systemProcess);
}

void SystemProcessMain() {
  const Str255 name = GetIndexedString(kSystemProcessName);
  const Result<int> own = CreateProcess(
      {}, {.name = name.View(), .stackSize = kSystemProcessStack, .abortable = false});
  if (own.ValueOr(kNoProcess) == kNoProcess) {
    // Freeing the entry also clears Scheduler().systemProcess, so the next event starts a new
    // process.
    TerminateCurrentProcess();
  }
  gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
  YieldProcess();

  // Moved by -10000 both ways, the bounds become -9950, -9950, -9800, -9650.
  Window* window = TbxNewWindow({.bounds = Rect{50, 50, 200, 350}.Moved(kOffScreen, kOffScreen),
                                 .visible = false,
                                 .definition = kZoomDocumentWindow});
  gCurrentWindow = gCurrentProcess->processWindow = window;
  TakeHighLevelEvent(gFirstHighLevelEvent);

  while (!gCurrentProcess->abortRequested()) {
    // Set again in each round, because the scheduler clears the delay whenever it runs the
    // process.
    SetProcessWakeTime(CurrentProcessNumber(), kLongSleep);
    EventRecord event;
    if (!WaitNextEventInProcess(kAllButClicks, event)) continue;
    if (event.what == kAbortEvent) break;
    if (event.what == kUpdateEvent && event.window) {
      // Nothing is drawn, but the empty pair validates the update region; otherwise the same
      // update event would keep coming.
      TbxBeginUpdate(event.window);
      TbxEndUpdate(event.window);
    } else if (event.what == kHighLevelEvent) {
      TakeHighLevelEvent(event);
    }
  }
  if (gCurrentWindow == window) gCurrentWindow = nullptr;
  gCurrentProcess->processWindow = nullptr;
  TbxCloseWindow(window);
  TerminateCurrentProcess();
}

}  // namespace zq

/*
 * Holds a queue of events for each process, filled by the code that routes input and emptied by
 * the running process. QueueEvent adds an event and wakes its process, and the waiting calls let
 * other processes run before TakeQueuedEvent picks the next one. An update lives in two places: a
 * queued event that says which window, and a region in the window's list entry that says how much.
 * QueueWindowUpdate fills both, and RestorePendingUpdate must run before drawing to empty both.
 */
#include "shell/process/event_queue.h"

#include <algorithm>
#include <deque>
#include <map>

#include "shell/process/events.h"
#include "shell/process/front_process.h"
#include "shell/process/scheduler.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

// The wait of a dialog that runs on the scheduler's own stack.
constexpr Ticks kSleepAlone = 8;

struct QueuedEvent {
  EventRecord event;
  // An update that its process has seen and left alone must not keep the scheduler awake.
  bool seen = false;
};
using EventQueue = std::deque<QueuedEvent>;

std::map<int, EventQueue> gQueues;

// Kinds that have no bit in a mask always match.
bool Matches(const EventRecord& event, EventMask mask) {
  const EventMask own = EventMaskOf(event.what);
  return own == 0 || (own & mask) != 0;
}

EventQueue::iterator FindQueued(EventQueue& queue, EventMask mask) {
  return std::find_if(queue.begin(), queue.end(),
                      [&](const QueuedEvent& queued) { return Matches(queued.event, mask); });
}

void DropQueued(int what, const Window* window) {
  for (auto& [number, queue] : gQueues) {
    std::erase_if(queue, [&](const QueuedEvent& queued) {
      return queued.event.what == what && queued.event.window == window;
    });
  }
}

EventRecord EventOfNow(int what) {
  return {.what = what,
          .when = TbxPeekTickCount(),
          .where = TbxGetGlobalMouse(),
          .modifiers = TbxGetModifiers()};
}

// So that a process finds what it has just invalidated without waiting for the next pass.
void CollectOwnUpdates() {
  // QueueWindowUpdate empties the layer's region, so a later call queues the window again only
  // after a new invalidation.
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    const WindowListEntry* entry = GetWindowEntry(window);
    if (entry && entry->owner == gCurrentProcessNumber && !window->updateRgn.IsEmpty()) {
      QueueWindowUpdate(window);
    }
  }
}

}  // namespace

void QueueEvent(int processNumber, const EventRecord& event) {
  if (event.what == kNullEvent || !IsProcessAlive(processNumber)) return;
  if (event.what == kAutoKey && IsEventQueued(processNumber, kAutoKey)) return;
  // Only a window's latest activation matters.
  if (event.what == kUpdateEvent || event.what == kActivateEvent) {
    // The newer event goes to the back as unseen, so a fresh invalidation counts as new even if
    // the process has already seen the old update.
    DropQueued(event.what, event.window);
  }
  gQueues[processNumber].push_back({event});
  WakeProcessForEvent(processNumber);
}

void QueueWindowUpdate(Window* window) {
  // The region leaves the layer before the checks, so a window that is hidden or has no entry is
  // not reported again for the same area.
  const Region stale = std::exchange(window->updateRgn, {});
  WindowListEntry* entry = GetWindowEntry(window);
  if (!entry || !window->visible) return;
  // Areas add up while the queued event is replaced: two invalidations before a draw give one
  // event and the union of both regions.
  entry->pendingUpdate = entry->pendingUpdate.Union(stale);
  QueueEvent(entry->owner, {.what = kUpdateEvent, .when = TbxPeekTickCount(), .window = window});
}

void RestorePendingUpdate(Window* window) {
  if (WindowListEntry* entry = GetWindowEntry(window)) {
    window->updateRgn = window->updateRgn.Union(std::exchange(entry->pendingUpdate, {}));
  }
  DropQueued(kUpdateEvent, window);
}

EventRecord TakeQueuedEvent(EventMask mask) {
  if (gCurrentProcess->abortRequested()) return EventOfNow(kAbortEvent);
  // Must come before the searches, since it may append to this queue and that would invalidate the
  // iterator.
  if (mask & kUpdateMask) CollectOwnUpdates();
  EventQueue& queue = gQueues[gCurrentProcessNumber];
  auto found = FindQueued(queue, mask & ~(kActivateMask | kUpdateMask));
  // Kinds without a mask bit match any search, but the first one has already ruled them out, so
  // this finds activations alone.
  if (found == queue.end()) found = FindQueued(queue, mask & kActivateMask);
  if (found == queue.end()) found = FindQueued(queue, mask & kUpdateMask);
  if (found == queue.end()) return EventOfNow(kNullEvent);

  const EventRecord event = found->event;
  queue.erase(found);
  // Put back behind the others, so that windows take turns: with updates for A and B queued,
  // successive calls return A, B, A until RestorePendingUpdate drops them.
  if (event.what == kUpdateEvent) queue.push_back({event, /*seen=*/true});
  return event;
}

EventRecord PeekQueuedEvent(EventMask mask) {
  if (gCurrentProcess->abortRequested()) return EventOfNow(kAbortEvent);
  EventQueue& queue = gQueues[gCurrentProcessNumber];
  const auto found = FindQueued(queue, mask & ~(kActivateMask | kUpdateMask));
  return found == queue.end() ? EventOfNow(kNullEvent) : found->event;
}

bool HasNewEvent(EventMask mask) {
  if (mask & kUpdateMask) CollectOwnUpdates();
  const EventQueue& queue = gQueues[gCurrentProcessNumber];
  return std::any_of(queue.begin(), queue.end(), [&](const QueuedEvent& queued) {
    return !queued.seen && Matches(queued.event, mask);
  });
}

bool IsEventQueued(int processNumber, int what) {
  const EventQueue& queue = gQueues[processNumber];
  return std::any_of(queue.begin(), queue.end(),
                     [&](const QueuedEvent& queued) { return queued.event.what == what; });
}

void FlushProcessEvents(EventMask mask) {
  TbxFlushEvents(mask);
  std::erase_if(gQueues[gCurrentProcessNumber], [&](const QueuedEvent& queued) {
    // Unlike Matches, this leaves kinds that have no mask bit in the queue.
    return (EventMaskOf(queued.event.what) & mask) != 0;
  });
}

void DropWindowEvents(const Window* window) {
  DropQueued(kUpdateEvent, window);
  DropQueued(kActivateEvent, window);
}

void DropProcessEvents(int processNumber) { gQueues.erase(processNumber); }

void PostEventToProcess(const EventRecord& event, int processNumber) {
  QueueEvent(processNumber, event);
}

bool WaitNextEventInProcess(EventMask mask, EventRecord& event) {
  if (gCurrentProcessNumber == kNoProcess) return TbxWaitNextEvent(mask, event, kSleepAlone);
  // An event that is here already comes first: the layer must not read on past a mouse-down
  // before its process has begun to track it.
  if (HasNewEvent(mask)) {
    SetProcessWakeTime(gCurrentProcessNumber, 0);
    CheckTimeSlice();
  } else if (gCurrentProcess->abortRequested()) {
    YieldProcess();
  } else {
    WaitForWakeUp();
  }
  // Looks again after the others have run. If the mask admits updates and only a seen one is left,
  // that update comes back instead of a null event.
  event = TakeQueuedEvent(mask);
  return event.what != kNullEvent;
}

bool GetProcessEvent(EventMask mask, EventRecord& event) {
  ClearProcessInCallback(gCurrentProcessNumber);
  return WaitNextEventInProcess(mask, event);
}

bool GetNextEventForProcess(EventMask mask, EventRecord& event, Ticks sleep) {
  SetProcessWakeTime(gCurrentProcessNumber, static_cast<uint32_t>(sleep));
  return GetProcessEvent(mask, event);
}

bool GetNextEventKeepingIdle(EventMask mask, EventRecord& event) {
  if (gCurrentProcessNumber == kNoProcess) return TbxGetNextEvent(mask, event);
  // Yields instead of waiting for a wake-up, so a process without events gets back to its work
  // with a null event.
  if (!HasNewEvent(mask)) YieldProcess();
  event = TakeQueuedEvent(mask);
  return event.what != kNullEvent;
}

}  // namespace zq

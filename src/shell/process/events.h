#pragma once

#include <functional>

#include "platform/ui/events.h"

// Only the scheduler reads the layer's events. It gives each to the process that owns the window
// concerned, and processes read from queues of their own.

namespace zq {

// Tells the user process that another process's window has come to the front.
inline constexpr int kFrontChangedEvent = 444;

// Waits for the running process's next event while the others run. False for a null event, which
// comes whenever the scheduler has nothing else. After an abort request the event is kAbortEvent.
bool WaitNextEventInProcess(EventMask mask, EventRecord& event);
bool GetProcessEvent(EventMask mask, EventRecord& event);
// The same, but the process sleeps until an event comes or the time has passed.
bool GetNextEventForProcess(EventMask mask, EventRecord& event, Ticks sleep);
// For a process that has work to get back to: the scheduler does not sleep meanwhile.
bool GetNextEventKeepingIdle(EventMask mask, EventRecord& event);

// Nothing happens when the process has ended.
void PostEventToProcess(const EventRecord& event, int processNumber);

// Sees every event before it is routed, null events too, and may change it or make it null.
inline std::function<void(EventRecord& event)> gEventObserver;
// Gets the high-level events, the request to quit among them, on the scheduler's stack. They wait
// in the layer while they are held.
inline std::function<void(const EventRecord& event)> gHighLevelEventHandler;
inline bool gHoldHighLevelEvents = false;

// The scheduler's side: waits for input and hands it out.
void RouteInput(Ticks sleep);
// The process that must get the event; 0 when it has been dealt with or is nobody's.
int RouteEvent(EventRecord& event);
// For the process that captures events: lets a click or key go where it would have gone.
void HandleWindowEventDefault(EventRecord event);
// Runs the window's draw procedure, if it has one, in its owner's context.
bool DrawWindowInOwner(Window* window);

}  // namespace zq

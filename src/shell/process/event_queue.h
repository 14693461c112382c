#pragma once

#include "platform/ui/events.h"

// The events that wait for each process.

namespace zq {

// A key repeat is dropped while another one waits, and a window has at most one update waiting.
void QueueEvent(int processNumber, const EventRecord& event);
// Takes what the layer wants redrawn of a window into its pending region, and tells its owner.
void QueueWindowUpdate(Window* window);
// Gives the pending region back to the layer, for the update that is about to begin.
void RestorePendingUpdate(Window* window);

// For the running process: input first, then activations, then updates. An update stays queued
// until it is begun. With nothing to give, a null event with the time, the mouse and the modifiers.
EventRecord TakeQueuedEvent(EventMask mask);
// Leaves the event in the queue, and sees neither activations nor updates.
EventRecord PeekQueuedEvent(EventMask mask);
// Whether the running process has an event that it has not seen yet.
bool HasNewEvent(EventMask mask);
bool IsEventQueued(int processNumber, int what);
// Drops these events from the running process's queue and from the layer's.
void FlushProcessEvents(EventMask mask);

void DropWindowEvents(const Window* window);
void DropProcessEvents(int processNumber);

}  // namespace zq

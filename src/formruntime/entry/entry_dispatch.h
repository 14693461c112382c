#pragma once

#include <array>

#include "formruntime/entry/entry_state.h"

namespace zq {

// The form runtime's own kinds of event, beside those of the layer.
inline constexpr int kEntryStartEvent = 16;
inline constexpr int kEntryCloseEvent = 17;
inline constexpr int kEntryIdleEvent = 18;
inline constexpr int kEntryAcceptEvent = 19;  // the message becomes 1 when accepting is refused
inline constexpr int kEntryResetEvent = 21;   // for the next record
inline constexpr int kEntryEndRecordEvent = 22;
inline constexpr int kEntryBeginChangesEvent = 31;
inline constexpr int kEntryShowChangesEvent = 32;
inline constexpr int kEntryOutsideCallEvent = 33;
inline constexpr int kEntryValidateEvent = 34;  // the message becomes 1 when the value is valid
inline constexpr int kEntryResizeEvent = 35;
inline constexpr int kEntryReservedEvent = 36;
inline constexpr int kEntryRequestsEvent = 37;  // only carries out what is pending
inline constexpr int kEntryAreaSaveEvent = 70;

// With the command key, either of these capitals has the cache written to disk.
inline std::array<char, 2> gFlushKeys = {};

// Runs the event's handler and then the requests that it left in `state.pending`. Dispatches nest.
// The current port and window are kept.
void DispatchEntryEvent(EntryState& state, EventRecord& event);
// Dispatches an event that has only a kind, and gives the message that is left in it.
uint32_t SendEntryEvent(EntryState& state, int what);

}  // namespace zq

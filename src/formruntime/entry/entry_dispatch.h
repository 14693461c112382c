#pragma once

#include <array>

#include "formruntime/entry/entry_state.h"

namespace zq {

// The form runtime's own kinds of event, beside those of the layer.
inline constexpr int kEntryStartEvent = 16;
inline constexpr int kEntryCloseEvent = 17;
inline constexpr int kEntryIdleEvent = 18;
inline constexpr int kEntryAcceptEvent = 19;  // asked by EntryMayAccept
inline constexpr int kEntryResetEvent = 21;   // for the next record
inline constexpr int kEntryEndRecordEvent = 22;
inline constexpr int kEntryBeginChangesEvent = 31;
inline constexpr int kEntryShowChangesEvent = 32;
inline constexpr int kEntryOutsideCallEvent = 33;
inline constexpr int kEntryValidateEvent = 34;  // asked by EntryValueIsValid
inline constexpr int kEntryResizeEvent = 35;
inline constexpr int kEntryReservedEvent = 36;
inline constexpr int kEntryRequestsEvent = 37;  // only carries out what is pending
inline constexpr int kEntryAreaSaveEvent = 70;

// With the command key, either of these capitals has the cache written to disk.
inline std::array<char, 2> gFlushKeys = {};

// Runs the event's handler and then the requests that it left in `state.pending`. Dispatches nest.
// The current port and window are kept. The reply is that of an owner's question (below), and
// kNone for any other event or for a question that nothing answered.
EntryReply DispatchEntryEvent(EntryState& state, EventRecord& event);
// Dispatches an event that has only a kind.
void SendEntryEvent(EntryState& state, int what);

// The questions of the entry's owner, each dispatched as its event.
// Ends the entry in the current object and checks the mandatory fields: false when the record may
// not be saved. Unanswered, the record may be saved.
[[nodiscard]] bool EntryMayAccept(EntryState& state);
// Checks the current object's value. Unanswered, it is not valid.
[[nodiscard]] bool EntryValueIsValid(EntryState& state);

}  // namespace zq

#pragma once

// An entry is started, then ended and reset for each further record, then closed.

#include "formruntime/entry/entry_state.h"

namespace zq {

inline constexpr Error kErrFormNotFound{-9988};

// A start that is refused leaves the entry ended and cancelled; it must still be closed.
void StartEntry(EntryState& state);
void ResetEntry(EntryState& state);
void EndRecordEntry(EntryState& state);
// Gives back exactly what the start took.
void CloseEntry(EntryState& state);

void ReportFormNotFound();

// Whether the process is being aborted or the program is quitting.
bool IsStopRequested();

}  // namespace zq

#pragma once

#include <cstdint>

namespace zq {

struct ChartArea;

enum class SaveAnswer : int16_t { kNotAsked = 0, kSave = 1, kCancel = 2, kDiscard = 3 };

// Asks, in the host's form "ct_SaveChanges", whether to save the area's changes.
SaveAnswer AskSaveChanges(const ChartArea& area, bool cancelAllowed);

// Whether the caller may go on with what would lose the area's changes. Only an area whose save
// prompt is on and that holds changes is asked.
bool AskToSaveChanges(ChartArea& area, bool cancelAllowed);

}  // namespace zq

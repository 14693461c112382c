#pragma once

#include <cstdint>

namespace zq {

struct ChartArea;

enum class SaveAnswer : int16_t { kNotAsked = 0, kSave = 1, kCancel = 2, kDiscard = 3 };

// Asks, in the host's form "ct_SaveChanges", whether to save the area's changes.
SaveAnswer AskSaveChanges(const ChartArea& area, bool cancelAllowed);

// The ways of storing an area that an automatic save tried: its picture field, its data field
// and a document file.
enum AutoSaveWay : uint8_t { kSaveToPicture = 1, kSaveToData = 2, kSaveToFile = 4 };
// Asks, in the host's form "ct_AutoSaveError", which way to try next of those not yet failed:
// the chosen way, or 0 when the user cancelled or the dialog could not be opened.
uint8_t ShowAutoSaveError(const ChartArea& area, uint8_t failedWays);

// Asks, in the host's form "ct_MergeSelection", for the table whose selected records a merge
// print goes through, with the host's sort and search editors at hand; true when confirmed.
bool ChooseMergeTable(ChartArea& area, int16_t& table);

// Whether the caller may go on with what would lose the area's changes. Only an area whose save
// prompt is on and that holds changes is asked.
bool AskToSaveChanges(ChartArea& area, bool cancelAllowed);

}  // namespace zq

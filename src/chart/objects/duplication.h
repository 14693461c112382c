#pragma once

#include "chart/chart_area.h"

// Duplicating the selection: the copies join the area beside the originals and become the
// selection, as one undoable action.

namespace zq {

// Ten pixels right and down, in document units.
inline constexpr int32_t kDuplicateStep = 10 * kDocUnitsPerPixel;

// Copies the selected objects and places them: at the offset of the last duplication while that
// is the area's last action (a new selection ends it), else ten pixels right and down, else on the
// originals; the first offset that keeps every object on the page wins, and a refusal beeps once.
// A full area shows error 26 and changes nothing.
void DuplicateSelection(ChartArea& area);

}  // namespace zq

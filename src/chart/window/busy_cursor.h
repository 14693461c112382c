#pragma once

#include "chart/chart_area.h"

// The watch while the module works. Busy sections nest: only the first shows the watch, and only
// the last end sets the cursor that the work leaves the user with.

namespace zq {

// The module's arrow: the layer's own arrow cursor.
inline constexpr int kModuleArrowCursor = 14500;
inline constexpr int kModuleIBeamCursor = 1;

void BeginBusyCursor(ChartArea& area);
// True when the outermost section ended.
bool EndBusyNesting();
void EndBusyCursor(ChartArea& area, int cursor = kModuleArrowCursor);
// A cursor of the module's (14500 standing for the layer's arrow); a missing one changes nothing.
void SetCursorById(int id);

}  // namespace zq

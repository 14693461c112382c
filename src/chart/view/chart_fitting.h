#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// Charts can be placed to fill a part of the area: the view (modes 1 and 2) or the whole document
// (mode 3). Such charts follow that part when it changes: the window is resized, the page laid
// out again, the window mode changed.

namespace zq {

inline constexpr uint8_t kFitToView = 2;
inline constexpr uint8_t kFitToDocument = 3;

// Where a chart of that mode goes, in screen coordinates, 10 pixels inside; empty when nothing
// is left.
Rect ComputeNewChartRect(ChartArea& area, uint8_t mode);
// Every chart of the mode, groups entered, takes the rectangle of its mode as its bounds; true
// when any did.
bool ClickInArea(ChartArea& area, uint8_t mode);

}  // namespace zq

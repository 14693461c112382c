#pragma once

#include <cstdint>

#include "chart/chart_area.h"

// Where an area draws: its own invisible window when it keeps one, else its editor window, else
// the host's port. An area made by the commands keeps one always; any other keeps one only while
// it is set to draw off the screen.

namespace zq {

class Port;

inline constexpr Error kErrNoOffscreenPort{60};

// A 1000 by 1000 window at (-32000, -32000), never shown; the current port stays.
[[nodiscard]] Error NewAreaOffscreen(ChartArea& area);
// Only an area that draws directly and was not made by the commands lets go of it.
void DisposeAreaOffscreen(ChartArea& area);
// Off the screen in the area's own window, or directly in the host's port.
[[nodiscard]] Error SetAreaDrawingMode(ChartArea& area, bool ownPort);
Port* AreaDrawingPort(const ChartArea& area);

}  // namespace zq

#pragma once

#include "chart/chart_area.h"

// The rulers count from the ruler origin (the document's top-left corner moved by the ruler
// offsets) in steps that double until a step is at least 24 pixels wide; each interval between
// labelled ticks is subdivided by halves while the subdivision count is even, then in equal
// parts.

namespace zq {

void DrawHorizontalRuler(ChartArea& area, const Rect& band);
void DrawVerticalRuler(ChartArea& area, const Rect& band);

}  // namespace zq

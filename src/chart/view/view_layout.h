#pragma once

#include "chart/chart_area.h"

// An area's content is cut into bands: the tool band at the top, the rulers, the scroll bars, and
// what is left, the view, in which the objects appear; its top-left corner is the area's origin.

namespace zq {

inline constexpr int kToolBandHeight = 27;
inline constexpr int kHRulerHeight = 16;
inline constexpr int kVRulerWidth = 24;

void ComputeContentRect(ChartArea& area);
void LayoutRulerRects(ChartArea& area);

// Redraws what of the area lies in the screen rectangle: the objects within 15 pixels of it,
// clipped to the view.
void DrawAreaContents(ChartArea& area, const Rect& rect);

}  // namespace zq

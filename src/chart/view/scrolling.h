#pragma once

#include <vector>

#include "chart/chart_area.h"

// The view moves over the document's page. Scroll bars count 8-pixel steps from -n to n, n being
// half the page's excess over the view, so that 0 shows the page centred. Each zoom remembers
// the position last shown at it until the user scrolls.

namespace zq {

inline constexpr int kScrollStep = 8;

struct ScrollBarState {
  int minimum = 0, maximum = 0, value = 0;
  constexpr bool operator==(const ScrollBarState&) const = default;
};
struct AreaScrollState {
  ScrollBarState horizontal, vertical;
};
AreaScrollState ComputeScrollState(const ChartArea& area);

// Shows the document point at the view's top-left corner (or its centre), kept within the page.
void ScrollToPosition(ChartArea& area, bool centred, DocPoint point);

// A factor of 0 is taken from the zoom; a zoom of 0 from the factor.
void ZoomAbout(ChartArea& area, bool centred, DocPoint point, Fixed factor, Fixed zoom);
void RememberZoomPosition(ChartArea& area);
void ZoomToRemembered(ChartArea& area, DocPoint point, Fixed zoom);

}  // namespace zq

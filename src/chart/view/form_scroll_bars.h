#pragma once

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// An interactive area in a host's form has scroll bars of its own, in the host's window, 13
// pixels wide along the bottom and right of its content, with the grow box in their corner. They
// are made with the area and go with it; while the area shows in a window of its own they are
// hidden, and they come back when it returns.

namespace zq {

void NewFormAreaScrollBars(ChartArea& area);
void DisposeFormScrollBars(ChartArea& area);
// The form's bars hidden (when the area opens its own window) or taken up again (when it is
// back, placed for its content).
void HideFormScrollBars(ChartArea& area);
void RestoreFormScrollBars(ChartArea& area);
bool HasFormScrollBars(const ChartArea& area);

// The bars shown, the zoom box beside the lower one and the grow box in their corner.
void DrawFormScrollBars(ChartArea& area);
// Active bars take clicks; an inactive area's are drawn without their arrows and thumb.
void HiliteFormScrollBars(ChartArea& area, bool active);
// A press on a bar shown scrolls the view; false when the point is on none.
bool ClickInFormScrollBar(ChartArea& area, Point point);
void MoveFormScrollBars(ChartArea& area, Point delta);
// After the content changed its size: the bars placed along it, their ranges set again.
void PlaceFormScrollBars(ChartArea& area);

}  // namespace zq

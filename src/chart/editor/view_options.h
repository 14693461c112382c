#pragma once

#include "chart/chart_area.h"

// The five view options of an area and the View menu's checks of them. Each option is stored with
// the area in its documents; a loaded or copied area applies them again.

namespace zq {

// Only an area in a form has the menu strip.
void SetMenuBandShown(ChartArea& area, bool shown);
void SetToolButtonsShown(ChartArea& area, bool shown);
void SetZoomButtonShown(ChartArea& area, bool shown);
void SetScrollBarsVisible(ChartArea& area, bool shown);  // both bars
void SetRulersShown(ChartArea& area, bool shown);        // both rulers
void SetZoomBoxShown(ChartArea& area, bool shown);
void ApplyAreaViewOptions(ChartArea& area);
// Items 1 to 5 toggle an option; item 1 does nothing outside a form.
void DoViewMenuCommand(ChartArea& area, int item);

}  // namespace zq

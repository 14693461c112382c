#pragma once

#include "chart/chart_area.h"

// The rulers count from the ruler origin (the document's top-left corner moved by the ruler
// offsets) in steps that double until a step is at least 24 pixels wide; each interval between
// labelled ticks is subdivided by halves while the subdivision count is even, then in equal
// parts.

namespace zq {

void DrawHorizontalRuler(ChartArea& area, const Rect& band);
void DrawVerticalRuler(ChartArea& area, const Rect& band);

// The markers: a dotted line in each ruler at the mouse (snapped to the grid), drawn in XOR. A
// shown marker crosses its band; an extended one runs on across the view.
void DrawHorizontalRulerMarker(const ChartArea& area, bool show, bool extend);
void DrawVerticalRulerMarker(const ChartArea& area, bool show, bool extend);
void UpdateRulerMarkers(ChartArea& area, Point mouse, bool hShow, bool hExtend, bool vShow,
                        bool vExtend);

// A press in the rulers' corner box drags the ruler origin out: released in the box, the origin
// goes back to the document's top-left corner. False for any other press, or while the origin is
// locked.
bool ClickInRuler(ChartArea& area, Point point);
// The markers follow the mouse across the view until it is released; the last mouse point.
Point TrackRulerOrigin(ChartArea& area, bool hShow, bool vShow);
void SetRulerOrigin(ChartArea& area, bool reset, Point point);

}  // namespace zq

#pragma once

#include "forms/graphs/graph_palette.h"

namespace zq {

// A click into a graph drawn in `rect` of the current port: a click on a legend's swatch lets the
// user choose that entry's pattern and colours, and the graph is redrawn.
void HandleGraphLegendClick(const GraphRecord& record, const Rect& rect, Point click);
// The legend cell (from 1) under the click, flashed until the button goes up; 0 for none.
int TrackPaletteCellClick(const GraphRecord& record, const Rect& rect, Point click);

// Runs the pattern dialog for one entry. True when it was closed with OK; only a chosen pattern,
// with its colours, is then stored.
bool EditPaletteCell(const PaletteCell& cell);

}  // namespace zq

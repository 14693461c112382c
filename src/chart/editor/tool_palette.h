#pragma once

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// The tool band at the top of an area: the seven tool buttons (arrow, text, line, rectangle,
// rounded rectangle, oval, polygon), the current one drawn pressed.

namespace zq {

inline constexpr int kToolButtonSize = 22;
inline constexpr int kToolButtonGap = 2;

Rect GetToolStripRect(const ChartArea& area);
Rect ToolButtonRect(const ChartArea& area, int tool);
// The enabled button under the point, or -1.
int ToolAtPoint(const ChartArea& area, Point point);
bool PointInToolPalette(const ChartArea& area, Point point);

void DrawToolPaletteButton(ChartArea& area, int tool, bool pressed);
void DrawAllToolButtons(ChartArea& area);
// The band with its buttons, when the tool buttons are shown.
void DrawToolStrip(ChartArea& area);

// Follows the mouse over the buttons; the release chooses. A double click on a shape tool keeps
// it for more than one shape; one on the arrow deselects everything.
void TrackToolPalette(ChartArea& area);

}  // namespace zq

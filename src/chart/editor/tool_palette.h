#pragma once

#include <optional>
#include <string_view>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// The tool band at the top of an area: at its left the chart button, then the seven tool buttons
// (arrow, text, line, rectangle, rounded rectangle, oval, polygon), the current one drawn
// pressed, then a message box that tells what lies under the mouse.

namespace zq {

inline constexpr int kToolButtonSize = 21;
inline constexpr int kChartButtonBandWidth = 38;
// After a rest of this long over a button, its tip is shown.
inline constexpr uint32_t kTipDelayTicks = 20;

// The whole band; the chart button's part of it; the tool buttons' part.
Rect GetToolStripRect(const ChartArea& area);
Rect GetZoomButtonBandRect(const ChartArea& area);
Rect GetToolButtonBandRect(const ChartArea& area);
Rect ZoomButtonRect(const ChartArea& area);
Rect ToolButtonRect(const ChartArea& area, int tool);
Rect ToolMessageRect(const ChartArea& area);
// The enabled button under the point, or -1.
int ToolButtonAtPoint(const ChartArea& area, Point point);
bool PointInToolPalette(const ChartArea& area, Point point);
bool PointInToolStrip(const ChartArea& area, Point point);

void DrawToolPaletteButton(ChartArea& area, int tool, bool pressed);
void DrawAllToolButtons(ChartArea& area);
void DrawZoomButton(ChartArea& area, bool pressed = false);
// Keeps the text (when one is given) as the band's message and shows the message in its box.
void DrawToolStripMessage(ChartArea& area, std::optional<std::string_view> text = std::nullopt);
// The band with its buttons and message, when the chart button or the tool buttons are shown.
void DrawToolStrip(ChartArea& area);

// Follows the mouse over the buttons; the release chooses. A double click on a shape tool keeps
// it for more than one shape; one on the arrow deselects everything.
void TrackToolPalette(ChartArea& area);
// The chart button: the kind menu of the one selected chart, else a new chart from the dialog.
void ClickInChartButton(ChartArea& area, Point point);
// While the area's window idles: the message of the button under the mouse, and its tip after a
// rest.
void TrackAreaHover(ChartArea& area);

}  // namespace zq

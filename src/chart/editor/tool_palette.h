#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// The tool band at the top of an area: at its left the chart button, then the seven tool buttons
// (arrow, text, line, rectangle, rounded rectangle, oval, polygon), the current one drawn
// pressed, then a message box that tells what lies under the mouse.

namespace zq {

enum ChartTool : uint8_t {
  kArrowTool = 0,
  kTextTool = 1,
  kLineTool = 2,
  kRectangleTool = 3,
  kRoundRectTool = 4,
  kOvalTool = 5,
  kPolygonTool = 6,
};
inline constexpr int kToolCount = 7;

// How a press with a tool acts: the arrow and the text tool choose, a shape tool sizes a copy of
// its template, a drawn tool (line, polygon) follows the mouse point by point.
enum class ToolClass : uint8_t { kChoosing = 0, kShape = 1, kDrawn = 2 };

// The face of a tool's button is icon 14500 + tool, the chart button's 14510. A button drawn
// with a negative icon number shows the face of the icon with the opposite number.
inline constexpr int16_t kFirstToolIcon = 14500;
inline constexpr int16_t kChartButtonIcon = 14510;

inline constexpr int kToolButtonSize = 21;
inline constexpr int kChartButtonBandWidth = 38;
// After a rest of this long over a button, its tip is shown.
inline constexpr uint32_t kTipDelayTicks = 20;

// Where the chart button and the seven tool buttons stand.
struct ToolStripLayout {
  Rect zoomButton;
  std::array<Rect, kToolCount> toolButtons;
};
ToolStripLayout LayoutToolStrip(const ChartArea& area);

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

// The current tool and the class of a press with it; a new copy of its template (a rectangle, a
// rounded rectangle or an oval on a 64-pixel square), or null for a tool without one.
void SetCurrentTool(ChartArea& area, uint8_t tool);
ToolClass GetToolShapeKind(const ChartArea& area);
std::unique_ptr<DrawObject> GetToolTemplate(const ChartArea& area);
// The line tool draws lines (0), the polygon tool polygons (1).
uint8_t GetToolLineKind(const ChartArea& area);
// Makes the tool current, its button drawn pressed and the old one's plain.
void SelectTool(ChartArea& area, uint8_t tool);
// A disabled button is greyed and takes no clicks.
void SetToolButtonState(ChartArea& area, int tool, bool disabled);

// A raised button face with the icon's face on it, sunk while highlighted, greyed when dimmed.
void DrawToolBandButton(ChartArea& area, bool highlighted, bool dimmed, int icon, const Rect& r);
void DrawToolButtonAt(ChartArea& area, bool highlighted, int tool);
// The button drawn again in the active area's band, clipped to the band.
void RedrawToolButton(ChartArea& area, int tool, bool highlighted);
// The current tool's button, pressed.
void DrawToolPaletteButton(ChartArea& area);
// Every tool button plain.
void DrawAllToolButtons(ChartArea& area);
void DrawZoomButton(ChartArea& area, bool pressed = false);
void InvalToolBand(const ChartArea& area);
// Keeps the text (when one is given) as the band's message and shows the message in its box.
void DrawToolStripMessage(ChartArea& area, std::optional<std::string_view> text = std::nullopt);
// The band with its buttons and message, when the chart button or the tool buttons are shown.
void DrawToolStrip(ChartArea& area);

// Follows the mouse over the buttons; the release chooses. A double click on a shape tool keeps
// it for more than one shape; one on the arrow deselects everything.
void TrackToolPalette(ChartArea& area);
// The chart button: the kind menu of the one selected chart, else a new chart from the dialog.
void ClickInChartButton(ChartArea& area, Point point);
// While the area's window (its own, or the host's that holds it) idles: the message of the button
// under the mouse, and its tip after a rest.
void TrackAreaHover(ChartArea& area);

}  // namespace zq

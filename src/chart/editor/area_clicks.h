#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "chart/editor/tool_palette.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pattern.h"
#include "platform/ui/menus.h"

// A mouse-down in an area, sorted by the part it hit, and the seven tools: the arrow selects,
// moves and resizes; the text tool enters texts; the shape tools make lines, rectangles, rounded
// rectangles, ovals and polygons.

namespace zq {

// What the chart button and the kind pop-up ask of the chart engine, which installs them at
// start-up; without it they do nothing.
struct ChartKindCalls {
  Error (*changeKindFromMenu)(ChartArea& area, DrawObject& chart, int16_t item) = nullptr;
  Error (*newChartFromDialog)(ChartArea& area, bool reportErrors) = nullptr;
  // Lets the chart, moved by (dh, dv) to where it stands on the screen, drag its selected part
  // from the point; true when the part moved.
  bool (*dragChartPart)(ChartArea& area, int dh, int dv, Point point, ChartRecord& chart) = nullptr;
  // The handles of a selected chart: its selected part's marks, else its frame handles.
  void (*drawChartFeedback)(ChartArea& area, const DrawObject& chart) = nullptr;
};
inline ChartKindCalls gChartKindCalls;

// The pop-up menus of the chart kinds, one for each family.
inline constexpr int k2DKindMenuId = 14526;
inline constexpr int k3DKindMenuId = 14527;

// A click at the local point of the area's port: in the content, the chart button, the tool
// buttons or the rulers' corner.
void UpdateAreaRegion(ChartArea& area, Point point);
void ClickInContent(ChartArea& area, Point point);
void ClickWithArrowTool(ChartArea& area, Point point);
// With Shift each object the marquee hits toggles; without, what it hits is the selection.
void MarqueeSelect(ChartArea& area, Point point);
// The rectangle dragged, in the port; empty when the button came up without a move.
Rect TrackMarquee(ChartArea& area, Point point);
// The marquee's frame between the anchor and the mouse, in the pattern; its rectangle.
Rect DrawMarquee(const ChartArea& area, const Pattern& pattern, DocPoint anchor, Point mouse);
// The rectangle of a new text, dragged from the press; false when it stayed narrower than
// 18 pixels.
bool TrackTextRect(ChartArea& area, Point point, DocRect& rect);
// A shape tool sizes a copy of its template; a drawn tool makes a line or a polygon.
void CreateObjectWithTool(ChartArea& area, ToolClass toolClass, Point point);
// The text object under the point or up to 6 pixels (at 100 %) beside it, the one being typed in
// first; turned texts are not found.
DrawObject* FindTextObjectAtPoint(ChartArea& area, Point point);
void ClickWithTextTool(ChartArea& area, Point point);
// An Option-click in the edited text: a link to the host's field under the click, at the selection.
void LinkFieldAtClick(ChartArea& area, bool shift, Point point);
// The rectangle of a text made by a click: a 200-pixel square below the point.
DocRect DefaultTextRect(const ChartArea& area, DocPoint point);

// A click on the one selected chart: a Command-click picks the part under it, a click on the
// picked part drags it. Answers whether the chart took the click.
bool ClickInSelectedChart(ChartArea& area, bool partClick, Point point, DrawObject& object);
void DeselectChartParts(ChartArea& area);
// The kind menu of the chart's family at the local point; a choice changes the chart's kind.
void ChartKindPopup(ChartArea& area, Point point, DrawObject& chart);
// The menu popped up at the local point, inserted among the submenus while it is open; the
// choice, or nothing.
MenuChoice PopUpMenuAt(ChartArea& area, Menu* menu, Point point);
// Nothing here calls this: nothing changes the handle mode; an area keeps its first one.
void SetHandleMode(ChartArea& area, uint8_t mode);
void SelectObjectAndScroll(ChartArea& area, uint8_t tool);
// A tool chosen with a double click stays after it made an object.
void ChooseTool(ChartArea& area, uint8_t tool, bool doubleClick);
void DeselectAll(ChartArea& area);

// The area's view drawn again: its objects, and its selection handles while it is active.
void RedrawAreaView(ChartArea& area);

}  // namespace zq

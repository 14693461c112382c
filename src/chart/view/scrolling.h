#pragma once

#include <vector>

#include "chart/chart_area.h"

// The view moves over the document's page. Scroll bars count 8-pixel steps from -n to n, n being
// half the page's excess over the view, so that 0 shows the page centred. Each zoom remembers
// the position last shown at it until the user scrolls.

namespace zq {

struct Control;

inline constexpr int kScrollStep = 8;
inline constexpr int kScrollArrowPixels = 32;

struct ScrollBarState {
  int minimum = 0, maximum = 0, value = 0;
  constexpr bool operator==(const ScrollBarState&) const = default;
};
struct AreaScrollState {
  ScrollBarState horizontal, vertical;
};
AreaScrollState ComputeScrollState(const ChartArea& area);
// The bars' ranges and values set from the page and the position, and the bars shown drawn.
void UpdateScrollBars(ChartArea& area);

// Shows the document point at the view's top-left corner (or its centre), kept within the page.
// With `redraw` the view is drawn again; without, the pixels are scrolled in whole bar steps
// (an area without bars moves and draws again).
void ScrollToPosition(ChartArea& area, bool redraw, bool centred, DocPoint point);
// Moves the pixels (by at most 4096 of them) and the document origin (by all of them), and draws
// what the move uncovered.
void ScrollContentBy(ChartArea& area, int dh, int dv);
void MoveDocumentOrigin(ChartArea& area, int32_t dh, int32_t dv);
void ScrollByPixels(ChartArea& area, int dh, int dv);
void ScrollBarBy(ChartArea& area, Control* bar, int pixels);

// A press in a scroll bar: the arrows and the page parts scroll while the mouse is held, the
// thumb once when it is released.
void TrackAreaScrollBar(ChartArea& area, Control* bar, int part, Point point);
// One step of a held arrow or page part: the bar moves by the part's step, within its range, and
// the view with it.
void ScrollBarAction(ChartArea& area, Control* bar, int part);
int HorizontalScrollStep(const ChartArea& area, int part);
int VerticalScrollStep(const ChartArea& area, int part);
// How far the bar can move by `pixels`, in whole steps; the bar is not changed.
// Nothing here calls this: auto-scroll works the move out itself; a form's area may lack bars.
int GetScrollBarMove(const ChartArea& area, int pixels, int step, const Control* bar);
// Where a drag outside the view would scroll; false when it would not.
bool GetAutoScrollAmounts(const ChartArea& area, Point point, int& dh, int& dv);

// An update waiting for the current port's window, drawn at once so that a scroll never moves
// pixels that were never drawn.
bool TakePendingUpdate(const ChartArea& area);
void DrawPendingUpdate(ChartArea& area);

// The positions remembered for each zoom. Indexes count from 1; 0 is none.
inline constexpr size_t kMaxZoomHistory = 2730;
std::vector<ZoomPosition> NewZoomHistory(size_t count);
void ClearZoomHistory(ChartArea& area);
size_t FindZoomEntry(const std::vector<ZoomPosition>& history, Fixed zoom);
// 0, and nothing added, when the history is full.
size_t AppendZoomEntry(std::vector<ZoomPosition>& history, const ZoomPosition& entry);

// The zoom at which the whole document and an inch round it fit, never above 100 %.
Fixed GetFitZoom(const ChartArea& area);
// A factor of 0 is taken from the zoom; a zoom of 0 from the factor.
void ZoomAbout(ChartArea& area, bool centred, DocPoint point, Fixed factor, Fixed zoom);
void RememberZoomPosition(ChartArea& area);
void ZoomToRemembered(ChartArea& area, DocPoint point, Fixed zoom);

// The box left of the horizontal bar showing the zoom in per cent.
Rect GetZoomBoxRect(const ChartArea& area);
void InvalZoomBox(const ChartArea& area);
void DrawZoomBox(ChartArea& area);
// The zoom as the box shows it: one decimal at most, the module's separator, no percent sign.
std::string ZoomBoxText(Fixed zoom);

}  // namespace zq

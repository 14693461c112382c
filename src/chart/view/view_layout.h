#pragma once

#include "chart/chart_area.h"

// An area's content is cut into bands: the tool band at the top, the rulers, the scroll bars, and
// what is left, the view, in which the objects appear; its top-left corner is the area's origin.
// All clipping and invalidation stays within the area's host rectangle.

namespace zq {

struct Window;

inline constexpr int kToolBandHeight = 27;
inline constexpr int kHRulerHeight = 16;
inline constexpr int kVRulerWidth = 24;
inline constexpr int kZoomBoxWidth = 32;
inline constexpr int16_t kHorizontalBarReference = 1;
inline constexpr int16_t kVerticalBarReference = 2;

bool ToolBandShown(const ChartArea& area);

void ComputeContentRect(ChartArea& area);
// The origin follows the view's top-left corner.
void UpdateAreaOrigin(ChartArea& area);
void LayoutRulerRects(ChartArea& area);
// The area's bands laid out again, and the view kept at its document position (or fitted again
// when the area was zoomed to fit).
void RelayoutAreaView(ChartArea& area);

// Clipping: the rectangle within the host rectangle; the whole content; the view.
void ClipToViewRect(const ChartArea& area, const Rect& rect);
void ClipToFrame(const ChartArea& area);
void ClipToAreaView(const ChartArea& area);

// Invalidation, cut to the host rectangle.
void InvalAreaRect(const ChartArea& area, const Rect& rect);
void InvalAreaContent(const ChartArea& area);
void InvalContentRect(const ChartArea& area, const Rect& rect);
void InvalRulers(const ChartArea& area);
// An object within 15 pixels of the view: its screen rectangle with its handles.
void InvalObject(const ChartArea& area, const DrawObject& object);
// Nothing here calls this: removals redraw the whole view, which covers where objects stood.
void InvalObjectList(const ChartArea& area, const ObjectList& list);

// The page, at least the smallest page wide and high (centred on the document's h 0 and v 0
// when it is smaller), with the margins round it.
DocRect GetDocumentBounds(const ChartArea& area);
// The content less the scroll bars shown, and its centre.
Rect GetScrollFrameRect(const ChartArea& area);
// Nothing here calls this: zooms and scrolls here centre on a document point, not the frame.
Point GetScrollFrameCentre(const ChartArea& area);
Rect GetGrowBoxRect(const ChartArea& area);
// Nothing here calls this: toggling the bars invalidates the area's whole rectangle.
void InvalGrowBox(const ChartArea& area);
// The document's pages: what the scroll bars count over.
DocRect GetPageRect(const ChartArea& area);

// Handles drawn in XOR, so that drawing them again takes them away; only while the area is active
// and only for objects near the view. A selection change toggles its handles off and on.
void DrawObjectFeedback(ChartArea& area, const DrawObject& object);
void DrawSelectionHandles(ChartArea& area, const std::vector<DrawObject*>& objects);
void ToggleSelectionHandles(ChartArea& area);
// A chart's picked part (what its handles show) becomes `value`, its handles drawn off and on.
void UpdateObjectFeedbackValue(ChartArea& area, int32_t value, DrawObject& object);

// The scroll bars of an editor window: made once with it, then only placed.
void NewAreaScrollBars(ChartArea& area, Window* window);
void PlaceHorizontalScrollBar(ChartArea& area);
void PlaceVerticalScrollBar(ChartArea& area);

// Redraws what of the area lies in the screen rectangle: the page frame, the objects within 15
// pixels of it (the text being typed in last, on a cleared ground), the selection's handles
// while the area is active, and the rulers, clipped to the view.
void DrawAreaContents(ChartArea& area, const Rect& rect);
// The document's frame with its shadow, and the page's boundary in grey, when they are shown.
void DrawPageFrame(ChartArea& area, const Rect& rect);
// The text being typed in, laid out again where it now shows.
void RelayoutEditedText(ChartArea& area);

}  // namespace zq

#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port.h"
#include "platform/graphics/region.h"

// What every chart kind draws with: the record's pen, fill and text attributes applied to the
// current port, lines centred on their coordinates whatever the pen's width, framed and filled
// parts, and the plot's background, frame and shadow. The area's chart drawing modes
// (`ChartArea::chartDrawing`) turn every colour black, thicken thin pens for hit tests, and
// write pen sizes as picture comments while a picture is recorded.

namespace zq {

// Pen widths are in 1/1024 pixel.
inline constexpr int16_t kThickHitPenWidth = 3072;
inline constexpr int16_t kLegendSwatchPenLimit = 4096;

// The pen and the foreground colour, as drawing found them.
struct SavedPenAndColour {
  PenState pen;
  RGBColor foreground;
};
SavedPenAndColour SavePenAndColor(const ChartArea& area);
// Also resets the pen-centring offsets from the saved pen size.
void RestorePenAndColor(ChartArea& area, const SavedPenAndColour& saved);

// Sets the pen and the centring offsets (1 - size) >> 1 that the line routines add.
void SetChartPenSize(ChartArea& area, int width, int height);
void ChartMoveTo(const ChartArea& area, int h, int v);
void ChartLineTo(const ChartArea& area, int h, int v);
// Four centred lines round the rectangle, from its top-left corner.
void FrameRectLines(const ChartArea& area, const Rect& rect);

// The solid or the empty pattern by the shade of a kind-1 attribute.
Pattern FillPatternFromFlag(int16_t shade);
void SetChartForeColour(const ChartArea& area, PackedColour colour);

// Sets pattern, colour and a square pen from the attributes; answers the pen's width in pixels
// (at least 1; three pixels at least while thick hit testing).
int ApplyPenAttributes(ChartArea& area, const PenAttributes& pen);
// False (and nothing set) for a fill of kind 0; otherwise sets a 1 x 1 pen and the colour, and
// gives the pattern to fill with.
bool ApplyFillAttributes(ChartArea& area, const FillAttributes& fill, Pattern& pattern);
void FillWithAttributes(ChartArea& area, const Rect& rect, const FillAttributes& fill);
// Nothing for a pen of kind 0. The limited form cuts widths above 4096 (legend swatches).
void FrameWithPen(ChartArea& area, const Rect& rect, const PenAttributes& pen);
void FrameWithPenLimited(ChartArea& area, const Rect& rect, const PenAttributes& pen);
void ApplyTextAttributes(const ChartArea& area, const TextAttributes& text);

// The clip becomes the rectangle within the region.
void ClipToRectAndRegion(ChartArea& area, const Rect& rect, const Region& region);
// The plot one pixel larger to the bottom and right, with its shadow bands when it has a shadow.
Region PlotWithShadowRegion(const ChartRecord& chart);
void ClipToPlotWithShadow(ChartArea& area, const Region& region, const ChartRecord& chart);
void ClipToPlot(ChartArea& area, const Region& region, const ChartRecord& chart);

// Outlines (or fills) the band from the segment (1, 2) to the same segment moved by (dh, dv).
void DrawShadowEdge(const ChartArea& area, int h1, int v1, int h2, int v2, int dh, int dv);
void FillShadowEdge(const ChartArea& area, int h1, int v1, int h2, int v2, int dh, int dv,
                    const Pattern& pattern);

// The plot's fill and frame, with the shadow bands. Both leave pen and colour as they were.
void DrawPlotBackground(ChartArea& area, const ChartRecord& chart);
void DrawPlotFrame(ChartArea& area, bool horizontal, const ChartRecord& chart);

// The 2D part of a record; a 3D record answers none.
const Chart2DPart* Part2D(const ChartRecord& chart);
Chart2DPart* Part2D(ChartRecord& chart);

}  // namespace zq

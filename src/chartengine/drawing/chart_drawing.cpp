/*
 * Applies pen, fill and text attributes to the current port and uses them to draw frames, clips
 * and the plot with its shadow. Lines go through ChartMoveTo and ChartLineTo, which add offsets
 * kept in the area's chartDrawing; SetChartPenSize and RestorePenAndColor keep these in step with
 * the port's pen, so chart code should change the pen through them. The plot's background and
 * frame share ShadowEdges to find which sides cast a band, then fill or outline each band. Both
 * save the pen and colour first and restore them last. The clipping routines replace the port's
 * clip and leave putting it back to the caller.
 */
#include "chartengine/drawing/chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chart/objects/object_drawing.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "chart/view/module_colours.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"

namespace zq {
namespace {

// The pen hangs to the right of and below its position, so it is moved back by half its size.
// Sizes 1, 2, 3, 4 and 5 give 0, -1, -1, -2 and -2; the shift rounds down, so an even pen has its
// extra pixel on the left or top.
int16_t CentringOffset(int size) { return int16_t((1 - size) >> 1); }

bool ShadowShown(const Chart2DPart& part) { return part.shadowH != 0 || part.shadowV != 0; }

// The plot as the background fills it: one pixel larger to the bottom and right.
Rect FilledPlot(const ChartRecord& chart) {
  Rect plot = chart.plot;
  ++plot.bottom;
  ++plot.right;
  return plot;
}

// The two edges of the plot that face the shadow: the vertical one on the side of dh, the
// horizontal one on the side of dv. Each is a segment (h1, v1) to (h2, v2); none for an offset
// of 0.
struct Edge {
  int h1, v1, h2, v2;
};
// At most two edges come back, one for each direction: dh = 5 and dv = -3 give the right and the
// top edge.
std::vector<Edge> ShadowEdges(const Rect& plot, int dh, int dv) {
  std::vector<Edge> edges;
  if (dh > 0) edges.push_back({plot.right, plot.top, plot.right, plot.bottom});
  if (dh < 0) edges.push_back({plot.left, plot.top, plot.left, plot.bottom});
  if (dv > 0) edges.push_back({plot.left, plot.bottom, plot.right, plot.bottom});
  if (dv < 0) edges.push_back({plot.left, plot.top, plot.right, plot.top});
  return edges;
}

// Notes in the picture that lines are one pixel wide again, so that a wide pen doesn't carry over
// to what is recorded next. The size is set after the comment because the comment's own drawing
// disturbs the pen.
void RecordUnitPen(ChartArea& area) {
  if (!area.chartDrawing.recordingPicture) return;
  NewPenSizeComment({1, 1});
  SetChartPenSize(area, 1, 1);
}

}  // namespace

const Chart2DPart* Part2D(const ChartRecord& chart) { return std::get_if<Chart2DPart>(&chart.part); }
Chart2DPart* Part2D(ChartRecord& chart) { return std::get_if<Chart2DPart>(&chart.part); }

SavedPenAndColour SavePenAndColor(const ChartArea&) {
  return {TbxGetPenState(), TbxGetForeColor()};
}

void RestorePenAndColor(ChartArea& area, const SavedPenAndColour& saved) {
  TbxSetPenState(saved.pen);
  TbxRGBForeColor(saved.foreground);
  area.chartDrawing.penOffsetH = CentringOffset(saved.pen.size.h);
  area.chartDrawing.penOffsetV = CentringOffset(saved.pen.size.v);
}

void SetChartPenSize(ChartArea& area, int width, int height) {
  TbxPenSize(width, height);
  area.chartDrawing.penOffsetH = CentringOffset(width);
  area.chartDrawing.penOffsetV = CentringOffset(height);
}

void ChartMoveTo(const ChartArea& area, int h, int v) {
  // With a pen of 3 a line at 10 starts at 9 and covers 9 to 11.
  TbxMoveTo(h + area.chartDrawing.penOffsetH, v + area.chartDrawing.penOffsetV);
}

void ChartLineTo(const ChartArea& area, int h, int v) {
  TbxLineTo(h + area.chartDrawing.penOffsetH, v + area.chartDrawing.penOffsetV);
}

// The lines run on the right and bottom coordinates themselves, not just inside them as a framed
// rectangle's would. FilledPlot adds its extra pixel to reach these lines.
void FrameRectLines(const ChartArea& area, const Rect& rect) {
  ChartMoveTo(area, rect.left, rect.top);
  ChartLineTo(area, rect.right, rect.top);
  ChartLineTo(area, rect.right, rect.bottom);
  ChartLineTo(area, rect.left, rect.bottom);
  ChartLineTo(area, rect.left, rect.top);
}

// Any shade but 0 is solid.
Pattern FillPatternFromFlag(int16_t shade) { return shade ? kBlackPattern : kWhitePattern; }

void SetChartForeColour(const ChartArea& area, PackedColour colour) {
  if (area.chartDrawing.blackAndWhite)
    SetForeColourBlack();
  else
    SetChartForeColour(colour);
}

int ApplyPenAttributes(ChartArea& area, const PenAttributes& pen) {
  // Pattern and colour of the attributes are both ignored in this mode, so even an empty or white
  // pen draws solid black.
  if (area.chartDrawing.blackAndWhite) {
    TbxPenPat(kBlackPattern);
    TbxRGBForeColor(kBlackRGB);
  } else {
    // Kind 2 brings its own pattern, and other kinds choose solid or empty by their shade. Kind 0
    // isn't refused here; FrameWithPen and DrawPlotFrame test for it first.
    TbxPenPat(pen.kind == 2 ? Pattern(pen.pattern) : FillPatternFromFlag(pen.Shade()));
    SetChartForeColour(area, pen.colour);
  }
  int16_t width = pen.width;
  // Raised before scaling, so a hairline becomes 3072 / 1024 = 3 pixels and the picture comment
  // below gets the same raised width.
  if (area.chartDrawing.thickHitTest && width < kThickHitPenWidth) width = kThickHitPenWidth;
  const int pixels = std::max(1, ScaleDownBy1024(width));
  SetChartPenSize(area, pixels, pixels);
  if (area.chartDrawing.recordingPicture) {
    NewPenSizeComment(GetScaledPenSize(width));
    SetChartPenSize(area, pixels, pixels);  // the comment's drawing reset the pen
  }
  return pixels;
}

bool ApplyFillAttributes(ChartArea& area, const FillAttributes& fill, Pattern& pattern) {
  // The pattern is left untouched, so callers must use it only after true.
  if (fill.kind == 0) return false;
  SetChartPenSize(area, 1, 1);
  if (area.chartDrawing.blackAndWhite) {
    // Fills solid black even where the shade would choose the empty pattern.
    pattern = kBlackPattern;
    TbxRGBForeColor(kBlackRGB);
    return true;
  }
  pattern = fill.kind == 2 ? Pattern(fill.pattern) : FillPatternFromFlag(fill.Shade());
  SetChartForeColour(area, fill.colour);
  return true;
}

void FillWithAttributes(ChartArea& area, const Rect& rect, const FillAttributes& fill) {
  Pattern pattern;
  if (ApplyFillAttributes(area, fill, pattern)) TbxFillRect(rect, pattern);
}

// Leaves a 1 x 1 pen but keeps the pen's pattern and colour in the port; callers that need the old
// ones must save them.
void FrameWithPen(ChartArea& area, const Rect& rect, const PenAttributes& pen) {
  if (pen.kind == 0) return;
  ApplyPenAttributes(area, pen);
  FrameRectLines(area, rect);
  RecordUnitPen(area);
  SetChartPenSize(area, 1, 1);
}

void FrameWithPenLimited(ChartArea& area, const Rect& rect, const PenAttributes& pen) {
  // Works on a copy, so the record keeps its full width. A pen of 10240 is framed here at 4 pixels
  // instead of 10.
  PenAttributes limited = pen;
  limited.width = std::min(limited.width, kLegendSwatchPenLimit);
  FrameWithPen(area, rect, limited);
}

void ApplyTextAttributes(const ChartArea& area, const TextAttributes& text) {
  TbxTextFont(text.font);
  TbxTextSize(text.size);
  TbxTextFace(text.style);
  SetChartForeColour(area, text.colour);
}

void ClipToRectAndRegion(ChartArea&, const Rect& rect, const Region& region) {
  TbxSetClip(Region(rect).Intersection(region));
}

Region PlotWithShadowRegion(const ChartRecord& chart) {
  const Rect plot = FilledPlot(chart);
  const Chart2DPart* part = Part2D(chart);
  if (!part || !ShadowShown(*part)) return plot;
  // The plot swept along the shadow's offset: one rectangle a pixel of the sweep.
  const int dh = part->shadowH, dv = part->shadowV;
  // At least 1, because ShadowShown has ruled out two zero offsets, so the division below is
  // defined. For dh = 4 and dv = -2 the five rectangles move by (0, 0), (1, 0), (2, -1), (3, -1)
  // and (4, -2). Neighbours differ by at most a pixel each way, so the sweep has no gaps.
  const int steps = std::max(std::abs(dh), std::abs(dv));
  std::vector<Rect> rects;
  rects.reserve(size_t(steps) + 1);
  for (int k = 0; k <= steps; ++k) rects.push_back(plot.Moved(dh * k / steps, dv * k / steps));
  return Region::FromRects(rects);
}

void ClipToPlotWithShadow(ChartArea&, const Region& region, const ChartRecord& chart) {
  TbxSetClip(PlotWithShadowRegion(chart).Intersection(region));
}

void ClipToPlot(ChartArea& area, const Region& region, const ChartRecord& chart) {
  // A 3D record has no 2D part and is clipped to the filled plot alone.
  const Chart2DPart* part = Part2D(chart);
  if (part && ShadowShown(*part))
    ClipToPlotWithShadow(area, region, chart);
  else
    ClipToRectAndRegion(area, FilledPlot(chart), region);
}

// Traces the band with the pen already set, through the centring offsets; the last line runs along
// the edge of the plot itself.
void DrawShadowEdge(const ChartArea& area, int h1, int v1, int h2, int v2, int dh, int dv) {
  ChartMoveTo(area, h1, v1);
  ChartLineTo(area, h1 + dh, v1 + dv);
  ChartLineTo(area, h2 + dh, v2 + dv);
  ChartLineTo(area, h2, v2);
  ChartLineTo(area, h1, v1);
}

void FillShadowEdge(const ChartArea&, int h1, int v1, int h2, int v2, int dh, int dv,
                    const Pattern& pattern) {
  Polygon band;
  // The points go out along one end, across the moved segment and back, closing on the first.
  band.points = {{h1, v1}, {h1 + dh, v1 + dv}, {h2 + dh, v2 + dv}, {h2, v2}, {h1, v1}};
  TbxFillPoly(band, pattern);
  // The polygon's inside leaves its lower and right edges out: draw them with the pattern.
  const ScopedPen keep;
  TbxPenPat(pattern);
  TbxPenSize(1, 1);
  DrawPolyline({{h1 + dh, v1 + dv}, {h2 + dh, v2 + dv}});
}

void DrawPlotBackground(ChartArea& area, const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  if (!part || part->plotBackground.kind == 0) return;
  const SavedPenAndColour saved = SavePenAndColor(area);
  Pattern pattern;
  if (ApplyFillAttributes(area, part->plotBackground, pattern)) {
    TbxFillRect(FilledPlot(chart), pattern);
    // The bands start from the plot's own edges, not the enlarged ones, so they join the lines
    // that DrawPlotFrame draws.
    for (const Edge& edge : ShadowEdges(chart.plot, part->shadowH, part->shadowV))
      FillShadowEdge(area, edge.h1, edge.v1, edge.h2, edge.v2, part->shadowH, part->shadowV,
                     pattern);
  }
  RestorePenAndColor(area, saved);
}

void DrawPlotFrame(ChartArea& area, bool horizontal, const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  if (!part || part->plotFrame.kind == 0) return;
  const SavedPenAndColour saved = SavePenAndColor(area);
  ApplyPenAttributes(area, part->plotFrame);
  // The frame ends where the value axis ends, which may fall short of the plot's far side.
  Rect framed = chart.plot;
  // An axis from 0 to 50 at 4 pixels a unit reaches 200 pixels. In an upright plot from 10 to 250
  // down, the frame then runs from 50 to 250, or from 10 to 210 when the axis is reversed.
  const double span = (chart.axisMaximum - chart.axisMinimum) * chart.pixelsPerUnit;
  // Limited before the cast, as a double out of range has no defined int value. A span that isn't
  // finite counts as 0 and shrinks the frame to the line where the axis starts.
  const int extent = std::isfinite(span) ? int(std::clamp(span, -32767.0, 32767.0)) : 0;
  const bool reversed = part->axes[1].reversed != 0;
  if (!horizontal) {
    if (reversed)
      framed.bottom = std::min(framed.bottom, framed.top + extent);
    else
      framed.top = std::max(framed.top, framed.bottom - extent);
  } else if (reversed) {
    framed.left = std::max(framed.left, framed.right - extent);
  } else {
    framed.right = std::min(framed.right, framed.left + extent);
  }
  FrameRectLines(area, framed);
  // Uses the shortened frame, so the bands end where it does and not at the plot's far side.
  for (const Edge& edge : ShadowEdges(framed, part->shadowH, part->shadowV))
    DrawShadowEdge(area, edge.h1, edge.v1, edge.h2, edge.v2, part->shadowH, part->shadowV);
  // Must come before the restoring: it sets a 1 x 1 pen, which would otherwise replace the
  // caller's.
  RecordUnitPen(area);
  RestorePenAndColor(area, saved);
}

}  // namespace zq

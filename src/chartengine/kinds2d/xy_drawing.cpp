// The XY chart's drawing: both axes with grids, labels and titles, the points, the lines between
// them with optional arrowheads, the regression lines, the value labels and the legend. The same
// walks mark the selected series and find the series under a point.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "chart/text/chart_value_text.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_values.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kinds2d/chart_frame.h"
#include "chartengine/kinds2d/frame_layout.h"
#include "chartengine/kinds2d/xy_chart.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/label_texts.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/system/numerics.h"
#include "platform/ui/events.h"

namespace zq {
namespace {

// Half the side of a marker: each one covers 6 by 6 pixels around its point. DrawXYSeries widens
// its clip by this amount, so a larger marker stays uncut at the plot's edge.
constexpr int kMarkerHalfSize = 3;
constexpr int kValueLabelReach = 9;
constexpr double kArrowBase = 9.23879532;  // 10 cos 22.5 degrees
constexpr double kArrowWing = 3.8268343;   // 10 sin 22.5 degrees
constexpr size_t kMostTipLength = 255;
// Index in part.labels of the block that holds the x axis's labels.
constexpr size_t kCategoryLabels = 0;

// What one walk over the points is for. Sharing the walk keeps the handles and the hit areas where
// the markers and lines are drawn.
enum class SeriesMode { kDraw, kMark, kFind };

// The result of a find walk. A series of 0 means nothing was hit, so callers test that field
// before they read the others.
struct SeriesHit {
  int32_t series = 0;  // from 1; 0 for none
  int32_t point = 0;   // from 1; 0 when a line was hit, not a point
  Rect marker;
};

bool TestShiftKey() { return (TbxGetModifiers() & kShiftKey) != 0; }

const Chart2DPart& PartOf(const ChartRecord& chart) { return std::get<Chart2DPart>(chart.part); }

LabelMetrics FontMetrics() {
  const FontInfo font = TbxGetFontInfo();
  return {font.ascent, font.ascent + font.descent};
}

// While the layout is trying out an x scale, the labels must be measured with that trial tail, not
// with the one derived from the chart.
XYTail TailForDrawing(const ChartRecord& chart) {
  if (const XYTail* fitting = XYTailBeingLaidOut()) return *fitting;
  return XYTailOf(chart);
}

// The right and bottom edges lie one past the last pixel: a point at h 20, v 10 gives left 17, top
// 7, right 23 and bottom 13.
Rect MarkerRect(Point at) {
  return {at.v - kMarkerHalfSize, at.h - kMarkerHalfSize, at.v + kMarkerHalfSize,
          at.h + kMarkerHalfSize};
}

// The position of a value without the clamping to the axis minimum, for the regression lines.
Point UnclampedPosition(const ChartRecord& chart, const XYTail& tail, double x, double y) {
  const Chart2DPart& part = PartOf(chart);
  // The offset is held to 16 bits before the cast, since a steep regression line can end far
  // outside the plot: an offset of 1,000,000 pixels becomes 32767.
  const auto offset = [](double delta, double scale) {
    return int(std::clamp(std::trunc(delta * scale), -32767.0, 32767.0));
  };
  const int dh = offset(x - tail.xAxisMinimum, tail.xPixelsPerUnit);
  const int dv = offset(y - chart.axisMinimum, chart.pixelsPerUnit);
  // Vertical pixels grow downward, so a larger y is subtracted from the bottom unless the axis is
  // reversed. With the plot's left at 50, a minimum of 10 and 4 pixels a unit, x = 15 lands on 70;
  // reversed, with the right at 250, on 230.
  return {part.axes[0].reversed ? chart.plot.right - dh : chart.plot.left + dh,
          part.axes[1].reversed ? chart.plot.top + dv : chart.plot.bottom - dv};
}

// Circles and squares are filled first and framed after, so that the frame lies over the fill. A
// star has no area: its strokes take the fill's colour and the pen is not consulted. Any other
// style draws nothing.
void DrawXYMarker(ChartArea& area, const Rect& rect, uint8_t style, const FillAttributes& fill,
                  const PenAttributes& pen) {
  Pattern pattern;
  switch (style) {
    case kPointsCircle:
    case kPointsSquare:
      if (ApplyFillAttributes(area, fill, pattern)) {
        if (style == kPointsCircle)
          TbxFillArc(rect, 0, 360, pattern);
        else
          TbxFillRect(rect, pattern);
      }
      if (pen.kind != 0) {
        ApplyPenAttributes(area, pen);
        if (style == kPointsCircle)
          TbxFrameArc(rect, 0, 360);
        else
          TbxFrameRect(rect);
      }
      break;
    case kPointsStar:
      if (!ApplyFillAttributes(area, fill, pattern)) return;
      {
        // The diagonals run one pixel inside the rectangle, so that they look no longer than the
        // upright and level strokes. The 1 taken from right and bottom keeps the strokes on the
        // last pixel inside, as those edges are exclusive.
        const Rect inner = rect.Inset(1);
        DrawPolyline({inner.TopLeft(), {inner.right - 1, inner.bottom - 1}});
        DrawPolyline({{inner.right - 1, inner.top}, {inner.left, inner.bottom - 1}});
        const Point centre = rect.Centre();
        DrawPolyline({{centre.h, rect.top}, {centre.h, rect.bottom - 1}});
        DrawPolyline({{rect.right - 1, centre.v}, {rect.left, centre.v}});
      }
      break;
    default: return;
  }
  // ApplyPenAttributes may have set a wider pen, which would otherwise carry over to whatever is
  // drawn next.
  SetChartPenSize(area, 1, 1);
}

// The arrowhead at `tip` of a line that comes from `from`: its wings lie 10 pixels back from the
// tip, 22.5 degrees either side of the line.
Polygon XYArrowhead(Point tip, Point from) {
  // The angle points from the tip back along the line. For a tip at (100, 50) and a line from (0,
  // 50) it is pi, the base falls at (91, 50) and the wings at (91, 47) and (91, 53). If both
  // points coincide, atan2 gives 0 and the head is drawn as if the line came from the right.
  const double dh = from.h - tip.h, dv = from.v - tip.v;
  const double a = std::atan2(dv, dh);
  const Point base{tip.h + int(std::trunc(kArrowBase * std::cos(a))),
                   tip.v + int(std::trunc(kArrowBase * std::sin(a)))};
  const int wingH = int(std::trunc(kArrowWing * std::sin(a)));
  const int wingV = int(std::trunc(kArrowWing * std::cos(a)));
  // The wings are offset at right angles to the line, hence the sine goes with h and the cosine
  // with v, under opposite signs. The tip is repeated to close the polygon.
  return Polygon{{tip, {base.h - wingH, base.v + wingV}, {base.h + wingH, base.v - wingV}, tip}};
}

// Draws nothing for a style other than plain or arrowed, or for a pen of kind 0, so the arrowhead
// never appears without its line.
void DrawXYConnector(ChartArea& area, Point from, Point to, uint8_t style,
                     const PenAttributes& pen) {
  if ((style != kLinesPlain && style != kLinesArrowed) || pen.kind == 0) return;
  ApplyPenAttributes(area, pen);
  ChartMoveTo(area, from.h, from.v);
  ChartLineTo(area, to.h, to.v);
  if (style == kLinesArrowed) {
    // The head is painted with a one pixel pen, and the scope hands the line's own pen state back
    // afterwards.
    const ScopedPen arrowPen;
    TbxPenSize(1, 1);
    TbxPaintPoly(XYArrowhead(to, from));
  }
  SetChartPenSize(area, 1, 1);
}

// The regression line's two ends, at the x axis's ends, or from the value axis's minimum to its
// maximum at the mean x for a vertical line.
std::pair<Point, Point> RegressionEnds(const ChartRecord& chart, const XYTail& tail,
                                       const RegressionLine& line) {
  // A vertical line has no slope to evaluate, so it is given by its x alone and spans the value
  // axis instead.
  if (line.vertical)
    return {UnclampedPosition(chart, tail, line.meanX, chart.axisMinimum),
            UnclampedPosition(chart, tail, line.meanX, chart.axisMaximum)};
  const auto at = [&](double x) {
    return UnclampedPosition(chart, tail, x, line.slope * x + line.intercept);
  };
  // Two ends are enough for a straight line. They may lie far above or below the plot, which is
  // why the drawing relies on the clip.
  return {at(tail.xAxisMinimum), at(tail.xAxisMaximum)};
}

// A series' regression line: drawn in its fill's colour, inside the plot (kDraw), or whether
// it passes near the point (kFind).
bool RegressionLineAt(ChartArea& area, SeriesMode mode, Point point, const RegressionLine& line,
                      const FillAttributes& fill, const Region& plotClip, const Region& markerClip,
                      const ChartRecord& chart, const XYTail& tail) {
  // Both modes take the same ends, so the line is found where it is drawn. In kDraw the result is
  // false, which lets the caller's walk go on to the next series.
  const auto [first, second] = RegressionEnds(chart, tail, line);
  if (mode != SeriesMode::kDraw)
    return PointNearSegment(point, first.h, first.v, second.h, second.v);
  Pattern pattern;
  if (ApplyFillAttributes(area, fill, pattern)) {
    // The clip is narrowed to the plot for this line and then widened again, because the next
    // series' markers may reach past the edge.
    TbxSetClip(plotClip);
    ChartMoveTo(area, first.h, first.v);
    ChartLineTo(area, second.h, second.v);
    TbxSetClip(markerClip);
  }
  return false;
}

// In kFind the walk returns at the first hit, so where series overlap the one with the lowest
// number is reported. The other modes run to the end and return an empty hit. `onlySeries` counts
// from 1 and matters in kMark alone.
SeriesHit DrawXYSeries(ChartArea& area, SeriesMode mode, Point point, int32_t onlySeries,
                       const ChartRecord& chart) {
  const XYTail tail = XYTailOf(chart);
  const std::vector<RegressionLine> lines = BuildRegressionLines(chart, tail);
  // A point at an end of an axis stands on the plot's edge: the markers and the lines between
  // them may reach a marker beyond the plot, the regression lines stop at its edge.
  const ScopedClip clip;
  const Region outer = TbxGetClip();
  ClipToPlot(area, outer, chart);
  const Region plotClip = TbxGetClip();
  // The plot is grown by 4 pixels, one more than a marker's half size: with the plot's left at 50,
  // a marker on that edge starts at 47 and the clip at 46. Intersecting with the outer clip keeps
  // this margin from reaching beyond what the caller allowed.
  const Region markerClip =
      plotClip.Union(Region(chart.plot.Inset(-kMarkerHalfSize - 1)).Intersection(outer));
  TbxSetClip(markerClip);
  const int32_t points = XYPointCount(chart);
  for (int32_t s = 0; s < XYSeriesCount(chart, tail); ++s) {
    if (mode == SeriesMode::kMark && s + 1 != onlySeries) continue;
    // The fill and pen tables may be shorter than the number of series; the remaining series take
    // the default attributes.
    const FillAttributes fill =
        size_t(s) < chart.seriesFills.size() ? chart.seriesFills[size_t(s)] : FillAttributes();
    const PenAttributes pen =
        size_t(s) < chart.seriesPens.size() ? chart.seriesPens[size_t(s)] : PenAttributes();
    // Holds the position of the point before, so it is read only from the second point on.
    Point previous;
    for (int32_t p = 0; p < points; ++p) {
      // The last argument of GetXYValue is false wherever a value is to be positioned and true
      // wherever it is to be shown as text.
      const Point at = XYPointPosition(chart, tail, GetXYValue(chart, tail, 0, s, p, false),
                                       GetXYValue(chart, tail, 1, s, p, false));
      const Rect marker = MarkerRect(at);
      switch (mode) {
        case SeriesMode::kDraw:
          DrawXYMarker(area, marker, tail.pointStyle, fill, pen);
          // Each line is drawn after the markers at both of its ends, so it lies over them. The
          // first point has no predecessor and no line.
          if (p > 0) DrawXYConnector(area, previous, at, tail.lineStyle, pen);
          break;
        case SeriesMode::kMark: {
          const Point corners[] = {marker.TopLeft(),
                                   {marker.right, marker.top},
                                   marker.BottomRight(),
                                   {marker.left, marker.bottom}};
          PaintHandleSquares(area, corners);
          break;
        }
        // The marker is tested before the line that ends at it, and the line's other marker was
        // tested one step earlier. Where a line meets its own markers, the point is therefore
        // reported and not the line.
        case SeriesMode::kFind:
          if (tail.pointStyle != kPointsNone && marker.Contains(point))
            return {s + 1, p + 1, marker};
          if (p > 0 && tail.lineStyle != kLinesNone &&
              PointNearSegment(point, previous.h, previous.v, at.h, at.v))
            return {s + 1, 0, {}};
          break;
      }
      previous = at;
    }
    // Once is as good as after every point: the line does not depend on them.
    if (mode != SeriesMode::kMark && size_t(s) < lines.size() &&
        RegressionLineAt(area, mode, point, lines[size_t(s)], fill, plotClip, markerClip, chart,
                         tail))
      return {s + 1, 0, {}};
  }
  return {};
}

// Value labels: "(x ; y)" with the plain values, or the point's category.
enum class LabelsMode { kDraw, kMark, kFind, kMeasure };
// One walk draws, marks, finds or measures the labels. It returns the series, from 1, of the first
// label that holds `point` in kFind, and 0 in every other case. The labels' rectangles do not
// depend on a stored layout but are worked out again on each call.
int32_t DrawXYValueLabels(ChartArea& area, LabelsMode mode, Rect* united, Point point,
                          int32_t onlySeries, ChartRecord& chart) {
  const XYTail tail = XYTailOf(chart);
  Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  const DataLabelSettings& settings = part.dataLabels;
  // The loop changes the font and colours for each series; these scopes give the caller's back on
  // every way out, including the early return of a find.
  const ScopedTextState font;
  const ScopedColours colours;
  for (int32_t s = 0; s < XYSeriesCount(chart, tail); ++s) {
    if (mode == LabelsMode::kMark && s + 1 != onlySeries) continue;
    if (size_t(s) < part.labelTexts.size()) ApplyTextAttributes(area, part.labelTexts[size_t(s)]);
    const FillAttributes* fill =
        size_t(s) < part.labelFills.size() ? &part.labelFills[size_t(s)] : nullptr;
    // Must follow ApplyTextAttributes, as the metrics are read from the font that is current in
    // the port.
    const LabelMetrics metrics = FontMetrics();
    for (int32_t p = 0; p < XYPointCount(chart); ++p) {
      std::string text;
      if (settings.content == 0) {
        // A value that cannot be formatted becomes empty text, so the label keeps its brackets and
        // separator. The values 3 and 7.5 would read "(3 ; 7.5)" under a plain format.
        const auto number = [&](double value) {
          return FormatChartValue(settings.format, {HostFieldType::kReal, value})
              .value_or(std::string());
        };
        text = "(" + number(GetXYValue(chart, tail, 0, s, p, true)) + " ; " +
               number(GetXYValue(chart, tail, 1, s, p, true)) + ")";
      } else if (settings.content == 2) {
        text = FormatChartValue(settings.format, ChartElementValue(chart.categories, p))
                   .value_or(std::string());
      } else {
        // Any other content setting gives no label, so there is nothing to mark, find or measure
        // either.
        continue;
      }
      const Point at = XYPointPosition(chart, tail, GetXYValue(chart, tail, 0, s, p, false),
                                       GetXYValue(chart, tail, 1, s, p, false));
      // The label is placed against a box of 18 by 18 pixels around the point, which leaves 6
      // pixels between the marker's edge and the box's.
      const Rect anchor{at.v - kValueLabelReach, at.h - kValueLabelReach, at.v + kValueLabelReach,
                        at.h + kValueLabelReach};
      const Rect rect = DrawBarDataLabel(area, false, false, mode == LabelsMode::kDraw, text,
                                         metrics, fill, anchor, chart);
      switch (mode) {
        case LabelsMode::kMark: PaintRectHandles(area, rect); break;
        case LabelsMode::kFind:
          if (rect.Contains(point)) return s + 1;
          break;
        case LabelsMode::kMeasure:
          // The union grows across all series and is not cleared here, so the caller passes in the
          // rectangle to start from. An empty one is replaced by the first label's.
          if (united) *united = united->IsEmpty() ? rect : united->Union(rect);
          break;
        case LabelsMode::kDraw: break;
      }
    }
  }
  return 0;
}

bool DataLabelsShown(const ChartRecord& chart) { return PartOf(chart).dataLabels.position != 0; }

// The value under a pixel of the plot.
void PointToXYValues(const ChartRecord& chart, const XYTail& tail, Point point, double& x,
                     double& y) {
  // Undoes the positioning of a value, with the same reversal of the axes. With the plot's left at
  // 50, a minimum of 10 and 4 pixels a unit, h = 70 gives 20 / 4 + 10 = 15.
  const Chart2DPart& part = PartOf(chart);
  const double dh = part.axes[0].reversed ? chart.plot.right - point.h : point.h - chart.plot.left;
  const double dv = part.axes[1].reversed ? point.v - chart.plot.top : chart.plot.bottom - point.v;
  // A scale of 0 pixels a unit cannot be divided by, and gives the axis minimum.
  x = tail.xPixelsPerUnit != 0 ? dh / tail.xPixelsPerUnit + tail.xAxisMinimum : tail.xAxisMinimum;
  y = chart.pixelsPerUnit != 0 ? dv / chart.pixelsPerUnit + chart.axisMinimum : chart.axisMinimum;
  // Logarithmic axes keep their minimum and scale in powers of ten, so a position that works out
  // at 2 stands for the value 100.
  if (tail.xScaleKind == kScaleLogarithmic) x = std::pow(10.0, x);
  if (chart.scaleKind == kScaleLogarithmic) y = std::pow(10.0, y);
}

// Cuts a value down to the decimal place that the resolution can tell apart. For 12.3456 and a
// resolution of 0.25 the unit is 0.1 and the result about 12.3. The sign of the resolution is
// ignored, because values fall along some pixel directions. It rounds downward, so -12.34 becomes
// about -12.4.
double TruncateToResolution(double value, double resolution) {
  if (resolution == 0 || !std::isfinite(resolution)) return value;
  const double q = std::pow(10.0, std::floor(std::log10(std::fabs(resolution))));
  return std::floor(value / q) * q;
}

std::string ValueText(const ValueFormat& format, uint8_t scaleKind, double value) {
  HostFieldValue field{HostFieldType::kReal, value};
  // On a date scale the number is turned into a calendar date first, so that the format receives a
  // date field and not a real.
  if (scaleKind == kScaleDate) {
    const ChartDate date = ChartValueToDate(value);
    field = {HostFieldType::kDate,
             HostDate{int16_t(date.day), int16_t(date.month), int16_t(date.year)}};
  }
  return FormatChartValue(format, field).value_or(std::string());
}

}  // namespace

// Walks the major steps from the axis minimum and draws or, with `draw` 0, just measures each
// label. `united` receives the space taken and `overlap` whether a label ran into the one before
// it; either may be null. Both are reset before the placement is checked, so hidden labels report
// empty and false.
Error DrawXAxisLabels(ChartArea& area, int16_t draw, bool* overlap, Rect* united,
                      ChartRecord& chart) {
  if (united) *united = {};
  if (overlap) *overlap = false;
  Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  LabelBlock& block = part.labels[kCategoryLabels];
  if (block.placement == 0) return kNoErr;
  const XYTail tail = TailForDrawing(chart);
  const ScopedTextState font;
  ApplyTextAttributes(area, block.text);
  const LabelMetrics metrics = FontMetrics();
  const bool staggered = block.arrangement == kLabelsStaggered;
  const double minimum = tail.xAxisMinimum;
  const bool dates = tail.xScaleKind == kScaleDate;
  const double step = tail.xMajorStep;
  // Dates move by whole units, so a step below 1 would never advance. With an unusable step the
  // walk ends after the label at the minimum.
  const bool steps = std::isfinite(step) && (dates ? step >= 1 : step > 0);
  Rect previous;
  double value = dates ? std::trunc(minimum) : minimum;
  // The count limits the walk when a step is tiny against the axis's range.
  for (int n = 0; n < kMostValueSteps && std::isfinite(value); ++n) {
    const double delta = dates ? std::trunc(value) - std::trunc(minimum) : value - minimum;
    const int offset = int(std::clamp(std::trunc(delta * tail.xPixelsPerUnit), 0.0, 32767.0));
    const int h = part.axes[0].reversed ? chart.plot.right - offset : chart.plot.left + offset;
    // The walk moves away from the minimum, to the right or, when reversed, to the left, so the
    // first label outside the plot ends it.
    if (h < chart.plot.left || h > chart.plot.right) break;
    const Rect home = block.rect;
    // When staggered labels are drawn, the first, third and so on go one line lower. The shift is
    // made in the block itself, so its rectangle must be put back after each label or the shifts
    // would add up.
    if (staggered && draw && n % 2 == 0) block.rect = block.rect.Moved(0, metrics.lineHeight);
    const Rect rect =
        DrawLabelText(area, draw != 0, block, block.rect, kNoWidthLimit, IntToFixed(h),
                      kNoLabelPosition, metrics, AxisLabelValue(tail.xScaleKind, value));
    block.rect = home;
    if (!rect.IsEmpty()) {
      if (united) *united = united->Union(rect);
      if (!previous.IsEmpty() && rect.Intersects(previous)) {
        // The overlapping label has already been drawn and counted in `united` by now. With
        // tail.xAutomatic[3] set the walk ends here; otherwise the remaining labels follow,
        // overlapping or not.
        if (overlap) *overlap = true;
        if (tail.xAutomatic[3]) break;
      }
      previous = rect;
    }
    if (!steps) break;
    // Numbers are worked out from the minimum each time, so rounding errors do not pile up: a
    // minimum of 10 and a step of 2.5 give 12.5, then 15. Dates advance from the previous date.
    value =
        dates ? double(AddDateStep(SaturateToInt32(value), tail.xMajorUnit, SaturateToInt32(step)))
              : minimum + (n + 1) * step;
  }
  // Measuring leaves all labels on one row, so the second row of a staggered block is added here.
  if (united && !draw && staggered && !united->IsEmpty()) united->bottom += metrics.lineHeight;
  return kNoErr;
}

// Paints from back to front: what comes later covers what came before, so the grids go first and
// the data, its labels and the legend last. The caller's clip, pen and colours return when `saved`
// goes out of scope.
void DrawXYChart(ChartArea& area, ChartRecord& chart) {
  if (!chart.Is2D()) return;
  const ScopedDrawingState saved;
  ClipToRectAndRegion(area, chart.bounds, TbxGetClip());
  TbxPenNormal();
  TbxForeColor(ClassicColour::kBlack);
  XYTail tail = XYTailOf(chart);
  AxisScaleRef ref;
  // The chart record's own scale fields describe the vertical axis. The x scale lives in the tail,
  // and `ref` carries it to the shared routines that draw along the horizontal.
  BuildXAxisScaleRef(chart, tail, ref);
  DrawValueGridH(area, GridMode::kDraw, 0, nullptr, 0, chart, &ref);
  DrawValueGridH(area, GridMode::kDraw, 0, nullptr, 1, chart, &ref);
  DrawValueAxisH(area, chart, &ref);
  IgnoreError(DrawXAxisLabels(area, 1, nullptr, nullptr, chart));
  DrawValueGridV(area, GridMode::kDraw, 0, nullptr, 0, chart);
  DrawValueGridV(area, GridMode::kDraw, 0, nullptr, 1, chart);
  DrawPlotFrame(area, false, chart);
  DrawValueAxisV(area, chart);
  Rect united;
  IgnoreError(DrawValueAxisLabelsV(area, 1, nullptr, &united, chart));
  DrawAxisTitle(area, false, true, 1, chart);
  DrawAxisTitle(area, false, true, 0, chart);
  DrawXYSeries(area, SeriesMode::kDraw, {}, 0, chart);
  if (DataLabelsShown(chart)) DrawXYValueLabels(area, LabelsMode::kDraw, nullptr, {}, 0, chart);
  if (chart.legend.shown) DrawLegend(area, true, chart);
}

void MarkXYSelection(ChartArea& area, ChartRecord& chart) {
  const int16_t partClass = PartClassOf(chart.selectedPart);
  const int16_t index = PartIndexOf(chart.selectedPart);
  switch (partClass) {
    case kPartMajorGrid:
    case kPartMinorGrid:
      // Grid index 0 belongs to the x axis, any other to the value axis, as in the part ids that
      // HitTestXYChart makes.
      if (index == 0)
        MarkChartGridH(area, 0, partClass == kPartMajorGrid ? 1 : 0, chart);
      else
        MarkChartGridV(area, 1, partClass == kPartMajorGrid ? 1 : 0, chart);
      break;
    // For series and data labels the index is the series number from 1, which is what the walks
    // expect as `onlySeries`.
    case kPartSeries: DrawXYSeries(area, SeriesMode::kMark, {}, index, chart); break;
    case kPartDataLabels:
      DrawXYValueLabels(area, LabelsMode::kMark, nullptr, {}, index, chart);
      break;
    default: DrawPartSelectionMarks(area, false, chart); break;
  }
}

// The first test that succeeds decides, so the order is the priority: small parts such as labels
// and titles come before the data, the data before the grids, and the plot takes what is left. The
// result is 0 outside the chart's bounds.
int32_t HitTestXYChart(ChartArea& area, Point point, ChartRecord& chart) {
  if (!chart.Is2D()) return 0;
  if (HitTestLegend(area, point, chart)) return MakePartId(kPartLegend, 0);
  int16_t index = 0;
  if (HitTestLabelBlocks2D(area, index, point, chart)) return MakePartId(kPartAxisLabels, index);
  if (HitTestTitleBlocks2D(area, index, point, chart)) return MakePartId(kPartAxisTitle, index);
  if (HitTestAxes2D(area, index, point, chart)) return MakePartId(kPartAxis, index);
  if (DataLabelsShown(chart))
    if (const int32_t series = DrawXYValueLabels(area, LabelsMode::kFind, nullptr, point, 0, chart))
      return MakePartId(kPartDataLabels, int16_t(series));
  // Hitting a point, a connecting line or the regression line selects the whole series alike.
  if (const SeriesHit hit = DrawXYSeries(area, SeriesMode::kFind, point, 0, chart); hit.series)
    return MakePartId(kPartSeries, int16_t(hit.series));
  XYTail tail = XYTailOf(chart);
  AxisScaleRef ref;
  BuildXAxisScaleRef(chart, tail, ref);
  // Major grids stand before minor ones, so a pixel that both would claim goes to the major grid.
  const struct {
    bool vertical;
    int grid;
    int32_t part;
  } grids[] = {{true, 1, MakePartId(kPartMajorGrid, 1)},
               {false, 1, MakePartId(kPartMajorGrid, 0)},
               {true, 0, MakePartId(kPartMinorGrid, 1)},
               {false, 0, MakePartId(kPartMinorGrid, 0)}};
  for (const auto& grid : grids) {
    bool hit = false;
    // In kHitTest the grid routines answer through `hit`. Each needs just the coordinate across
    // its lines: v for the value grid, h for the x grid.
    if (grid.vertical)
      DrawValueGridV(area, GridMode::kHitTest, point.v, &hit, grid.grid, chart);
    else
      DrawValueGridH(area, GridMode::kHitTest, point.h, &hit, grid.grid, chart, &ref);
    if (hit) return grid.part;
  }
  if (chart.bounds.Contains(point)) return MakePartId(kPartPlot, 0);
  return 0;
}

// Builds the tip from the bits of `contents`: 1 for the category, 2 for the series name, 4 for the
// two values. With all three a tip may read "March / North : 3 * 7.5". Without a point under the
// pointer, text appears only for bit 4 with Shift held.
void GetXYTipText(ChartArea& area, ChartRecord& chart, ValueTipRequest& request) {
  const XYTail tail = XYTailOf(chart);
  const SeriesHit hit = DrawXYSeries(area, SeriesMode::kFind, request.point, 0, chart);
  // A hit on a line has no point number and so no stored values; it is treated like empty plot.
  const bool pointStored = hit.series != 0 && hit.point != 0;
  if (pointStored) {
    request.category = int16_t(hit.point);
    request.series = int16_t(hit.series);
    request.mark = hit.marker;
  }
  const uint8_t contents = chart.tips.contents;
  std::string text;
  if ((contents & 1) && pointStored)
    text += FormatChartValue(ValueFormat(), ChartElementValue(chart.categories, hit.point - 1))
                .value_or(std::string());
  if ((contents & 2) && pointStored && size_t(hit.series) <= chart.legend.entries.size()) {
    if (contents & 1) text += " / ";
    if (const auto& legend = chart.legend.entries[size_t(hit.series) - 1].text)
      text.append(legend->begin(), legend->end());
  }
  if (contents & 4) {
    std::optional<std::pair<double, double>> values;
    if (pointStored) {
      values = {GetXYValue(chart, tail, 0, hit.series - 1, hit.point - 1, true),
                GetXYValue(chart, tail, 1, hit.series - 1, hit.point - 1, true)};
    } else if (TestShiftKey()) {
      request.mark = {request.point.v - 1, request.point.h - 1, request.point.v + 1,
                      request.point.h + 1};
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      PointToXYValues(chart, tail, request.point, x1, y1);
      // The values one pixel further along both axes show how much a pixel is worth here, and the
      // tip gives no finer digits than that. On a logarithmic axis this changes with the position.
      PointToXYValues(chart, tail, request.point + Point{1, 1}, x2, y2);
      values = {TruncateToResolution(x1, x2 - x1), TruncateToResolution(y1, y2 - y1)};
    }
    if (values) {
      // The separator is needed only when a category or series name may stand before the values.
      if ((contents & 3) && pointStored) text += " : ";
      text += ValueText(chart.tips.xFormat, tail.xScaleKind, values->first);
      text += " * ";
      text += ValueText(chart.tips.valueFormat, chart.scaleKind, values->second);
    }
  }
  (void)area;
  if (text.size() > kMostTipLength) text.resize(kMostTipLength);
  request.text = std::move(text);
}

}  // namespace zq

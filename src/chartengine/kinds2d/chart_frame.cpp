/*
 * Turns axis values and category numbers into pixel positions in the plot, and runs the grids,
 * axis lines and ticks through a few shared walks along those positions. The placing routines
 * store the axis positions and hit rectangles in the axis blocks, and the axis drawing reads the
 * positions from there, so placing has to come first. A grid takes the same path when drawn,
 * marked and hit-tested, which keeps all three on the same pixels. The scale is built from the
 * record unless an H caller hands one in. The public V and H routines mostly just pick the
 * orientation.
 */
#include "chartengine/kinds2d/chart_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_values.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/parts/chart_parts.h"
#include "platform/graphics/port.h"

namespace zq {
namespace {

// Limits that end the walks whatever the record holds: decades of a logarithmic axis, intervals
// along the categories, and pixels from the axis's start. The last leaves room in an int for the
// plot edge added to it later.
constexpr int kMostDecades = 1000;
constexpr int32_t kMostCategoryLines = 100000;
constexpr double kFarOutside = 1e6;

// Pixels from the value axis's start, saturated far outside any plot.
int ValueOffset(double pixelsPerUnit, double distance) {
  // Truncation goes toward zero on both sides of the start: 2.5 pixels per unit times 3.5 units is
  // 8.75 and gives 8, times -3.5 it gives -8.
  const double d = std::trunc(pixelsPerUnit * distance);
  // Converting a non-finite double to int is undefined, so it is answered here; NaN fails the
  // comparison and lands on the negative side.
  if (!std::isfinite(d)) return d > 0 ? int(kFarOutside) : -int(kFarOutside);
  return int(std::clamp(d, -kFarOutside, kFarOutside));
}

int PositionAt(const AxisScaleRef& ref, const Rect& plot, bool horizontal, int offset) {
  // Pixels grow downward, so an upright axis subtracts from the bottom: in a plot from 10 to 210
  // an offset of 50 lies at 160, or at 60 when reversed. Without an axis block the axis counts as
  // not reversed.
  const bool reversed = ref.valueAxis && ref.valueAxis->reversed;
  if (!horizontal) return reversed ? plot.top + offset : plot.bottom - offset;
  return reversed ? plot.right - offset : plot.left + offset;
}

bool InsidePlot(const Rect& plot, bool horizontal, int position) {
  // Both edges count as inside, so a step that falls exactly on the axis's end still gets its
  // line.
  return horizontal ? position >= plot.left && position <= plot.right
                    : position >= plot.top && position <= plot.bottom;
}

// Calls `visit(position, value)` at each step of the value axis from its minimum until a
// position leaves the plot or `visit` answers false. Dates step by calendar units; a step that
// cannot move the walk on walks nothing.
template <class Visit>
void WalkValueAxis(const AxisScaleRef& ref, const Rect& plot, bool horizontal, int16_t unit,
                   double step, Visit visit) {
  if (!ref.axisMinimum || !ref.pixelsPerUnit) return;
  const double minimum = *ref.axisMinimum, scale = *ref.pixelsPerUnit;
  if (!std::isfinite(minimum) || !std::isfinite(scale)) return;
  if (ref.scaleKind == kScaleDate) {
    // The walk begins on a whole day within the chart's calendar, and the offsets are measured
    // from that day, so the first step lies on the axis's start even when the minimum had a
    // fraction or was out of range.
    const int32_t first =
        int32_t(std::clamp(std::trunc(minimum), 1.0, double(kLastChartDayNumber)));
    // A step below one, such as 0.5, becomes 1, and so does a step that is not finite.
    const int32_t count =
        std::isfinite(step) ? int32_t(std::clamp(std::trunc(step), 1.0, 32767.0)) : 1;
    int32_t day = first;
    for (int k = 0; k < kMostValueSteps; ++k) {
      const int position = PositionAt(ref, plot, horizontal, ValueOffset(scale, day - first));
      if (!InsidePlot(plot, horizontal, position) || !visit(position, double(day))) return;
      const int32_t next = AddDateStep(day, unit, count);
      // A day that does not advance would repeat the same line, or walk backward, up to the step
      // limit.
      if (next <= day) return;
      day = next;
    }
    return;
  }
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(step > 0) || !std::isfinite(step)) return;
  for (int k = 0; k < kMostValueSteps; ++k) {
    // Computed afresh from the minimum: adding a step such as 0.1 again and again would pile up
    // rounding errors and let the far lines drift.
    const double x = minimum + k * step;
    const int position = PositionAt(ref, plot, horizontal, ValueOffset(scale, x - minimum));
    if (!InsidePlot(plot, horizontal, position) || !visit(position, x)) return;
  }
}

// One line across the plot at `position`: horizontal for the V value grids, upright for the H
// ones and for the V category grids.
void LineAcross(const ChartArea& area, const Rect& plot, bool upright, int position) {
  if (upright) {
    ChartMoveTo(area, position, plot.top);
    ChartLineTo(area, position, plot.bottom);
  } else {
    ChartMoveTo(area, plot.left, position);
    ChartLineTo(area, plot.right, position);
  }
}

void HandlesAcross(const ChartArea& area, const Rect& plot, bool upright, int position) {
  if (upright) {
    PaintHandleSquare(area, position, plot.top);
    PaintHandleSquare(area, position, plot.bottom);
  } else {
    PaintHandleSquare(area, plot.left, position);
    PaintHandleSquare(area, plot.right, position);
  }
}

void FinishPen(ChartArea& area, const SavedPenAndColour& saved) {
  // While a picture is recorded the pen size goes back to 1 by 1 there as well. This precedes the
  // restore, so that the saved pen is what remains.
  if (area.chartDrawing.recordingPicture) {
    NewPenSizeComment({1, 1});
    SetChartPenSize(area, 1, 1);
  }
  RestorePenAndColor(area, saved);
}

// Lines of one grid through the three modes: drawn with the grid's pen (w pixels thick), marked
// with handles at both ends, or compared with the coordinate.
class GridLines {
 public:
  GridLines(ChartArea& area, GridMode mode, int coordinate, bool* hit, const GridRecord& grid,
            const Rect& plot, bool upright)
      : area_(area),
        mode_(mode),
        coordinate_(coordinate),
        hit_(hit),
        plot_(plot),
        upright_(upright),
        saved_(SavePenAndColor(area)) {
    // Cleared even for a hidden grid, so the caller reads false when no line is compared.
    if (hit_) *hit_ = false;
    // A pen of kind 0 draws nothing, but its grid can still be marked and hit.
    shown_ = grid.shown && (mode != GridMode::kDraw || grid.pen.kind != 0);
    if (!shown_ || mode != GridMode::kDraw) return;
    const int width = ApplyPenAttributes(area, grid.pen);
    // The thickness lies across the line: a width of 3 makes the pen 3 wide and 1 high for an
    // upright line, 1 wide and 3 high for a level one.
    upright ? SetChartPenSize(area, width, 1) : SetChartPenSize(area, 1, width);
  }
  // Restoring in the destructor covers the walks that end early. For a hidden grid the constructor
  // left the pen alone, so there is nothing to put back.
  ~GridLines() {
    if (!shown_) return;
    if (mode_ == GridMode::kDraw)
      FinishPen(area_, saved_);
    else
      RestorePenAndColor(area_, saved_);
  }
  GridLines(const GridLines&) = delete;
  GridLines& operator=(const GridLines&) = delete;

  bool Shown() const { return shown_; }
  // False when the walk must end: a hit was found.
  bool At(int position) {
    switch (mode_) {
      case GridMode::kDraw: LineAcross(area_, plot_, upright_, position); return true;
      case GridMode::kMark: HandlesAcross(area_, plot_, upright_, position); return true;
      case GridMode::kHitTest: {
        // The reach grows by the pen's offset across the line: with an offset of 1, a line at 100
        // is hit from 97 to 103.
        const int reach =
            kGridReach + (upright_ ? area_.chartDrawing.penOffsetH : area_.chartDrawing.penOffsetV);
        if (std::abs(coordinate_ - position) > reach) return true;
        if (hit_) *hit_ = true;
        return false;
      }
    }
    return true;
  }

 private:
  ChartArea& area_;
  GridMode mode_;
  int coordinate_;
  bool* hit_;
  Rect plot_;
  bool upright_;
  SavedPenAndColour saved_;
  bool shown_ = false;
};

// The decades of a logarithmic axis: in each, the line of every factor 1 to 9 (minor) or of 1
// alone (major), until the first that leaves the plot; the next decade begins again at 1.
void LogValueGrid(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                  bool horizontal, const AxisScaleRef& ref, const Rect& plot) {
  // Grid 0 is the minor one and 1 the major one. The number indexes the array, so others stop
  // here.
  if (!ref.valueGrids || grid < 0 || grid > 1) return;
  GridLines lines(area, mode, coordinate, hit, ref.valueGrids[grid], plot, horizontal);
  if (!lines.Shown()) return;
  // The minimum and maximum are powers of ten: a minimum of 0 stands for the value 1, and a decade
  // is one axis unit long.
  const double minimum = *ref.axisMinimum, maximum = *ref.axisMaximum;
  const double scale = *ref.pixelsPerUnit;
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(scale)) return;
  const int lastFactor = grid == 0 ? 9 : 1;
  for (int decade = 0; decade < kMostDecades && minimum + decade <= maximum; ++decade) {
    for (int k = 1; k <= lastFactor; ++k) {
      // With a minimum of 0, decade 1 and factor 5 this is 1.699, the line for 50; at 100 pixels
      // per unit it lies 169 pixels from the start.
      const double x = std::log10(double(k)) + minimum + decade;
      const int position = PositionAt(ref, plot, horizontal, ValueOffset(scale, x - minimum));
      if (!InsidePlot(plot, horizontal, position)) break;
      // A hit ends the whole walk, whereas leaving the plot ends only the current decade.
      if (!lines.At(position)) return;
    }
  }
}

// A value grid walks the minor or major step; a logarithmic axis has its own walk.
void ValueGrid(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid, bool horizontal,
               AxisScaleRef& ref, ChartRecord& chart) {
  // H passes its scale on, since a caller may have given one; the V routine builds its own from
  // the record.
  if (ref.scaleKind == kScaleLogarithmic) {
    if (horizontal)
      DrawLogValueGridH(area, mode, coordinate, hit, grid, chart, &ref);
    else
      DrawLogValueGridV(area, mode, coordinate, hit, grid, chart);
    return;
  }
  if (!ref.valueGrids || grid < 0 || grid > 1) return;
  GridLines lines(area, mode, coordinate, hit, ref.valueGrids[grid], chart.plot, horizontal);
  if (!lines.Shown()) return;
  // The unit matters only on a date axis, where the step counts such units; the plain walk uses
  // the step alone.
  const int16_t unit = grid == 0 ? *ref.minorUnit : *ref.majorUnit;
  const double step = grid == 0 ? *ref.minorStep : *ref.majorStep;
  WalkValueAxis(ref, chart.plot, horizontal, unit, step,
                [&](int position, double) { return lines.At(position); });
}

// The category intervals of a grid: the major one has a line at each category's edge (or on
// each category on ticks); the minor one adds the lines between the series' slots.
int32_t CategoryIntervals(const ChartRecord& chart, int grid, bool onTicks) {
  const int32_t categories = CategoryCount(chart);
  // Five categories on ticks span 4 intervals and have 5 lines; between ticks they make 5
  // intervals and 6 lines. A single category on ticks gives 0, which draws nothing.
  if (grid == 1) return onTicks ? categories - 1 : categories;
  if (onTicks) return 0;
  // Four categories of 3 series make 12 slots and 13 lines. The product is taken in 64 bits so
  // that it cannot overflow before the limit applies.
  return int32_t(std::min<int64_t>(int64_t(categories) * SeriesCount(chart), kMostCategoryLines));
}

// Calls `visit(position)` at the n + 1 edges of n intervals along the plot's width (upright
// lines) or height.
template <class Visit>
void WalkCategoryEdges(const Rect& plot, bool alongH, int32_t intervals, Visit visit) {
  // No intervals means no lines at all, not one at the start, and keeps zero out of the ratio
  // below.
  if (intervals <= 0) return;
  intervals = std::min(intervals, kMostCategoryLines);
  // The spacing keeps its fraction and is rounded only after the multiplication: 100 pixels in 3
  // intervals give edges at 0, 33, 67 and 100, where whole steps of 33 would end at 99.
  const Fixed spacing = TbxFixRatio(alongH ? plot.Width() : plot.Height(), intervals);
  const int start = alongH ? plot.left : plot.top;
  for (int32_t k = 0; k <= intervals; ++k) {
    const Fixed offset = Fixed(std::clamp<int64_t>(int64_t(spacing) * k, INT32_MIN, INT32_MAX));
    if (!visit(start + FixRoundHalfUp(offset))) return;
  }
}

void CategoryGrid(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                  bool horizontal, ChartRecord& chart) {
  Chart2DPart* part = Part2D(chart);
  if (!part || grid < 0 || grid > 1) return;
  // Category lines cross the value lines, hence the negated orientation: upright in V, level in H.
  GridLines lines(area, mode, coordinate, hit, part->grids[size_t(grid)], chart.plot, !horizontal);
  if (!lines.Shown()) return;
  WalkCategoryEdges(chart.plot, !horizontal,
                    CategoryIntervals(chart, grid, part->categoriesOnTicks != 0),
                    [&](int position) { return lines.At(position); });
}

// A scale handed in wins over the record's. The copy still points at the same axis block, so what
// PlaceValueAxis writes through it lasts beyond the copy.
AxisScaleRef RefOf(ChartRecord& chart, AxisScaleRef* given) {
  if (given) return *given;
  AxisScaleRef ref;
  BuildAxisScaleRef(chart, ref);
  return ref;
}

void ValueTicks(ChartArea& area, uint8_t style, int axisPosition, int penWidth, int16_t unit,
                double step, bool horizontal, const AxisScaleRef& ref, const Rect& plot) {
  if (style == kTicksNone) return;
  int start = 0, end = 0;
  // The span across the axis line is the same for all ticks, so it is found once and the walk
  // varies only the position along the axis.
  GetTickExtent(area, style, axisPosition, penWidth, start, end, horizontal);
  WalkValueAxis(ref, plot, horizontal, unit, step, [&](int position, double) {
    if (horizontal) {
      ChartMoveTo(area, position, start);
      ChartLineTo(area, position, end);
    } else {
      ChartMoveTo(area, start, position);
      ChartLineTo(area, end, position);
    }
    return true;
  });
}

void ValueAxis(ChartArea& area, bool horizontal, const AxisScaleRef& ref, const Rect& plot) {
  // An axis whose pen has kind 0 loses its ticks together with its line.
  if (!ref.valueAxis || ref.valueAxis->pen.kind == 0) return;
  const AxisBlock& axis = *ref.valueAxis;
  const SavedPenAndColour saved = SavePenAndColor(area);
  const int width = ApplyPenAttributes(area, axis.pen);
  horizontal ? SetChartPenSize(area, 1, width) : SetChartPenSize(area, width, 1);
  LineAcross(area, plot, !horizontal, axis.position);
  // The ticks lie across the line: the pen turned.
  horizontal ? SetChartPenSize(area, width, 1) : SetChartPenSize(area, 1, width);
  // Minor ticks go first, so a major tick at the same position is drawn over the minor one.
  ValueTicks(area, axis.minorTicks, axis.position, width, *ref.minorUnit, *ref.minorStep,
             horizontal, ref, plot);
  ValueTicks(area, axis.majorTicks, axis.position, width, *ref.majorUnit, *ref.majorStep,
             horizontal, ref, plot);
  FinishPen(area, saved);
}

void CategoryAxis(ChartArea& area, bool horizontal, ChartRecord& chart) {
  Chart2DPart* part = Part2D(chart);
  if (!part || part->axes[0].pen.kind == 0) return;
  const AxisBlock& axis = part->axes[0];
  const SavedPenAndColour saved = SavePenAndColor(area);
  const int width = ApplyPenAttributes(area, axis.pen);
  // In H the categories run up the side, so this line is upright and its thickness is the pen's
  // width, the reverse of ValueAxis.
  horizontal ? SetChartPenSize(area, width, 1) : SetChartPenSize(area, 1, width);
  LineAcross(area, chart.plot, horizontal, axis.position);
  if (axis.majorTicks != kTicksNone) {
    int start = 0, end = 0;
    GetTickExtent(area, axis.majorTicks, axis.position, width, start, end, !horizontal);
    horizontal ? SetChartPenSize(area, 1, width) : SetChartPenSize(area, width, 1);
    // Grid number 1 asks for the major grid's intervals, so the ticks meet the major category
    // lines. The axis's minor tick style plays no part here.
    WalkCategoryEdges(chart.plot, !horizontal,
                      CategoryIntervals(chart, 1, part->categoriesOnTicks != 0), [&](int position) {
                        if (horizontal) {
                          ChartMoveTo(area, start, position);
                          ChartLineTo(area, end, position);
                        } else {
                          ChartMoveTo(area, position, start);
                          ChartLineTo(area, position, end);
                        }
                        return true;
                      });
  }
  FinishPen(area, saved);
}

void PlaceValueAxis(bool horizontal, AxisScaleRef& ref, const ChartRecord& chart) {
  if (!ref.valueAxis) return;
  const Rect& plot = chart.plot;
  const int32_t categories = CategoryCount(chart);
  const int extent = horizontal ? plot.Height() : plot.Width();
  int offset = 0;
  // Categories count from 1 and the axis stands at the beginning of the crossing one: 200 pixels,
  // 4 categories and crossing 3 give 2 x 50 = 100. A crossing of 1 or less, or no categories,
  // leaves it at the start.
  if (categories > 0 && ref.crossingCategory > 1) {
    const int64_t fixed = int64_t(ref.crossingCategory - 1) * TbxFixRatio(extent, categories);
    offset = FixRound(Fixed(std::clamp<int64_t>(fixed, INT32_MIN, INT32_MAX)));
  }
  // The value axis moves along the categories, so it is the category axis's direction that decides
  // the side to measure from.
  const bool reversed = ref.categoryAxis && ref.categoryAxis->reversed;
  AxisBlock& axis = *ref.valueAxis;
  if (!horizontal) {
    // A crossing category beyond the last would put the axis outside the plot, so it is held at
    // the edge.
    axis.position = int16_t(
        ClampBetween(reversed ? plot.right - offset : plot.left + offset, plot.left, plot.right));
    axis.hitRect = {plot.top, axis.position - kAxisHitHalfWidth, plot.bottom,
                    axis.position + kAxisHitHalfWidth};
  } else {
    axis.position = int16_t(
        ClampBetween(reversed ? plot.top + offset : plot.bottom - offset, plot.top, plot.bottom));
    axis.hitRect = {axis.position - kAxisHitHalfWidth, plot.left, axis.position + kAxisHitHalfWidth,
                    plot.right};
  }
}

void PlaceCategoryAxis(bool horizontal, ChartRecord& chart) {
  Chart2DPart* part = Part2D(chart);
  if (!part) return;
  AxisScaleRef ref;
  BuildAxisScaleRef(chart, ref);
  const Rect& plot = chart.plot;
  AxisBlock& axis = part->axes[0];
  // The place may lie outside the plot and is clamped below: with a minimum of 10 and a crossing
  // value of 0, an unreversed upright scale answers a point under the plot, and the category axis
  // stays on the bottom edge.
  const int at = ValueAxisPosition(ref, plot, horizontal, part->crossingValue);
  if (!horizontal) {
    axis.position = int16_t(ClampBetween(at, plot.top, plot.bottom));
    axis.hitRect = {axis.position - kAxisHitHalfWidth, plot.left, axis.position + kAxisHitHalfWidth,
                    plot.right};
  } else {
    axis.position = int16_t(ClampBetween(at, plot.left, plot.right));
    axis.hitRect = {plot.top, axis.position - kAxisHitHalfWidth, plot.bottom,
                    axis.position + kAxisHitHalfWidth};
  }
}

bool HitTestGrids(ChartArea& area, bool horizontal, int16_t& partClass, int16_t& index, Point point,
                  ChartRecord& chart) {
  AxisScaleRef ref;
  BuildAxisScaleRef(chart, ref);
  // The major grid goes first, so it is the answer where a minor line coincides with it. Within
  // one grid the value lines win over the category lines where they cross.
  for (const int grid : {1, 0}) {
    // Written before anything is found, so it means something only when the answer is true.
    partClass = grid == 1 ? kPartMajorGrid : kPartMinorGrid;
    bool hit = false;
    ValueGrid(area, GridMode::kHitTest, horizontal ? point.h : point.v, &hit, grid, horizontal, ref,
              chart);
    if (hit) {
      index = 1;
      return true;
    }
    CategoryGrid(area, GridMode::kHitTest, horizontal ? point.v : point.h, &hit, grid, horizontal,
                 chart);
    if (hit) {
      index = 0;
      return true;
    }
  }
  return false;
}

void MarkGrid(ChartArea& area, bool horizontal, int16_t axis, int16_t grid, ChartRecord& chart) {
  // Set before the grid routines run, because GridLines saves the pen it finds and restores that
  // one, XOR included, after the handles.
  TbxPenPat(kBlackPattern);
  TbxPenMode(TransferMode::kPatXor);
  // Any axis number other than 1 means the category grid; a grid number outside 0 and 1 marks
  // nothing.
  if (axis == 1) {
    AxisScaleRef ref;
    BuildAxisScaleRef(chart, ref);
    ValueGrid(area, GridMode::kMark, 0, nullptr, grid, horizontal, ref, chart);
  } else {
    CategoryGrid(area, GridMode::kMark, 0, nullptr, grid, horizontal, chart);
  }
  // The pen ends in its normal state, not in the one the caller had set.
  TbxPenNormal();
}

}  // namespace

void ForEachValueStep(const AxisScaleRef& ref, const Rect& plot, bool horizontal, int16_t unit,
                      double step, const std::function<bool(int position, double value)>& visit) {
  // This is the walk that grids and ticks use on a scale that is not logarithmic, so what a caller
  // places with the same unit and step falls on their pixels.
  WalkValueAxis(ref, plot, horizontal, unit, step, visit);
}

int32_t CategoryCount(const ChartRecord& chart) {
  // A negative count is taken as no categories.
  return std::max(0, ChartElementCount(chart.categories));
}

int32_t SeriesCount(const ChartRecord& chart) { return int32_t(chart.series.size()); }

int ValueAxisPosition(const AxisScaleRef& ref, const Rect& plot, bool horizontal, double value) {
  // Without a scale the answer is the start of an unreversed axis, so the caller still gets a
  // place on the plot's edge.
  if (!ref.axisMinimum || !ref.pixelsPerUnit) return horizontal ? plot.left : plot.bottom;
  return PositionAt(ref, plot, horizontal,
                    ValueOffset(*ref.pixelsPerUnit, value - *ref.axisMinimum));
}

void DrawValueGridV(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                    ChartRecord& chart) {
  AxisScaleRef ref = RefOf(chart, nullptr);
  ValueGrid(area, mode, coordinate, hit, grid, false, ref, chart);
}

void DrawValueGridH(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                    ChartRecord& chart, AxisScaleRef* given) {
  AxisScaleRef ref = RefOf(chart, given);
  ValueGrid(area, mode, coordinate, hit, grid, true, ref, chart);
}

void DrawLogValueGridV(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                       ChartRecord& chart) {
  LogValueGrid(area, mode, coordinate, hit, grid, false, RefOf(chart, nullptr), chart.plot);
}

void DrawLogValueGridH(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                       ChartRecord& chart, AxisScaleRef* given) {
  LogValueGrid(area, mode, coordinate, hit, grid, true, RefOf(chart, given), chart.plot);
}

void DrawCategoryGridV(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                       ChartRecord& chart) {
  CategoryGrid(area, mode, coordinate, hit, grid, false, chart);
}

void DrawCategoryGridH(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                       ChartRecord& chart) {
  CategoryGrid(area, mode, coordinate, hit, grid, true, chart);
}

void DrawValueAxisV(ChartArea& area, ChartRecord& chart) {
  ValueAxis(area, false, RefOf(chart, nullptr), chart.plot);
}

void DrawValueAxisH(ChartArea& area, ChartRecord& chart, AxisScaleRef* ref) {
  ValueAxis(area, true, RefOf(chart, ref), chart.plot);
}

void DrawCategoryAxisV(ChartArea& area, ChartRecord& chart) { CategoryAxis(area, false, chart); }
void DrawCategoryAxisH(ChartArea& area, ChartRecord& chart) { CategoryAxis(area, true, chart); }

void DrawValueTicksV(ChartArea& area, uint8_t style, int axisPosition, int penWidth,
                     int16_t stepUnit, double step, ChartRecord& chart) {
  ValueTicks(area, style, axisPosition, penWidth, stepUnit, step, false, RefOf(chart, nullptr),
             chart.plot);
}

void DrawValueTicksH(ChartArea& area, uint8_t style, int axisPosition, int penWidth,
                     int16_t stepUnit, double step, ChartRecord& chart, AxisScaleRef* ref) {
  ValueTicks(area, style, axisPosition, penWidth, stepUnit, step, true, RefOf(chart, ref),
             chart.plot);
}

void GetTickExtent(const ChartArea&, uint8_t style, int position, int penWidth, int& start,
                   int& end, bool lyingAxis) {
  // With a pen of 1 at position 100, an inside tick on an upright axis line spans 100 to 104 and
  // an outside one 96 to 100.
  const int reach = penWidth + 3;
  switch (style) {
    case kTicksInside:
      start = lyingAxis ? position - reach : position;
      end = lyingAxis ? position : position + reach;
      break;
    case kTicksOutside:
      start = lyingAxis ? position : position - reach;
      end = lyingAxis ? position + reach : position;
      break;
    case kTicksAcross:
      // The span grows with the line's thickness on both sides: at 100 a pen of 1 gives 97 to 103,
      // 2 gives 96 to 103 and 3 gives 96 to 104. The shift rounds the negative half downward.
      start = position + ((1 - penWidth) >> 1) - 3;
      end = start + penWidth + 5;
      break;
    // No ticks, or an unknown style, gives an empty span on the axis line.
    default: start = end = position; break;
  }
}

void PlaceValueAxisV(ChartArea&, ChartRecord& chart) {
  AxisScaleRef ref = RefOf(chart, nullptr);
  PlaceValueAxis(false, ref, chart);
}

void PlaceValueAxisH(ChartArea&, ChartRecord& chart, AxisScaleRef* given) {
  // With a scale given, the axis block placed is the one that scale points to.
  AxisScaleRef ref = RefOf(chart, given);
  PlaceValueAxis(true, ref, chart);
}

void PlaceCategoryAxisV(ChartArea&, ChartRecord& chart) { PlaceCategoryAxis(false, chart); }
void PlaceCategoryAxisH(ChartArea&, ChartRecord& chart) { PlaceCategoryAxis(true, chart); }

bool HitTestChartGridV(ChartArea& area, int16_t& partClass, int16_t& index, Point point,
                       ChartRecord& chart) {
  // Locals take the class that HitTestGrids writes while still searching, so a miss leaves the
  // caller's two results as they were.
  int16_t foundClass = 0, foundIndex = 0;
  if (!HitTestGrids(area, false, foundClass, foundIndex, point, chart)) return false;
  partClass = foundClass;
  index = foundIndex;
  return true;
}

bool HitTestChartGridH(ChartArea& area, int16_t& partClass, int16_t& index, Point point,
                       ChartRecord& chart) {
  int16_t foundClass = 0, foundIndex = 0;
  if (!HitTestGrids(area, true, foundClass, foundIndex, point, chart)) return false;
  partClass = foundClass;
  index = foundIndex;
  return true;
}

void MarkChartGridV(ChartArea& area, int16_t axis, int16_t grid, ChartRecord& chart) {
  MarkGrid(area, false, axis, grid, chart);
}

void MarkChartGridH(ChartArea& area, int16_t axis, int16_t grid, ChartRecord& chart) {
  MarkGrid(area, true, axis, grid, chart);
}

}  // namespace zq

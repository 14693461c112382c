/*
 * Places the walls, grids, labels and titles of a 3D chart by stepping between projected box
 * corners. The grid routines feed three-point lines to WalkGrid, where the mode decides whether a
 * line is marked, drawn or tested. The value grid and the value labels take their heights from
 * WalkValueSteps, so major lines and labels agree, while category and series labels share
 * WalkEdgeLabels. A label block's stored rectangle changes only when the caller asks for a union.
 * The series labels dodge the stored category rectangle, so the category labels must be measured
 * first.
 */
#include "chartengine/kinds3d/frame_3d.h"

#include <algorithm>
#include <cmath>

#include "chart/view/coordinates.h"
#include "chartengine/chart_values.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kinds3d/faces_3d.h"
#include "chartengine/kinds3d/parts_3d.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/label_texts.h"
#include "chartengine/scales/value_scale.h"
#include "platform/graphics/graphics.h"

namespace zq {
namespace {

// A walk over values or days draws at most this many lines or labels.
constexpr int kMostSteps = 10000;
constexpr int kLabelGap = 5;
// Label intervals travel as uint8_t, so an automatic interval is capped at what a byte can hold.
constexpr uint8_t kLargestInterval = 255;
// Must stay at eight times the size of the probe's bits_ array: two bytes make one row of 16 mono
// pixels.
constexpr int kProbeWidth = 16;

// The wall's corners, by slot.
constexpr std::array<std::array<BoxCorner, 4>, 3> kWallCorners{{
    {kBottomLeftBack, kTopLeftBack, kTopRightBack, kBottomRightBack},
    {kTopLeftFront, kTopLeftBack, kBottomLeftBack, kBottomLeftFront},
    {kBottomLeftFront, kBottomLeftBack, kBottomRightBack, kBottomRightFront},
}};

// One grid line, a path of three points.
using GridLine = std::array<Point, 3>;

// Draws, marks or hit-tests the lines of a grid; true when the probe was hit.
template <class Lines>
bool WalkGrid(ChartArea& area, int16_t mode, const PixelProbe* probe, const GridRecord& grid,
              bool valueGrid, Lines lines) {
  if (!grid.shown) return false;
  if (mode == kFrameDraw && grid.pen.kind == 0) return false;
  const SavedPenAndColour saved = SavePenAndColor(area);
  if (mode != kFrameMarks) {
    const int width = ApplyPenAttributes(area, grid.pen);
    if (valueGrid)
      SetChartPenSize(area, 1, width);
    else
      SetChartPenSize(area, width, 1);
  }
  // `lines` is handed a callback for each grid line and must stop as soon as the callback answers
  // false. Marks mode only paints handles, so it leaves `hit` false.
  bool hit = false;
  lines([&](const GridLine& line) {
    if (mode == kFrameMarks) {
      for (const Point point : line) PaintHandleSquare(area, point.h, point.v);
      return true;
    }
    ChartMoveTo(area, line[0].h, line[0].v);
    ChartLineTo(area, line[1].h, line[1].v);
    ChartLineTo(area, line[2].h, line[2].v);
    // The test follows each line, so the walk ends at the first one that touches the pixel.
    // Nothing here clears the probe: once hit, it also answers true for the next grid tested with
    // it.
    if (mode == kFrameHitTest && probe && probe->Hit()) {
      hit = true;
      return false;
    }
    return true;
  });
  // Marks mode never changed the pen size, so there is nothing to reset.
  if (mode != kFrameMarks) ResetPenSize3D(area);
  RestorePenAndColor(area, saved);
  return hit;
}

// The offsets (16.16) above the floor of the values from the axis minimum to its maximum at a
// step: whole days on a date scale. `visit` answers false to stop.
template <class Visit>
void WalkValueSteps(const ChartRecord& chart, int16_t unit, double step, Visit visit) {
  // An infinite or NaN axis end would make the loops below meaningless, so nothing is visited.
  const double minimum = chart.axisMinimum, maximum = chart.axisMaximum;
  if (!std::isfinite(minimum) || !std::isfinite(maximum)) return;
  // Scales units to a truncated 16.16 offset: with pixelsPerUnit 32768, 4 units give 131072, which
  // is two pixels. A non-finite product counts as 0, and the clamp to a quarter of the 32-bit
  // range leaves room for later sums.
  const auto offset = [&](double units) {
    const double raw = std::trunc(chart.pixelsPerUnit * units);
    return Fixed(
        std::clamp(std::isfinite(raw) ? raw : 0.0, double(INT32_MIN / 4), double(INT32_MAX / 4)));
  };
  if (chart.scaleKind == kScaleDate) {
    // Both ends are cut to whole days within 1 to kLastChartDayNumber before the conversion, which
    // would be undefined for a double outside the int32_t range.
    const int32_t first = int32_t(std::clamp(minimum, 1.0, double(kLastChartDayNumber)));
    const int32_t last = int32_t(std::clamp(maximum, 1.0, double(kLastChartDayNumber)));
    const int32_t count = std::isfinite(step) ? int32_t(std::clamp(step, 0.0, 1e6)) : 0;
    int32_t day = first;
    for (int n = 0; n < kMostSteps && day <= last; ++n) {
      if (!visit(offset(day - first), double(day))) return;
      const int32_t next = AddDateStep(day, unit, count);
      // A step that does not move the day forward would repeat the same line, so it ends the walk
      // after the current day.
      if (next <= day) return;
      day = next;
    }
    return;
  }
  double value = minimum;
  for (int n = 0; n < kMostSteps && value <= maximum; ++n) {
    if (!visit(offset(value - minimum), value)) return;
    const double next = value + step;
    // Written as a negated comparison so that a NaN step stops the walk as well as a zero or
    // negative one, or one too small to change `value`. With minimum 0, maximum 100 and step 25
    // the visits are 0, 25, 50, 75 and 100.
    if (!(next > value)) return;
    value = next;
  }
}

// Reads the font now in effect, so ApplyTextAttributes has to run first, as it does in each caller
// here.
LabelMetrics FontMetrics() {
  const FontInfo info = TbxGetFontInfo();
  return {info.ascent, info.ascent + info.descent};
}

Point Screen(const ProjectionBlock& view, ProjectedPoint point) {
  return ProjectedToScreenPoint(point, view);
}

// Walks labels along an edge of the box; shared by the category and series labels.
struct EdgeLabels {
  // The first label belongs to the `from` end and the last to the `to` end.
  BoxCorner from, to;
  const ChartDataArray& texts;
  // Every how many labels one is shown; 0 counts as 1.
  uint8_t interval;
  bool automatic;
  bool onTicks;
  bool alongFloorFront;  // the category labels; the series labels stand beside their points
  // A reference to the chart's own block: the walk writes the rectangle and, for series labels,
  // the placement back into the record.
  LabelBlock& block;
  Rect avoid;  // the category labels, which a series label moves right of where they meet
};

// Where the next label stands, `at` moving on by a step: under the category labels the slot
// between the two points, centred in its width; beside the series labels a point.
struct LabelAnchor {
  Rect rect;
  Fixed h = kNoLabelPosition;
  int width = kNoWidthLimit;
};
LabelAnchor NextLabelAnchor(const ProjectionBlock& view, bool alongFloorFront,
                            const LabelMetrics& metrics, ProjectedPoint step, ProjectedPoint& at) {
  const Point a = Screen(view, at);
  // ProjectedPoint lists y before x, here and in the other braces of this file.
  at = {at.y + step.y, at.x + step.x};
  if (!alongFloorFront)
    return {.rect = {a.v + kLabelGap, a.h + kLabelGap, a.v + kLabelGap, a.h + kLabelGap}};
  const Point b = Screen(view, at);
  LabelAnchor anchor;
  // The edge may run either way and slope on screen, so the slot takes the outer h of both points
  // and starts below the lower one. Points at h 100 and 161 give a width of 61 and a centre of
  // 130.5; halving after the conversion to Fixed keeps the half pixel.
  anchor.rect.left = std::min(a.h, b.h);
  anchor.rect.right = std::max(a.h, b.h);
  anchor.rect.top = std::max(a.v, b.v) + kLabelGap;
  anchor.rect.bottom = anchor.rect.top + metrics.lineHeight;
  anchor.width = anchor.rect.Width();
  anchor.h = IntToFixed(anchor.rect.left + anchor.rect.right) / 2;
  return anchor;
}

// Spreads the texts evenly from one corner to the other and handles each according to the mode.
// Only a measuring pass can answer something other than 1, and only for an automatic interval.
uint8_t WalkEdgeLabels(ChartArea& area, int16_t mode, bool* hit, Point point, Rect* unionRect,
                       const ProjectionBlock& view, EdgeLabels labels) {
  if (labels.block.placement == 0) {
    if (unionRect) labels.block.rect = *unionRect = Rect();
    return 1;
  }
  const int32_t n = ChartElementCount(labels.texts);
  // On the ticks the first and last labels sit at the ends, so n labels span n - 1 steps. A single
  // label on the ticks gives 0, which skips the whole walk and avoids a division by zero.
  const int32_t divisor = labels.onTicks ? n - 1 : n;
  Rect all;
  int widest = 0;
  if (divisor >= 1) {
    const SavedPenAndColour saved = SavePenAndColor(area);
    ApplyTextAttributes(area, labels.block.text);
    const LabelMetrics metrics = FontMetrics();
    const ProjectedPoint start = view.corners[labels.from], end = view.corners[labels.to];
    const ProjectedPoint step{(end.y - start.y) / divisor, (end.x - start.x) / divisor};
    ProjectedPoint at = start;
    // Category anchors cover the slot from `at` to the next point, so on the ticks the walk starts
    // half a step early to centre each slot on its tick. Series anchors are single points, so off
    // the ticks they start half a step late, in the middle of the band: four series over a length
    // of 400 stand at 50, 150, 250 and 350.
    if (labels.alongFloorFront && labels.onTicks) at = {at.y - step.y / 2, at.x - step.x / 2};
    if (!labels.alongFloorFront && !labels.onTicks) at = {at.y + step.y / 2, at.x + step.x / 2};
    int32_t k = std::clamp<int32_t>(labels.interval == 0 ? 1 : labels.interval, 1, n);
    if (mode == kFrameMeasure && labels.automatic) k = 1;
    for (int32_t i = 1; i <= n; ++i) {
      const LabelAnchor next = NextLabelAnchor(view, labels.alongFloorFront, metrics, step, at);
      Rect anchor = next.rect;
      const Fixed h = next.h;
      const int width = next.width;
      // Shows every k-th label and also the last, dropping a regular one that would crowd it. With
      // n = 10 and k = 4 the regular labels are 1, 5 and 9; 9 is dropped because 10 - 9 is not
      // above 2, leaving 1, 5 and 10.
      const bool shown = ((i - 1) % k == 0 && n - i > k / 2) || i == n;
      // A copy, so that the placement used for drawing does not reach the record.
      LabelBlock block = labels.block;
      if (!labels.alongFloorFront) block.placement = 2;  // each label begins at its anchor
      const HostFieldValue text = ChartElementValue(labels.texts, i - 1);
      // Where both axes sit on the ticks, the last category label and the first series label
      // would share the front-right corner.
      if (!labels.avoid.IsEmpty()) {
        // Laid out once without drawing to learn where the text falls. If the category labels end
        // at 200 and this one starts at 190, the anchor moves by 15 and the text starts at 205.
        const Rect measured =
            DrawLabelText(area, false, block, anchor, width, h, kNoLabelPosition, metrics, text);
        if (measured.Intersects(labels.avoid))
          anchor = anchor.Moved(labels.avoid.right + kLabelGap - measured.left, 0);
      }
      // A label the interval hides is still laid out, so it counts towards the widest label and
      // the measured union.
      const Rect rect = DrawLabelText(area, mode == kFrameDraw && shown, block, anchor, width, h,
                                      kNoLabelPosition, metrics, text);
      if (rect.IsEmpty()) continue;
      widest = std::max(widest, rect.Width());
      if (mode == kFrameMarks && shown) PaintRectHandles(area, rect);
      if (mode == kFrameHitTest && shown && rect.Contains(point)) {
        if (hit) *hit = true;
        // Leaves by break rather than return so that the pen and colour are restored below.
        break;
      }
      if (mode == kFrameMeasure) all = all.Union(rect);
    }
    RestorePenAndColor(area, saved);
  }
  // A lasting change to the record: the series block ends each walk with placement 1, whatever
  // nonzero value it had.
  if (!labels.alongFloorFront) labels.block.placement = 1;
  // `all` grows only while measuring, so passing `unionRect` in another mode stores an empty
  // rectangle.
  if (unionRect) labels.block.rect = *unionRect = all;
  if (mode != kFrameMeasure || !labels.automatic || widest == 0) return 1;
  // How many labels of the widest size fit in the measured width. A union 300 wide with a widest
  // label of 70 fits 4; for 12 labels the interval becomes 12 / 4 + 1 = 4.
  const int32_t fit = all.Width() / widest;
  if (fit >= n) return 1;
  if (fit == 0) return kLargestInterval;
  return uint8_t(std::min<int32_t>(n / fit + 1, kLargestInterval));
}

}  // namespace

// The grids lie in pairs by axis, so axis 1 with `major` set is slot 3. An axis outside 0 to 2 is
// clamped to the nearest one.
GridRecord& Grid3D(ChartRecord& chart, int16_t axis, bool major) {
  return Part3D(chart).grids[size_t(std::clamp<int16_t>(axis, 0, 2)) * 2 + (major ? 1 : 0)];
}

const GridRecord& Grid3D(const ChartRecord& chart, int16_t axis, bool major) {
  return Part3D(chart).grids[size_t(std::clamp<int16_t>(axis, 0, 2)) * 2 + (major ? 1 : 0)];
}

PixelProbe::PixelProbe(ChartArea& area, Point point)
    : area_(area), saved_(TbxGetPort()), modes_(area.chartDrawing) {
  // The bitmap sits on the probe's own bytes and its bounds start at the point, so the pixel under
  // the point is the top bit of the first byte, the one Hit reads. The object must therefore stay
  // where it was built.
  BitMap bits{.baseAddr = bits_.data(),
              .rowBytes = int(bits_.size()),
              .bounds = {point.v, point.h, point.v + 1, point.h + kProbeWidth},
              .depth = Depth::kMono};
  port_ = std::make_unique<Port>(bits);
  port_->visRgn = bits.bounds;
  TbxSetPort(port_.get());
  TbxPenNormal();
  TbxForeColor(ClassicColour::kBlack);
  area.chartDrawing.blackAndWhite = true;
  area.chartDrawing.thickHitTest = true;
}

// Puts back the two modes the constructor changed, then the earlier port. The port has to be
// switched here, before the members go and take the probe's port with them. The area must outlive
// the probe.
PixelProbe::~PixelProbe() {
  area_.chartDrawing.blackAndWhite = modes_.blackAndWhite;
  area_.chartDrawing.thickHitTest = modes_.thickHitTest;
  TbxSetPort(saved_);
}

// The corners come in order around the wall, so joining them in turn traces its outline without
// crossing.
std::array<Point, 4> GetWallPoints3D(int16_t wall, const ProjectionBlock& block) {
  std::array<Point, 4> points;
  const auto& corners = kWallCorners[size_t(std::clamp<int16_t>(wall, 0, 2))];
  for (size_t i = 0; i < 4; ++i) points[i] = CornerOnScreen(block, corners[i]);
  return points;
}

void DrawWall3D(ChartArea& area, int16_t wall, const ChartRecord& chart) {
  const WallRecord& record = Part3D(chart).walls[size_t(std::clamp<int16_t>(wall, 0, 2))];
  const std::array<Point, 4> points = GetWallPoints3D(wall, LoadProjection(Part3D(chart)));
  // The fill goes down before the outline, which would otherwise be partly covered.
  if (record.fill.kind != 0) {
    Pattern pattern;
    if (ApplyFillAttributes(area, record.fill, pattern)) {
      TbxOpenPoly();
      TracePointPolygon(area, points);
      const Polygon polygon = TbxClosePoly();
      TbxFillPoly(polygon, pattern);
    }
  }
  if (record.pen.kind != 0) {
    ApplyPenAttributes(area, record.pen);
    TracePointPolygon(area, points);
    ResetPenSize3D(area);
  }
  // Leaves colour 0 set instead of restoring the caller's colour, unlike the grids and labels.
  SetChartForeColour(area, 0);
}

bool DrawValueGrid3D(ChartArea& area, int16_t mode, const PixelProbe* probe, int16_t grid,
                     const ChartRecord& chart) {
  const bool major = grid != 0;
  const int16_t unit = major ? chart.majorStepUnit : chart.minorStepUnit;
  const double step = major ? chart.majorStep : chart.minorStep;
  const ProjectionBlock view = LoadProjection(Part3D(chart));
  return WalkGrid(area, mode, probe, Grid3D(chart, kAxis3DValue, major), true, [&](auto line) {
    WalkValueSteps(chart, unit, step, [&](Fixed offset, double) {
      GridLine points;
      // Each line follows three floor corners raised by the offset: along the left wall from front
      // to back, then across the back wall.
      const BoxCorner slots[3] = {kBottomLeftFront, kBottomLeftBack, kBottomRightBack};
      for (size_t i = 0; i < 3; ++i) {
        const ProjectedPoint corner = view.corners[slots[i]];
        // Box heights grow upwards and screen rows downwards, so y is mirrored about centreY. With
        // centreY 200, a corner at 150 lands on row 250, and an offset of 30 lifts it to 220. The
        // sum is made in 64 bits and then saturated, so it cannot wrap.
        points[i] = {FixRound(corner.x),
                     FixRound(Saturated(2 * int64_t(view.centreY) - corner.y - offset))};
      }
      return line(points);
    });
  });
}

namespace {

// n + 1 lines through three points that move from their start slots to their end slots.
bool MovingGrid(ChartArea& area, int16_t mode, const PixelProbe* probe, const GridRecord& grid,
                int32_t n, const ProjectionBlock& view, std::array<BoxCorner, 3> from,
                std::array<BoxCorner, 3> to) {
  // Guards the divisions by n below, for instance when a single category sits on the ticks.
  if (n < 1) return false;
  return WalkGrid(area, mode, probe, grid, false, [&](auto line) {
    std::array<ProjectedPoint, 3> at, step;
    for (size_t i = 0; i < 3; ++i) {
      at[i] = view.corners[from[i]];
      // The division drops a fraction of a Fixed unit, so after n steps the last line is off by
      // less than n / 65536 of a pixel.
      step[i] = {(view.corners[to[i]].y - at[i].y) / n, (view.corners[to[i]].x - at[i].x) / n};
    }
    for (int32_t k = 0; k <= n; ++k) {
      GridLine points;
      for (size_t i = 0; i < 3; ++i) {
        points[i] = ProjectedToScreenPoint(at[i], view);
        at[i] = {at[i].y + step[i].y, at[i].x + step[i].x};
      }
      if (!line(points)) return;
    }
  });
}

}  // namespace

bool DrawCategoryGrid3D(ChartArea& area, int16_t mode, const PixelProbe* probe,
                        const ChartRecord& chart) {
  const Chart3DPart& part = Part3D(chart);
  // Five categories in bands give 5 gaps and 6 lines; on the ticks they give 4 gaps and 5 lines.
  // Each line runs back along the floor and then up the back wall.
  const int32_t n = ChartElementCount(chart.categories) - (part.categoriesOnTicks ? 1 : 0);
  return MovingGrid(area, mode, probe, Grid3D(chart, kAxis3DCategory, true), n,
                    LoadProjection(part), {kBottomLeftFront, kBottomLeftBack, kTopLeftBack},
                    {kBottomRightFront, kBottomRightBack, kTopRightBack});
}

bool DrawSeriesGrid3D(ChartArea& area, int16_t mode, const PixelProbe* probe,
                      const ChartRecord& chart) {
  const Chart3DPart& part = Part3D(chart);
  const int32_t n = ChartElementCount(chart.seriesNames) - (part.seriesOnTicks ? 1 : 0);
  // Each line crosses the floor from right to left and then climbs the left wall, moving from the
  // front of the box to the back.
  return MovingGrid(area, mode, probe, Grid3D(chart, kAxis3DSeries, true), n, LoadProjection(part),
                    {kBottomRightFront, kBottomLeftFront, kTopLeftFront},
                    {kBottomRightBack, kBottomLeftBack, kTopLeftBack});
}

Error DrawValueLabels3D(ChartArea& area, int16_t draw, bool* overlap, Rect* unionRect,
                        ChartRecord& chart) {
  LabelBlock& block = Part3D(chart).labels[kAxis3DValue];
  if (block.placement == 0) {
    if (unionRect) block.rect = *unionRect = Rect();
    return kNoErr;
  }
  const ProjectionBlock view = LoadProjection(Part3D(chart));
  const SavedPenAndColour saved = SavePenAndColor(area);
  ApplyTextAttributes(area, block.text);
  const LabelMetrics metrics = FontMetrics();
  const ProjectedPoint corner = view.corners[kBottomLeftFront];
  const bool automaticStep = chart.automatic[3] != 0;
  Rect all, previous;
  WalkValueSteps(chart, chart.majorStepUnit, chart.majorStep, [&](Fixed offset, double value) {
    // The same mirrored height as in DrawValueGrid3D, so a label lines up with its major grid
    // line.
    const int v = FixRound(Saturated(2 * int64_t(view.centreY) - corner.y - offset));
    const int h = FixRound(corner.x) - kLabelGap;
    const Rect rect =
        DrawLabelText(area, draw != 0, block, Rect{v, h, v, h}, kNoWidthLimit, kNoLabelPosition,
                      IntToFixed(v), metrics, AxisLabelValue(chart.scaleKind, value));
    if (overlap && !previous.IsEmpty() && rect.Intersects(previous)) {
      *overlap = true;
      // The colliding label is left out of the union, since the walk ends before it is added. With
      // a fixed step the walk goes on and covers every label.
      if (automaticStep) return false;
    }
    // An empty label does not replace the last visible one, so overlap is judged between labels
    // that take up room.
    if (!rect.IsEmpty()) previous = rect;
    all = all.Union(rect);
    return true;
  });
  RestorePenAndColor(area, saved);
  if (unionRect) block.rect = *unionRect = all;
  return kNoErr;
}

uint8_t DrawCategoryLabels3D(ChartArea& area, int16_t mode, bool* hit, Point point, Rect* unionRect,
                             ChartRecord& chart) {
  Chart3DPart& part = Part3D(chart);
  const ProjectionBlock view = LoadProjection(part);
  return WalkEdgeLabels(area, mode, hit, point, unionRect, view,
                        {kBottomLeftFront, kBottomRightFront, chart.categories,
                         chart.categoryInterval, chart.autoCategoryInterval != 0,
                         part.categoriesOnTicks != 0, true, part.labels[kAxis3DCategory]});
}

uint8_t DrawSeriesLabels3D(ChartArea& area, int16_t mode, bool* hit, Point point, Rect* unionRect,
                           ChartRecord& chart) {
  Chart3DPart& part = Part3D(chart);
  const ProjectionBlock view = LoadProjection(part);
  return WalkEdgeLabels(
      area, mode, hit, point, unionRect, view,
      {kBottomRightFront, kBottomRightBack, chart.seriesNames, chart.seriesInterval,
       chart.autoSeriesInterval != 0, part.seriesOnTicks != 0, false, part.labels[kAxis3DSeries],
       part.labels[kAxis3DCategory].placement ? part.labels[kAxis3DCategory].rect : Rect()});
}

Rect DrawAxisTitle3D(ChartArea& area, bool draw, int16_t axis, const ChartRecord& chart) {
  const TitleBlock& title = Part3D(chart).titles[size_t(std::clamp<int16_t>(axis, 0, 2))];
  if (title.label.placement == 0) return {};
  const SavedPenAndColour saved = SavePenAndColor(area);
  ApplyTextAttributes(area, title.label.text);
  const LabelMetrics metrics = FontMetrics();
  Str255 text;
  if (title.title) text = Str255(AsText(*title.title));
  const Rect& anchor = title.label.rect;
  // The title is centred on its stored rectangle to the half pixel: edges at 101 and 200 give
  // 150.5. The chart is const here, so the caller has to store the answer if it wants to keep it.
  const Rect rect = DrawLabelText(area, draw, title.label, anchor, kNoWidthLimit,
                                  TbxFixRatio(anchor.left + anchor.right, 2), kNoLabelPosition,
                                  metrics, {HostFieldType::kAlpha, text});
  RestorePenAndColor(area, saved);
  return rect;
}

void Draw3DChartFrame(ChartArea& area, const DataRoutine3D& data, ChartRecord& chart) {
  const ScopedDrawingState state;
  TbxPenNormal();
  SetChartForeColour(area, 0);
  ClipToRectAndRegion(area, chart.bounds, TbxGetClip());
  // The walls come first because their fills would cover the grids and labels.
  for (const int16_t wall : {kBackWall, kLeftWall, kFloor}) DrawWall3D(area, wall, chart);
  DrawSeriesGrid3D(area, kFrameDraw, nullptr, chart);
  DrawCategoryGrid3D(area, kFrameDraw, nullptr, chart);
  // Minor lines first, so that major ones lie on top where both fall on the same value.
  DrawValueGrid3D(area, kFrameDraw, nullptr, 0, chart);
  DrawValueGrid3D(area, kFrameDraw, nullptr, 1, chart);
  DrawCategoryLabels3D(area, kFrameDraw, nullptr, {}, nullptr, chart);
  IgnoreError(DrawValueLabels3D(area, 1, nullptr, nullptr, chart));
  DrawSeriesLabels3D(area, kFrameDraw, nullptr, {}, nullptr, chart);
  for (const int16_t axis : {kAxis3DCategory, kAxis3DValue, kAxis3DSeries})
    DrawAxisTitle3D(area, true, axis, chart);
  // The data follows the whole frame, so its faces cover the grid lines behind them; only the
  // legend comes later. An empty routine leaves a bare frame.
  if (data) data(area, chart);
  if (chart.legend.shown) DrawLegend(area, true, chart);
}

}  // namespace zq

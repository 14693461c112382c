/*
 * Lays out, draws, hit-tests and edits area charts, whose series stand one in front of another,
 * are stacked, or are stacked as percentages. The options live in a two-byte tail that AreaTailOf
 * decodes and StoreAreaTail writes. AreaSeriesPath turns a series into an outline, and drawing,
 * marking and hit testing all start from it, so a change there moves them together. After a change
 * of data or options the data range is recomputed first and the layout second, because the layout
 * depends on the range. The table kArea hands these functions to HandleAreaChartMessage.
 */
#include "chartengine/kinds2d/area_chart.h"
#include "chartengine/kind_routines.h"

#include <algorithm>
#include <cmath>

#include "chart/documents/chart_document.h"
#include "chart/host/host_dialogs.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_tables.h"
#include "chartengine/chart_values.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kinds2d/category_tail.h"
#include "chartengine/kinds2d/chart_frame.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "chartengine/kinds2d/frame_layout.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/series_tables.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/scoped.h"

namespace zq {
namespace {

// An area needs two points to have any width. The minimum is tested when a tail is set up, when
// the kind changes and when new data arrive.
constexpr int32_t kLeastAreaCategories = 2;
constexpr int32_t kAreaMenuBits = 0x2000000 | 0x400000;

int32_t Categories(const ChartRecord& chart) { return ChartElementCount(chart.categories); }
int32_t SeriesOf(const ChartRecord& chart) { return int32_t(chart.series.size()); }

// A single series counts as layered in every mode, since there is nothing to stack it on.
bool Layered(const ChartRecord& chart, const AreaTail& tail) {
  return tail.stackMode == kAreaLayered || SeriesOf(chart) < 2;
}

// While the frame is laid out and drawn, a layered chart's shadow is as deep as all its layers.
class [[nodiscard]] ScopedFrameDepth {
 public:
  // part_ is declared before h_ and v_ and so is initialised first, which reading the shadow
  // through it relies on.
  ScopedFrameDepth(ChartRecord& chart, const AreaTail& tail)
      : part_(TwoDPart(chart)), h_(part_.shadowH), v_(part_.shadowV) {
    if (!Layered(chart, tail)) return;
    const int series = SeriesOf(chart);
    // A shadow of 3 with 4 series becomes 12. The product is clamped because the field has 16
    // bits: 20000 with 2 series gives 32767 instead of wrapping.
    part_.shadowH = int16_t(std::clamp(h_ * series, -32767, 32767));
    part_.shadowV = int16_t(std::clamp(v_ * series, -32767, 32767));
  }
  // Writes the saved shadow back on every exit, so a change made to it while the scope is open is
  // lost.
  ~ScopedFrameDepth() {
    part_.shadowH = h_;
    part_.shadowV = v_;
  }

 private:
  Chart2DPart& part_;
  int16_t h_, v_;
};

}  // namespace

// The height of series k at category j, both from 0. Layered charts use the series' own value;
// stacked ones add up the series from 0 to k that share its sign, so negative values pile up below
// zero on their own. With 3, -2 and 4 the results are 3, -2 and 7.
double AreaValue(const ChartRecord& chart, const AreaTail& tail, int32_t k, int32_t j) {
  const bool logarithmic = chart.scaleKind == kScaleLogarithmic;
  const auto value = [&](int32_t s) {
    const double v = GetChartDataValue(logarithmic, j, chart.series[size_t(s)].values);
    // A value that is not finite counts as 0, so one gap does not spoil the sums of the series
    // above it.
    return std::isfinite(v) ? v : 0;
  };
  if (tail.stackMode == kAreaLayered) return value(k);
  double positive = 0, negative = 0;
  for (int32_t s = 0; s <= k; ++s) (value(s) < 0 ? negative : positive) += value(s);
  double v = value(k) < 0 ? negative : positive;
  if (tail.stackMode == kAreaProportional) {
    // A hundredth of the total makes the quotient a percentage: a running sum of 3 in a total of
    // 12 gives 3 / 0.12 = 25. A total of zero or less leaves the sum undivided.
    const double total = SumChartSeriesValues(chart, j) * 0.01;
    if (total > 0) v /= total;
  }
  return v;
}

namespace {

// Pixels from the axis minimum, cut to a whole number: with a minimum of 10 and 2 pixels per unit,
// 25 gives 30.
int ValueOffset(const ChartRecord& chart, double v) {
  const double d = (v - chart.axisMinimum) * chart.pixelsPerUnit;
  // Written as a negation so that NaN also ends here, along with values below the axis minimum.
  if (!(d > 0)) return 0;
  return int(std::min(d, 32767.0));
}

// The outline of series k (from 0): the baseline's start, a point a category, the baseline's end.
struct AreaPath {
  Point start, end;
  std::vector<Point> points;
};

// The outline lies on the front face, one shadow away from the stored plot. Passing a zero shadow
// gives it flat on the plot, which the hit test uses.
AreaPath AreaSeriesPath(const ChartRecord& chart, const AreaTail& tail, int32_t k, Point shadow) {
  const Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  const Rect plot = chart.plot.Moved(shadow);
  const int32_t count = Categories(chart);
  const bool horizontal = tail.horizontal != 0;
  const bool reversedCategories = part.axes[0].reversed != 0;
  const bool reversedValues = part.axes[1].reversed != 0;
  AreaPath path;
  const int extent = horizontal ? plot.Height() : plot.Width();
  // The first and last categories sit on the plot's edges, so the extent is split into one step
  // fewer than there are categories: 300 pixels and 4 categories give steps of 100. The maximum
  // keeps a single category from dividing by zero.
  Fixed step = TbxFixRatio(extent, std::max(1, count - 1));
  int64_t position = 0;  // a stored plot may reach the ends of the 16.16 range
  if (!horizontal) {
    // The baseline follows the category axis, which need not lie on the plot's edge. It gets the
    // same shadow as the plot so that both stay on one face.
    const int base = part.axes[0].position + shadow.v;
    path.start = {reversedCategories ? plot.right : plot.left, base};
    path.end = {reversedCategories ? plot.left : plot.right, base};
    if (reversedCategories) step = -step;
    position = IntToFixed(path.start.h);
  } else {
    const int base = part.axes[0].position + shadow.h;
    path.start = {base, reversedCategories ? plot.top : plot.bottom};
    path.end = {base, reversedCategories ? plot.bottom : plot.top};
    // Vertical coordinates grow downwards, so the usual order runs from the bottom up with a
    // negative step. This is why the test is the opposite of the one for upright charts.
    if (!reversedCategories) step = -step;
    position = IntToFixed(path.start.v);
  }
  for (int32_t j = 0; j < count; ++j) {
    // The last point is taken from the path's end rather than from the summed steps, so rounding
    // cannot leave it a pixel short of the edge.
    int along =
        j + 1 == count ? (horizontal ? path.end.v : path.end.h) : FixRound(Saturated(position));
    const int d = ValueOffset(chart, AreaValue(chart, tail, k, j));
    if (!horizontal)
      path.points.push_back({along, reversedValues ? plot.top + d : plot.bottom - d});
    else
      path.points.push_back({reversedValues ? plot.right - d : plot.left + d, along});
    position += step;
  }
  // The plot was already moved by one shadow, so k more put series k at k + 1 shadows: with a
  // shadow of 3, series 2 stands at 9. HitTestAreaSeries uses the same factor and must change with
  // it.
  if (Layered(chart, tail) && shadow != Point{}) {
    const Point layer{shadow.h * k, shadow.v * k};
    path.start += layer;
    path.end += layer;
    for (Point& point : path.points) point += layer;
  }
  return path;
}

Polygon ClosedPolygon(const AreaPath& path) {
  Polygon polygon;
  polygon.points.push_back(path.start);
  polygon.points.insert(polygon.points.end(), path.points.begin(), path.points.end());
  polygon.points.push_back(path.end);
  // The start is repeated because StrokePath only joins successive points; without it the baseline
  // would not be drawn.
  polygon.points.push_back(path.start);
  return polygon;
}

enum class AreaMode { kDraw, kMark };

void StrokePath(ChartArea& area, const Polygon& polygon) {
  if (polygon.points.empty()) return;
  ChartMoveTo(area, polygon.points[0].h, polygon.points[0].v);
  for (size_t i = 1; i < polygon.points.size(); ++i)
    ChartLineTo(area, polygon.points[i].h, polygon.points[i].v);
}

// A series beyond the end of the table gets a fill of kind 0, which the drawing code treats as not
// shown. The static object keeps the returned reference valid.
const FillAttributes& FillOf(const ChartRecord& chart, int32_t k) {
  static const FillAttributes kNone{.kind = 0};
  return size_t(k) < chart.seriesFills.size() ? chart.seriesFills[size_t(k)] : kNone;
}
const PenAttributes& PenOf(const ChartRecord& chart, int32_t k) {
  static const PenAttributes kNone{.kind = 0};
  return size_t(k) < chart.seriesPens.size() ? chart.seriesPens[size_t(k)] : kNone;
}

// The handles of a series' points, and of its base's ends when no series above covers them.
void MarkAreaPath(ChartArea& area, const AreaPath& path, int32_t k, const ChartRecord& chart,
                  const AreaTail& tail) {
  for (const Point point : path.points) PaintHandleSquare(area, point.h, point.v);
  if (k + 1 == SeriesOf(chart) || !Layered(chart, tail)) {
    PaintHandleSquare(area, path.end.h, path.end.v);
    PaintHandleSquare(area, path.start.h, path.start.v);
  }
}

// In depth, the roof: the faces behind the top edge, where no series in front hides them.
void DrawAreaRoof(ChartArea& area, const AreaPath& path, int32_t k, Point shadow,
                  const ChartRecord& chart, const AreaTail& tail, Pattern& pattern) {
  const FillAttributes& fill = FillOf(chart, k);
  const PenAttributes& pen = PenOf(chart, k);
  const bool fillShown = fill.kind != 0, penShown = pen.kind != 0;
  // In a stack the next series normally covers this roof, so it is drawn only for the topmost
  // series or under one without a fill. Layered series each show their own.
  if (shadow == Point{} || !(fillShown || penShown) ||
      !(Layered(chart, tail) || k + 1 == SeriesOf(chart) || FillOf(chart, k + 1).kind == 0))
    return;
  for (size_t j = 1; j < path.points.size(); ++j) {
    const Point a = path.points[j - 1], b = path.points[j];
    // Applied again for each segment, because the pen attributes set below would otherwise still
    // be in force for the next fill.
    if (ApplyFillAttributes(area, fill, pattern))
      FillShadowEdge(area, a.h, a.v, b.h, b.v, -shadow.h, -shadow.v, pattern);
    if (penShown) {
      ApplyPenAttributes(area, pen);
      DrawShadowEdge(area, a.h, a.v, b.h, b.v, -shadow.h, -shadow.v);
    }
  }
}

void DrawAreaSeries(ChartArea& area, AreaMode mode, int32_t k, const ChartRecord& chart,
                    const AreaTail& tail) {
  const Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  const Point shadow{part.shadowH, part.shadowV};
  const AreaPath path = AreaSeriesPath(chart, tail, k, shadow);
  if (mode == AreaMode::kMark) {
    MarkAreaPath(area, path, k, chart, tail);
    return;
  }
  const FillAttributes& fill = FillOf(chart, k);
  const PenAttributes& pen = PenOf(chart, k);
  const bool penShown = pen.kind != 0;
  const bool deep = shadow != Point{};
  Pattern pattern;
  // The roof goes first so that the front polygon, painted later, covers the edge where they meet.
  DrawAreaRoof(area, path, k, shadow, chart, tail, pattern);
  // In depth, the side face at the end that faces the viewer, and the base face when the view
  // is from below.
  const bool horizontal = tail.horizontal != 0;
  // With a positive horizontal shadow the front face stands to the right of the back one, so the
  // left end is visible, and that is the start of an upright chart. Reversed categories put the
  // start on the right, which flips the choice.
  bool startSide = horizontal ? shadow.v < 0 : shadow.h > 0;
  if (part.axes[0].reversed) startSide = !startSide;
  // The base shows when the front face is shifted up from the back one, or to the right in a
  // horizontal chart. A reversed value axis moves the base to the opposite edge.
  bool baseFace = horizontal ? shadow.h > 0 : shadow.v < 0;
  if (part.axes[1].reversed) baseFace = !baseFace;
  // Serves both passes: filled faces use the pattern that ApplyFillAttributes has just set, and
  // outlined ones the current pen, so each call must follow the matching attributes.
  const auto endFaces = [&](bool filling) {
    if (!deep || path.points.empty()) return;
    const auto face = [&](Point a, Point b) {
      if (filling)
        FillShadowEdge(area, a.h, a.v, b.h, b.v, -shadow.h, -shadow.v, pattern);
      else
        DrawShadowEdge(area, a.h, a.v, b.h, b.v, -shadow.h, -shadow.v);
    };
    if (startSide)
      face(path.start, path.points.front());
    else
      face(path.end, path.points.back());
    if (baseFace) face(path.start, path.end);
  };
  const Polygon polygon = ClosedPolygon(path);
  if (ApplyFillAttributes(area, fill, pattern)) {
    TbxFillPoly(polygon, pattern);
    endFaces(true);
  }
  if (penShown) {
    ApplyPenAttributes(area, pen);
    StrokePath(area, polygon);
    endFaces(false);
    // Leaves a one-pixel pen, so this series' width does not carry over to what is drawn next.
    SetChartPenSize(area, 1, 1);
  }
}

// The series under the point, from 1, the series drawn last first; 0 for none.
int32_t HitTestAreaSeries(const ChartRecord& chart, const AreaTail& tail, Point point) {
  const Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  const Point shadow{part.shadowH, part.shadowV};
  const int32_t series = SeriesOf(chart);
  for (int32_t n = 0; n < series; ++n) {
    // Runs against the drawing order. Layered charts draw the last series on top, so it is tested
    // first; stacked ones draw series 0 last, so the test starts there.
    const int32_t k = tail.stackMode == kAreaLayered ? series - 1 - n : n;
    const Point depth =
        Layered(chart, tail) ? Point{shadow.h * (k + 1), shadow.v * (k + 1)} : shadow;
    // Built without a shadow and moved as a region afterwards by the full depth, which lands it
    // where the drawn front face is.
    const Polygon polygon = ClosedPolygon(AreaSeriesPath(chart, tail, k, {}));
    TbxOpenRgn();
    TbxFramePoly(polygon);
    if (TbxCloseRgn().Moved(depth).Contains(point)) return k + 1;
  }
  return 0;
}

// Layout and drawing -------------------------------------------------------------------------

void ComputeAreaChartBounds(ChartArea& area, ChartRecord& chart) {
  Rect bounds = GetFramePartsRect(area, -1, chart);
  bounds = WithLegend(area, bounds, chart);
  chart.bounds = bounds;
}

void LayoutAreaChart(ChartArea& area, int width, int height, ChartRecord& chart) {
  const AreaTail tail = AreaTailOf(chart);
  // The members run top, left, bottom, right, so the height comes before the width. Negative sizes
  // become an empty plot.
  chart.plot = {0, 0, std::max(0, height), std::max(0, width)};
  {
    const ScopedFrameDepth depth(chart, tail);
    if (tail.horizontal)
      LayoutChartFrameH(area, chart);
    else
      LayoutChartFrameV(area, chart);
    // Still inside the depth scope, so the bounds have room for the shadows of all the layers.
    ComputeAreaChartBounds(area, chart);
  }
  chart.changed = 1;
}

// Keeps the plot's present size, for changes of data or options; RelayoutAreaChart instead derives
// the size from the frame.
void RelayoutAreaChartAtSize(ChartArea& area, ChartRecord& chart) {
  LayoutAreaChart(area, chart.plot.Width(), chart.plot.Height(), chart);
}

void RelayoutAreaChart(ChartArea& area, ChartRecord& chart) {
  int width = 0, height = 0;
  // When no size can be fitted the chart keeps its present layout.
  if (FitPlotToFrame(area, AreaTailOf(chart).horizontal != 0, width, height, chart))
    LayoutAreaChart(area, width, height, chart);
}

void DrawAreaChart(ChartArea& area, ChartRecord& chart) {
  const AreaTail tail = AreaTailOf(chart);
  const ScopedDrawingState saved;
  const Region clip = TbxGetClip();
  TbxPenNormal();
  TbxForeColor(ClassicColour::kBlack);
  {
    // The scope covers only the frame and the plot's clip. It must close before the series are
    // drawn, since AreaSeriesPath multiplies the shadow by the layer itself and would otherwise
    // count the depth twice.
    const ScopedFrameDepth depth(chart, tail);
    ClipToRectAndRegion(area, chart.bounds, clip);
    tail.horizontal ? DrawChartFrameH(area, chart) : DrawChartFrameV(area, chart);
    ClipToPlot(area, clip, chart);
  }
  const int32_t series = SeriesOf(chart);
  // Layered charts go from the back to the front. Stacked ones start with the topmost series,
  // whose area reaches down to the baseline, and each lower one then paints over its part: with
  // values 3 and 4, series 1 fills up to 7 and series 0 covers it up to 3, leaving the band
  // between.
  for (int32_t n = 0; n < series; ++n)
    DrawAreaSeries(area, AreaMode::kDraw, tail.stackMode == kAreaLayered ? n : series - 1 - n,
                   chart, tail);
  // Widened from the plot to the whole chart again, because the legend may lie outside the plot.
  ClipToRectAndRegion(area, chart.bounds, clip);
  if (chart.legend.shown) DrawLegend(area, true, chart);
}

int32_t HitTestAreaChart(ChartArea& area, Point point, ChartRecord& chart) {
  const AreaTail tail = AreaTailOf(chart);
  const Chart2DPart& part = TwoDPart(chart);
  const int layers = tail.stackMode != kAreaLayered ? 1 : SeriesOf(chart);
  // The front face of the foremost layer, for a click that falls on the depth beyond the plot
  // itself.
  const Rect deep = chart.plot.Moved(part.shadowH * layers, part.shadowV * layers);
  // A grid line or the plot is only remembered here. A series wins at once, but the legend,
  // labels, titles and axes that may lie over the plot are tried before this answer is used.
  int32_t fallback = 0;
  if (chart.plot.Contains(point) || deep.Contains(point)) {
    if (const int32_t series = HitTestAreaSeries(chart, tail, point))
      return MakePartId(kPartSeries, int16_t(series));
    int16_t partClass = 0, index = 0;
    const bool grid = tail.horizontal ? HitTestChartGridH(area, partClass, index, point, chart)
                                      : HitTestChartGridV(area, partClass, index, point, chart);
    fallback = grid ? MakePartId(partClass, index) : MakePartId(kPartPlot, 0);
  }
  int16_t index = 0;
  if (HitTestLegend(area, point, chart)) return MakePartId(kPartLegend, 0);
  if (HitTestLabelBlocks2D(area, index, point, chart)) return MakePartId(kPartAxisLabels, index);
  if (HitTestTitleBlocks2D(area, index, point, chart)) return MakePartId(kPartAxisTitle, index);
  if (HitTestAxes2D(area, index, point, chart)) return MakePartId(kPartAxis, index);
  return fallback;
}

void MarkAreaChartPart(ChartArea& area, ChartRecord& chart) {
  const AreaTail tail = AreaTailOf(chart);
  const int16_t index = PartIndexOf(chart.selectedPart);
  switch (PartClassOf(chart.selectedPart)) {
    case kPartSeries:
      // Series parts count from 1, and an index past the present series draws no marks.
      if (index >= 1 && index <= SeriesOf(chart))
        DrawAreaSeries(area, AreaMode::kMark, index - 1, chart, tail);
      break;
    case kPartDataLabels: break;
    default: DrawPartSelectionMarks(area, tail.horizontal != 0, chart); break;
  }
}

// Tails and options ---------------------------------------------------------------------------

void StoreAreaTail(ChartRecord& chart, const AreaTail& tail) {
  // The byte order is the stored format: AreaTailOf and GetAreaRawTail use the same one, so the
  // three must change together.
  chart.tail = Bytes{tail.horizontal, tail.stackMode};
}

// Needed whenever the number of series may have changed. The fill table is sized before its fills
// are copied to the legend's entries.
void SizeAreaTables(ChartArea& area, ChartRecord& chart) {
  const size_t series = chart.series.size();
  SetFillTableCount(ChartFillPalette(area), series, chart.seriesFills);
  SetPenTableCount(series, chart.seriesPens);
  RefreshLegendEntries(chart.seriesNames, chart.legend.entries);
  CopyFillsToLegend(chart.seriesFills, chart.legend.entries);
}

Error InitAreaTail(ChartArea& area, ChartRecord& chart) {
  // Tested before anything is written, so a refused chart keeps its tables and its tail.
  if (Categories(chart) < kLeastAreaCategories) return kErrTooFewCategories;
  SizeAreaTables(area, chart);
  chart.formatVersion = 2;
  StoreAreaTail(chart, AreaTail());
  SetCategoryDefaults(area, true, chart);
  return kNoErr;
}

void SetAreaOptions(ChartArea& area, const std::vector<int16_t>& values, ChartRecord& chart) {
  AreaTail tail = AreaTailOf(chart);
  // A missing or negative value keeps the present setting, so {-1, 2} changes only the stacking. A
  // mode above 2 is ignored as well.
  if (!values.empty() && values[0] >= 0) tail.horizontal = values[0] != 0;
  if (values.size() > 1 && values[1] >= 0 && values[1] <= 2) tail.stackMode = uint8_t(values[1]);
  StoreAreaTail(chart, tail);
  // Stacking changes the largest value to be shown, so the range has to be known before the
  // layout.
  RecomputeChartDataRange(area, tail.stackMode, chart);
  RelayoutAreaChartAtSize(area, chart);
}

bool DoAreaOptionsDialog(ChartArea& area, ChartRecord& chart) {
  const ScopedPort port;
  AreaTail tail = AreaTailOf(chart);
  const HostDialogRef dialog = OpenChartDialog("ct_AreaChartOptions", kAreaOptionsTitle);
  if (!dialog) return false;
  HostSetDialogItemValue(dialog, "vStack", tail.stackMode != kAreaLayered);
  // Two boxes stand for three modes. The proportional one has a meaning only together with
  // stacking, so it is enabled only while stacking is on.
  HostSetDialogItemValue(dialog, "vProp", tail.stackMode == kAreaProportional);
  HostSetDialogItemValue(dialog, "vHoriz", tail.horizontal);
  const bool allowed = chart.scaleKind != kScaleDate;
  HostEnableDialogItem(dialog, "vStack", allowed);
  HostEnableDialogItem(dialog, "vProp", allowed && tail.stackMode != kAreaLayered);
  HostDialogStep step;
  do {
    step = HostDialogEventStep(dialog);
    // The result is empty unless the step concerned the stacking box, and the enabling then stays
    // as it is.
    if (const std::optional<bool> stacked = ClickedStackingBox(dialog, step))
      HostEnableDialogItem(dialog, "vProp", *stacked);
  } while (!step.finished);
  const bool accepted = !step.cancelled;
  if (accepted) {
    const bool stacked = HostGetDialogItemValue(dialog, "vStack") != 0;
    const bool proportional = HostGetDialogItemValue(dialog, "vProp") != 0;
    tail.horizontal = HostGetDialogItemValue(dialog, "vHoriz") != 0;
    // Proportional is tested first, because it implies stacking and would otherwise be taken for
    // the plain kind.
    tail.stackMode = proportional ? kAreaProportional : stacked ? kAreaStacked : kAreaLayered;
  }
  HostCloseDialog(dialog);
  // The dialog edits a local tail, so cancelling leaves the chart without a relayout. The chart is
  // changed only after the dialog has closed.
  if (accepted) {
    StoreAreaTail(chart, tail);
    RecomputeChartDataRange(area, tail.stackMode, chart);
    RelayoutAreaChartAtSize(area, chart);
  }
  return accepted;
}

}  // namespace

AreaTail AreaTailOf(const ChartRecord& chart) {
  AreaTail tail;
  // A missing or short tail yields the defaults and an unknown stacking mode becomes layered, so
  // callers can use the result without checking it. Any nonzero first byte reads as 1.
  if (chart.tail && chart.tail->size() >= kAreaTailSize) {
    tail.horizontal = (*chart.tail)[0] != 0;
    tail.stackMode =
        (*chart.tail)[1] <= kAreaProportional ? (*chart.tail)[1] : uint8_t(kAreaLayered);
  }
  return tail;
}

namespace {

// Reading and storing again brings a tail into the exact two-byte form, with out-of-range bytes
// replaced.
void RewriteAreaTail(ChartRecord& chart) { StoreAreaTail(chart, AreaTailOf(chart)); }

Error LoadAreaTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) {
  static constexpr CategoryTailKind kTail{.tailSize = kAreaTailSize,
                                          .initTail = InitAreaTail,
                                          .rewriteTail = RewriteAreaTail,
                                          .sizeTables = SizeAreaTables};
  return LoadCategoryTail(kTail, area, stored, chart);
}

Error AcceptAreaKindChange(ChartRecord& chart) {
  return Categories(chart) < kLeastAreaCategories ? kErrTooFewCategories : kNoErr;
}

void CopyAreaTail(const ChartRecord& source, ChartRecord& chart) {
  // Goes through AreaTailOf, so a source with a short or missing tail passes on defaults rather
  // than its raw bytes.
  StoreAreaTail(chart, AreaTailOf(source));
}

std::optional<Bytes> GetAreaRawTail(ChartRecord& chart) {
  const AreaTail tail = AreaTailOf(chart);
  return Bytes{tail.horizontal, tail.stackMode};
}

void Recompute(ChartArea& area, ChartRecord& chart) {
  RecomputeChartDataRange(area, AreaTailOf(chart).stackMode, chart);
  RelayoutAreaChartAtSize(area, chart);
}

Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) {
  // On an error the chart still has its old data and nothing below runs. On success the old data
  // are left in the block.
  if (const Error error = ReplaceChartData(area, kLeastAreaCategories, data, chart)) return error;
  // The tables must match the new number of series before the range and the layout are worked out.
  SizeAreaTables(area, chart);
  Recompute(area, chart);
  return kNoErr;
}

// Only the outer bounds are worked out anew; the plot and its size stay.
void Layout(ChartArea& area, ChartRecord& chart) {
  ComputeAreaChartBounds(area, chart);
  chart.changed = 1;
}

uint8_t Horizontal(const ChartRecord& chart) { return AreaTailOf(chart).horizontal; }

std::vector<int16_t> GetOptions(const ChartRecord& chart) {
  const AreaTail tail = AreaTailOf(chart);
  return {tail.horizontal, tail.stackMode};
}

int32_t MenuBitsCleared(const ChartRecord&) { return kAreaMenuBits; }

// SetAreaOptions as the table calls it: a kind may put the values right; this one only reads them.
void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) {
  SetAreaOptions(area, values, chart);
}

// Areas layered, stacked or stacked to 100 %; no data labels and no value tips.
constexpr Kind2D kArea{
    .loadTail = LoadAreaTail,
    .acceptData = AcceptAreaKindChange,
    .copyTail = CopyAreaTail,
    .storedTail = GetAreaRawTail,
    .draw = DrawAreaChart,
    .drawPartOutlines = MarkAreaChartPart,
    .recompute = Recompute,
    .takeData = TakeData,
    .layout = Layout,
    .layOutAtSize = RelayoutAreaChartAtSize,
    .horizontal = Horizontal,
    .hitTest = HitTestAreaChart,
    .getOptions = GetOptions,
    .setOptions = SetOptions,
    .optionsDialog = DoAreaOptionsDialog,
    .menuBitsCleared = MenuBitsCleared,
};

}  // namespace

Error HandleAreaChartMessage(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                             int32_t& result, ChartRecord& chart) {
  // No places of its own to move, no part pictures, no data labels and no value tips.
  static constexpr KindMessageTable kMessages{
      .answered = kEveryKindMessage.Less(
          MessageSet::Run(kChartGetDataLabels, kChartSetValueTipSettings) |
          MessageSet{kChartMoved, kChartGetPartPicture, kChartSetPartPicture})};
  // Made at the first message and shared by all later ones, so it must hold nothing that belongs
  // to one chart. RelayoutAreaChart is not in the table and is therefore passed to Answer
  // separately.
  static const Chart2DKind kind{kArea};
  return kMessages.Answer(kind, RelayoutAreaChart, area, message, argument, result, chart);
}

}  // namespace zq

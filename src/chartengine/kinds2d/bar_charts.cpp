/*
 * Lays out bars as one rectangle per category and series, then draws, labels, hit-tests and marks
 * them, and reads and writes their settings in the chart's tail and dialog. ComputeBarRects fills
 * chart.barRects, category by category with the series inside each, and the drawing and lookup
 * routines work from that table, so layout has to run before them. The rectangles are the back of
 * each bar; the front lies one shadow further, so callers move rectangles by ShadowOf before
 * showing them and move points back before searching. Category and series numbers count from 0
 * inside the table and from 1 in part ids, search results and tip requests.
 */
#include "chartengine/kinds2d/bar_charts.h"

#include <algorithm>
#include <cmath>

#include "chart/host/host_dialogs.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_tables.h"
#include "chartengine/chart_values.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kind_routines.h"
#include "chartengine/kinds2d/chart_frame.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "chartengine/kinds2d/frame_layout.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/label_texts.h"
#include "chartengine/scales/value_scale.h"
#include "chartengine/series_tables.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/memory/byte_reader.h"
#include "platform/system/error.h"

namespace zq {
namespace {

// More bars than this are not laid out: the layer's memory error instead.
constexpr int64_t kMostBars = 16 * 1024 * 1024;
// Divides the stored whole percents into fractions and is also the upper limit that overlap and
// gap are held to.
constexpr int kPercent = 100;

// Low byte first, whatever the machine's own order: 300 becomes 0x2C, 0x01. The caller must have
// sized bytes to at least at + 2, since nothing is checked here.
void PutWord(Bytes& bytes, size_t at, int16_t value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(uint16_t(value) >> 8);
}

// A chart without a 2D part counts as having no depth, so callers can add or subtract the result
// without a test.
Point ShadowOf(const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  return part ? Point{part->shadowH, part->shadowV} : Point{};
}

// A value's place on the value axis: nothing below the minimum.
int BarEnd(const AxisScaleRef& ref, const Rect& plot, bool horizontal, double y) {
  // With a minimum of 10 and 2 pixels a unit, the value 35 lands 50 pixels from the plot's
  // starting edge. A NaN fails the comparison below and gives 0.
  const double distance = y - *ref.axisMinimum;
  const double d = distance > 0 ? std::trunc(*ref.pixelsPerUnit * distance) : 0;
  // Converting an infinite or huge double to int is undefined, so infinity becomes 0 and the rest
  // stops at a million pixels. The result can still lie far outside the plot; BarFromEnds cuts it
  // back.
  const int offset = std::isfinite(d) ? int(std::clamp(d, 0.0, 1e6)) : 0;
  const bool reversed = ref.valueAxis && ref.valueAxis->reversed;
  // Pixel rows grow downwards, so an upright axis counts up from the plot's bottom and a reversed
  // one down from its top.
  if (!horizontal) return reversed ? plot.top + offset : plot.bottom - offset;
  return reversed ? plot.right - offset : plot.left + offset;
}

// A clustered bar whose value lies at the axis (the axis's minimum, or below it) has no length:
// it shows as a line along the axis, inside the plot, thick enough for its fill to show between
// its frame's lines, so that no value is lost.
constexpr int kAxisLineBar = 3;

// Changes only a bar whose two value ends coincide, and must run after BarFromEnds has clamped
// them, as clamping can make them equal.
void ShowAsLineAtAxis(Rect& bar, const Rect& plot, bool horizontal) {
  int& near = horizontal ? bar.left : bar.top;
  int& far = horizontal ? bar.right : bar.bottom;
  if (near != far) return;
  const int low = horizontal ? plot.left : plot.top, high = horizontal ? plot.right : plot.bottom;
  // A plot thinner than the line could not hold it, so the bar stays empty.
  if (high - low < kAxisLineBar) return;
  // The line grows towards the top or left when there is room, otherwise the other way. In a plot
  // from 0 to 200, a bar at 200 becomes 197 to 200 and one at 1 becomes 1 to 4.
  if (far - low >= kAxisLineBar)
    near = far - kAxisLineBar;
  else
    far = near + kAxisLineBar;
}

// Where a bar of value v ends along the value axis, the lower end first: at the axis
// (clustered), or from the running sum of its side of 0 (stacked; in percent of the category's
// total when proportional).
std::pair<int, int> BarValueEnds(const AxisScaleRef& ref, const Rect& plot, bool horizontal,
                                 uint8_t stacking, int axis, double v, double total,
                                 double& positive, double& negative) {
  // The running sums belong to the caller, who sets them to 0 for each category and passes the
  // series in order; the clustered case leaves them alone. Stacked values 30, -10, 20 span 0 to
  // 30, 0 to -10 and 30 to 50.
  int low = 0, high = 0;
  if (stacking == kBarsClustered) {
    low = BarEnd(ref, plot, horizontal, v);
    high = axis;
  } else {
    double& sum = v >= 0 ? positive : negative;
    double from = sum, to = sum + v;
    sum = to;
    // total is a hundredth of the category's sum, so dividing by it gives percent: 20 and 30 have
    // a total of 0.5 and span 0 to 40 and 40 to 100. The sums themselves stay unscaled, and a
    // total of 0 skips the division.
    if (stacking == kBarsProportional && total > 0) {
      from /= total;
      to /= total;
    }
    low = BarEnd(ref, plot, horizontal, from);
    high = BarEnd(ref, plot, horizontal, to);
  }
  // On an upright axis the larger value has the smaller pixel row, so the ends are put in pixel
  // order here.
  return {std::min(low, high), std::max(low, high)};
}

// The bar between a and b across the category axis and low and high along the value axis, the
// value ends kept inside the plot.
Rect BarFromEnds(int a, int b, int low, int high, const Rect& plot, bool horizontal) {
  // Rect lists its fields as top, left, bottom, right, so the value ends come first for upright
  // bars and second for horizontal ones.
  if (!horizontal)
    return {ClampBetween(low, plot.top, plot.bottom), a, ClampBetween(high, plot.top, plot.bottom),
            b};
  return {a, ClampBetween(low, plot.left, plot.right), b,
          ClampBetween(high, plot.left, plot.right)};
}

// Shares each category's slot among the series' bars and half a gap at either end, then asks
// BarValueEnds for the other direction. It relies on overlap and gap lying in 0 to 100, which
// keeps the width's divisor at 1 or more.
Error ComputeBarRects(ChartArea&, const BarSettings& settings, bool horizontal,
                      ChartRecord& chart) {
  // Cleared before the early returns, so a chart with nothing to lay out, or with too many bars,
  // ends with an empty table and not with stale rectangles.
  chart.barRects.clear();
  Chart2DPart* part = Part2D(chart);
  const int32_t categories = CategoryCount(chart), seriesCount = SeriesCount(chart);
  if (!part || categories == 0 || seriesCount == 0) return kNoErr;
  // Multiplied in 64 bits, because the product of two 32-bit counts could overflow before it is
  // compared.
  if (int64_t(categories) * seriesCount > kMostBars) return kErrMemoryFull;
  chart.barRects.resize(size_t(categories) * size_t(seriesCount));

  const Rect& plot = chart.plot;
  AxisScaleRef ref;
  BuildAxisScaleRef(chart, ref);
  const double overlap = settings.overlap / double(kPercent);
  const double gap = settings.gap / double(kPercent);
  // Along the category axis in 16.16: rightwards (V) or upwards (H) unless reversed.
  const bool reversed = part->axes[0].reversed != 0;
  // Upright bars start at the left and horizontal ones at the bottom; reversing the axis swaps
  // both the starting edge and this sign, so start below must follow the same cases.
  const int direction = (horizontal != reversed) ? -1 : 1;
  const Fixed slot = TbxFixRatio(horizontal ? plot.Height() : plot.Width(), categories);
  // All in bar widths: one full bar, the uncovered part of each further bar, and the gap. A slot
  // of 100 pixels with two series, no overlap and a gap of 50 gives 100 / 2.5 = 40, so the bars
  // run from 10 to 50 and 50 to 90.
  const double width = slot / ((1 - overlap) * (seriesCount - 1) + gap + 1);
  const double halfGap = std::trunc(gap * 0.5 * width) * direction;
  const double whole = std::trunc(width);
  // At full overlap this is 0, so stacked bars share one place across the axis. With no overlap it
  // equals the whole width, so one bar's end and the next one's start round to the same pixel.
  const double step = std::trunc(whole - width * overlap) * direction;
  const double start = IntToFixed(horizontal ? (reversed ? plot.top : plot.bottom)
                                             : (reversed ? plot.right : plot.left));
  const bool logarithmic = chart.scaleKind == kScaleLogarithmic;
  const int axis = part->axes[0].position;
  // Positions stay in double until here; the clamp keeps the conversion to Fixed within 32 bits.
  const auto fixedToPixel = [](double x) {
    return FixRound(Fixed(std::clamp(x, double(INT32_MIN), double(INT32_MAX))));
  };

  for (int32_t c = 0; c < categories; ++c) {
    // Worked out anew from the category's number, so what step loses by truncation is not carried
    // into the next category.
    double x = start + double(slot) * direction * c + halfGap;
    const double total =
        settings.stacking == kBarsProportional ? SumChartSeriesValues(chart, c) * 0.01 : 0;
    // Fresh sums for each category, as stacks do not continue from one to the next.
    double positive = 0, negative = 0;
    for (int32_t s = 0; s < seriesCount; ++s) {
      const double v = GetChartDataValue(logarithmic, c, chart.series[size_t(s)].values);
      const int a = fixedToPixel(x), b = fixedToPixel(x + whole * direction);
      const auto [low, high] = BarValueEnds(ref, plot, horizontal, settings.stacking, axis, v,
                                            total, positive, negative);
      // BarRect, FindBarAtPoint and DrawColumnBarsFlat depend on this order: with 3 series,
      // category 2 and series 1 are entry 7.
      Rect& bar = chart.barRects[size_t(c) * size_t(seriesCount) + size_t(s)];
      bar = BarFromEnds(std::min(a, b), std::max(a, b), low, high, plot, horizontal);
      if (settings.stacking == kBarsClustered) ShowAsLineAtAxis(bar, plot, horizontal);
      x += step;
    }
  }
  return kNoErr;
}

// The depth faces of a bar: the end face joins the front's and the back's top (or bottom)
// edges, the side face their left (or right) ones.
Polygon EndFace(const Rect& back, Point shadow) {
  // A front moved down leaves the top face in view, otherwise the bottom one is taken. The first
  // corner is repeated at the end so that FrameBarFace closes the outline without a step of its
  // own.
  const int v = shadow.v >= 1 ? back.top : back.bottom;
  return {{{back.left, v},
           {back.right, v},
           {back.right + shadow.h, v + shadow.v},
           {back.left + shadow.h, v + shadow.v},
           {back.left, v}}};
}
Polygon SideFace(const Rect& back, Point shadow) {
  // Same rule sideways: a front moved right shows the left face.
  const int h = shadow.h >= 1 ? back.left : back.right;
  return {{{h, back.top},
           {h, back.bottom},
           {h + shadow.h, back.bottom + shadow.v},
           {h + shadow.h, back.top + shadow.v},
           {h, back.top}}};
}

void FillBarFace(const Polygon& face, const Pattern& pattern) { TbxFillPoly(face, pattern); }

// Needs at least one point, since front() on an empty vector is undefined.
void FrameBarFace(const ChartArea& area, const Polygon& face) {
  const std::vector<Point>& points = face.points;
  ChartMoveTo(area, points.front().h, points.front().v);
  for (size_t k = 1; k < points.size(); ++k) ChartLineTo(area, points[k].h, points[k].v);
}

// Only a picture being recorded gets the pen size comment and the reset to 1 by 1; on other
// drawing the pen keeps the size ApplyPenAttributes gave it.
void RecordUnitPen(ChartArea& area) {
  if (!area.chartDrawing.recordingPicture) return;
  NewPenSizeComment({1, 1});
  SetChartPenSize(area, 1, 1);
}

// One bar: its faces filled, then outlined.
void DrawBar(ChartArea& area, const Rect& back, Point shadow, bool endFace, bool sideFace,
             const FillAttributes& fill, const PenAttributes& pen) {
  // The front is filled after the faces and all outlines come after all fills, so no fill covers a
  // line of the same bar. Without a shadow the faces would have no depth and are skipped.
  const Rect front = back.Moved(shadow);
  const bool deep = shadow != Point{};
  Pattern pattern;
  // A fill of kind 0, or one that cannot be applied, leaves the bar unfilled, but its outline is
  // still drawn.
  if (fill.kind != 0 && ApplyFillAttributes(area, fill, pattern)) {
    if (deep && endFace) FillBarFace(EndFace(back, shadow), pattern);
    if (deep && sideFace) FillBarFace(SideFace(back, shadow), pattern);
    TbxFillRect(front, pattern);
  }
  if (pen.kind != 0) {
    ApplyPenAttributes(area, pen);
    if (deep && endFace) FrameBarFace(area, EndFace(back, shadow));
    if (deep && sideFace) FrameBarFace(area, SideFace(back, shadow));
    FrameRectLines(area, front);
    RecordUnitPen(area);
  }
}

// Null for a negative index or one past the end, so series without a table entry need no separate
// check.
template <class Table>
const typename Table::value_type* EntryOf(const Table& table, int32_t index) {
  return index >= 0 && size_t(index) < table.size() ? &table[size_t(index)] : nullptr;
}

}  // namespace

// A missing or short tail gives the defaults. Otherwise each field is judged alone: a gap of 150
// keeps the default gap while a valid overlap beside it is still taken.
BarSettings ReadBarSettings(const std::optional<Bytes>& tail, ByteOrder order) {
  BarSettings settings;
  if (!tail || tail->size() < kBarTailSize) return settings;
  ByteReader in(*tail, order);
  in.Skip(kBarSettingsOffset);
  // The reads advance through the tail, so their order is the stored layout and must match
  // WriteBarSettings.
  const uint8_t horizontal = in.U8(), stacking = in.U8();
  const int16_t overlap = in.I16(), gap = in.I16();
  if (horizontal <= 1) settings.horizontal = horizontal;
  if (stacking <= kBarsProportional) settings.stacking = stacking;
  if (overlap >= 0 && overlap <= kPercent) settings.overlap = overlap;
  if (gap >= 0 && gap <= kPercent) settings.gap = gap;
  return settings;
}

void WriteBarSettings(const BarSettings& settings, Bytes& tail) {
  // Only ever grows the tail, so bytes beyond the bar settings survive a rewrite.
  if (tail.size() < kBarTailSize) tail.resize(kBarTailSize, 0);
  std::fill(tail.begin(), tail.begin() + kBarSettingsOffset, 0);  // the run-time handle
  tail[kBarSettingsOffset] = settings.horizontal;
  tail[kBarSettingsOffset + 1] = settings.stacking;
  // PutWord stores the low byte first, so a tail written here has to be read back with that byte
  // order.
  PutWord(tail, kBarSettingsOffset + 2, settings.overlap);
  PutWord(tail, kBarSettingsOffset + 4, settings.gap);
}

// Brings the tables kept per series to the number of series; run it when that number changes, as
// drawing skips series without a fill or pen entry.
void SizeSeriesTables(const ChartArea& area, ChartRecord& chart) {
  const size_t count = chart.series.size();
  SetFillTableCount(ChartFillPalette(area), count, chart.seriesFills);
  SetPenTableCount(count, chart.seriesPens);
  if (Chart2DPart* part = Part2D(chart)) {
    SetFillTableCount({}, count, part->labelFills);
    SetTextAttributeTableCount(int32_t(count), part->labelTexts);
  }
  RefreshLegendEntries(chart.seriesNames, chart.legend.entries);
  // The entries must have their final count, and the fills theirs, before the fills are copied
  // across.
  chart.legend.entries.resize(count);
  CopyFillsToLegend(chart.seriesFills, chart.legend.entries);
}

// The direction comes from the argument passed on, not from settings.horizontal; only overlap, gap
// and stacking are read from the settings.
Error ComputeBarRectsV(ChartArea& area, const BarSettings& settings, ChartRecord& chart) {
  return ComputeBarRects(area, settings, false, chart);
}

Error ComputeBarRectsH(ChartArea& area, const BarSettings& settings, ChartRecord& chart) {
  return ComputeBarRects(area, settings, true, chart);
}

const Rect* BarRect(const ChartRecord& chart, int32_t category, int32_t series) {
  const int32_t seriesCount = SeriesCount(chart);
  // The series needs its own upper check: with 3 series, series 3 of category 0 would otherwise
  // find series 0 of category 1. Too large a category falls past the end of the table and is
  // caught below.
  if (category < 0 || series < 0 || series >= seriesCount) return nullptr;
  const size_t at = size_t(category) * size_t(seriesCount) + size_t(series);
  return at < chart.barRects.size() ? &chart.barRects[at] : nullptr;
}

bool DataLabelsShown(const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  return part && part->dataLabels.position != 0;
}

// One loop serves drawing, hit testing, marking and measuring, so all four place the labels alike.
// It returns the series from 1 under the point in hit-test mode and 0 in every other case; series
// is used only for marking and point only for hit testing.
int32_t DrawBarDataLabels(ChartArea& area, DataLabelMode mode, int32_t series, Point point,
                          Rect* united, const BarSettings& settings, ChartRecord& chart) {
  if (united) *united = {};
  const Chart2DPart* part = Part2D(chart);
  if (!part) return 0;
  const ScopedTextState font;
  const ScopedColours colours;
  const Point shadow = ShadowOf(chart);
  const int32_t categories = CategoryCount(chart), seriesCount = SeriesCount(chart);
  const bool logarithmic = chart.scaleKind == kScaleLogarithmic;
  for (int32_t c = 0; c < categories; ++c) {
    for (int32_t s = 0; s < seriesCount; ++s) {
      // series counts from 1 here and s from 0.
      if (mode == DataLabelMode::kMark && s + 1 != series) continue;
      const Rect* bar = BarRect(chart, c, s);
      if (!bar) continue;
      const std::optional<std::string> text = BuildDataLabelText(area, c, s, chart);
      if (!text || text->empty()) continue;
      // The text attributes must be set before the font is measured, as the metrics describe the
      // current font. ScopedTextState and ScopedColours put the port back on every return.
      if (const TextAttributes* attributes = EntryOf(part->labelTexts, s))
        ApplyTextAttributes(area, *attributes);
      const FontInfo info = TbxGetFontInfo();
      const LabelMetrics metrics{info.ascent, info.ascent + info.descent};
      const bool negative = GetChartDataValue(logarithmic, c, chart.series[size_t(s)].values) < 0;
      const FillAttributes* fill =
          mode == DataLabelMode::kMark ? nullptr : EntryOf(part->labelFills, s);
      // The label is placed against the bar's front, hence the move by the shadow.
      const Rect label =
          DrawBarDataLabel(area, negative, settings.horizontal != 0, mode == DataLabelMode::kDraw,
                           *text, metrics, fill, bar->Moved(shadow), chart);
      switch (mode) {
        case DataLabelMode::kMark: PaintRectHandles(area, label); break;
        case DataLabelMode::kHitTest:
          if (label.Contains(point)) return s + 1;
          break;
        case DataLabelMode::kUnion:
          if (united) *united = united->Union(label);
          break;
        case DataLabelMode::kDraw: break;
      }
    }
  }
  return 0;
}

void DrawColumnBarsFlat(ChartArea& area, ChartRecord& chart) {
  const int32_t seriesCount = SeriesCount(chart);
  if (seriesCount == 0) return;
  for (size_t k = 0; k < chart.barRects.size(); ++k) {
    const size_t s = k % size_t(seriesCount);
    // A series not yet given a fill or a pen is left out, not drawn with another's.
    if (s >= chart.seriesFills.size() || s >= chart.seriesPens.size()) continue;
    DrawBar(area, chart.barRects[k], {}, false, false, chart.seriesFills[s], chart.seriesPens[s]);
  }
}

// The end is the bar reaching furthest up, or furthest left when horizontal. Equal edges keep the
// earlier series: tops of 120, 80 and 80 give 1. Without any bars the result is 0.
int32_t FindStackEndBar(const ChartRecord& chart, bool horizontal, int32_t category) {
  int32_t found = 0;
  int best = INT32_MAX;
  for (int32_t s = 0; s < SeriesCount(chart); ++s) {
    const Rect* bar = BarRect(chart, category, s);
    if (!bar) continue;
    const int edge = horizontal ? bar->left : bar->top;
    if (edge < best) {
      best = edge;
      found = s;
    }
  }
  return found;
}

void DrawColumnBarsDeep(ChartArea& area, const BarSettings& settings, ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  const int32_t categories = CategoryCount(chart), seriesCount = SeriesCount(chart);
  // Guarantees that each BarRect in the loop finds its entry, which is why the result is
  // dereferenced there without a test.
  if (!part || seriesCount == 0 || chart.barRects.size() < size_t(categories) * size_t(seriesCount))
    return;
  const Point shadow = ShadowOf(chart);
  const bool horizontal = settings.horizontal != 0;
  const bool reversed = part->axes[0].reversed != 0;
  // Chosen so that a front is drawn after the neighbour whose depth face it overlaps. With a
  // shadow to the right and an axis not reversed, upright bars are drawn from right to left, and
  // each front covers part of the side face to its right.
  const bool forwards = horizontal ? (shadow.v < 1) == reversed : (shadow.h >= 1) == reversed;
  const bool stacked = settings.stacking != kBarsClustered && seriesCount >= 2;
  for (int32_t k = 0; k < categories; ++k) {
    const int32_t c = forwards ? k : categories - 1 - k;
    const int32_t end = stacked ? FindStackEndBar(chart, horizontal, c) : -1;
    for (int32_t j = 0; j < seriesCount; ++j) {
      const int32_t s = forwards ? j : seriesCount - 1 - j;
      if (size_t(s) >= chart.seriesFills.size() || size_t(s) >= chart.seriesPens.size()) continue;
      // Inside a stack the faces between bars are hidden, so only the end bar gets the face that
      // closes the stack, while each bar keeps its face along the stack. A single series counts as
      // unstacked and gets both.
      const bool endFace = !stacked || horizontal || s == end;
      const bool sideFace = !stacked || !horizontal || s == end;
      DrawBar(area, *BarRect(chart, c, s), shadow, endFace, sideFace, chart.seriesFills[size_t(s)],
              chart.seriesPens[size_t(s)]);
    }
  }
}

// The point must already be moved back by the shadow, as the table holds the unmoved rectangles.
// The first match in table order wins, and on a miss the outputs are left unchanged.
bool FindBarAtPoint(const ChartRecord& chart, Point point, int16_t& category, int16_t& series,
                    Rect& rect) {
  const int32_t seriesCount = SeriesCount(chart);
  if (seriesCount == 0) return false;
  for (size_t k = 0; k < chart.barRects.size(); ++k) {
    if (!chart.barRects[k].Contains(point)) continue;
    // With 3 series, entry 7 is category 3 and series 2, both from 1. The category stops at the
    // largest 16-bit value instead of wrapping.
    category = int16_t(std::min<size_t>(k / size_t(seriesCount) + 1, INT16_MAX));
    series = int16_t(k % size_t(seriesCount) + 1);
    rect = chart.barRects[k];
    return true;
  }
  return false;
}

int32_t HitTestBarChart(ChartArea& area, Point point, const BarSettings& settings,
                        ChartRecord& chart) {
  // The first part that claims the point wins, so the order goes from the legend and axis parts
  // outside to the plot as the last resort.
  if (HitTestLegend(area, point, chart)) return MakePartId(kPartLegend, 0);
  int16_t index = 0;
  if (HitTestLabelBlocks2D(area, index, point, chart)) return MakePartId(kPartAxisLabels, index);
  if (HitTestTitleBlocks2D(area, index, point, chart)) return MakePartId(kPartAxisTitle, index);
  if (HitTestAxes2D(area, index, point, chart)) return MakePartId(kPartAxis, index);
  // Labels, bars and grid lines are tested only for points inside the plot; beyond it the answer
  // is 0, no part.
  if (!chart.plot.Contains(point)) return 0;
  if (DataLabelsShown(chart)) {
    if (const int32_t series =
            DrawBarDataLabels(area, DataLabelMode::kHitTest, 0, point, nullptr, settings, chart))
      return MakePartId(kPartDataLabels, int16_t(series));
  }
  int16_t category = 0, series = 0;
  Rect bar;
  // Only the bar's front counts as the series; a point on a depth face goes on to the grid and the
  // plot.
  if (FindBarAtPoint(chart, point - ShadowOf(chart), category, series, bar))
    return MakePartId(kPartSeries, series);
  int16_t partClass = 0;
  const bool grid = settings.horizontal ? HitTestChartGridH(area, partClass, index, point, chart)
                                        : HitTestChartGridV(area, partClass, index, point, chart);
  if (grid) return MakePartId(partClass, index);
  return MakePartId(kPartPlot, 0);
}

void GetBarTipTarget(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) {
  const SavedPenAndColour saved = SavePenAndColor(area);
  const Point shadow = ShadowOf(chart);
  Rect bar;
  int16_t category = 0, series = 0;
  // On a miss the request is left as it came. The point is moved back to search, then the bar is
  // moved forward so that the mark lies on the drawn front.
  if (FindBarAtPoint(chart, request.point - shadow, category, series, bar)) {
    request.category = category;
    request.series = series;
    request.mark = bar.Moved(shadow);
    // The search counts from 1, the tip text from 0.
    BuildValueTipText(area, chart, chart.tips, category - 1, series - 1, request.text);
  }
  RestorePenAndColor(area, saved);
}

void MarkBarChartPart(ChartArea& area, const BarSettings& settings, ChartRecord& chart) {
  const int16_t partClass = PartClassOf(chart.selectedPart);
  const int16_t series = PartIndexOf(chart.selectedPart);
  if (partClass == kPartSeries) {
    const Point shadow = ShadowOf(chart);
    // Marks the series' bar in every category. A part index of 0 becomes -1, for which BarRect
    // gives null, so nothing is marked.
    for (int32_t c = 0; c < CategoryCount(chart); ++c)
      if (const Rect* bar = BarRect(chart, c, series - 1))
        PaintRectHandles(area, bar->Moved(shadow));
    return;
  }
  if (partClass == kPartDataLabels) {
    DrawBarDataLabels(area, DataLabelMode::kMark, series, {}, nullptr, settings, chart);
    return;
  }
  DrawPartSelectionMarks(area, settings.horizontal != 0, chart);
}

// Needs the bar rectangles in place, since the labels are measured from them; with an empty table
// they add nothing.
void ComputeBarChartBounds(ChartArea& area, const BarSettings& settings, ChartRecord& chart) {
  Rect bounds = GetFramePartsRect(area, 127, chart);
  if (DataLabelsShown(chart)) {
    Rect labels;
    DrawBarDataLabels(area, DataLabelMode::kUnion, 0, {}, &labels, settings, chart);
    bounds = bounds.Union(labels);
  }
  if (chart.legend.shown) {
    DrawLegend(area, false, chart);
    // The legend is placed against the plot before its screen rectangle is read, so the bounds
    // include where it now stands.
    PlaceLegend(area, chart.plot, chart);
    Rect legend;
    InsetRectByPen(area, GetLegendScreenRect(area, chart), legend, chart.legend.frame);
    bounds = bounds.Union(legend);
  }
  chart.bounds = bounds;
}

void PutBarDialogItems(HostDialogRef dialog, const BarSettings& settings, bool stackingAllowed) {
  HostSetDialogItemValue(dialog, "vOver", settings.overlap);
  HostSetDialogItemValue(dialog, "vGap", settings.gap);
  HostSetDialogItemValue(dialog, "vStack", settings.stacking != kBarsClustered);
  HostSetDialogItemValue(dialog, "vProp", settings.stacking == kBarsProportional);
  HostSetDialogItemValue(dialog, "vHoriz", settings.horizontal);
  HostEnableDialogItem(dialog, "vStack", stackingAllowed);
  // Proportional makes sense only on top of stacking, so its box is open only while stacking is
  // both allowed and on. For proportional bars both boxes show as set.
  HostEnableDialogItem(dialog, "vProp", stackingAllowed && settings.stacking != kBarsClustered);
}

bool RunBarDialogSteps(HostDialogRef dialog, BarSettings& settings) {
  HostDialogStep step;
  do {
    step = HostDialogEventStep(dialog);
    if (const std::optional<bool> stacked = ClickedStackingBox(dialog, step)) {
      // Stacked bars need full overlap to stand in one column, so ticking the box sets 100 and
      // clearing it sets 0; the user can still edit the number afterwards.
      HostSetDialogItemValue(dialog, "vOver", *stacked ? kPercent : 0);
      HostEnableDialogItem(dialog, "vProp", *stacked);
    }
  } while (!step.finished);
  // Settings are written only after this test, so a cancelled dialog leaves them as they were.
  if (step.cancelled) return false;
  const bool stacked = HostGetDialogItemValue(dialog, "vStack") != 0;
  const bool proportional = HostGetDialogItemValue(dialog, "vProp") != 0;
  settings.horizontal = HostGetDialogItemValue(dialog, "vHoriz") != 0;
  // Clamped before narrowing to 16 bits, so an entry of 250 becomes 100 and stays in the range
  // ReadBarSettings accepts.
  settings.overlap =
      int16_t(std::clamp<int32_t>(HostGetDialogItemValue(dialog, "vOver"), 0, kPercent));
  settings.gap = int16_t(std::clamp<int32_t>(HostGetDialogItemValue(dialog, "vGap"), 0, kPercent));
  settings.stacking = proportional ? kBarsProportional : stacked ? kBarsStacked : kBarsClustered;
  return true;
}

}  // namespace zq

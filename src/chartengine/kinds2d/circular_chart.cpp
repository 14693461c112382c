/*
 * Draws, lays out and hit-tests a chart whose series come in pairs, a radius and an angle for each
 * point, round a common centre. New data sizes the tables kept per pair, sets the range of the
 * radii and starts a layout. The layout makes the plot a square, fits the value scale with the
 * radius labels as its trial, measures the angle labels and ends with the chart's bounds. Drawing,
 * marking and hit testing then work from that stored plot, scale and label places, through shared
 * walks that take a mode. The kind's own data is a single option word, kept as bytes together with
 * their byte order.
 */
#include "chartengine/kinds2d/circular_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/documents/chart_document.h"
#include "chart/text/chart_value_text.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_tables.h"
#include "chartengine/chart_values.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kind_routines.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "chartengine/kinds2d/polar_point.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/label_texts.h"
#include "chartengine/scales/value_scale.h"
#include "chartengine/series_tables.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

// A marker is thus 10 pixels across, and the same rectangle is used to find a clicked point.
constexpr int kPointHalfSize = 5;
constexpr int kSpokeStep = 30;
constexpr int kTickStep = 10;
constexpr double kRadiusLabelSpacing = 16;
constexpr int kAngleLabelGap = 4;  // between a radius label and the angle label of 90 degrees
constexpr int kMostRings = 10000;  // however small the record's step
// The mask comes to 0xE60000; these bits are taken out of the shared attribute menu.
constexpr int32_t kCircularMenuBits = MenuBits({17, 18, 21, 22, 23});
constexpr size_t kMostTipLength = 255;

// The grids of the value axis in a 2D record: minor, then major.
constexpr size_t kValueMinorGrid = 2, kValueMajorGrid = 3;
// The category labels carry the angles and the value labels the radii. The same numbers serve as
// part indexes under kPartAxisLabels in hit testing and marking.
constexpr size_t kCategoryLabels = 0, kValueLabels = 1;

// Tail and order must change together, since the bytes are later read back by `tailOrder`.
void StoreOptionWord(ChartRecord& chart, int16_t word) {
  chart.tail = WriteCircularTail(word, kNativeOrder);
  chart.tailOrder = kNativeOrder;
}

// An odd last series belongs to no pair and is ignored: five series make two pairs.
int32_t PairCount(const ChartRecord& chart) { return int32_t(chart.series.size() / 2); }
// The first series sets the number of points for all pairs.
int32_t PointCount(const ChartRecord& chart) {
  return chart.series.empty() ? 0 : ChartElementCount(chart.series.front().values);
}
bool Logarithmic(const ChartRecord& chart) { return chart.scaleKind == kScaleLogarithmic; }

// Pairs and points count from 0 here: pair 1 has its radii in series 2 and its angles in series 3.
double RadiusValue(const ChartRecord& chart, int32_t pair, int32_t point) {
  return GetChartDataValue(Logarithmic(chart), point, chart.series[size_t(2 * pair)].values);
}
double AngleValue(const ChartRecord& chart, int32_t pair, int32_t point) {
  return GetChartDataValue(Logarithmic(chart), point, chart.series[size_t(2 * pair + 1)].values);
}
// fmod keeps the sign and brings the value into the range of an int before the cast: 725.9 gives 5
// and -30.5 gives -30. NaN and infinity give 0.
int WholeAngle(double value) {
  const double angle = std::fmod(value, 360);
  return std::isfinite(angle) ? int(std::trunc(angle)) : 0;
}

// The circle: the plot's square less a pixel at the right and the bottom.
struct Circle {
  Rect square;
  Point centre;
  int radius = 0;
};
Circle CircleOf(const ChartRecord& chart) {
  // A plot of 200 by 300 gives a square of 199 and, by whole division, a radius of 99. The clamp
  // to 0 below keeps an empty plot from giving a negative size.
  const int side = std::min(chart.plot.Width(), chart.plot.Height());
  Circle circle;
  circle.square =
      Rect::FromSize(chart.plot.TopLeft(), std::max(0, side - 1), std::max(0, side - 1));
  circle.centre = circle.square.Centre();
  circle.radius = circle.square.Width() / 2;
  return circle;
}
Rect CircleRect(Point centre, int radius) {
  return {centre.v - radius, centre.h - radius, centre.v + radius, centre.h + radius};
}

// Pixels from the centre; values at or below the axis minimum lie at the centre.
int RadiusOf(const ChartRecord& chart, double value) {
  // With an axis minimum of 10 and 2 pixels per unit, the value 35 lies 50 pixels out.
  const double offset = (value - chart.axisMinimum) * chart.pixelsPerUnit;
  // Written as a negation so that NaN, which fails each comparison, also lands at the centre.
  if (!(offset > 0)) return 0;
  // Limited before the cast, because converting a huge or infinite double to int is undefined.
  return int(std::min(offset, double(INT16_MAX)));
}

// Reads the font now set in the port, so the label's text attributes must be applied first. The
// second figure is ascent plus descent, with no leading.
LabelMetrics MetricsOfFont() {
  const FontInfo font = TbxGetFontInfo();
  return {font.ascent, font.ascent + font.descent};
}

// Calls `visit` with each value of the axis from its minimum by the step, while it stays below
// the maximum (or, with `throughMaximum`, does not pass it). A step that cannot advance walks
// nothing.
template <class Visit>
void WalkAxisValues(const ChartRecord& chart, int16_t unit, double step, bool throughMaximum,
                    Visit visit) {
  const double minimum = chart.axisMinimum, maximum = chart.axisMaximum;
  // An empty or reversed axis, or one with a limit that is not finite, visits nothing.
  if (!(minimum < maximum) || !std::isfinite(minimum) || !std::isfinite(maximum)) return;
  if (chart.scaleKind == kScaleDate) {
    // Date steps are whole counts of the unit: 0.5 becomes 0 and walks nothing. The upper limit
    // keeps the cast in range.
    const int32_t count = std::isfinite(step) ? int32_t(std::clamp(step, 0.0, 1e6)) : 0;
    if (count < 1) return;
    int32_t day = int32_t(minimum);
    const int32_t last = int32_t(maximum);
    for (int n = 0; n < kMostRings && (throughMaximum ? day <= last : day < last); ++n) {
      if (!visit(double(day))) return;
      // Each date follows from the one before, because calendar units differ in length. If the
      // date fails to advance, the walk ends instead of repeating it.
      const int32_t next = AddDateStep(day, unit, count);
      if (next <= day) return;
      day = next;
    }
    return;
  }
  if (!(step > 0) || !std::isfinite(step)) return;
  for (int n = 0; n < kMostRings; ++n) {
    // Computed from the start each time, so rounding errors do not add up. An axis from 0 to 1 by
    // 0.25 visits 0, 0.25, 0.5 and 0.75, and 1 only with `throughMaximum`.
    const double value = minimum + n * step;
    if (throughMaximum ? value > maximum : value >= maximum) return;
    if (!visit(value)) return;
  }
}

// Rings, spokes and labels --------------------------------------------------------------------

struct RingReport {
  // Radii of the last two rings drawn inside the circle, 0 where there was none. Rings at 25, 50
  // and 75 in a circle of 100 leave inner 50 and outer 75.
  int inner = 0;
  int outer = 0;
};

RingReport DrawCircularRings(ChartArea& area, size_t grid, const ChartRecord& chart) {
  RingReport report;
  const Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  const GridRecord& record = part.grids[grid];
  // A hidden grid, or one without a pen, draws not even the outer circle. Its zero report makes
  // spokes and ticks start at the centre.
  if (!record.shown || record.pen.kind == 0) return report;
  const SavedPenAndColour saved = SavePenAndColor(area);
  const int width = ApplyPenAttributes(area, record.pen);
  SetChartPenSize(area, 1, width);
  const Circle circle = CircleOf(chart);
  TbxFrameArc(circle.square, 0, 360);
  const bool major = grid == kValueMajorGrid;
  WalkAxisValues(chart, major ? chart.majorStepUnit : chart.minorStepUnit,
                 major ? chart.majorStep : chart.minorStep, false, [&](double value) {
                   const int r = RadiusOf(chart, value);
                   // The axis minimum falls on the centre and has no ring. A ring at the full
                   // radius would repeat the circle framed above.
                   if (r >= 1 && r < circle.radius) {
                     TbxFrameArc(CircleRect(circle.centre, r), 0, 360);
                     report.inner = report.outer;
                     report.outer = r;
                   }
                   return true;
                 });
  RestorePenAndColor(area, saved);
  return report;
}

void DrawCircularSpokes(ChartArea& area, int spokeStart, int tickStart, const ChartRecord& chart) {
  const Circle circle = CircleOf(chart);
  const auto line = [&](int angle, int from) {
    const Point start = circle.centre + PolarToOffset(angle, from);
    const Point end = circle.centre + PolarToOffset(angle, circle.radius);
    ChartMoveTo(area, start.h, start.v);
    ChartLineTo(area, end.h, end.v);
  };
  for (int angle = 0; angle < 360; angle += kSpokeStep) {
    // With starts of 50 and 75 in a circle of 100, the spokes at 0, 30, 60 and so on run from 50
    // to 100, and the ticks at 10, 20, 40, 50 and so on from 75 to 100. The long lines thus stop
    // short of the crowded middle.
    line(angle, spokeStart);
    for (int tick = kTickStep; tick < kSpokeStep; tick += kTickStep) line(angle + tick, tickStart);
  }
}

// Where the angle label of `angle` degrees stands outside the circle; empty when the angle labels
// are hidden.
Rect AngleLabelRect(ChartArea& area, const ChartRecord& chart, int angle) {
  const LabelBlock& block = std::get<Chart2DPart>(chart.part).labels[kCategoryLabels];
  if (block.placement == 0) return {};
  const ScopedTextState font;
  ApplyTextAttributes(area, block.text);
  const LabelMetrics metrics = MetricsOfFont();
  const Circle circle = CircleOf(chart);
  // The label's anchor lies one line height outside the circle. DrawAngleLabels uses the same
  // formula, and the two must stay alike, or radius labels would avoid the wrong spot.
  const Point at = circle.centre + PolarToOffset(angle, circle.radius + metrics.lineHeight);
  return DrawLabelText(area, false, block, block.rect, kNoWidthLimit, IntToFixed(at.h),
                       IntToFixed(at.v), metrics, {HostFieldType::kInteger, int16_t(angle)});
}

// The value labels along the horizontal radius to the right; the scale fitter's label routine.
// A label that would stand on the angle label of 90 degrees, at the circle's edge, is left out.
// Each is centred on its ring where it crosses the radius.
Error DrawRadiusLabels(ChartArea& area, int16_t draw, bool* overlap, Rect* united,
                       ChartRecord& chart) {
  // The outputs are reset before the early return, so hidden labels report an empty area and no
  // overlap.
  if (united) *united = {};
  if (overlap) *overlap = false;
  Chart2DPart& part = TwoDPart(chart);
  LabelBlock& block = part.labels[kValueLabels];
  if (block.placement == 0) return kNoErr;
  const Rect rightAngle = AngleLabelRect(area, chart, 90);
  const ScopedTextState font;
  ApplyTextAttributes(area, block.text);
  const LabelMetrics metrics = MetricsOfFont();
  const Circle circle = CircleOf(chart);
  Rect previous;
  WalkAxisValues(chart, chart.majorStepUnit, chart.majorStep, true, [&](double value) {
    const int h = circle.centre.h + RadiusOf(chart, value);
    // A label beyond the plot is skipped, but the walk goes on.
    if (h > chart.plot.right) return true;
    const auto label = [&](bool shown) {
      return DrawLabelText(area, shown, block, block.rect, kNoWidthLimit, IntToFixed(h),
                           IntToFixed(circle.centre.v), metrics,
                           AxisLabelValue(chart.scaleKind, value));
    };
    // Measured first without drawing, as the rectangle decides whether the label is written at
    // all.
    const Rect rect = label(false);
    // The negative inset widens the label by 4 pixels on either side, which keeps a gap to the
    // angle label.
    if (rect.IsEmpty() || rect.Inset(-kAngleLabelGap, 0).Intersects(rightAngle)) return true;
    if (draw != 0) {
      // A label stands on its own ring and on the spoke of 90 degrees: it is written on a clear
      // ground, not struck through by them.
      TbxEraseRect(rect);
      label(true);
    }
    if (united) *united = united->Union(rect);
    if (!previous.IsEmpty() && rect.Intersects(previous)) {
      if (overlap) *overlap = true;
      // With this flag set, the first overlap ends the walk. Without it, the remaining labels are
      // still drawn and counted in `united`.
      if (chart.automatic[3]) return false;
    }
    previous = rect;
    return true;
  });
  return kNoErr;
}

// One walk serves all modes, so what is marked, found or measured lies where it was drawn.
enum class WalkMode { kDraw, kMark, kFind, kMeasure };

// The angles 0 to 330 round the outside; answers whether a label holds the point (kFind).
bool DrawAngleLabels(ChartArea& area, WalkMode mode, Rect* united, Point point,
                     ChartRecord& chart) {
  Chart2DPart& part = TwoDPart(chart);
  const LabelBlock& block = part.labels[kCategoryLabels];
  if (block.placement == 0) return false;
  const ScopedTextState font;
  const ScopedColours colours;
  ApplyTextAttributes(area, block.text);
  const LabelMetrics metrics = MetricsOfFont();
  const Circle circle = CircleOf(chart);
  for (int angle = 0; angle < 360; angle += kSpokeStep) {
    const Point at = circle.centre + PolarToOffset(angle, circle.radius + metrics.lineHeight);
    // Only kDraw writes the text; the other modes need just the rectangle that comes back. kFind
    // leaves at the first label holding the point, so `united` is of use in kMeasure alone.
    const Rect rect = DrawLabelText(area, mode == WalkMode::kDraw, block, block.rect, kNoWidthLimit,
                                    IntToFixed(at.h), IntToFixed(at.v), metrics,
                                    {HostFieldType::kInteger, int16_t(angle)});
    switch (mode) {
      case WalkMode::kMark: PaintRectHandles(area, rect); break;
      case WalkMode::kFind:
        if (rect.Contains(point)) return true;
        break;
      case WalkMode::kMeasure:
        if (united) *united = united->Union(rect);
        break;
      case WalkMode::kDraw: break;
    }
  }
  return false;
}

// Points --------------------------------------------------------------------------------------

struct PointHit {
  int32_t pair = 0;   // from 1; 0 for none
  int32_t point = 0;  // from 1
};

PointHit DrawCircularSeries(ChartArea& area, WalkMode mode, Point at, int32_t onlyPair,
                            const ChartRecord& chart) {
  const Circle circle = CircleOf(chart);
  const int32_t points = PointCount(chart);
  for (int32_t k = 0; k < PairCount(chart); ++k) {
    // `onlyPair` counts from 1, like the index of a series part, and is looked at only when
    // marking.
    if (mode == WalkMode::kMark && k + 1 != onlyPair) continue;
    // Pairs beyond the end of the fill or pen table get default attributes instead of a read past
    // the end.
    const FillAttributes fill =
        size_t(k) < chart.seriesFills.size() ? chart.seriesFills[size_t(k)] : FillAttributes();
    const PenAttributes pen =
        size_t(k) < chart.seriesPens.size() ? chart.seriesPens[size_t(k)] : PenAttributes();
    // Going from the last point to the first leaves the first on top where markers of one pair
    // overlap.
    for (int32_t p = points - 1; p >= 0; --p) {
      const int r = RadiusOf(chart, RadiusValue(chart, k, p));
      const Point position = circle.centre + PolarToOffset(WholeAngle(AngleValue(chart, k, p)), r);
      const Rect rect = CircleRect(position, kPointHalfSize);
      switch (mode) {
        case WalkMode::kDraw: {
          Pattern pattern;
          if (ApplyFillAttributes(area, fill, pattern)) TbxFillArc(rect, 0, 360, pattern);
          if (pen.kind != 0) {
            ApplyPenAttributes(area, pen);
            TbxFrameArc(rect, 0, 360);
            // The pen goes back to one pixel, so a wide frame does not carry over to what is drawn
            // next.
            SetChartPenSize(area, 1, 1);
          }
          break;
        }
        case WalkMode::kMark: PaintRectHandles(area, rect); break;
        case WalkMode::kFind:
          // Both numbers are raised by one, because a pair of 0 means that nothing was hit.
          if (rect.Contains(at)) return {k + 1, p + 1};
          break;
        case WalkMode::kMeasure: break;
      }
    }
  }
  return {};
}

// Drawing and layout --------------------------------------------------------------------------

void DrawCircularChart(ChartArea& area, ChartRecord& chart) {
  const ScopedDrawingState saved;
  ClipToRectAndRegion(area, chart.bounds, TbxGetClip());
  TbxPenNormal();
  TbxForeColor(ClassicColour::kBlack);
  // The minor grid's report is dropped; only the major rings decide where spokes and ticks begin.
  DrawCircularRings(area, kValueMinorGrid, chart);
  const RingReport rings = DrawCircularRings(area, kValueMajorGrid, chart);
  DrawCircularSpokes(area, rings.inner, rings.outer, chart);
  // These labels erase the ground beneath them, so they must follow the rings and spokes and come
  // before the points, which they would otherwise wipe out.
  IgnoreError(DrawRadiusLabels(area, 1, nullptr, nullptr, chart));
  DrawCircularSeries(area, WalkMode::kDraw, {}, 0, chart);
  DrawAngleLabels(area, WalkMode::kDraw, nullptr, {}, chart);
  if (chart.legend.shown) DrawLegend(area, true, chart);
}

// Needs the plot and the label rectangles to be settled already; it changes neither, but gathers
// the bounds round them and the legend.
void LayoutCircularChart(ChartArea& area, ChartRecord& chart) {
  Rect bounds = GetFramePartsRect(area, -1, chart);
  bounds = WithLegend(area, bounds, chart);
  chart.bounds = bounds;
}

void SizeCircularPlot(ChartArea& area, int width, int height, ChartRecord& chart) {
  const ScopedTextState font;
  // The shorter side wins: 300 by 200 gives a plot of 200 by 200, placed at the origin.
  const int side = std::max(0, std::min(width, height));
  chart.plot = {0, 0, side, side};
  Chart2DPart& part = TwoDPart(chart);
  // Places left from the last layout belong to the old plot and are dropped before anything is
  // measured.
  for (AxisBlock& axis : part.axes) axis.hitRect = {};
  for (LabelBlock& labels : part.labels) labels.rect = {};
  for (TitleBlock& title : part.titles) title.label.rect = {};
  Rect radiusLabels;
  // The scale is fitted over half the side, the length of a radius, with DrawRadiusLabels passed
  // in as the label routine.
  IgnoreError(FitValueLabels(area, DrawRadiusLabels, &radiusLabels, side / 2.0, kRadiusLabelSpacing,
                             chart, nullptr));
  // Kept for hit testing and marking, which read this rectangle instead of measuring the radius
  // labels again.
  part.labels[kValueLabels].rect = radiusLabels;
  Rect angleLabels;
  DrawAngleLabels(area, WalkMode::kMeasure, &angleLabels, {}, chart);
  part.labels[kCategoryLabels].rect = angleLabels;
  // Comes last, once the plot and both label areas are known.
  LayoutCircularChart(area, chart);
  chart.changed = 1;
}

// Keeps the present size but runs the whole sizing again, so the plot returns to the origin and a
// plot that was not square becomes so.
void RelayoutCircularToPlot(ChartArea& area, ChartRecord& chart) {
  SizeCircularPlot(area, chart.plot.Width(), chart.plot.Height(), chart);
}

void RelayoutCircularChart(ChartArea& area, ChartRecord& chart) {
  int width = 0, height = 0;
  // When no size could be fitted, the chart keeps its present layout.
  if (FitPlotToFrame(area, false, width, height, chart))
    SizeCircularPlot(area, width, height, chart);
}

// Data and tail -------------------------------------------------------------------------------

void GetCircularDataRange(ChartRecord& chart) {
  // Without any point the stored range stays as it was. Only the radii count towards it; angles
  // have no scale.
  if (PairCount(chart) < 1 || PointCount(chart) < 1) return;
  double minimum = RadiusValue(chart, 0, 0), maximum = minimum;
  for (int32_t k = 0; k < PairCount(chart); ++k)
    for (int32_t p = PointCount(chart) - 1; p >= 0; --p) {
      const double value = RadiusValue(chart, k, p);
      if (!std::isfinite(value)) continue;
      minimum = std::min(minimum, value);
      maximum = std::max(maximum, value);
    }
  chart.dataMinimum = std::isfinite(minimum) ? minimum : 0;
  chart.dataMaximum = std::isfinite(maximum) ? maximum : 0;
}

Error CheckCircularData(const ChartRecord& chart) {
  // Radii on a date scale are refused, and so is a single series, which makes no pair.
  if (chart.scaleKind == kScaleDate) return kErrDataUnusable;
  if (PairCount(chart) < 1) return kErrTooFewSeries;
  return kNoErr;
}

// Fills, pens and legend entries go by pair, not by series: six series need three of each. The
// legend entries are built before the fills are copied into them.
void SizeSeriesTables(ChartArea& area, ChartRecord& chart) {
  const size_t pairs = size_t(PairCount(chart));
  SetFillTableCount(ChartFillPalette(area), pairs, chart.seriesFills);
  SetPenTableCount(pairs, chart.seriesPens);
  BuildPairedSeriesNames(chart.seriesNames, int32_t(pairs), chart.legend.entries);
  CopyFillsToLegend(chart.seriesFills, chart.legend.entries);
}

Error InitCircularTail(ChartArea& area, ChartRecord& chart) {
  // Checked first, so that unusable data leaves the tables, tips and grids untouched.
  if (const Error error = CheckCircularData(chart)) return error;
  SizeSeriesTables(area, chart);
  // Bit 2 puts the pair's legend text into the value tip; with a single pair there is nothing to
  // tell apart.
  if (PairCount(chart) < 2) chart.tips.contents &= uint8_t(~2);
  Chart2DPart& part = TwoDPart(chart);
  part.grids[1].shown = part.grids[kValueMajorGrid].shown = 1;
  chart.formatVersion = 2;
  StoreOptionWord(chart, 0);
  GetCircularDataRange(chart);
  return kNoErr;
}

std::string TipText(ChartArea& area, const ChartRecord& chart, const PointHit& hit) {
  const uint8_t contents = chart.tips.contents;
  std::string text;
  // Bit 1 adds the category, bit 2 the pair's legend text and bit 4 both numbers. With all three
  // set, a tip might read "May * North : 12 / 90".
  if (contents & 1)
    if (auto name =
            FormatChartValue(ValueFormat(), ChartElementValue(chart.categories, hit.point - 1)))
      text += *name;
  if ((contents & 2) && size_t(hit.pair) <= chart.legend.entries.size()) {
    if (contents & 1) text += " * ";
    if (const auto& legend = chart.legend.entries[size_t(hit.pair) - 1].text)
      text.append(legend->begin(), legend->end());
  }
  if (contents & 4) {
    // The colon is written only if a name part was asked for before the numbers.
    if (contents & 3) text += " : ";
    const auto number = [&](const ChartSeries& series) {
      return FormatChartValue(chart.tips.valueFormat,
                              ChartElementValue(series.values, hit.point - 1))
          .value_or(std::string());
    };
    // The pair counts from 1 here, so pair 1 takes its radius from series 0 and its angle from
    // series 1.
    text += number(chart.series[size_t(2 * hit.pair - 2)]);
    text += " / ";
    text += number(chart.series[size_t(2 * hit.pair - 1)]);
  }
  (void)area;
  if (text.size() > kMostTipLength) text.resize(kMostTipLength);
  return text;
}

int32_t HitTestCircularChart(ChartArea& area, Point point, ChartRecord& chart) {
  // The legend wins over points, and points over the labels they may cover.
  if (HitTestLegend(area, point, chart)) return MakePartId(kPartLegend, 0);
  if (const PointHit hit = DrawCircularSeries(area, WalkMode::kFind, point, 0, chart); hit.pair)
    return MakePartId(kPartSeries, int16_t(hit.pair));
  const Chart2DPart& part = TwoDPart(chart);
  // The radius labels are tested as one joined rectangle, gaps included. The angle labels are
  // tested singly, since their joined rectangle would cover the whole circle.
  if (part.labels[kValueLabels].rect.Contains(point)) return MakePartId(kPartAxisLabels, 1);
  if (DrawAngleLabels(area, WalkMode::kFind, nullptr, point, chart))
    return MakePartId(kPartAxisLabels, 0);
  return 0;
}

void MarkCircularSelection(ChartArea& area, ChartRecord& chart) {
  const int16_t index = PartIndexOf(chart.selectedPart);
  switch (PartClassOf(chart.selectedPart)) {
    case kPartLegend: DrawLegendHandles(area, chart); break;
    case kPartAxisLabels:
      if (index == 1)
        PaintRectHandles(area, TwoDPart(chart).labels[kValueLabels].rect);
      else
        DrawAngleLabels(area, WalkMode::kMark, nullptr, {}, chart);
      break;
    // The index is the pair number from 1, just as the hit test put it into the part.
    case kPartSeries: DrawCircularSeries(area, WalkMode::kMark, {}, index, chart); break;
    default: break;
  }
}

// A missing or unreadable tail gives 0, because a failed read leaves `word` alone.
int16_t OptionWordOf(const ChartRecord& chart) {
  int16_t word = 0;
  if (chart.tail) IgnoreError(ReadCircularTail(*chart.tail, chart.tailOrder, word));
  return word;
}

}  // namespace

Bytes WriteCircularTail(int16_t optionWord, ByteOrder order) {
  ByteWriter out(order);
  out.I16(optionWord);
  return out.Finish();
}

Error ReadCircularTail(ByteSpan stored, ByteOrder order, int16_t& optionWord) {
  ByteReader in(stored, order);
  const int16_t word = in.I16();
  // The output is written only after a full read; bytes beyond the first word are not looked at.
  if (!in.Ok()) return kErrChartReadPastEnd;
  optionWord = word;
  return kNoErr;
}

namespace {

Error LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) {
  // Makes the 2D part first, since later code takes it from const records with std::get.
  TwoDPart(chart);
  // No stored bytes means a new chart, which gets its defaults and data range instead.
  if (!stored) return InitCircularTail(area, chart);
  int16_t word = 0;
  if (const Error error = ReadCircularTail(*stored, chart.tailOrder, word)) return error;
  // The word was read in the order it was stored in and is kept from now on in native order.
  StoreOptionWord(chart, word);
  chart.formatVersion = 2;
  SizeSeriesTables(area, chart);
  return kNoErr;
}

Error AcceptData(ChartRecord& chart) {
  if (const Error error = CheckCircularData(chart)) return error;
  SetChartKindDefaults(chart);
  CheckValueTipSettings(chart);
  return kNoErr;
}

// Goes through the word instead of the bytes, so the source's tail may be in either byte order.
void CopyTail(const ChartRecord& source, ChartRecord& chart) {
  StoreOptionWord(chart, OptionWordOf(source));
}

std::optional<Bytes> StoredTail(ChartRecord& chart) {
  return WriteCircularTail(OptionWordOf(chart), kNativeOrder);
}

Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) {
  if (const Error error = ReplaceChartData(area, 1, data, chart)) return error;
  // The order matters: the tables follow the new number of pairs, and the range must be current
  // before the new layout fits the scale. On failure none of this runs.
  SizeSeriesTables(area, chart);
  GetCircularDataRange(chart);
  RelayoutCircularToPlot(area, chart);
  return kNoErr;
}

// Takes the plot's size as it is and renews only the bounds; the scale is not fitted again.
void Layout(ChartArea& area, ChartRecord& chart) {
  LayoutCircularChart(area, chart);
  chart.changed = 1;
}

std::vector<int16_t> GetOptions(const ChartRecord& chart) { return {OptionWordOf(chart)}; }

void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) {
  // Only the first value is used. An empty list keeps the word and the layout, yet the record is
  // still flagged as changed.
  if (!values.empty()) {
    StoreOptionWord(chart, values.front());
    RelayoutCircularToPlot(area, chart);
  }
  chart.changed = 1;
}

void ValueTip(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) {
  const PointHit hit = DrawCircularSeries(area, WalkMode::kFind, request.point, 0, chart);
  // Away from any point the request is returned untouched.
  if (!hit.pair) return;
  request.category = int16_t(hit.point);
  request.series = int16_t(hit.pair);
  request.text = TipText(area, chart, hit);
}

int32_t MenuBitsCleared(const ChartRecord&) { return kCircularMenuBits; }

// Pairs of series, radius and angle, round a centre: one option word, no options dialog, no shadow
// and no data labels.
constexpr Kind2D kCircular{
    .loadTail = LoadTail,
    .acceptData = AcceptData,
    .copyTail = CopyTail,
    .storedTail = StoredTail,
    .draw = DrawCircularChart,
    .drawPartOutlines = MarkCircularSelection,
    .recompute = RelayoutCircularToPlot,
    .takeData = TakeData,
    .layout = Layout,
    .layOutAtSize = RelayoutCircularToPlot,
    .hitTest = HitTestCircularChart,
    .getOptions = GetOptions,
    .setOptions = SetOptions,
    .menuBitsCleared = MenuBitsCleared,
    .valueTip = ValueTip,
};

}  // namespace

Error HandleCircularChartMessage(ChartArea& area, int16_t message,
                                 const ChartMessageArgument& argument, int32_t& result,
                                 ChartRecord& chart) {
  // No places of its own to move, no options dialog, no part pictures, no shadow and no data
  // labels.
  static constexpr KindMessageTable kMessages{
      .answered = kEveryKindMessage.Less(MessageSet::Run(kChartGetShadow, kChartSetDataLabels) |
                                         MessageSet{kChartMoved, kChartRunOptionsDialog,
                                                    kChartGetPartPicture, kChartSetPartPicture})};
  // The kind keeps only a reference to its table, so the table must live as long as it does; both
  // are static.
  static const Chart2DKind kind{kCircular};
  // RelayoutCircularChart is handed over apart from the table, as the handler that fits the chart
  // to its frame, while the table's `layOutAtSize` keeps the present plot size.
  return kMessages.Answer(kind, RelayoutCircularChart, area, message, argument, result, chart);
}

}  // namespace zq

/*
 * Measures, places and draws the labels, axes, grids and titles around a 2D chart's data, upright
 * or lying. One routine per label family does both measuring and drawing, so the two follow the
 * same positions; the V and H entry points only fix the orientation. A layout places each axis
 * before its labels and leaves its results in the label blocks' rectangles and the category
 * interval, which drawing then reads. A record without a 2D part is neither laid out nor drawn.
 */
#include "chartengine/kinds2d/frame_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/view/coordinates.h"
#include "chartengine/chart_values.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kinds2d/chart_frame.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/value_scale.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/text_drawing.h"

namespace zq {
namespace {

LabelMetrics MetricsOfFont() {
  const FontInfo info = TbxGetFontInfo();
  // The line height is ascent plus descent without the font's leading: 9 and 3 give 12.
  return {info.ascent, info.ascent + info.descent};
}

// The value of a value label: the step's value, ten to its power on a logarithmic axis, the date
// of its day number on a date axis.
HostFieldValue LabelValue(uint8_t scaleKind, double x) {
  if (scaleKind == kScaleDate) {
    // A step outside the calendar takes its first or last day instead of failing to convert, and a
    // fraction is dropped: 0.4 gives day 1, 2.7 gives day 2.
    const ChartDate date =
        ChartDayNumberToDate(int32_t(std::clamp(x, 1.0, double(kLastChartDayNumber))));
    return {HostFieldType::kDate,
            HostDate{int16_t(date.day), int16_t(date.month), int16_t(date.year)}};
  }
  return {HostFieldType::kReal, scaleKind == kScaleLogarithmic ? std::pow(10.0, x) : x};
}

// Clamps to the 16.16 range: position 40000 would be 2621440000, beyond INT32_MAX, and would
// otherwise wrap round to the negative side.
Fixed Saturated16(int64_t value) { return Fixed(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

Error ValueLabels(ChartArea& area, bool draw, bool* overlap, Rect* united, bool horizontal,
                  ChartRecord& chart) {
  // Both results are cleared before the early exit, so hidden labels report no overlap and an
  // empty rectangle.
  if (overlap) *overlap = false;
  if (united) *united = {};
  Chart2DPart* part = Part2D(chart);
  if (!part || part->labels[1].placement == 0) return kNoErr;
  LabelBlock& block = part->labels[1];
  const ScopedColours colours;
  const ScopedTextState font;
  ApplyTextAttributes(area, block.text);
  const LabelMetrics metrics = MetricsOfFont();
  AxisScaleRef ref;
  BuildAxisScaleRef(chart, ref);
  const bool staggered = horizontal && block.arrangement == kLabelsStaggered;
  const bool stopAtOverlap = chart.automatic[3] != 0;
  Rect all, previous;
  int count = 0;
  ForEachValueStep(ref, chart.plot, horizontal, chart.majorStepUnit, chart.majorStep,
                   [&](int position, double x) {
                     const int top = block.rect.top;
                     // Drawing sets the first, third and fifth labels one line lower. Measuring
                     // keeps them all on one line, so neighbours are still compared for overlap,
                     // and the second line is added after the walk.
                     if (staggered && draw && count % 2 == 0) block.rect.top += metrics.lineHeight;
                     ++count;
                     const Fixed at = IntToFixed(position);
                     const Rect label = DrawLabelText(area, draw, block, block.rect, kNoWidthLimit,
                                                      horizontal ? at : kNoLabelPosition,
                                                      horizontal ? kNoLabelPosition : at, metrics,
                                                      LabelValue(chart.scaleKind, x));
                     // The block's own rectangle was shifted, so it goes back at once; otherwise
                     // the shifts would add up from label to label and outlive the call.
                     block.rect.top = top;
                     // An empty label does not become the previous one, so the next visible label
                     // is compared with the last visible one.
                     if (label.IsEmpty()) return true;
                     all = all.Union(label);
                     const bool overlaps = !previous.IsEmpty() && previous.Intersects(label);
                     previous = label;
                     if (overlap && overlaps) {
                       *overlap = true;
                       // With an automatic step one overlap settles the question. The union then
                       // covers just the labels walked so far.
                       if (stopAtOverlap) return false;
                     }
                     return true;
                   });
  if (staggered && !draw && !all.IsEmpty()) all.bottom += metrics.lineHeight;
  if (united) *united = all;
  return kNoErr;
}

uint8_t CategoryLabels(ChartArea& area, bool draw, Rect& united, bool horizontal,
                       ChartRecord& chart) {
  united = {};
  Chart2DPart* part = Part2D(chart);
  if (!part || part->labels[0].placement == 0) return 1;
  const int32_t categories = CategoryCount(chart);
  if (categories == 0) return 1;
  LabelBlock& block = part->labels[0];
  const ScopedColours colours;
  const ScopedTextState font;
  ApplyTextAttributes(area, block.text);
  const LabelMetrics metrics = MetricsOfFont();

  // With a single category on ticks there is no interval: it stands at the plot's edge.
  const bool onTicks = part->categoriesOnTicks != 0;
  // Five categories make five slots, or four when they stand on the ticks. The lower limit of 1
  // keeps a single category on ticks from dividing by zero.
  const int32_t slots = std::max(1, onTicks ? categories - 1 : categories);
  const int extent = horizontal ? chart.plot.Height() : chart.plot.Width();
  const bool reversed = part->axes[0].reversed != 0;
  Fixed slot = TbxFixRatio(extent, slots);
  Fixed start;
  if (!horizontal) {
    start = IntToFixed(reversed ? chart.plot.right : chart.plot.left);
    if (reversed) slot = -slot;
  } else {
    start = IntToFixed(reversed ? chart.plot.top : chart.plot.bottom);
    if (!reversed) slot = -slot;  // upwards
  }
  // Half a slot is added after its sign is set, so it leads inwards from either edge: 200 pixels
  // and 4 categories give centres at 25, 75, 125 and 175.
  if (!onTicks) start += slot / 2;

  const bool automatic = chart.autoCategoryInterval != 0;
  // An automatic layout measures every label, because the interval is what it is about to find;
  // drawing uses the interval stored by then.
  const int32_t interval =
      automatic && !draw ? 1 : std::clamp<int32_t>(chart.categoryInterval, 1, categories);
  // Upright labels may fill one slot, whose sign is negative on a reversed axis, and get at least
  // one pixel. Lying charts have no limit.
  const int widthLimit = horizontal ? kNoWidthLimit : std::max(1, std::abs(FixRound(slot)));
  const bool staggered = !horizontal && block.arrangement == kLabelsStaggered;
  int widest = 0;
  for (int32_t k = 1; k <= categories; ++k) {
    // The last category is always labelled, and a regular one too close before it gives way: with
    // 10 categories and interval 4, the labels are 1, 5 and 10, while 9 is dropped.
    const bool chosen = interval == 1 || k == categories ||
                        ((k - 1) % interval == 0 && categories - k > interval / 2);
    if (draw && !chosen) continue;  // only a layout needs the others' measures
    // The product is formed in 64 bits, since many slots may pass the 16.16 range before the
    // clamp.
    const Fixed at = Saturated16(int64_t(start) + int64_t(slot) * (k - 1));
    const int top = block.rect.top;
    // The stagger goes by category number, and it applies while measuring too, so the union
    // already holds both lines.
    if (staggered && k % 2 == 1) block.rect.top += metrics.lineHeight;
    const Rect label = DrawLabelText(
        area, draw && chosen, block, block.rect, widthLimit, horizontal ? kNoLabelPosition : at,
        horizontal ? at : kNoLabelPosition, metrics, ChartElementValue(chart.categories, k - 1));
    block.rect.top = top;
    if (label.IsEmpty()) continue;
    united = united.Union(label);
    widest = std::max(widest, horizontal ? label.Height() : label.Width());
  }
  if (draw || !automatic || widest <= 0) return 1;
  const int fitting = extent / widest;
  if (fitting >= categories) return 1;
  // With 200 pixels and a widest label of 45, four fit; ten categories then give 10 / 4 + 1 = 3.
  // If not even one fits, the answer is the largest interval. The cap keeps the result within the
  // uint8_t.
  return uint8_t(fitting == 0 ? kMostLabelInterval
                              : std::min(kMostLabelInterval, categories / fitting + 1));
}

void LayoutValueLabels(ChartArea& area, int availableLength, bool horizontal, ChartRecord& chart) {
  Chart2DPart* part = Part2D(chart);
  if (!part) return;
  LabelBlock& block = part->labels[1];
  block.rect = chart.plot;
  Rect united;
  // The scale fitter gets the label routine for this orientation, so it can judge a step by the
  // labels' real sizes.
  IgnoreError(FitValueLabels(area, horizontal ? DrawValueAxisLabelsH : DrawValueAxisLabelsV,
                             &united, availableLength, kValueLabelSpacing, chart, nullptr));
  if (united.IsEmpty()) {
    // Without labels the block shrinks to an empty rectangle at the plot's corner, so no earlier
    // rectangle lingers there.
    block.rect = Rect::FromSize(chart.plot.TopLeft(), 0, 0);
    return;
  }
  // The reference takes in the value axis, which is why LayoutFrame places that axis before its
  // labels.
  const Rect reference = GetFramePartsRect(area, kFramePlot | kFrameValueAxis, chart);
  if (horizontal)
    PlaceLabelRectEnd(area, kLabelGap, block, united, reference);
  else
    PlaceLabelRectSide(area, kLabelGap, block, united, reference);
}

void LayoutCategoryLabels(ChartArea& area, bool horizontal, ChartRecord& chart) {
  Chart2DPart* part = Part2D(chart);
  if (!part) return;
  LabelBlock& block = part->labels[0];
  block.rect = chart.plot;
  Rect united;
  const uint8_t interval = CategoryLabels(area, false, united, horizontal, chart);
  // Only an automatic interval is overwritten; one set by hand survives the layout.
  if (chart.autoCategoryInterval) chart.categoryInterval = interval;
  if (united.IsEmpty()) {
    block.rect = Rect::FromSize(chart.plot.TopLeft(), 0, 0);
    return;
  }
  const Rect reference = GetFramePartsRect(area, kFramePlot | kFrameCategoryAxis, chart);
  if (horizontal)
    PlaceLabelRectSide(area, kLabelGap, block, united, reference);
  else
    PlaceLabelRectEnd(area, kLabelGap, block, united, reference);
}

void LayoutFrame(ChartArea& area, bool horizontal, ChartRecord& chart) {
  if (!Part2D(chart)) return;
  const ScopedTextState font;
  if (horizontal) {
    PlaceValueAxisH(area, chart);
    // The value axis runs along the width of a lying chart and along the height of an upright one,
    // and the labels are fitted to that length.
    LayoutValueLabelsH(area, chart.plot.Width(), chart);
    PlaceCategoryAxisH(area, chart);
    LayoutCategoryLabelsH(area, chart);
  } else {
    PlaceValueAxisV(area, chart);
    LayoutValueLabelsV(area, chart.plot.Height(), chart);
    PlaceCategoryAxisV(area, chart);
    LayoutCategoryLabelsV(area, chart);
  }
  // The titles follow both label blocks, whose rectangles are final by then.
  LayoutAxisTitle(area, horizontal, 1, chart);
  LayoutAxisTitle(area, horizontal, 0, chart);
}

}  // namespace

Error DrawValueAxisLabelsV(ChartArea& area, int16_t draw, bool* overlap, Rect* united,
                           ChartRecord& chart) {
  return ValueLabels(area, draw != 0, overlap, united, false, chart);
}

Error DrawValueAxisLabelsH(ChartArea& area, int16_t draw, bool* overlap, Rect* united,
                           ChartRecord& chart) {
  return ValueLabels(area, draw != 0, overlap, united, true, chart);
}

uint8_t DrawCategoryLabelsV(ChartArea& area, bool draw, Rect& united, ChartRecord& chart) {
  return CategoryLabels(area, draw, united, false, chart);
}

uint8_t DrawCategoryLabelsH(ChartArea& area, bool draw, Rect& united, ChartRecord& chart) {
  return CategoryLabels(area, draw, united, true, chart);
}

void LayoutValueLabelsV(ChartArea& area, int availableLength, ChartRecord& chart) {
  LayoutValueLabels(area, availableLength, false, chart);
}

void LayoutValueLabelsH(ChartArea& area, int availableLength, ChartRecord& chart) {
  LayoutValueLabels(area, availableLength, true, chart);
}

void LayoutCategoryLabelsV(ChartArea& area, ChartRecord& chart) {
  LayoutCategoryLabels(area, false, chart);
}

void LayoutCategoryLabelsH(ChartArea& area, ChartRecord& chart) {
  LayoutCategoryLabels(area, true, chart);
}

void LayoutChartFrameV(ChartArea& area, ChartRecord& chart) { LayoutFrame(area, false, chart); }
void LayoutChartFrameH(ChartArea& area, ChartRecord& chart) { LayoutFrame(area, true, chart); }

void DrawChartFrameV(ChartArea& area, ChartRecord& chart) {
  if (!Part2D(chart)) return;
  Rect united;
  // The order below is the painting order: the background goes under the grids, and the grids
  // under the plot's frame and the axes. The union is only there for the signature; drawing does
  // not use it.
  IgnoreError(DrawValueAxisLabelsV(area, 1, nullptr, &united, chart));
  DrawPlotBackground(area, chart);
  for (const int grid : {0, 1}) DrawCategoryGridV(area, GridMode::kDraw, 0, nullptr, grid, chart);
  for (const int grid : {0, 1}) DrawValueGridV(area, GridMode::kDraw, 0, nullptr, grid, chart);
  DrawPlotFrame(area, false, chart);
  DrawValueAxisV(area, chart);
  DrawCategoryLabelsV(area, true, united, chart);
  DrawCategoryAxisV(area, chart);
  for (const int title : {0, 1}) DrawAxisTitle(area, false, true, title, chart);
}

void DrawChartFrameH(ChartArea& area, ChartRecord& chart) {
  if (!Part2D(chart)) return;
  Rect united;
  IgnoreError(DrawValueAxisLabelsH(area, 1, nullptr, &united, chart));
  DrawPlotBackground(area, chart);
  for (const int grid : {0, 1}) DrawCategoryGridH(area, GridMode::kDraw, 0, nullptr, grid, chart);
  for (const int grid : {0, 1}) DrawValueGridH(area, GridMode::kDraw, 0, nullptr, grid, chart);
  DrawPlotFrame(area, true, chart);
  DrawValueAxisH(area, chart);
  DrawCategoryLabelsH(area, true, united, chart);
  DrawCategoryAxisH(area, chart);
  for (const int title : {0, 1}) DrawAxisTitle(area, true, true, title, chart);
}

}  // namespace zq

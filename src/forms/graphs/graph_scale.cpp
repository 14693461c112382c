// The layout of the axis graphs: how many steps the value axis takes, how many pixels a unit is,
// and how wide the categories and bars are. A range that gives no finite step leaves the tick
// spacing at 0, and the graph is then drawn as its empty shape.

#include <algorithm>
#include <cmath>

#include "forms/graphs/graph_record.h"
#include "foundation/numbers/real_math.h"
#include "foundation/text/date_record.h"
#include "foundation/text/value_text.h"

namespace zq {
namespace {

// All the least tick distances below are in pixels.
constexpr int kAxisMargin = 70;  // the height less the plot's
constexpr double kStartMinimum = 1e30;
constexpr double kStartMaximum = 1e-30;
constexpr int kLeastValueTick = 15;
constexpr int kLeastPercentTick = 20;
constexpr int kLeastXTick = 60;

// The kinds whose values add up within a category, so that the axis must cover sums instead of
// single values.
bool Stacks(GraphKind kind) {
  return kind == GraphKind::kStackedBars || kind == GraphKind::kStackedAreas;
}

// The first spacing that is wide enough, else the whole axis.
double FirstWideEnough(double whole, std::initializer_list<double> divisors, double least) {
  // Callers list the divisors from the most steps to the fewest, so the first hit is the densest
  // spacing that still fits. A divisor can come out as 0, as when 5 steps make one fifth and half
  // of it rounds down to 0, and is passed over.
  for (const double divisor : divisors) {
    if (divisor <= 0) continue;
    const double spacing = whole / divisor;
    if (spacing >= least) return spacing;
  }
  return whole;
}

void ScalePercent(ValueScale& scale) {
  scale.minimum = 0;
  scale.maximum = 100;
  scale.axisRange = 100;
  const double d = (scale.plotHeight / 25) * 25;
  scale.pixelsPerUnit = d * 0.01;
  scale.tickSpacing = d;
  for (const double share : {0.05, 0.1, 0.2, 0.5}) {
    if (d * share >= kLeastPercentTick) {
      scale.tickSpacing = d * share;
      break;
    }
  }
}

void FindValueRange(const GraphRecord& record, ValueScale& scale) {
  if (!record.yAutoScale) {
    scale.minimum = record.yMin;
    scale.maximum = record.yMax;
    return;
  }
  scale.minimum = kStartMinimum;
  scale.maximum = kStartMaximum;
  if (Stacks(record.kind)) {
    // The stacks as they are drawn: the values above 0 rise from it, the others hang below.
    for (int i = 0; i < record.ValueCount(); ++i) {
      // Both sums start at 0, so a stacked range includes 0. Values of 3, -2 and 4 in one category
      // give 7 rising and -2 hanging.
      double rising = 0, hanging = 0;
      for (int s = 0; s < record.SeriesCount(); ++s) {
        const double value = record.Value(s, i);
        (value > 0 ? rising : hanging) += value;
      }
      scale.minimum = std::min({scale.minimum, rising, hanging});
      scale.maximum = std::max({scale.maximum, rising, hanging});
    }
  } else {
    for (int s = 0; s < record.SeriesCount(); ++s) {
      scale.minimum = std::min(scale.minimum, SeriesMinimum(record, s));
      scale.maximum = std::max(scale.maximum, SeriesMaximum(record, s));
    }
  }
  // Values that are all above 0 still get an axis from 0. Without any value the minimum is still
  // 1e30 here and becomes 0 as well.
  if (scale.minimum > 0) scale.minimum = 0;
}

// Needs the plot width. Plain bars give each category one slot more than it has series: 3 series
// of 4 values on 320 pixels make 16 slots of 20 pixels in categories of 80. The other kinds take a
// quarter of the category instead. Without values the widths are set without dividing by 0.
void LayOutCategories(const GraphRecord& record, ValueScale& scale) {
  const int values = record.ValueCount();
  const int bars = (record.SeriesCount() + 1) * values;
  scale.categoryWidth = values ? scale.plotWidth / values : 1;
  scale.barWidth = bars ? scale.plotWidth / bars : 1;
  if (record.kind != GraphKind::kBars) scale.barWidth = scale.categoryWidth / 4;
  // The first and last points of an area lie on the plot's edges, so 5 values on 400 pixels are
  // 100 apart instead of 80. The bar width has been taken from the narrower category by then.
  if (record.kind == GraphKind::kStackedAreas && values > 1) {
    scale.categoryWidth = scale.plotWidth / (values - 1);
  }
}

}  // namespace

// Runs over the labels and not over the series' own values, so a series shorter than the labels
// brings in a 0: values of 5 and 7 under three labels have the minimum 0.
double SeriesMinimum(const GraphRecord& record, int series) {
  double minimum = kStartMinimum;
  for (int i = 0; i < record.ValueCount(); ++i) minimum = std::min(minimum, record.Value(series, i));
  return minimum;
}

double SeriesMaximum(const GraphRecord& record, int series) {
  double maximum = kStartMaximum;
  for (int i = 0; i < record.ValueCount(); ++i) maximum = std::max(maximum, record.Value(series, i));
  return maximum;
}

// The step is a tenth of the range's leading power of ten, so the range takes between 10 and 100
// steps. A range of 37 has the exponent 1 and a step of 1: that makes 37 steps, rounded up to 40,
// and an axis of 40. An empty, negative or infinite range gives zeros, which callers take as no
// axis.
AxisSteps ComputeAxisSteps(double range) {
  if (!std::isfinite(range) || range <= 0) return {};
  const std::string text = RealToDecimalRecord({DecimalStyle::kFloating, 16}, range);
  const size_t mark = text.find_first_of("eE");
  const int exponent = mark == std::string::npos ? 0 : TextToLong(text.substr(mark + 1));
  const double step = PowerReal(10, exponent - 1);
  const double q = std::ceil(range / step);
  // Up to the next multiple of 5, so that the ticks can fall on every fifth step; 40 stays 40 and
  // 41 becomes 45.
  const double m = std::floor((q + 4) / 5) * 5;
  if (!std::isfinite(m) || m <= 0) return {};
  return {m, m * step};
}

ValueScale ComputeValueScale(const GraphRecord& record, const Rect& rect, int labelWidth,
                             int legendWidth) {
  // The plot's width must be set before the categories are laid out, and they are laid out before
  // any return, so their widths are there even when the axis has no step.
  ValueScale scale{.plotHeight = rect.Height() - kAxisMargin,
                   .labelWidth = labelWidth,
                   .legendWidth = legendWidth};
  scale.plotWidth = rect.Width() - labelWidth - legendWidth;
  LayOutCategories(record, scale);
  if (record.kind == GraphKind::kPercentBars) {
    ScalePercent(scale);
    return scale;
  }
  FindValueRange(record, scale);
  const AxisSteps steps = ComputeAxisSteps(scale.maximum - scale.minimum);
  // With a range of 37 on a plot of 250 pixels, d is 240 and m is 40. A tick at each step would be
  // 6 pixels from the next, at every fifth step 30, so 30 is taken, and a unit is 240 / 40 = 6
  // pixels.
  const double d = (scale.plotHeight / kLeastValueTick) * kLeastValueTick;
  if (steps.steps <= 0 || d <= 0) return scale;  // no step: the tick spacing stays 0
  const double m = steps.steps;
  const double fifths = std::floor(m / 5);
  scale.axisRange = steps.axisRange;
  scale.tickSpacing = FirstWideEnough(d, {m, fifths, std::floor(fifths / 2)}, kLeastValueTick);
  scale.pixelsPerUnit = d / steps.axisRange;
  return scale;
}

double LabelXValue(const GraphRecord& record, int valueIndex) {
  const std::string_view label = record.labels[valueIndex].View();
  switch (record.labelKind) {
    case LabelKind::kReal: return TextToReal(label);
    case LabelKind::kDate: return DateToDayNumber(TextToDate(label));
    case LabelKind::kTime: return TextToTime(label);
    default: return 0;
  }
}

// Takes the plot's width from the value scale, so ComputeValueScale comes first. All zeros mean
// that there is no x axis to divide.
XScale ComputeXScale(const GraphRecord& record, const ValueScale& scale) {
  XScale x{.minimum = record.xMin, .maximum = record.xMax};
  if (record.xAutoScale) {
    x.minimum = kStartMinimum;
    x.maximum = kStartMaximum;
    for (int i = 0; i < record.ValueCount(); ++i) {
      x.minimum = std::min(x.minimum, LabelXValue(record, i));
      x.maximum = std::max(x.maximum, LabelXValue(record, i));
    }
    // Numbers are shown from 0, but dates and times begin at their smallest label, as day numbers
    // lie far from 0 and the labels would crowd at one end.
    if (record.labelKind == LabelKind::kReal && x.minimum > 0) x.minimum = 0;
  }
  const double range = x.maximum - x.minimum;
  if (!std::isfinite(range) || range <= 0) return {};
  if (record.labelKind == LabelKind::kReal) {
    const AxisSteps steps = ComputeAxisSteps(range);
    // Here d is a multiple of 25 and a tick needs 60 pixels. A range of 37 on 310 pixels has dx =
    // 300 and 40 steps: 7.5 and 37.5 pixels are both too little, so one tick spans all 300.
    const double dx = (scale.plotWidth / 25) * 25;
    if (steps.steps <= 0 || dx <= 0) return {};
    x.tickSpacing = FirstWideEnough(dx, {steps.steps, std::floor(steps.steps / 5)}, kLeastXTick);
    x.pixelsPerUnit = dx / steps.axisRange;
  } else {
    // Dates and times have no round steps: the tick is fixed and its value follows from the scale.
    // For 30 days on 600 pixels a day is 20 pixels, and a tick comes every 3 days.
    x.tickSpacing = kLeastXTick;
    x.pixelsPerUnit = scale.plotWidth / range;
  }
  return x;
}

// Shows the first series alone. Values that are not above 0 add nothing to the total and get no
// slice, yet a slice keeps the index of its value, so the indices can have gaps.
std::vector<PieSlice> PieSlices(const GraphRecord& record) {
  std::vector<PieSlice> slices;
  if (record.series.empty()) return slices;
  double total = 0;
  for (int i = 0; i < record.ValueCount(); ++i) total += std::max(0.0, record.Value(0, i));
  if (!std::isfinite(total) || total <= 0) return slices;
  const double factor = 360 / total;
  double sum = 0;
  for (int i = 0; i < record.ValueCount(); ++i) {
    const double value = record.Value(0, i);
    if (!(value > 0)) continue;
    // The start comes from the running sum and not from the whole arcs before it, so that rounding
    // does not pile up. Of seven equal values the last starts near 308.6 degrees, where six arcs
    // of 51 would reach only 306.
    const int start = int(RealWholeToLong(sum * factor));
    sum += value;
    slices.push_back({i, start, int(RealWholeToLong(value * factor))});
  }
  return slices;
}

}  // namespace zq

/*
 * Turns the data of a chart record into axis limits, major and minor steps and a pixels-per-unit
 * factor. RecomputeChartDataRange stores the range of the data, and BuildAxisScaleRef copies it
 * into a reference whose pointers lead back into the record. FitValueLabels cleans up that
 * reference and hands it to a ScaleFitter, which has one method for each kind of scale. The linear
 * and date methods write a candidate step and its limits through the reference, then let the label
 * routine or a spacing test judge them, and move on to a coarser candidate if they do not fit.
 */
#include "chartengine/scales/value_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "chartengine/chart_values.h"

namespace zq {
namespace {

// Multipliers of the unit that a linear major step tries, in order.
constexpr std::array kLinearMultipliers{0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0};
// A major step of 50 gets minor steps of 10; the logarithmic scale divides its decade by the same
// number.
constexpr double kMinorStepsPerMajor = 5;
// Values beyond this are taken as this: ranges and steps stay finite when multiplied out.
constexpr double kLargestScaleValue = 1e300;
// The most steps an axis may have, whatever step a record fixes: every walk along it ends.
constexpr double kMostStepsOnAxis = 10000;
// The largest int16_t, because a fixed date count is narrowed to that type for DateStep.
constexpr int32_t kLargestDateCount = 32767;

struct DateStep {
  int16_t unit;
  int16_t count;
};
// FirstDateStep and LastDateStep return positions in this table, so adding, removing or moving an
// entry means changing their numbers too. The entries run from fine to coarse, and the search only
// walks forward.
constexpr std::array<DateStep, 21> kDateSteps{{
    {kDateUnitDays, 1},      {kDateUnitWeeks, 1},    {kDateUnitWeeks, 2},    {kDateUnitMonths, 1},
    {kDateUnitMonths, 2},    {kDateUnitMonths, 3},   {kDateUnitMonths, 4},   {kDateUnitMonths, 6},
    {kDateUnitYears, 1},     {kDateUnitYears, 2},    {kDateUnitYears, 5},    {kDateUnitYears, 10},
    {kDateUnitYears, 20},    {kDateUnitYears, 50},   {kDateUnitYears, 100},  {kDateUnitYears, 200},
    {kDateUnitYears, 500},   {kDateUnitYears, 1000}, {kDateUnitYears, 2000}, {kDateUnitYears, 5000},
    {kDateUnitYears, 10000},
}};

// An infinity becomes the limit of its sign, while a NaN has no size to clamp and takes the
// fallback.
double Saturated(double value, double fallback) {
  if (std::isnan(value)) return fallback;
  return std::clamp(value, -kLargestScaleValue, kLargestScaleValue);
}

// The fraction is cut before the clamp, so 45.9 gives day 45 and anything below 1 gives day 1.
int32_t SaturatedDay(double value) {
  if (std::isnan(value)) return 1;
  return int32_t(std::clamp(std::trunc(value), 1.0, double(kLastChartDayNumber)));
}

bool UsableStep(double step) { return std::isfinite(step) && step > 0; }

// Data and fixed settings from a record are suspect: a NaN or an infinity would never let a
// step walk end, and a fixed step of 0 would never move it.
void ValidateScale(AxisScaleRef& ref) {
  // The data limits come first because the fixed axis limits fall back on them.
  ref.dataMinimum = Saturated(ref.dataMinimum, 0);
  ref.dataMaximum = Saturated(ref.dataMaximum, ref.dataMinimum + 1);
  if (!ref.automaticMinimum) *ref.axisMinimum = Saturated(*ref.axisMinimum, ref.dataMinimum);
  if (!ref.automaticMaximum) *ref.axisMaximum = Saturated(*ref.axisMaximum, ref.dataMaximum);
  // An unusable fixed step turns automatic in the reference only; the flag in the record stays as
  // it was.
  if (!ref.automaticMajorStep && !UsableStep(*ref.majorStep)) ref.automaticMajorStep = true;
  if (!ref.automaticMinorStep && !UsableStep(*ref.minorStep)) ref.automaticMinorStep = true;
}

double AxisRange(const AxisScaleRef& ref) { return *ref.axisMaximum - *ref.axisMinimum; }

// An empty, inverted or infinite range stores 0, so that no division by zero reaches the
// renderers.
void SetPixelsPerUnit(AxisScaleRef& ref, double axisLength, double range) {
  *ref.pixelsPerUnit = range > 0 && std::isfinite(range) ? axisLength / range : 0;
}

// A step that would make more than the most steps on the axis is widened to that many.
double BoundedStep(double step, double range) {
  // A step of 0.001 over a range of 100 would make 100000 steps, so it is widened to 0.01. Without
  // a usable range there is nothing to count, and the step stays.
  if (!std::isfinite(range) || range <= 0) return step;
  return std::max(step, range / kMostStepsOnAxis);
}

bool LabelsShown(const AxisScaleRef& ref) {
  return ref.valueLabels && ref.valueLabels->placement != 0;
}

// Holds the inputs of one fit for the three scale methods. It owns nothing: the record, the
// reference and the label rectangle must outlive it.
class ScaleFitter {
 public:
  // A NaN or infinite length or spacing counts as 0. A length of 0 makes every spacing 0, so
  // without measured labels a positive minimum spacing is then never met.
  ScaleFitter(ChartArea& area, ValueLabelRoutine labels, Rect* labelRect, double axisLength,
              double minimumSpacing, ChartRecord& chart, AxisScaleRef& ref)
      : area_(area),
        labels_(labels),
        labelRect_(labelRect),
        axisLength_(std::isfinite(axisLength) ? axisLength : 0),
        minimumSpacing_(std::isfinite(minimumSpacing) ? minimumSpacing : 0),
        chart_(chart),
        ref_(ref) {}

  Error ComputeLinearScale();
  Error ComputeLogScale();
  Error ComputeDateScale();

 private:
  // True when the labels overlap; the last try passes no flag, so that it always fits.
  bool LabelsOverlap(bool lastTry) {
    // Stays false when no flag is passed, which is what makes the last try fit. Each call
    // overwrites result_, so the scale methods return the latest answer only.
    bool overlap = false;
    Rect scratch;
    result_ =
        labels_(area_, 0, lastTry ? nullptr : &overlap, labelRect_ ? labelRect_ : &scratch, chart_);
    return overlap;
  }
  // Without a routine, or with the labels switched off, the minimum spacing decides instead.
  bool MeasuresLabels() const { return labels_ && LabelsShown(ref_); }
  // Sets the axis range for the step and returns its first day.
  int32_t DateTry(DateStep step, int32_t d0, int32_t d1);
  void DateMinorStep();

  ChartArea& area_;
  ValueLabelRoutine labels_;
  Rect* labelRect_;
  double axisLength_;
  double minimumSpacing_;
  ChartRecord& chart_;
  AxisScaleRef& ref_;
  Error result_ = kNoErr;
};

// Keeps the first step that fits, or the widest if none does. For data of 0 to 250, an axis of 200
// and a spacing of 30, the unit is 100: step 10 lies 8 apart, step 20 stretches the axis to 260
// and lies about 15 apart, and step 50 fits at 40.
Error ScaleFitter::ComputeLinearScale() {
  const double unit = ComputeScaleUnit(ref_.dataMinimum, ref_.dataMaximum);
  for (size_t i = 0; i < kLinearMultipliers.size(); ++i) {
    if (ref_.automaticMajorStep) {
      *ref_.majorUnit = 1;
      *ref_.majorStep = unit * kLinearMultipliers[i];
    }
    const double step = *ref_.majorStep;
    // Automatic limits move outward to whole steps; fixed limits stay put and need not lie on a
    // step.
    if (ref_.automaticMaximum) *ref_.axisMaximum = std::ceil(ref_.dataMaximum / step) * step;
    if (ref_.automaticMinimum) *ref_.axisMinimum = std::floor(ref_.dataMinimum / step) * step;
    // The range must be repaired before the pixel factor is taken from it, and both must be stored
    // before the labels are measured.
    FixEmptyAxisRange(ref_);
    SetPixelsPerUnit(ref_, axisLength_, AxisRange(ref_));
    const bool fits =
        MeasuresLabels() ? !LabelsOverlap(false) : step * *ref_.pixelsPerUnit >= minimumSpacing_;
    // A fixed step gets a single pass, as another would only repeat it.
    if (fits || !ref_.automaticMajorStep) break;
  }
  *ref_.majorStep = BoundedStep(*ref_.majorStep, AxisRange(ref_));
  if (ref_.automaticMinorStep) {
    *ref_.minorUnit = 1;
    *ref_.minorStep = *ref_.majorStep / kMinorStepsPerMajor;
  }
  *ref_.minorStep = BoundedStep(*ref_.minorStep, AxisRange(ref_));
  return result_;
}

// Values on this axis are exponents of ten, so a major step of 1 is one decade, and it replaces
// even a fixed step. Data of 0.3 to 2.7 gives an axis of 0 to 3, which stands for 1 to 1000.
Error ScaleFitter::ComputeLogScale() {
  *ref_.majorUnit = 1;
  *ref_.majorStep = 1.0;
  if (ref_.automaticMaximum) *ref_.axisMaximum = std::ceil(ref_.dataMaximum);
  if (ref_.automaticMinimum) *ref_.axisMinimum = std::floor(ref_.dataMinimum);
  FixEmptyAxisRange(ref_);
  SetPixelsPerUnit(ref_, axisLength_, AxisRange(ref_));
  // No other step would be tried, so the overlap answer is dropped; the call is made for the label
  // rectangle and the error.
  if (MeasuresLabels() && labelRect_) LabelsOverlap(false);
  *ref_.majorStep = BoundedStep(*ref_.majorStep, AxisRange(ref_));
  if (ref_.automaticMinorStep) {
    *ref_.minorUnit = 1;
    *ref_.minorStep = 1.0 / kMinorStepsPerMajor;
  }
  *ref_.minorStep = BoundedStep(*ref_.minorStep, AxisRange(ref_));
  return result_;
}

// The entry where the search begins, which skips steps far too fine for the span: 12 years start
// at entry 7, six months.
size_t FirstDateStep(int32_t years) {
  if (years >= 10000) return 14;
  if (years >= 1000) return 11;
  if (years >= 100) return 8;
  if (years >= 10) return 7;
  if (years >= 3) return 1;
  return 0;
}

// The entry to settle for once all entries from the first on have failed: 12 years get entry 8,
// one year. Months are a plain difference of month numbers, so they count only within one calendar
// year.
size_t LastDateStep(int32_t years, int32_t months) {
  if (years >= 10000) return 17;
  if (years >= 1000) return 14;
  if (years >= 100) return 11;
  if (years >= 10) return 8;
  if (years >= 5) return 7;
  if (years >= 3) return 6;
  if (years >= 1) return 4;
  if (months >= 6) return 2;
  return months >= 1 ? 1 : 0;
}

int32_t DateCount(double step) {
  if (!std::isfinite(step)) return 1;
  return int32_t(std::clamp(std::trunc(step), 1.0, double(kLargestDateCount)));
}

// Automatic limits are built anew from d0 and d1 on each call, so a rejected step does not shift
// the next try.
int32_t ScaleFitter::DateTry(DateStep step, int32_t d0, int32_t d1) {
  int32_t start = d0;
  if (ref_.automaticMinimum) {
    start = SubtractDateStep(d0, step.unit, step.count);
    *ref_.axisMinimum = start;
  }
  int32_t end = d1;
  if (ref_.automaticMaximum) {
    // Walking from the start, not back from d1, puts the end a whole number of steps away, at or
    // beyond the last day.
    end = start;
    for (int walked = 0; end < d1; ++walked) {
      const int32_t next = AddDateStep(end, step.unit, step.count);
      // The calendar's end, or more steps than an axis can show: go to the data's end.
      if (next <= end || walked >= kMostStepsOnAxis) {
        end = d1;
        break;
      }
      end = next;
    }
    *ref_.axisMaximum = end;
  }
  const double before = *ref_.axisMinimum, after = *ref_.axisMaximum;
  FixEmptyAxisRange(ref_);
  // The pixel factor uses whole days even where a fixed limit has a fraction. Only when the repair
  // above changed a limit are the stored values read back.
  double s = start, e = end;
  if (before != *ref_.axisMinimum || after != *ref_.axisMaximum) {
    s = *ref_.axisMinimum;
    e = *ref_.axisMaximum;
  }
  SetPixelsPerUnit(ref_, axisLength_, e - s);
  return SaturatedDay(s);
}

// Years below 5 are divided into months, six parts to a major step: 2 years give 4 months. Other
// counts are divided by the first of 7, 5 and 3 that goes into them, else halved if even: 10 gives
// 2, 6 gives 2, 4 gives 2, and 1 stays 1.
void ScaleFitter::DateMinorStep() {
  const int32_t major = DateCount(*ref_.majorStep);
  if (*ref_.majorUnit == kDateUnitYears && major < 5) {
    *ref_.minorUnit = kDateUnitMonths;
    *ref_.minorStep = 2.0 * major;
    return;
  }
  *ref_.minorUnit = *ref_.majorUnit;
  int32_t minor = major;
  for (const int32_t divisor : {7, 5, 3}) {
    if (major % divisor == 0) {
      minor = major / divisor;
      break;
    }
  }
  if (minor == major && major % 2 == 0) minor = major / 2;
  *ref_.minorStep = minor;
}

Error ScaleFitter::ComputeDateScale() {
  if (ref_.automaticMinimum) *ref_.axisMinimum = ref_.dataMinimum;
  if (ref_.automaticMaximum) *ref_.axisMaximum = ref_.dataMaximum;
  // Taken once before the search, because each try overwrites the automatic limits.
  const int32_t d0 = SaturatedDay(*ref_.axisMinimum), d1 = SaturatedDay(*ref_.axisMaximum);
  const ChartDate first = ChartDayNumberToDate(d0), last = ChartDayNumberToDate(d1);
  // A difference of year numbers, not of elapsed time: 31 December to 1 January counts as one
  // year.
  const int32_t years = last.year - first.year, months = last.month - first.month;
  size_t index = FirstDateStep(years);
  for (;;) {
    const bool lastTry = index >= kDateSteps.size();
    // The index moves on only while the table lasts; after its end comes one try with the fallback
    // entry, which ends the loop.
    DateStep step = kDateSteps[lastTry ? LastDateStep(years, months) : index++];
    if (ref_.automaticMajorStep) {
      *ref_.majorUnit = step.unit;
      *ref_.majorStep = step.count;
    } else {
      step = {*ref_.majorUnit, int16_t(DateCount(*ref_.majorStep))};
    }
    const int32_t start = DateTry(step, d0, d1);
    bool fits;
    if (MeasuresLabels()) {
      fits = !LabelsOverlap(lastTry);
    } else {
      // Calendar steps differ in length, so the first one on the axis stands for all of them.
      const int32_t next = AddDateStep(start, step.unit, step.count);
      fits = (next - start) * *ref_.pixelsPerUnit >= minimumSpacing_;
    }
    if (fits || lastTry || !ref_.automaticMajorStep) break;
  }
  // Whole counts, as the renderers step by them.
  *ref_.majorStep = DateCount(*ref_.majorStep);
  if (ref_.automaticMinorStep) DateMinorStep();
  *ref_.minorStep = DateCount(*ref_.minorStep);
  // An unfixed crossing follows the axis minimum. The null tests matter because a 3D reference
  // leaves both pointers unset.
  if (ref_.is2D && ref_.crossingValue && ref_.categoryAxis && !ref_.categoryAxis->crossingFixed)
    *ref_.crossingValue = *ref_.axisMinimum;
  return result_;
}

}  // namespace

// Flags and data limits are copied, while limits, steps and the pixel factor are pointers into the
// record. The record must therefore stay in place, with the same kind of part, as long as the
// reference is used.
void BuildAxisScaleRef(ChartRecord& chart, AxisScaleRef& ref) {
  ref = AxisScaleRef();
  ref.is2D = chart.Is2D();
  ref.scaleKind = chart.scaleKind;
  ref.automaticMinimum = chart.automatic[0] != 0;
  ref.automaticMaximum = chart.automatic[1] != 0;
  ref.automaticMinorStep = chart.automatic[2] != 0;
  ref.automaticMajorStep = chart.automatic[3] != 0;
  ref.dataMinimum = chart.dataMinimum;
  ref.dataMaximum = chart.dataMaximum;
  ref.axisMinimum = &chart.axisMinimum;
  ref.axisMaximum = &chart.axisMaximum;
  ref.minorUnit = &chart.minorStepUnit;
  ref.minorStep = &chart.minorStep;
  ref.majorUnit = &chart.majorStepUnit;
  ref.majorStep = &chart.majorStep;
  ref.pixelsPerUnit = &chart.pixelsPerUnit;
  if (auto* part = std::get_if<Chart2DPart>(&chart.part)) {
    ref.crossingCategory = part->crossingCategory;
    ref.crossingValue = &part->crossingValue;
    ref.valueAxis = &part->axes[1];
    ref.valueGrids = &part->grids[2];
    ref.valueLabels = &part->labels[1];
    ref.categoryAxis = &part->axes[0];
  } else {
    auto& part3D = std::get<Chart3DPart>(chart.part);
    ref.valueAxis = &part3D.axes[1];
    ref.valueGrids = &part3D.grids[2];
    ref.valueLabels = &part3D.labels[1];
  }
}

// Has to run before BuildAxisScaleRef, which copies the limits stored here.
void RecomputeChartDataRange(ChartArea&, int16_t stacking, ChartRecord& chart) {
  const bool logarithmic = chart.scaleKind == kScaleLogarithmic;
  const auto value = [&](size_t series, int32_t category) {
    return GetChartDataValue(logarithmic, category, chart.series[series].values);
  };
  // A count that its storage does not bear out would only make a long walk over zeros.
  const int32_t categories = chart.series.empty() ? 0 : ChartElementCount(chart.series[0].values);
  double minimum = categories > 0 ? value(0, 0) : 0;
  if (!std::isfinite(minimum)) minimum = 0;
  double maximum = minimum;
  const auto widen = [&](double v) {
    if (!std::isfinite(v)) return;  // a damaged value does not take the axis with it
    minimum = std::min(minimum, v);
    maximum = std::max(maximum, v);
  };
  if (stacking == kStackingPlain) {
    for (size_t s = chart.series.size(); s-- > 0;)
      for (int32_t c = categories; c-- > 0;) widen(value(s, c));
  } else {
    for (int32_t c = 0; c < categories; ++c) {
      // Positive and negative values stack apart: 5, -3 and 4 widen the range to 9 and to -3. One
      // of the sums is 0 when all signs agree, so a stacked range includes 0.
      double positive = 0, negative = 0;
      for (size_t s = 0; s < chart.series.size(); ++s) {
        const double v = value(s, c);
        if (!std::isfinite(v)) continue;
        (v > 0 ? positive : negative) += v;
      }
      widen(positive);
      widen(negative);
    }
    // Only the signs of the sums matter here: sums from -3 to 9 become -100 to 100.
    if (stacking == kStackingPercent) {
      minimum = minimum < 0 ? -100 : 0;
      maximum = maximum > 0 ? 100 : 0;
    }
  }
  // All zeros, or no data at all, still give an axis of 0 to 1.
  if (minimum == 0 && maximum == 0) maximum = 1;
  chart.dataMinimum = minimum;
  chart.dataMaximum = maximum;
}

// A power of ten equal to the magnitude is taken one lower: 250 gives 100, but 100 gives 10. The
// same test corrects fractions, whose logarithm is cut towards 0: 0.5 first gives 1, then 0.1.
double ComputeScaleUnit(double dataMinimum, double dataMaximum) {
  const double m = std::max(std::fabs(dataMinimum), std::fabs(dataMaximum));
  if (m == 0 || !std::isfinite(m)) return 0.1;
  double unit = std::pow(10.0, std::trunc(std::log10(m)));
  if (unit >= m) unit /= 10;
  return unit;
}

void FixEmptyAxisRange(AxisScaleRef& ref) {
  if (*ref.axisMinimum < *ref.axisMaximum) return;
  // The maximum gives way unless it is the only fixed limit; with both limits fixed, the minimum
  // is kept.
  if (ref.automaticMaximum || !ref.automaticMinimum) {
    if (ref.automaticMinimum) *ref.axisMinimum = ref.dataMinimum;
    *ref.axisMaximum = *ref.axisMinimum + 1;
  } else {
    *ref.axisMinimum = *ref.axisMaximum - 1;
  }
}

Error FitValueLabels(ChartArea& area, ValueLabelRoutine labels, Rect* labelRect, double axisLength,
                     double minimumSpacing, ChartRecord& chart, AxisScaleRef* given) {
  AxisScaleRef built;
  if (!given) BuildAxisScaleRef(chart, built);
  AxisScaleRef& ref = given ? *given : built;
  if (labelRect) *labelRect = Rect();
  // Must come before the fitter runs, since its loops and divisions rely on finite limits and
  // positive steps.
  ValidateScale(ref);
  ScaleFitter fitter(area, labels, labelRect, axisLength, minimumSpacing, chart, ref);
  switch (ref.scaleKind) {
    case kScaleLogarithmic: return fitter.ComputeLogScale();
    case kScaleDate: return fitter.ComputeDateScale();
    // An unknown scale kind is treated as linear.
    default: return fitter.ComputeLinearScale();
  }
}

}  // namespace zq

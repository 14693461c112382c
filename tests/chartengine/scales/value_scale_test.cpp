#include "chartengine/scales/value_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/chart_area.h"
#include "chartengine/chart_values.h"
#include "support/chart/chart_data.h"

namespace zq {
namespace {

using test::Reals;

ChartRecord ChartOf(std::vector<std::vector<double>> series, uint8_t scaleKind = kScaleLinear) {
  ChartRecord chart;
  chart.part = Chart2DPart();
  chart.scaleKind = scaleKind;
  for (auto& values : series) chart.series.push_back({.values = Reals(std::move(values))});
  return chart;
}

void HideValueLabels(ChartRecord& chart) {
  std::get<Chart2DPart>(chart.part).labels[1].placement = 0;
}

// Counts its calls and says that labels overlap until the step reaches `fitsFrom`.
int gLabelCalls = 0;
double gFitsFrom = 0;
Error MeasureLabels(ChartArea&, int16_t mode, bool* overlap, Rect*, ChartRecord& chart) {
  EXPECT_EQ(mode, 0);
  ++gLabelCalls;
  if (overlap) *overlap = chart.majorStep < gFitsFrom;
  return kNoErr;
}

class ValueScale : public testing::Test {
 protected:
  void SetUp() override { gLabelCalls = 0; }
  int16_t Fit(ChartRecord& chart, double length, double spacing, ValueLabelRoutine labels = nullptr,
              Rect* rect = nullptr) {
    return FitValueLabels(area, labels, rect, length, spacing, chart, nullptr);
  }
  ChartArea area;
};

TEST_F(ValueScale, DataRangeByStacking) {
  struct Case {
    int16_t stacking;
    std::vector<std::vector<double>> series;
    double minimum, maximum;
  };
  const Case cases[] = {
      {kStackingPlain, {{3, -2, 4}, {7, 1, 0}}, -2, 7},
      {kStackingPlain, {{0, 0}, {0, 0}}, 0, 1},
      {kStackingStacked, {{3, -2, 4}, {1, -1, 2}}, -3, 6},
      {kStackingStacked, {{3, 4}}, 0, 4},  // 0 is always inside a stack
      {kStackingPercent, {{3, 4}, {1, 2}}, 0, 100},
      {kStackingPercent, {{3, -4}}, -100, 100},
      {kStackingPlain, {}, 0, 1},
  };
  for (const Case& c : cases) {
    ChartRecord chart = ChartOf(c.series);
    RecomputeChartDataRange(area, c.stacking, chart);
    EXPECT_EQ(chart.dataMinimum, c.minimum) << c.stacking;
    EXPECT_EQ(chart.dataMaximum, c.maximum) << c.stacking;
  }
}

// A damaged value, or a series shorter than the first, does not carry the range away.
TEST_F(ValueScale, DataRangeSkipsValuesThatAreNoNumbers) {
  ChartRecord chart = ChartOf({{1, std::numeric_limits<double>::quiet_NaN(), 5},
                               {std::numeric_limits<double>::infinity(), 2, 3}});
  RecomputeChartDataRange(area, kStackingPlain, chart);
  EXPECT_EQ(chart.dataMinimum, 1);
  EXPECT_EQ(chart.dataMaximum, 5);

  // A count of two thousand million over three stored values reads the three.
  chart.series[0].values.count = INT32_MAX - 1;
  chart.series[0].values.reals[1] = -4;
  RecomputeChartDataRange(area, kStackingStacked, chart);
  EXPECT_EQ(chart.dataMinimum, -4);
  EXPECT_EQ(chart.dataMaximum, 8);  // 5 + 3
}

TEST_F(ValueScale, HiddenLabelsTakeTheFirstStepFarEnoughApart) {
  ChartRecord chart = ChartOf({{0, 40, 87}});
  HideValueLabels(chart);
  RecomputeChartDataRange(area, kStackingPlain, chart);
  Fit(chart, 200, 20);
  EXPECT_EQ(chart.axisMinimum, 0);
  EXPECT_EQ(chart.axisMaximum, 90);
  EXPECT_EQ(chart.majorStep, 10);
  EXPECT_DOUBLE_EQ(chart.minorStep, 2);
  EXPECT_DOUBLE_EQ(chart.pixelsPerUnit, 200.0 / 90);
}

TEST_F(ValueScale, ShownLabelsChooseTheStepByTheirOverlap) {
  ChartRecord chart = ChartOf({{-13, 87}});
  RecomputeChartDataRange(area, kStackingPlain, chart);
  gFitsFrom = 20;
  Rect rect{1, 2, 3, 4};
  Fit(chart, 200, 1000, MeasureLabels, &rect);
  EXPECT_EQ(gLabelCalls, 5);  // 1, 2, 5, 10, 20
  EXPECT_EQ(chart.majorStep, 20);
  EXPECT_EQ(chart.axisMinimum, -20);
  EXPECT_EQ(chart.axisMaximum, 100);
  EXPECT_EQ(rect, Rect());

  gLabelCalls = 0;
  gFitsFrom = 1e9;  // never fits: the seventh multiplier is the last
  Fit(chart, 200, 0, MeasureLabels);
  EXPECT_EQ(gLabelCalls, 7);
  EXPECT_EQ(chart.majorStep, 100);
}

TEST_F(ValueScale, FixedSettingsAreKeptAndEmptyRangesGetOneUnit) {
  ChartRecord chart = ChartOf({{5, 5}});
  HideValueLabels(chart);
  chart.automatic = {0, 1, 1, 0};
  chart.axisMinimum = 5;
  chart.majorStep = 0.5;
  RecomputeChartDataRange(area, kStackingPlain, chart);
  Fit(chart, 100, 20);
  EXPECT_EQ(chart.axisMinimum, 5);
  EXPECT_EQ(chart.axisMaximum, 6);  // the maximum of 5 would leave the axis empty
  EXPECT_EQ(chart.majorStep, 0.5);
  EXPECT_DOUBLE_EQ(chart.minorStep, 0.1);

  chart.automatic = {1, 0, 1, 1};
  chart.axisMaximum = -3;  // a fixed maximum below the data: the minimum gives way
  Fit(chart, 100, 20);
  EXPECT_EQ(chart.axisMaximum, -3);
  EXPECT_EQ(chart.axisMinimum, -4);
}

// A stored step of 0, a tiny one or a NaN, and data that are no numbers, still give a finite
// axis with a bounded number of steps.
TEST_F(ValueScale, HostileSettingsGiveABoundedAxis) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double step : {0.0, -1.0, 1e-300, nan}) {
    for (const uint8_t kind : {kScaleLinear, kScaleLogarithmic}) {
      for (const double top : {1000.0, 1.0, 0.5}) {  // one unit or less is no exception
        ChartRecord chart = ChartOf({{0, top}}, kind);
        HideValueLabels(chart);
        chart.automatic = {1, 1, 0, 0};
        chart.majorStep = chart.minorStep = step;
        chart.dataMinimum = 0;
        chart.dataMaximum = top;
        Fit(chart, 200, 20);
        const double range = chart.axisMaximum - chart.axisMinimum;
        ASSERT_TRUE(std::isfinite(range) && range > 0) << step << " " << top;
        EXPECT_LE(range / chart.majorStep, 10000) << step << " " << top;
        EXPECT_LE(range / chart.minorStep, 10000) << step << " " << top;
      }
    }
  }
  ChartRecord chart = ChartOf({{1}});
  chart.dataMinimum = nan;
  chart.dataMaximum = std::numeric_limits<double>::infinity();
  Fit(chart, 200, 20);
  EXPECT_TRUE(std::isfinite(chart.axisMaximum - chart.axisMinimum));
  EXPECT_GT(chart.majorStep, 0);
}

TEST_F(ValueScale, LogarithmicAxesRunInDecades) {
  ChartRecord chart = ChartOf({{2, -5, 3000}}, kScaleLogarithmic);
  RecomputeChartDataRange(area, kStackingPlain, chart);
  EXPECT_EQ(chart.dataMinimum, 0);  // -5 has no logarithm: it counts as 0
  EXPECT_DOUBLE_EQ(chart.dataMaximum, std::log10(3000.0));
  chart.series[0].values.reals[1] = 7;
  RecomputeChartDataRange(area, kStackingPlain, chart);
  EXPECT_DOUBLE_EQ(chart.dataMinimum, std::log10(2.0));
  Fit(chart, 200, 20, MeasureLabels);
  EXPECT_EQ(gLabelCalls, 0);  // without a label rectangle the labels are not measured
  EXPECT_EQ(chart.axisMinimum, 0);
  EXPECT_EQ(chart.axisMaximum, 4);
  EXPECT_EQ(chart.majorStep, 1);
  EXPECT_DOUBLE_EQ(chart.minorStep, 0.2);
  EXPECT_EQ(chart.pixelsPerUnit, 50);
  Rect rect;
  Fit(chart, 200, 20, MeasureLabels, &rect);
  EXPECT_EQ(gLabelCalls, 1);
}

TEST_F(ValueScale, DateAxesMoveToLongerUnitsAsSpaceRunsOut) {
  ChartRecord chart = ChartOf({});
  HideValueLabels(chart);
  chart.scaleKind = kScaleDate;
  chart.dataMinimum = DateToChartDayNumber(1, 1, 1997);
  chart.dataMaximum = DateToChartDayNumber(1, 4, 1997);
  struct Case {
    double length;
    int16_t unit;
    double step;
  };
  // Some 95 days: a day takes 21 pixels of 2000, a week 66 of 900 and two weeks 29 of 200;
  // on 40 pixels two months take 13.5 and three 20.2.
  for (const Case& c : {Case{2000, kDateUnitDays, 1}, Case{900, kDateUnitWeeks, 1},
                        Case{200, kDateUnitWeeks, 2}, Case{40, kDateUnitMonths, 3}}) {
    Fit(chart, c.length, 20);
    EXPECT_EQ(chart.majorStepUnit, c.unit) << c.length;
    EXPECT_EQ(chart.majorStep, c.step) << c.length;
    EXPECT_LE(chart.axisMinimum, chart.dataMinimum);
    EXPECT_GE(chart.axisMaximum, chart.dataMaximum);
  }
  // The crossing value follows the axis minimum unless the category axis fixes it.
  EXPECT_EQ(std::get<Chart2DPart>(chart.part).crossingValue, chart.axisMinimum);

  chart.dataMaximum = DateToChartDayNumber(1, 1, 2017);
  Fit(chart, 200, 20);
  EXPECT_EQ(chart.majorStepUnit, kDateUnitYears);
  EXPECT_EQ(chart.majorStep, 5);
  EXPECT_EQ(chart.minorStepUnit, kDateUnitYears);
  EXPECT_EQ(chart.minorStep, 1);
  EXPECT_EQ(ChartDayNumberToDate(int32_t(chart.axisMinimum)), (ChartDate{1, 1, 1992}));
  EXPECT_EQ(ChartDayNumberToDate(int32_t(chart.axisMaximum)), (ChartDate{1, 1, 2017}));
}

// When no step leaves room between its labels, the last try takes the step that the span gives.
TEST_F(ValueScale, ADateAxisWithRoomForNoStepTakesTheStepOfItsSpan) {
  ChartRecord chart = ChartOf({});
  HideValueLabels(chart);
  chart.scaleKind = kScaleDate;
  struct Case {
    ChartDate first, last;
    int16_t unit;
    double step;
  } const cases[] = {
      {{1, 1, 1997}, {5, 1, 1997}, kDateUnitDays, 1},
      {{1, 1, 1997}, {1, 4, 1997}, kDateUnitWeeks, 1},
      {{1, 1, 1997}, {1, 8, 1997}, kDateUnitWeeks, 2},
      {{1, 1, 1997}, {1, 1, 1998}, kDateUnitMonths, 2},
      {{1, 1, 1997}, {1, 1, 2000}, kDateUnitMonths, 4},
      {{1, 1, 1997}, {1, 1, 2003}, kDateUnitMonths, 6},
      {{1, 1, 1980}, {1, 1, 2000}, kDateUnitYears, 1},
      {{1, 1, 1800}, {1, 1, 2000}, kDateUnitYears, 10},
      {{1, 1, 100}, {1, 1, 2000}, kDateUnitYears, 100},
  };
  for (const Case& c : cases) {
    chart.dataMinimum = DateToChartDayNumber(c.first.day, c.first.month, c.first.year);
    chart.dataMaximum = DateToChartDayNumber(c.last.day, c.last.month, c.last.year);
    Fit(chart, 1, 20);
    EXPECT_EQ(chart.majorStepUnit, c.unit) << c.last.year << "-" << c.last.month;
    EXPECT_EQ(chart.majorStep, c.step) << c.last.year << "-" << c.last.month;
  }
}

TEST_F(ValueScale, DateAxesWithAFixedStepOfNothingEnd) {
  ChartRecord chart = ChartOf({});
  HideValueLabels(chart);
  chart.scaleKind = kScaleDate;
  chart.automatic = {1, 1, 1, 0};
  chart.majorStepUnit = kDateUnitDays;
  chart.majorStep = 1e-9;
  chart.dataMinimum = 1;
  chart.dataMaximum = kLastChartDayNumber;
  chart.automatic[2] = 0;
  chart.minorStep = -3;
  Fit(chart, 200, 20);
  EXPECT_EQ(chart.majorStep, 1);  // a whole day: what a renderer steps by
  EXPECT_GE(chart.minorStep, 1);
  EXPECT_GE(chart.axisMaximum, chart.axisMinimum);
}

// The unit is the power of ten at or below the larger magnitude, one lower when that power
// reaches the magnitude itself: a maximum of exactly 100 counts in tens.
TEST(ValueScaleUnit, IsThePowerOfTenBelowTheLargerMagnitude) {
  struct Case {
    double minimum, maximum, unit;
  } const cases[] = {{0, 100, 10},    {0, 99, 10},        {0, 101, 100},
                     {-1000, 5, 100}, {-5, 1000.5, 1000}, {0, 1, 0.1},
                     {0, 0.5, 0.1},   {0, 0.05, 0.01},    {0, 0, 0.1}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ComputeScaleUnit(c.minimum, c.maximum), c.unit)
        << c.minimum << " " << c.maximum;
}

TEST(ChartDates, CalendarOfStoredAxes) {
  EXPECT_EQ(DateToChartDayNumber(1, 1, 0), 1);  // below the first day
  EXPECT_EQ(ChartDayNumberToDate(1), (ChartDate{1, 1, 0}));
  for (const ChartDate date : {ChartDate{29, 2, 1996}, ChartDate{31, 12, 1997}, ChartDate{1, 3, 4}})
    EXPECT_EQ(ChartDayNumberToDate(DateToChartDayNumber(date.day, date.month, date.year)), date);
  EXPECT_EQ(DateToChartDayNumber(1, 1, 1900) - DateToChartDayNumber(1, 1, 1899), 365);
  EXPECT_EQ(DateToChartDayNumber(1, 3, 1900) - DateToChartDayNumber(28, 2, 1900), 2);  // leap

  const int32_t january31 = DateToChartDayNumber(31, 1, 1997);
  EXPECT_EQ(ChartDayNumberToDate(AddDateStep(january31, kDateUnitMonths, 1)),
            (ChartDate{3, 3, 1997}));
  EXPECT_EQ(ChartDayNumberToDate(AddDateStep(january31, kDateUnitMonths, 13)),
            (ChartDate{3, 3, 1998}));
  EXPECT_EQ(SubtractDateStep(5, kDateUnitWeeks, 2), 1);
  EXPECT_EQ(ChartDayNumberToDate(SubtractDateStep(january31, kDateUnitMonths, 2)),
            (ChartDate{1, 12, 1996}));  // 31 November runs on
  EXPECT_EQ(AddDateStep(kLastChartDayNumber, kDateUnitYears, 30000), kLastChartDayNumber);

  // A stored axis may hold any real: past the calendar it gives one of its ends.
  EXPECT_EQ(ChartValueToDate(730000.75), ChartDayNumberToDate(730000));
  EXPECT_EQ(ChartValueToDate(-1e300), ChartDate{});
  EXPECT_EQ(ChartValueToDate(std::nan("")), ChartDate{});
  EXPECT_EQ(ChartValueToDate(1e300), ChartDayNumberToDate(kLastChartDayNumber));
}

}  // namespace
}  // namespace zq

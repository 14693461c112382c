#include <gtest/gtest.h>

#include <span>

#include "chart/objects/chart_objects.h"
#include "chartengine/chart_values.h"
#include "chartengine/kinds2d/pie_chart.h"
#include "chartengine/kinds2d/xy_chart.h"
#include "chartengine/parts/chart_parts.h"
#include "support/chart/stand_in_kind.h"
#include "support/chart/started_chart.h"

namespace zq {
namespace {

class ChartSettings : public testing::Test {
 protected:
  int32_t NewChart(int32_t kind) {
    return chart.Command(kNewChartFromArraysSelector,
                         {ref, kind, 2, HostArray::OfTexts({"A", "B"}), HostArray::OfTexts({"S"}),
                          HostArray::OfReals({1, 2})});
  }
  ChartRecord& Chart(int32_t id) {
    return *ChartOf(*FindObjectById(chart.Area(area)->objects, false, id));
  }
  Chart2DPart& Part2D(int32_t id) { return std::get<Chart2DPart>(Chart(id).part); }
  Chart3DPart& Part3D(int32_t id) { return std::get<Chart3DPart>(Chart(id).part); }
  int16_t Send(int32_t selector, std::vector<CommandValue> values) {
    chart.Command(selector, std::move(values));
    return chart.LastError();
  }

  test::StartedChart chart{18000};
  test::StandInKinds kinds{{kChartColumn, kChartXY, kChart3DColumn}};
  ObjectId area = chart.NewArea();
  int32_t ref = int32_t(area);
};

TEST_F(ChartSettings, AxisLabelsKeepTheirPlaceByTheAxissDirection) {
  const int32_t bars = NewChart(kChartColumn);
  ASSERT_EQ(chart.LastError(), 0);
  ChartCommandArguments get{{ref, bars, 1, int16_t(0), int16_t(0), Str255(), int16_t(0)}};
  chart.Command(30, get);
  EXPECT_EQ(chart.LastError(), kCmdBadAxis) << "a 2D chart has no series axis";
  EXPECT_EQ(get.Short(3), kNoValue);

  // Code 1 (above) fits the category axis of an upright chart: placement 2; code 2 does not.
  EXPECT_EQ(Send(31, {ref, bars, 0, int16_t(1), int16_t(-1), std::monostate{}, 65535}), 0);
  EXPECT_EQ(Part2D(bars).labels[0].placement, 2);
  EXPECT_EQ(Send(31, {ref, bars, 0, int16_t(2), int16_t(-1), std::monostate{}, 65535}), 0);
  EXPECT_EQ(Part2D(bars).labels[0].placement, 2);

  // On a horizontal bar chart the category axis runs upright: placement 1 reads as left.
  test::gStandInHorizontal = true;
  Part2D(bars).labels[0].placement = 1;
  ChartCommandArguments again{{ref, bars, 0, int16_t(0), int16_t(0), Str255(), int16_t(0)}};
  chart.Command(30, again);
  EXPECT_EQ(again.Short(3), 2);
  EXPECT_EQ(again.Short(6), -1) << "65535 made the interval automatic";

  // An interval of 300 is the largest a byte holds, not its low 8 bits.
  EXPECT_EQ(Send(31, {ref, bars, 0, int16_t(0), int16_t(3), std::monostate{}, 300}), 0);
  EXPECT_EQ(Chart(bars).categoryInterval, 255);
  EXPECT_EQ(Chart(bars).autoCategoryInterval, 0);
  EXPECT_EQ(Part2D(bars).labels[0].arrangement, 3);
  // Only 0 to 5 set the arrangement; -1 and 6 leave it as it is.
  for (const int16_t arrangement : {int16_t(-1), int16_t(6)}) {
    EXPECT_EQ(Send(31, {ref, bars, 0, int16_t(0), arrangement, std::monostate{}, 3}), 0);
    EXPECT_EQ(Part2D(bars).labels[0].arrangement, 3) << arrangement;
  }
  EXPECT_EQ(Send(31, {ref, bars, 0, int16_t(0), int16_t(5), std::monostate{}, 3}), 0);
  EXPECT_EQ(Part2D(bars).labels[0].arrangement, 5) << "the last arrangement";

  const int32_t boxes = NewChart(kChart3DColumn);
  EXPECT_EQ(Send(31, {ref, boxes, 1, int16_t(4), int16_t(-1), std::monostate{}, 3}), 0);
  EXPECT_EQ(Chart(boxes).seriesInterval, 3);
  EXPECT_EQ(Chart(boxes).autoSeriesInterval, 0);
  EXPECT_EQ(Part3D(boxes).labels[2].placement, 1);
  const uint8_t before = Chart(boxes).categoryInterval;
  EXPECT_EQ(Send(31, {ref, boxes, 2, int16_t(0), int16_t(-1), std::monostate{}, 7}), 0);
  EXPECT_EQ(Chart(boxes).categoryInterval, before) << "the value axis has no interval";
  EXPECT_EQ(Part3D(boxes).labels[1].placement, 0);
}

// A 3D record's label setter only shows or hides labels: each axis takes its own code (the
// category axis 3, the series axis 4, the value axis 2) as placement 1, code 0 hides them, and any
// other code leaves the placement; the getter gives the axis's own code back.
TEST_F(ChartSettings, In3DRecordsEachAxisTakesOnlyItsOwnLabelCode) {
  const int32_t boxes = NewChart(kChart3DColumn);
  ASSERT_EQ(chart.LastError(), 0);
  constexpr int16_t kOwnCode[] = {3, 4, 2};  // by axis: category, series, value
  constexpr size_t kRecordAxis[] = {0, 2, 1};  // the record keeps the value axis's second
  for (int16_t axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    uint8_t& placement = Part3D(boxes).labels[kRecordAxis[axis]].placement;
    for (int16_t code = 1; code <= 4; ++code) {
      for (const uint8_t before : {uint8_t(0), uint8_t(1)}) {
        placement = before;
        EXPECT_EQ(Send(31, {ref, boxes, axis, code, int16_t(-1), std::monostate{}, 65535}), 0);
        EXPECT_EQ(placement, code == kOwnCode[axis] ? 1 : before) << "code " << code;
      }
    }
    EXPECT_EQ(Send(31, {ref, boxes, axis, int16_t(0), int16_t(-1), std::monostate{}, 65535}), 0);
    EXPECT_EQ(placement, 0) << "hidden";
    placement = 1;
    ChartCommandArguments get{{ref, boxes, axis, int16_t(0), int16_t(0), Str255(), int16_t(0)}};
    chart.Command(30, get);
    EXPECT_EQ(get.Short(3), kOwnCode[axis]);
  }
}

TEST_F(ChartSettings, ScalesTakeOnlyWhatTheirFlagsLeaveOpen) {
  const int32_t id = NewChart(kChartColumn);
  ChartRecord& record = Chart(id);
  // A step of 0, below 0, NaN or the no-value marker is refused before anything changes, even
  // for an automatic step.
  for (const double step : {0.0, -1.0, -32000.0, std::nan("")}) {
    EXPECT_EQ(
        Send(41, {ref, id, int16_t(1), int16_t(1), int16_t(1), int16_t(1), 0.0, 10.0, 1.0, step}),
        kCmdNotAValueField)
        << step;
  }
  EXPECT_EQ(
      Send(41, {ref, id, int16_t(0), int16_t(-1), int16_t(0), int16_t(1), -5.0, 50.0, 10.0, 2.0}),
      0);
  EXPECT_EQ(record.automatic, (std::array<uint8_t, 4>{0, 1, 1, 0}));
  EXPECT_EQ(record.axisMinimum, -5);
  EXPECT_NE(record.axisMaximum, 50) << "its flag stayed automatic";
  EXPECT_EQ(record.majorStep, 10);
  EXPECT_NE(record.minorStep, 2);

  ChartCommandArguments get{
      {ref, id, int16_t(0), int16_t(0), int16_t(0), int16_t(0), 0.0, 0.0, 0.0, 0.0}};
  chart.Command(40, get);
  EXPECT_EQ(get.Short(2), 0);
  EXPECT_EQ(get.Short(4), 0) << "the major step's flag";
  EXPECT_EQ(get.Real(6), -5);
  EXPECT_EQ(get.Real(8), 10);

  // A date scale answers the date commands only.
  record.scaleKind = 2;
  EXPECT_EQ(Send(41, {ref, id, int16_t(0), int16_t(0), int16_t(0), int16_t(0), 0.0, 1.0, 1.0, 1.0}),
            kCmdKindAnswersNot);
  record.axisMinimum = 700000;
  EXPECT_EQ(Send(43, {ref, id, int16_t(0), int16_t(0), int16_t(0), int16_t(1),
                      HostArray::OfIntegers({0, 3, 2026}), HostArray::OfIntegers({1, 1, 2027}),
                      int16_t(3), int16_t(2), int16_t(9), int16_t(9)}),
            0);
  EXPECT_EQ(record.axisMinimum, 700000) << "day 0 is no date";
  EXPECT_EQ(record.axisMaximum, DateToChartDayNumber(1, 1, 2027));
  EXPECT_EQ(record.majorStepUnit, kDateUnitMonths);
  EXPECT_EQ(record.majorStep, 2);
  // With the minor step's flag off its unit (1 to 4, stored 2 to 5) and step are taken too.
  EXPECT_EQ(Send(43, {ref, id, int16_t(0), int16_t(0), int16_t(0), int16_t(0),
                      HostArray::OfIntegers({0, 3, 2026}), HostArray::OfIntegers({1, 1, 2027}),
                      int16_t(3), int16_t(2), int16_t(1), int16_t(5)}),
            0);
  EXPECT_EQ(record.minorStepUnit, kDateUnitDays);
  EXPECT_EQ(record.minorStep, 5);
  ChartCommandArguments dates{{ref, id, int16_t(0), int16_t(0), int16_t(0), int16_t(0),
                               HostArray::OfIntegers({0, 0, 0}), HostArray::OfIntegers({0, 0, 0}),
                               int16_t(0), int16_t(0), int16_t(0), int16_t(0)}};
  chart.Command(42, dates);
  EXPECT_EQ(dates.Array(7)->Number(3), 2027);
  EXPECT_EQ(dates.Short(8), 3);
}

TEST_F(ChartSettings, KindsLegendsViewsAndOptions) {
  const int32_t flat = NewChart(kChartColumn);
  EXPECT_EQ(Send(93, {ref, flat, 100}), kCmdBadChartKind);
  EXPECT_EQ(Send(93, {ref, flat, 8}), 0);
  EXPECT_EQ(chart.Command(92, {ref, flat}), kChartXY);

  // The legend moves to the plot's top-left plus the offsets, keeping its size.
  ChartRecord& record = Chart(flat);
  record.plot = {30, 40, 180, 240};
  record.legend.rect = {0, 0, 20, 50};
  EXPECT_EQ(Send(39, {ref, flat, int16_t(1), int16_t(-1), int16_t(-1), int16_t(-1), int16_t(0),
                      int16_t(10), int16_t(20)}),
            0);
  EXPECT_EQ(record.legend.rect, (Rect{50, 50, 70, 100}));
  ChartCommandArguments legend{{ref, flat, int16_t(0), int16_t(0), int16_t(0), int16_t(0),
                                int16_t(0), int16_t(0), int16_t(0)}};
  chart.Command(38, legend);
  EXPECT_EQ(legend.Short(6), 0);
  EXPECT_EQ(legend.Short(7), 10);
  EXPECT_EQ(legend.Short(8), 20);

  ChartCommandArguments text{{ref, flat, int16_t(0)}};
  EXPECT_EQ(chart.Command(94, text), 0);
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_TRUE(!text.resultHandle || text.resultHandle->empty());

  const int32_t deep = NewChart(kChart3DColumn);
  for (const auto& [given, stored] :
       std::vector<std::pair<double, double>>{{90, 90}, {90.5, 90}, {-1, 90}, {45, 45}}) {
    EXPECT_EQ(Send(49, {ref, deep, given, given}), 0);
    EXPECT_EQ(Part3D(deep).viewAngle, Fixed(stored * kFixedOne)) << given;
  }
  EXPECT_EQ(Send(49, {ref, flat, 10.0, 10.0}), kCmdKindAnswersNot);

  // Options: shorts as they are, longs and doubles within 16 bits, others left.
  EXPECT_EQ(Send(87, {ref, flat, HostArray::OfReals({7.9, 70000})}), 0);
  EXPECT_EQ(test::gStandInOptions, (std::vector<int16_t>{7, 2, 3}));
  ChartCommandArguments options{{ref, flat, HostArray::OfIntegers({})}};
  chart.Command(86, options);
  EXPECT_EQ(options.Array(2)->count, 3);
  EXPECT_EQ(options.Array(2)->Number(1), 7);
  EXPECT_EQ(Send(86, {ref, flat, HostArray::OfTexts({"x"})}), kCmdBadArrays);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// With the kinds of the engine itself.
class ChartKindSettings : public testing::Test {
 protected:
  int32_t NewChart(int32_t kind, std::vector<double> values,
                   std::vector<std::string> names = {"S"}) {
    std::vector<std::string> categories;
    for (size_t i = 0; i < values.size() / names.size(); ++i)
      categories.push_back(std::to_string(i + 1));
    return chart.Command(kNewChartFromArraysSelector,
                         {ref, kind, 2, HostArray::OfTexts(categories), HostArray::OfTexts(names),
                          HostArray::OfReals(values)});
  }
  ChartRecord& Chart(int32_t id) {
    return *ChartOf(*FindObjectById(chart.Area(area)->objects, false, id));
  }

  test::StartedChart chart{18000};
  ObjectId area = chart.NewArea();
  int32_t ref = int32_t(area);
};

TEST_F(ChartKindSettings, PieSlicesExplodeByAShareOfTheRadius) {
  const int32_t pie = NewChart(kChartPie, {1, 2});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(chart.Command(98, {ref, pie, 0, int16_t(20)}), 0);
  EXPECT_EQ(chart.LastError(), 0);
  const PieTail tail = PieTailOf(Chart(pie));
  ASSERT_EQ(tail.slices.size(), 2u);
  for (const ChartPieSlice& slice : tail.slices) EXPECT_EQ(slice.explosion, kFixedOne / 5);
  // A slice past the pie or a negative share changes nothing, and is no error.
  for (const auto& [slice, percent] : {std::pair{3, 50}, {1, -5}}) {
    EXPECT_EQ(chart.Command(98, {ref, pie, slice, int16_t(percent)}), 0);
    EXPECT_EQ(chart.LastError(), 0);
    EXPECT_EQ(PieTailOf(Chart(pie)).slices, tail.slices) << slice << " " << percent;
  }
  // The start angle, the pie's one option, keeps what lies outside 0 to 359.
  for (const auto& [given, kept] : {std::pair{90, 90}, {360, 90}, {-1, 90}, {359, 359}}) {
    chart.Command(87, {ref, pie, HostArray::OfIntegers({int16_t(given)})});
    EXPECT_EQ(chart.LastError(), 0);
    ChartCommandArguments options{{ref, pie, HostArray::OfIntegers({})}};
    chart.Command(86, options);
    ASSERT_EQ(options.Array(2)->count, 1);
    EXPECT_EQ(options.Array(2)->Number(1), kept) << given;
  }
  const int32_t rings = NewChart(kChartCircular, {1, 2, 3, 4}, {"X", "Y"});
  ASSERT_EQ(chart.LastError(), 0);
  chart.Command(98, {ref, rings, 0, int16_t(20)});
  EXPECT_EQ(chart.LastError(), kCmdKindAnswersNot);
}

// A kind that refuses the chart's data leaves the chart exactly as it was: a date scale for the
// pie and the rings, text categories for the XY chart that takes them as x, a single series for
// the XY chart that pairs them, and a 3D kind for a 2D chart.
TEST_F(ChartKindSettings, AKindThatRefusesTheDataLeavesTheChartAsItWas) {
  const int32_t single = NewChart(kChartColumn, {1, 2, 3});
  const int32_t dated = NewChart(kChartLine, {1, 2, 3, 4}, {"X", "Y"});
  ASSERT_NE(single, 0);
  ASSERT_NE(dated, 0);
  Chart(dated).scaleKind = kScaleDate;
  struct Case {
    const char* what;
    int32_t chart, kind;
    int16_t error;
  };
  const Case cases[] = {
      {"a dated pie", dated, kChartPie, kErrDataUnusable},
      {"dated rings", dated, kChartCircular, kErrDataUnusable},
      {"texts as x", single, kChartXYFromCategories, kErrDataUnusable},
      {"one series to pair", single, kChartXY, kErrTooFewSeries},
      {"a 3D kind", single, kChart3DColumn, kCmdBadChartKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChartRecord before = Chart(c.chart);
    chart.Area(area)->modified = false;
    chart.Command(93, {ref, c.chart, c.kind});
    EXPECT_EQ(chart.LastError(), c.error);
    EXPECT_EQ(Chart(c.chart), before);
    EXPECT_FALSE(chart.Area(area)->modified);
  }
}

// A kind change keeps only the data labels that the new kind can show: an XY chart shows a point's
// category in place of a value or a share, and a place that the kind has not becomes 4.
TEST_F(ChartKindSettings, AKindChangeKeepsTheDataLabelsThatTheNewKindCanShow) {
  struct Case {
    int32_t kind;
    uint8_t position, content;
    uint8_t keptPosition, keptContent;
  } const cases[] = {
      {kChartXY, 2, 3, 4, 2},  {kChartXY, 8, 1, 8, 2},   {kChartXY, 7, 4, 4, 2},
      {kChartXY, 1, 5, 1, 5},  {kChartPie, 5, 3, 4, 3},  {kChartPie, 7, 1, 7, 1},
      {kChartPie, 9, 1, 4, 1}, {kChartLine, 6, 3, 6, 3}, {kChartLine, 10, 3, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " from position " << int(c.position)
                                    << ", content " << int(c.content));
    const int32_t column = NewChart(kChartColumn, {1, 2, 3, 4}, {"X", "Y"});
    ASSERT_NE(column, 0);
    DataLabelSettings& labels = std::get<Chart2DPart>(Chart(column).part).dataLabels;
    labels.position = c.position;
    labels.content = c.content;
    chart.Command(93, {ref, column, c.kind});
    ASSERT_EQ(chart.LastError(), 0);
    const DataLabelSettings& kept = std::get<Chart2DPart>(Chart(column).part).dataLabels;
    EXPECT_EQ(kept.position, c.keptPosition);
    EXPECT_EQ(kept.content, c.keptContent);
  }
}

TEST_F(ChartKindSettings, TheHorizontalScaleOfAnXYChart) {
  const int32_t xy = NewChart(kChartXY, {1, 2, 3, 4}, {"X", "Y"});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(chart.Command(
                113, {ref, xy, int16_t(0), int16_t(0), int16_t(0), int16_t(1), 2.0, 8.0, 2.0, 1.0}),
            0);
  EXPECT_EQ(chart.LastError(), 0);
  const XYTail tail = XYTailOf(Chart(xy));
  EXPECT_EQ(tail.xAxisMinimum, 2);
  EXPECT_EQ(tail.xAxisMaximum, 8);
  EXPECT_EQ(tail.xMajorStep, 2);
  ChartCommandArguments get{
      {ref, xy, int16_t(0), int16_t(0), int16_t(0), int16_t(0), 0.0, 0.0, 0.0, 0.0}};
  chart.Command(112, get);
  EXPECT_EQ(get.Real(7), 8);
  EXPECT_EQ(get.Short(5), 1) << "the minor step stayed automatic";
  const int32_t pie = NewChart(kChartPie, {1, 2});
  chart.Command(112,
                {ref, pie, int16_t(0), int16_t(0), int16_t(0), int16_t(0), 0.0, 0.0, 0.0, 0.0});
  EXPECT_EQ(chart.LastError(), kCmdBadChartKind);
}

// The horizontal date scale lives in the XY chart's tail, which the setter writes back.
TEST_F(ChartKindSettings, TheHorizontalDateScaleOfAnXYChart) {
  const int32_t xy = NewChart(kChartXY, {1, 2, 3, 4}, {"X", "Y"});
  ASSERT_EQ(chart.LastError(), 0);
  const auto dates = [&] {
    return ChartCommandArguments{
        {ref, xy, int16_t(0), int16_t(0), int16_t(0), int16_t(0), HostArray::OfIntegers({0, 0, 0}),
         HostArray::OfIntegers({0, 0, 0}), int16_t(0), int16_t(0), int16_t(0), int16_t(0)}};
  };
  ChartCommandArguments linear = dates();
  chart.Command(114, linear);
  EXPECT_EQ(chart.LastError(), kCmdKindAnswersNot) << "its horizontal scale is linear";
  EXPECT_EQ(linear.Array(6)->Number(1), kNoValue);

  XYTail tail = XYTailOf(Chart(xy));
  tail.xScaleKind = 2;
  StoreXYTail(Chart(xy), tail);
  EXPECT_EQ(
      chart.Command(115, {ref, xy, int16_t(0), int16_t(0), int16_t(0), int16_t(1),
                          HostArray::OfIntegers({1, 2, 2026}), HostArray::OfIntegers({1, 3, 2026}),
                          int16_t(1), int16_t(7), int16_t(9), int16_t(9)}),
      0);
  EXPECT_EQ(chart.LastError(), 0);
  tail = XYTailOf(Chart(xy));
  EXPECT_EQ(tail.xAxisMinimum, DateToChartDayNumber(1, 2, 2026));
  EXPECT_EQ(tail.xAxisMaximum, DateToChartDayNumber(1, 3, 2026));
  EXPECT_EQ(tail.xMajorUnit, kDateUnitDays);
  EXPECT_EQ(tail.xMajorStep, 7);
  ChartCommandArguments get = dates();
  chart.Command(114, get);
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(get.Array(7)->Number(2), 3);
  EXPECT_EQ(get.Short(8), 1);
  EXPECT_EQ(get.Short(9), 7);
  EXPECT_EQ(get.Short(5), 1) << "the minor step stayed automatic";
  // Stored units 2 to 5 read as 1 to 4; a unit outside them reads as no value.
  for (const auto& [stored, read] :
       {std::pair<int16_t, int16_t>{kDateUnitYears, 4}, {1, kNoValue}, {6, kNoValue}}) {
    tail = XYTailOf(Chart(xy));
    tail.xMajorUnit = tail.xMinorUnit = stored;
    StoreXYTail(Chart(xy), tail);
    ChartCommandArguments units = dates();
    chart.Command(114, units);
    EXPECT_EQ(units.Short(8), read) << stored;
    EXPECT_EQ(units.Short(10), read) << stored;
  }
  tail = XYTailOf(Chart(xy));
  tail.xMajorUnit = tail.xMinorUnit = kDateUnitDays;
  StoreXYTail(Chart(xy), tail);

  // A date of fewer than three numbers, or one of day 0, leaves its end of the scale as it was.
  EXPECT_EQ(
      chart.Command(115, {ref, xy, int16_t(0), int16_t(0), int16_t(0), int16_t(1),
                          HostArray::OfIntegers({1, 2}), HostArray::OfIntegers({0, 3, 2026}),
                          int16_t(1), int16_t(7), int16_t(9), int16_t(9)}),
      0);
  tail = XYTailOf(Chart(xy));
  EXPECT_EQ(tail.xAxisMinimum, DateToChartDayNumber(1, 2, 2026));
  EXPECT_EQ(tail.xAxisMaximum, DateToChartDayNumber(1, 3, 2026));
}

// Axis 0 is the category axis, 1 the series axis of a 3D chart, 2 the value axis; grid 0 the
// minor one, 1 the major one.
TEST_F(ChartSettings, EachAxissGridsShowAndHideOnTheirOwn) {
  const int32_t flat = NewChart(kChartColumn);
  const int32_t deep = NewChart(kChart3DColumn);
  ASSERT_EQ(chart.LastError(), 0);
  struct Case {
    int32_t chart;
    int32_t axis;
    int16_t grid;
    int16_t error;
    size_t shown;  // the grid that shows, by its record index
  };
  const size_t kNone = SIZE_MAX;
  for (const Case c : {Case{flat, 0, 1, 0, 1}, Case{flat, 2, 0, 0, 2}, Case{flat, 2, 1, 0, 3},
                       Case{flat, 1, 0, kCmdBadAxis, kNone}, Case{flat, 0, 2, kCmdBadGrid, kNone},
                       Case{deep, 1, 1, 0, 5}, Case{deep, 2, 0, 0, 2}}) {
    ChartRecord& record = Chart(c.chart);
    const auto grids = [&]() -> std::span<GridRecord> {
      if (auto* part = std::get_if<Chart2DPart>(&record.part)) return part->grids;
      return std::get<Chart3DPart>(record.part).grids;
    };
    for (GridRecord& grid : grids()) grid.shown = 0;
    EXPECT_EQ(Send(32, {ref, c.chart, c.axis, c.grid, int16_t(1)}), c.error)
        << c.axis << " " << c.grid;
    for (size_t i = 0; i < grids().size(); ++i)
      EXPECT_EQ(grids()[i].shown, i == c.shown) << c.axis << " " << c.grid << " grid " << i;
  }
  const auto& part = Part2D(flat);
  EXPECT_EQ(Send(32, {ref, flat, 2, int16_t(1), int16_t(0)}), 0);
  EXPECT_EQ(part.grids[3].shown, 0) << "hidden again";
}

TEST_F(ChartSettings, ATextThatAGetterCouldNotFillHoldsTheNoValueText) {
  ChartCommandArguments title{{ref, int32_t(999), int32_t(1), int16_t(0), int16_t(0), Str255("x")}};
  chart.Command(44, title);
  EXPECT_EQ(chart.LastError(), kCmdNoSuchObject);
  EXPECT_EQ(title.Text(5), "*****");
  EXPECT_EQ(title.Real(3), kNoValue);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// What a chart's kind cannot take is refused with the command's error, and leaves the chart; the
// frame is stored as given and read back; the options come in the host array's own width.
TEST_F(ChartKindSettings, WhatAKindCannotTakeIsRefusedAndLeavesTheChart) {
  const int32_t deep = NewChart(kChart3DColumn, {1, 2});
  const int32_t column = NewChart(kChartColumn, {1, 2});
  const int32_t picture = NewChart(kChartPicture, {1, 2});
  ASSERT_EQ(chart.LastError(), 0);
  ChartArea& chartArea = *chart.Area(area);
  const auto send = [&](int32_t selector, std::vector<CommandValue> values) {
    chart.Command(selector, std::move(values));
    return chart.LastError();
  };
  chartArea.modified = false;
  struct Case {
    const char* what;
    int32_t selector;
    std::vector<CommandValue> args;
    int16_t error;
  };
  const Case cases[] = {
      {"a 2D kind for a 3D chart", 93, {ref, deep, 2}, kCmdBadChartKind},
      {"a 3D kind for a 2D chart", 93, {ref, column, 101}, kCmdBadChartKind},
      {"a shadow for a picture chart", 47, {ref, picture, int16_t(4), int16_t(4)},
       kCmdKindAnswersNot},
      {"a picture for a column chart's series", 97,
       {ref, column, kPartSeries, 100, Bytes(40, 0)}, kCmdKindAnswersNot},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(send(c.selector, c.args), c.error) << c.what;
    EXPECT_FALSE(chartArea.modified) << c.what;
  }
  EXPECT_EQ(chart.Command(92, {ref, deep}), kChart3DColumn);
  EXPECT_EQ(chart.Command(92, {ref, column}), kChartColumn);
  EXPECT_EQ(send(93, {ref, deep, 105}), 0);
  EXPECT_EQ(chart.Command(92, {ref, deep}), kChartSpike);

  EXPECT_EQ(send(111, {ref, column, int16_t(10), int16_t(20), int16_t(5), int16_t(300)}), 0);
  EXPECT_EQ(Chart(column).frame, (Rect{20, 10, 300, 5})) << "as given, even upside down";
  ChartCommandArguments frame{{ref, column, int16_t(0), int16_t(0), int16_t(0), int16_t(0)}};
  chart.Command(110, frame);
  EXPECT_EQ(frame.Short(2), 10);
  EXPECT_EQ(frame.Short(3), 20);
  EXPECT_EQ(frame.Short(4), 5);
  EXPECT_EQ(frame.Short(5), 300);

  ChartCommandArguments shorts{{ref, column, HostArray::OfIntegers({})}};
  chart.Command(86, shorts);
  ASSERT_EQ(chart.LastError(), 0);
  ASSERT_GT(shorts.Array(2)->count, 0);
  for (HostArray given : {HostArray::OfReals({}), HostArray::OfLongints({})}) {
    ChartCommandArguments options{{ref, column, given}};
    chart.Command(86, options);
    const HostArray& out = *options.Array(2);
    EXPECT_EQ(out.type, given.type);
    ASSERT_EQ(out.count, shorts.Array(2)->count);
    for (int32_t i = 1; i <= out.count; ++i) EXPECT_EQ(out.Number(i), shorts.Array(2)->Number(i));
  }
}

}  // namespace
}  // namespace zq

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "chartengine/scales/value_scale.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// The XY chart (kind 8) plots points whose two positions both come from values. Its series come
// in pairs, x then y; a chart asked for as kind 80 takes one set of x values, the categories, for
// every series, and becomes kind 8 with a flag in its tail that remembers it. The vertical axis
// is the chart's value axis; the horizontal one is a second value scale kept in the tail and
// styled by the category axis's settings. Each series may get a least-squares regression line.
//
// Stored tail, 110 bytes in the writer's order, reals as big-endian 10-byte extended reals:
//   +0 u8 x scale kind (0 numbers, 1 logarithms, 2 dates)   +1 spare   +2 i16 x crossing category
//   +4 4 x u8 automatic minimum, maximum, minor and major step of the x scale
//   +8 x data minimum  +18 x data maximum  +28 x axis minimum  +38 x axis maximum
//   +48 u16 minor unit  +50 minor step  +60 u16 major unit  +62 major step
//   +72 pixels per x unit  +82 x crossing value  +92 u32 zero (a run-time slot)
//   +96 u8 shared x values  +97 spare  +98 2 x u32 zero
//   +106 u8 point style (0 none, 1 circle, 2 square, 3 asterisk)
//   +107 u8 line style (0 none, 1 line, 2 line with an arrowhead)  +108 u8 regression shown
//   +109 spare

namespace zq {

struct XYTail {
  uint8_t xScaleKind = kScaleLinear;
  uint8_t spare1 = 0;
  int16_t xCrossingCategory = 0;
  std::array<uint8_t, 4> xAutomatic{1, 1, 1, 1};
  double xDataMinimum = 0, xDataMaximum = 0, xAxisMinimum = 0, xAxisMaximum = 0;
  int16_t xMinorUnit = 1;
  double xMinorStep = 0;
  int16_t xMajorUnit = 1;
  double xMajorStep = 0;
  double xPixelsPerUnit = 0;
  double xCrossingValue = 0;
  uint8_t sharedX = 0;
  uint8_t spare2 = 0;
  uint8_t pointStyle = 1;
  uint8_t lineStyle = 0;
  uint8_t regressionShown = 0;
  uint8_t spare3 = 0;
  bool operator==(const XYTail&) const = default;
};
inline constexpr size_t kXYTailSize = 110;

// The stored fields of one value scale: the chart's own, or the horizontal one that an XY chart
// keeps in its tail. The dialogs and the setting commands read and change either through it.
struct ScaleFields {
  uint8_t& kind;
  std::array<uint8_t, 4>& automatic;  // minimum, maximum, minor step, major step
  double& minimum;
  double& maximum;
  int16_t& minorUnit;
  double& minorStep;
  int16_t& majorUnit;
  double& majorStep;
};
inline ScaleFields ScaleOf(ChartRecord& chart) {
  return {chart.scaleKind,     chart.automatic, chart.axisMinimum,   chart.axisMaximum,
          chart.minorStepUnit, chart.minorStep, chart.majorStepUnit, chart.majorStep};
}
inline ScaleFields ScaleOf(XYTail& tail) {
  return {tail.xScaleKind, tail.xAutomatic, tail.xAxisMinimum, tail.xAxisMaximum,
          tail.xMinorUnit, tail.xMinorStep, tail.xMajorUnit,   tail.xMajorStep};
}
inline constexpr int32_t kXYRecordSize = 754;

enum XYPointStyle : uint8_t {
  kPointsNone = 0,
  kPointsCircle = 1,
  kPointsSquare = 2,
  kPointsStar = 3
};
enum XYLineStyle : uint8_t { kLinesNone = 0, kLinesPlain = 1, kLinesArrowed = 2 };

Bytes WriteXYTail(const XYTail& tail, ByteOrder order);
// A tail shorter than 110 bytes: 1001.
[[nodiscard]] Error ReadXYTail(ByteSpan stored, ByteOrder order, XYTail& tail);
XYTail XYTailOf(const ChartRecord& chart);
void StoreXYTail(ChartRecord& chart, const XYTail& tail);

// Series and values. Series and points count from 0; axis 0 is x, 1 is y.
int32_t XYSeriesCount(const ChartRecord& chart, const XYTail& tail);
int32_t XYPointCount(const ChartRecord& chart);
double GetXYValue(const ChartRecord& chart, const XYTail& tail, int axis, int32_t series,
                  int32_t point, bool raw);
// 0 for numbers and times, 2 for dates, -1 for values that the XY chart cannot place.
int GetXYScaleKind(const ChartRecord& chart, bool sharedX, int axis);
void GetXYDataRange(const ChartRecord& chart, const XYTail& tail, int axis, double& minimum,
                    double& maximum);

// The least-squares line of each series over its points, in plotting values. A series whose x
// values are all equal has a vertical line at their mean.
struct RegressionLine {
  double slope = 0;
  bool vertical = false;
  double intercept = 0;
  double meanX = 0;
};
std::vector<RegressionLine> BuildRegressionLines(const ChartRecord& chart, const XYTail& tail);

// The x scale of the tail as the frame's value-axis routines take it, styled by the category
// axis's blocks.
void BuildXAxisScaleRef(ChartRecord& chart, XYTail& tail, AxisScaleRef& ref);

// Where a point lies: values below an axis minimum sit on that axis.
Point XYPointPosition(const ChartRecord& chart, const XYTail& tail, double x, double y);

// The XY chart's messages, by its table; the registry sends kinds 8 and 80 here.
ChartKindMessages HandleXYChartMessage;

// The drawing side (xy_drawing.cpp).
void DrawXYChart(ChartArea& area, ChartRecord& chart);
void MarkXYSelection(ChartArea& area, ChartRecord& chart);
int32_t HitTestXYChart(ChartArea& area, Point point, ChartRecord& chart);
void GetXYTipText(ChartArea& area, ChartRecord& chart, ValueTipRequest& request);
// The x tick labels, drawn or measured; the scale fitter's label routine for the x axis.
Error DrawXAxisLabels(ChartArea& area, int16_t draw, bool* overlap, Rect* united,
                      ChartRecord& chart);
// The tail being laid out, while the x scale is fitted: the label routine reads it.
XYTail* XYTailBeingLaidOut();

}  // namespace zq

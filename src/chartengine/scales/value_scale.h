#pragma once

#include <cstdint>

#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"
#include "platform/system/error.h"

// A value axis in three steps: the range of the data, a readable range for the axis, and major
// and minor steps far enough apart for their labels. Linear axes step by 1, 2 or 5 times a power
// of ten, logarithmic ones by decades, date axes by calendar units.

namespace zq {

struct ChartArea;

enum ChartScaleKind : uint8_t { kScaleLinear = 0, kScaleLogarithmic = 1, kScaleDate = 2 };
enum ChartStacking : int16_t { kStackingPlain = 0, kStackingStacked = 1, kStackingPercent = 2 };

// The fields of one value axis, wherever its record keeps them. The 2D frame and the XY chart
// build one of their own for their x axis.
struct AxisScaleRef {
  bool is2D = true;
  uint8_t scaleKind = kScaleLinear;
  int16_t crossingCategory = 0;
  double* crossingValue = nullptr;  // 2D only
  bool automaticMinimum = true, automaticMaximum = true;
  bool automaticMinorStep = true, automaticMajorStep = true;
  double dataMinimum = 0, dataMaximum = 1;
  double* axisMinimum = nullptr;
  double* axisMaximum = nullptr;
  int16_t* minorUnit = nullptr;
  double* minorStep = nullptr;
  int16_t* majorUnit = nullptr;
  double* majorStep = nullptr;
  double* pixelsPerUnit = nullptr;
  AxisBlock* valueAxis = nullptr;
  GridRecord* valueGrids = nullptr;  // minor, major
  LabelBlock* valueLabels = nullptr;
  AxisBlock* categoryAxis = nullptr;  // 2D only
};

void BuildAxisScaleRef(ChartRecord& chart, AxisScaleRef& ref);

// Stores the data minimum and maximum of the record for the stacking.
void RecomputeChartDataRange(ChartArea& area, int16_t stacking, ChartRecord& chart);

// The renderer's measure of its value labels, as the scale stands in the record: it sets
// `overlap` (when given) when labels overlap. `mode` 0 only measures.
using ValueLabelRoutine = Error (*)(ChartArea& area, int16_t mode, bool* overlap, Rect* labelRect,
                                    ChartRecord& chart);

// Chooses the axis range and steps for an axis of `axisLength` whose major steps must lie at
// least `minimumSpacing` apart (in one unit: pixels in 2D, 16.16 values in 3D). Builds the
// record's reference when none is given and clears the label rectangle. The result is the label
// routine's last answer, no error when it was not called.
Error FitValueLabels(ChartArea& area, ValueLabelRoutine labels, Rect* labelRect, double axisLength,
                     double minimumSpacing, ChartRecord& chart, AxisScaleRef* ref);

// The power of ten below the larger magnitude of the data; 0.1 for data of 0.
double ComputeScaleUnit(double dataMinimum, double dataMaximum);
// Gives an empty or inverted axis range a length of one unit.
void FixEmptyAxisRange(AxisScaleRef& ref);

}  // namespace zq

#pragma once

#include <memory>
#include <span>

#include "chart/chart_area.h"
#include "chart/objects/chart_calls.h"

// Chart records and the drawing objects that hold them.

namespace zq {

// What a new chart is made from: its kind and placement, the host data it was read from (all 0
// for constant data) and the data itself, which the record takes.
struct NewChartSource {
  int8_t kind = kChartColumn;
  uint8_t placement = 1;
  int16_t table = 0, categoryField = 0, seriesField = 0, valueField = 0;
  std::vector<ChartSeries> series;
  ChartDataArray categories;
  ChartDataArray names;
};

// Kinds 1 to 8 make a 2D record, the others a 3D one. The kind sizes the record and makes its
// default tail (message 1); when it cannot, the data goes back to `source` and the error is
// returned. Then the chart is recomputed and framed.
Error NewChartRecord(ChartArea& area, NewChartSource& source, const Rect& frame, ChartRecord& out);

// Every chart among the objects (and in their groups), as read from a document, a blob or the
// clipboard, takes its stored tail through its kind (message 1) and is laid out again. A kind
// without a handler leaves its chart as it was read.
void LoadChartTails(ChartArea& area, ObjectList& objects);

// A chart object (type 3) over the bounds, holding the chart.
std::unique_ptr<DrawObject> NewChartObject(const DocRect& bounds, ChartRecord chart);

// The chart of a chart object; null for any other object.
ChartRecord* ChartOf(DrawObject& object);

// The object's right and bottom follow the width and height of the chart's bounds.
void UpdateChartRectFromObject(ChartArea& area, DrawObject& object);
// Recomputes the chart and takes its new bounds into the object.
void RecomputeChartObject(ChartArea& area, DrawObject& object);

// The chart object takes the bounds and its chart is laid out in them. Unless its frame is kept,
// the chart keeps its plot size from then on (placement 1, an empty frame). The object's right
// and bottom then follow the chart.
void SetChartObjectRect(ChartArea& area, bool keepFrame, const DocRect& bounds, DrawObject& object);
// After the objects were resized: every chart among them (in their groups too) is laid out in its
// new bounds, its frame not kept.
void FitResizedCharts(ChartArea& area, std::span<DrawObject* const> objects);

}  // namespace zq

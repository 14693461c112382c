#pragma once

#include "chart/chart_area.h"
#include "platform/system/fixed_point.h"

namespace zq {

// The multiple of the step nearest to the value, halves toward zero; the value itself for a step
// that is not positive.
int32_t RoundToStep(int32_t value, int32_t step);

// Where the grid and the rulers count from: the document's left moved right by the ruler origin,
// its top moved down by it (wide, so that no sum turns over).
int64_t GetGridOriginH(const ChartArea& area);
int64_t GetGridOriginV(const ChartArea& area);

// The grid starts at the document's top-left corner moved by the ruler origin; v is measured
// downward from it.
DocPoint SnapToGrid(const ChartArea& area, DocPoint point);

// A screen point in 16.16 pixels: snapped to the grid and brought back when the grid is on.
struct FixedPoint {
  Fixed h = 0, v = 0;
};
FixedPoint SnapScreenPoint(const ChartArea& area, Point point);

}  // namespace zq

#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"
#include "chartengine/scales/value_scale.h"
#include "platform/graphics/geometry.h"

// The frame of a 2D chart: the value and category axes with their tick marks and the four grids,
// placed by the layout and drawn, marked and hit-tested from what it stored. Every routine comes
// in two orientations: V, the value axis upright and the categories along the bottom; H, the
// value axis along the bottom and the categories up the side (bars lying down).
//
// A value x lies d = trunc(pixels per unit x (x - minimum)) from the value axis's start: the plot's
// bottom (top when reversed) or its left (right when reversed). Every walk along the value axis
// starts at the minimum, ends at the first position outside the plot, and takes at most
// kMostValueSteps steps whatever the record says.

namespace zq {

inline constexpr int kMostValueSteps = 10000;
inline constexpr int kGridReach = 2;
inline constexpr int kAxisHitHalfWidth = 3;

enum class GridMode : int16_t { kDraw = 0, kMark = 1, kHitTest = 2 };
enum TickStyle : uint8_t { kTicksNone = 0, kTicksInside = 1, kTicksOutside = 2, kTicksAcross = 3 };

// The value held between two edges of a rectangle, whichever way round a stored one has them.
inline int ClampBetween(int value, int edge, int otherEdge) {
  return std::clamp(value, std::min(edge, otherEdge), std::max(edge, otherEdge));
}

// The categories: the count of the category array (what it really holds); the number of series
// that the record really holds.
int32_t CategoryCount(const ChartRecord& chart);
int32_t SeriesCount(const ChartRecord& chart);
// Where a value lies on the value axis: v for V, h for H (not limited to the plot).
int ValueAxisPosition(const AxisScaleRef& ref, const Rect& plot, bool horizontal, double value);

// Calls `visit(position, value)` at each step of the value axis from its minimum (values in axis
// units; day numbers on a date axis) until a position leaves the plot or `visit` answers false.
void ForEachValueStep(const AxisScaleRef& ref, const Rect& plot, bool horizontal, int16_t unit,
                      double step, const std::function<bool(int position, double value)>& visit);

// Grids. `coordinate` and `hit` serve the hit test: the coordinate across the lines, and whether
// one lies within reach.
void DrawValueGridV(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                    ChartRecord& chart);
void DrawValueGridH(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                    ChartRecord& chart, AxisScaleRef* ref = nullptr);
// A logarithmic axis's value grids, which the two above hand over to: the lines of each decade.
void DrawLogValueGridV(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                       ChartRecord& chart);
void DrawLogValueGridH(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                       ChartRecord& chart, AxisScaleRef* ref = nullptr);
void DrawCategoryGridV(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                       ChartRecord& chart);
void DrawCategoryGridH(ChartArea& area, GridMode mode, int coordinate, bool* hit, int grid,
                       ChartRecord& chart);

// Axis lines and their ticks.
void DrawValueAxisV(ChartArea& area, ChartRecord& chart);
void DrawValueAxisH(ChartArea& area, ChartRecord& chart, AxisScaleRef* ref = nullptr);
void DrawCategoryAxisV(ChartArea& area, ChartRecord& chart);
void DrawCategoryAxisH(ChartArea& area, ChartRecord& chart);
// Nothing here calls this: the value axis draws its ticks with the scale it already found.
void DrawValueTicksV(ChartArea& area, uint8_t style, int axisPosition, int penWidth,
                     int16_t stepUnit, double step, ChartRecord& chart);
// Nothing here calls this: the value axis draws its ticks with the scale it already found.
void DrawValueTicksH(ChartArea& area, uint8_t style, int axisPosition, int penWidth,
                     int16_t stepUnit, double step, ChartRecord& chart, AxisScaleRef* ref);
// The span of one tick across an axis line at `position`: in h for an upright axis line, in v
// (inside pointing up) for a lying one.
void GetTickExtent(const ChartArea& area, uint8_t style, int position, int penWidth, int& start,
                   int& end, bool lyingAxis = false);

// Layout: the axis positions and their hit rectangles.
void PlaceValueAxisV(ChartArea& area, ChartRecord& chart);
void PlaceValueAxisH(ChartArea& area, ChartRecord& chart, AxisScaleRef* ref = nullptr);
void PlaceCategoryAxisV(ChartArea& area, ChartRecord& chart);
void PlaceCategoryAxisH(ChartArea& area, ChartRecord& chart);

// The grids after a kind's own parts: part class 6 (major) or 7 (minor), index 1 for a value
// grid and 0 for a category grid.
bool HitTestChartGridV(ChartArea& area, int16_t& partClass, int16_t& index, Point point,
                       ChartRecord& chart);
bool HitTestChartGridH(ChartArea& area, int16_t& partClass, int16_t& index, Point point,
                       ChartRecord& chart);
// Handles on a grid's lines in pattern XOR: marking twice removes them. Axis 1 value, 0 category.
void MarkChartGridV(ChartArea& area, int16_t axis, int16_t grid, ChartRecord& chart);
void MarkChartGridH(ChartArea& area, int16_t axis, int16_t grid, ChartRecord& chart);

}  // namespace zq

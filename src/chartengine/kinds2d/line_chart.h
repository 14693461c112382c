#pragma once

#include <cstdint>
#include <vector>

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds2d/chart_kind_2d.h"

// The line chart: kind 4 draws each series as a line through one point a category (with markers
// when its tail says so, and as a ribbon in depth when the plot has a shadow), kind 5 the markers
// alone. The points sit in the middle of their categories' slots; series are drawn as they are or
// stacked.
//
// Stored tail, 8 bytes: u32 zero (a run-time slot), u8 horizontal, u8 stack mode (0 or 1),
// u8 markers, u8 spare.

namespace zq {

struct LineTail {
  uint8_t horizontal = 0;
  uint8_t stackMode = 0;
  uint8_t markers = 1;
  uint8_t spare = 0;
};
inline constexpr size_t kLineTailSize = 8;

LineTail LineTailOf(const ChartRecord& chart);
// The 8 x 8 markers of the points as the chart is laid out, category-major: the point of category
// c and series s (from 0) is entry c x S + s.
std::vector<Rect> ComputeMarkerRects(const ChartRecord& chart);

// The line chart's messages, by its table; the registry sends kinds 4 and 5 here.
ChartKindMessages HandleLineChartMessage;

}  // namespace zq

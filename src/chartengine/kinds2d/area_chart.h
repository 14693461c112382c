#pragma once

#include <cstdint>

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds2d/chart_kind_2d.h"

// The area chart (kind 1): each series a filled polygon between the category axis and the line
// through its values, one point a category on the ticks. Series are layered (each in a depth
// layer of its own when the plot has a shadow), stacked, or stacked and scaled to 100 %.
//
// Stored tail: u8 horizontal, u8 stack mode (0 layered, 1 stacked, 2 proportional).

namespace zq {

enum AreaStackMode : uint8_t { kAreaLayered = 0, kAreaStacked = 1, kAreaProportional = 2 };
struct AreaTail {
  uint8_t horizontal = 0;
  uint8_t stackMode = kAreaLayered;
};
inline constexpr size_t kAreaTailSize = 2;

AreaTail AreaTailOf(const ChartRecord& chart);
// What series k (from 0) reaches at category j (from 0): its own value, or the sum of the series
// up to it on its side of 0, in percent of the category's magnitudes when proportional.
double AreaValue(const ChartRecord& chart, const AreaTail& tail, int32_t k, int32_t j);

// The area chart's messages, by its table; the registry sends kind 1 here.
ChartKindMessages HandleAreaChartMessage;

}  // namespace zq

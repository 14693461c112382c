#pragma once

#include <cstdint>

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// The circular chart (kind 7) plots points in polar form: the series come in pairs, the first of
// each giving the distance from the centre on the value scale and the second the angle in degrees
// clockwise from twelve o'clock. The value grids are rings, spokes mark every 30 degrees.
//
// Stored tail: one i16, the option word, in the writer's order. The drawing does not read it.

namespace zq {

Bytes WriteCircularTail(int16_t optionWord, ByteOrder order);
// A tail shorter than the word: 1001.
[[nodiscard]] Error ReadCircularTail(ByteSpan stored, ByteOrder order, int16_t& optionWord);

// The circular chart's messages, by its table; the registry sends kind 7 here.
ChartKindMessages HandleCircularChartMessage;

}  // namespace zq

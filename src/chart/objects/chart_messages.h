#pragma once

#include <cstdint>
#include <variant>

#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"

// Everything outside a kind talks to a chart through numbered messages to its kind's handler.
// The chart engine registers the handlers; a kind without one answers no message (55).

namespace zq {

struct ChartArea;

enum ChartMessage : int16_t {
  kChartSizeRecord = 1,  // load the tail: a stored tail image, or none for the default
  kChartFreeTail = 2,
  kChartAcceptData = 3,
  kChartCopyTail = 4,  // from the source chart
  kChartDraw = 5,      // the argument is 1 while the drawing is recorded into a picture
  kChartMoved = 6,
  kChartDrawPartOutlines = 7,
  kChartFrameChanged = 11,
  kChartRecompute = 12,
  kChartHitTest = 16,
};
inline constexpr int16_t kErrKindAnswersNot = 55;

using ChartMessageArgument =
    std::variant<std::monostate, int32_t, Point, const ChartRecord*, const Bytes*>;
using ChartKindHandler = int16_t (*)(ChartArea& area, int16_t message,
                                     const ChartMessageArgument& argument, int32_t& result,
                                     ChartRecord& chart);

// A null handler takes the kind's away.
void RegisterChartKind(int8_t kind, ChartKindHandler handler);
// The handler's error, or 55 for a kind without one; the result starts at 0.
int16_t DispatchChartMessage(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                             int32_t& result, ChartRecord& chart);

}  // namespace zq

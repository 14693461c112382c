#pragma once

#include <cstdint>
#include <initializer_list>

#include "chart/chart_area.h"
#include "chart/objects/chart_messages.h"

// What the round and line kinds answer as the bar kinds do: part attributes (17 to 22), the
// selected part's caller code (26), the attribute menu (28, less the kind's bits), the undo of a
// part change (29), and, for the kinds that have them, the value-tip settings (36, 37) and the
// data-label settings (32, 33).

namespace zq {

enum PartMessageExtras : uint32_t { kAnswersTipSettings = 1, kAnswersDataLabels = 2 };

// True when the kind answers `message` here; `relayout` is set when the change asks for a new
// layout (a changed text or data labels, an undone text change or legend move).
bool AnswerPartMessage2D(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                         int32_t& result, ChartRecord& chart, int32_t clearedMenuBits,
                         bool& relayout, uint32_t extras);

// Message 25 for kinds whose only movable part is the legend: true when it moved.
bool DragSelectedLegend(ChartArea& area, const ChartMessageArgument& argument, ChartRecord& chart);

// The bounds with the legend, when it is shown, measured and placed beside the plot.
Rect WithLegend(ChartArea& area, const Rect& bounds, ChartRecord& chart);

// Menu bits by their number in the attribute menu's mask.
constexpr int32_t MenuBits(std::initializer_list<int> bits) {
  int32_t mask = 0;
  for (const int bit : bits) mask |= int32_t(1) << bit;
  return mask;
}

}  // namespace zq

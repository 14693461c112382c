#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "chart/objects/chart_messages.h"

// The part messages that the round and line kinds answer as the bar kinds do: part attributes
// (17 to 22), the selected part's caller code (26), the attribute menu (28, less the kind's
// bits) and the undo of a part change (29).

namespace zq {

// True when `message` is one of them; `relayout` is set when the change asks for a new layout
// (a changed text, an undone text change or legend move).
bool AnswerPartMessage2D(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                         int32_t& result, ChartRecord& chart, int32_t clearedMenuBits,
                         bool& relayout);

// Menu bits by their number in the attribute menu's mask.
constexpr int32_t MenuBits(std::initializer_list<int> bits) {
  int32_t mask = 0;
  for (const int bit : bits) mask |= int32_t(1) << bit;
  return mask;
}

}  // namespace zq

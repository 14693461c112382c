#include "chartengine/kinds2d/part_messages_2d.h"

#include "chartengine/kinds2d/bar_charts.h"

namespace zq {

bool AnswerPartMessage2D(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                         int32_t& result, ChartRecord& chart, int32_t clearedMenuBits,
                         bool& relayout) {
  relayout = false;
  switch (message) {
    case kChartGetPartPen:
    case kChartSetPartPen:
    case kChartGetPartFill:
    case kChartSetPartFill:
    case kChartGetPartText:
    case kChartSetPartText:
    case kChartGetSelectedPart:
    case kChartMenuState:
    case kChartUndoPartChange:
      IgnoreError(Error(AnswerBarPartMessage(area, message, argument, result, chart, relayout)));
      if (message == kChartMenuState) result &= ~clearedMenuBits;
      return true;
    default: return false;
  }
}

}  // namespace zq

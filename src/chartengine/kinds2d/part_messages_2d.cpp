/*
 * Lets chart kinds share the bar charts' handling of part messages. A switch admits the messages
 * such a kind takes, the bar handler does the work, and the caller's menu bits are then cleared
 * from the answer. The legend helpers work on the chart record: one drags the legend when it is
 * the selected part, the other places it and returns the enlarged bounds.
 */
#include "chartengine/kinds2d/part_messages_2d.h"

#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kinds2d/bar_charts.h"
#include "chartengine/parts/chart_parts.h"

namespace zq {

bool AnswerPartMessage2D(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                         int32_t& result, ChartRecord& chart, int32_t clearedMenuBits,
                         bool& relayout, uint32_t extras) {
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
    case kChartUndoPartChange: break;
    case kChartGetValueTipSettings:
    case kChartSetValueTipSettings:
      if (!(extras & kAnswersTipSettings)) return false;
      break;
    case kChartGetDataLabels:
    case kChartSetDataLabels:
      if (!(extras & kAnswersDataLabels)) return false;
      break;
    default: return false;
  }
  // The handler's error is dropped, so true means that the message was taken here, not that the
  // change succeeded.
  IgnoreError(Error(AnswerBarPartMessage(area, message, argument, result, chart, relayout)));
  if (message == kChartMenuState) result &= ~clearedMenuBits;
  return true;
}

bool DragSelectedLegend(ChartArea& area, const ChartMessageArgument& argument, ChartRecord& chart) {
  const Point* point = std::get_if<Point>(&argument);
  return point && PartClassOf(chart.selectedPart) == kPartLegend && DragLegend(area, *point, chart);
}

Rect WithLegend(ChartArea& area, const Rect& bounds, ChartRecord& chart) {
  if (!chart.legend.shown) return bounds;
  // Measured before it is placed, and placed before its rectangle is read below.
  DrawLegend(area, false, chart);
  PlaceLegend(area, chart.plot, chart);
  Rect legend;
  InsetRectByPen(area, GetLegendScreenRect(area, chart), legend, chart.legend.frame);
  return bounds.Union(legend);
}

}  // namespace zq

/*
 * Answers the legend drag, the undo and the value-tip calls for the chart kinds derived from this
 * class. Layout and attribute undo go to their overrides, and a new layout follows a step that
 * succeeded.
 */
#include "chartengine/common_chart_kind.h"

#include "chartengine/kind_routines.h"
#include "chartengine/parts/chart_parts.h"

namespace zq {

bool CommonChartKind::DragPart(ChartArea& area, Point point, ChartRecord& chart) const {
  // The legend is part class 2 in the 2D and the 3D numbering alike.
  if (PartClassOf(chart.selectedPart) != kPartLegend || !DragLegend(area, point, chart))
    return false;
  LayOutAtSize(area, chart);
  return true;
}

bool CommonChartKind::UndoPartChange(ChartArea& area, ChartRecord& chart) const {
  // Saved before the undo, which takes the chart by non-const reference and could change the
  // record.
  const PartChangeKind undone = chart.partUndo.kind;
  if (!UndoPartAttributes(area, chart)) return false;
  chart.changed = 1;
  if (undone == PartChangeKind::kText || undone == PartChangeKind::kLegendMove)
    LayOutAtSize(area, chart);
  return true;
}

void CommonChartKind::GetValueTipSettings(ValueTipSettingsBlock& block,
                                          const ChartRecord& chart) const {
  // The qualifier reaches the namespace function; the bare name would find this member.
  zq::GetValueTipSettings(chart.tips, block);
}

void CommonChartKind::SetValueTipSettings(ChartArea& area, const ValueTipSettingsBlock& block,
                                          ChartRecord& chart) const {
  zq::SetValueTipSettings(area, chart, block, chart.tips);
}

}  // namespace zq

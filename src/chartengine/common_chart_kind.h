#pragma once

#include "chart/chart_area.h"
#include "chart/objects/chart_kind.h"

namespace zq {

// What the 2D and the 3D kinds answer alike: the legend's drag, the undo of a part's change and
// the value-tip settings. Each gives the two calls that it makes its own way: its layout at the
// plot's present size, and the undo of the last change of a part's attributes.
class CommonChartKind : public ChartKind {
 public:
  // Only the legend moves.
  bool DragPart(ChartArea& area, Point point, ChartRecord& chart) const override;
  // An undone text change or legend move lays the chart out at its size.
  bool UndoPartChange(ChartArea& area, ChartRecord& chart) const final;
  void GetValueTipSettings(ValueTipSettingsBlock& block, const ChartRecord& chart) const final;
  void SetValueTipSettings(ChartArea& area, const ValueTipSettingsBlock& block,
                           ChartRecord& chart) const final;

 protected:
  virtual void LayOutAtSize(ChartArea& area, ChartRecord& chart) const = 0;
  // False when there was nothing to undo.
  virtual bool UndoPartAttributes(ChartArea& area, ChartRecord& chart) const = 0;
};

}  // namespace zq

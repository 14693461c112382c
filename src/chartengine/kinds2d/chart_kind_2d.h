#pragma once

#include <cstdint>
#include <initializer_list>

#include "chart/chart_area.h"
#include "chart/objects/chart_kind.h"

// What the 2D kinds answer alike: part attributes, the selected part's caller code, the
// attribute menu (less the kind's bits), the undo of a part change, the drag of the legend, the
// plot's shadow, the data labels and the value-tip settings. A kind gives its layout at the
// plot's present size; its handler fits the chart to its frame.

namespace zq {

class Chart2DKind : public ChartKind {
 public:
  // Only the legend moves.
  bool DragPart(ChartArea& area, Point point, ChartRecord& chart) const override;

  bool GetPartPen(ChartArea& area, PartPenBlock& block, ChartRecord& chart) const override;
  int16_t SetPartPen(ChartArea& area, const PartPenBlock& block, ChartRecord& chart) const override;
  bool GetPartFill(ChartArea& area, PartFillBlock& block, ChartRecord& chart) const override;
  int16_t SetPartFill(ChartArea& area, const PartFillBlock& block,
                      ChartRecord& chart) const override;
  bool GetPartText(ChartArea& area, PartTextBlock& block, ChartRecord& chart) const override;
  // A changed text lays the chart out at its size.
  int16_t SetPartText(ChartArea& area, const PartTextBlock& block,
                      ChartRecord& chart) const override;
  void GetSelectedPart(ChartArea& area, SelectedPartBlock& block,
                       const ChartRecord& chart) const override;
  int32_t MenuState(ChartArea& area, ChartRecord& chart) const override;
  // An undone text change or legend move lays the chart out at its size.
  bool UndoPartChange(ChartArea& area, ChartRecord& chart) const override;

  Point GetShadow(ChartArea& area, ChartRecord& chart) const override;
  void SetShadow(ChartArea& area, Point shadow, ChartRecord& chart) const override;
  Error GetDataLabels(ChartArea& area, DataLabelBlock& block, ChartRecord& chart) const override;
  Error SetDataLabels(ChartArea& area, const DataLabelBlock& block,
                      ChartRecord& chart) const override;
  void GetValueTipSettings(ValueTipSettingsBlock& block, const ChartRecord& chart) const override;
  void SetValueTipSettings(ChartArea& area, const ValueTipSettingsBlock& block,
                           ChartRecord& chart) const override;

 protected:
  // After a change that moves the chart's parts.
  virtual void LayOutAtSize(ChartArea& area, ChartRecord& chart) const = 0;
  // The attribute menu's items that the kind has no use for.
  virtual int32_t MenuBitsCleared(const ChartRecord&) const { return 0; }
};

// The record's 2D part, made when it has none.
Chart2DPart& TwoDPart(ChartRecord& chart);

// The bounds with the legend, when it is shown, measured and placed beside the plot.
Rect WithLegend(ChartArea& area, const Rect& bounds, ChartRecord& chart);

// Menu bits by their number in the attribute menu's mask.
constexpr int32_t MenuBits(std::initializer_list<int> bits) {
  int32_t mask = 0;
  for (const int bit : bits) mask |= int32_t(1) << bit;
  return mask;
}

}  // namespace zq

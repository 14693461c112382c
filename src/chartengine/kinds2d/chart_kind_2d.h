#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "chart/chart_area.h"
#include "chart/host/host_dialogs.h"
#include "chart/objects/chart_kind.h"
#include "chartengine/common_chart_kind.h"

namespace zq {

// What each 2D kind brings: its tail, drawing, layout, hit test and options as functions of its
// own, in a table; what it lacks stays null. Its layout at the plot's present size follows a
// change that moves the chart's parts; its handler fits the chart to its frame.
struct Kind2D {
  Error (*loadTail)(ChartArea& area, const Bytes* stored, ChartRecord& chart) = nullptr;
  void (*freeTail)(ChartRecord& chart) = nullptr;
  Error (*acceptData)(ChartRecord& chart) = nullptr;
  void (*copyTail)(const ChartRecord& source, ChartRecord& chart) = nullptr;
  std::optional<Bytes> (*storedTail)(ChartRecord& chart) = nullptr;
  void (*draw)(ChartArea& area, ChartRecord& chart) = nullptr;
  void (*drawPartOutlines)(ChartArea& area, ChartRecord& chart) = nullptr;
  void (*recompute)(ChartArea& area, ChartRecord& chart) = nullptr;
  Error (*takeData)(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) = nullptr;
  void (*layout)(ChartArea& area, ChartRecord& chart) = nullptr;
  void (*layOutAtSize)(ChartArea& area, ChartRecord& chart) = nullptr;
  uint8_t (*horizontal)(const ChartRecord& chart) = nullptr;
  void (*moved)(Point delta, ChartRecord& chart) = nullptr;  // places kept in the tail
  int32_t (*hitTest)(ChartArea& area, Point point, ChartRecord& chart) = nullptr;
  // Null: only the legend moves.
  bool (*dragPart)(ChartArea& area, Point point, ChartRecord& chart) = nullptr;
  std::vector<int16_t> (*getOptions)(const ChartRecord& chart) = nullptr;
  void (*setOptions)(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) = nullptr;
  bool (*optionsDialog)(ChartArea& area, ChartRecord& chart) = nullptr;
  // Null: the shared menu (less `menuBitsCleared`), the shared data labels, a shadow on every
  // record, no part pictures, no value tips.
  int32_t (*menuState)(ChartArea& area, ChartRecord& chart) = nullptr;
  int32_t (*menuBitsCleared)(const ChartRecord& chart) = nullptr;
  Error (*getDataLabels)(ChartArea& area, DataLabelBlock& block, ChartRecord& chart) = nullptr;
  Error (*setDataLabels)(ChartArea& area, const DataLabelBlock& block,
                         ChartRecord& chart) = nullptr;
  bool (*hasShadow)(const ChartRecord& chart) = nullptr;
  void (*getPartPicture)(ChartArea& area, PartPictureBlock& block, ChartRecord& chart) = nullptr;
  void (*setPartPicture)(ChartArea& area, PartPictureBlock& block, ChartRecord& chart) = nullptr;
  void (*valueTip)(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) = nullptr;
};

// A 2D kind: its table, and what the 2D kinds answer alike: part attributes, the selected part's
// caller code, the attribute menu (less the kind's bits), the plot's shadow and the data labels.
class Chart2DKind final : public CommonChartKind {
 public:
  explicit constexpr Chart2DKind(const Kind2D& kind) : kind_(kind) {}

  Error LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) const override;
  void FreeTail(ChartRecord& chart) const override;
  Error AcceptData(ChartRecord& chart) const override;
  void CopyTail(const ChartRecord& source, ChartRecord& chart) const override;
  std::optional<Bytes> StoredTail(ChartRecord& chart) const override;

  void Draw(ChartArea& area, ChartRecord& chart) const override;
  void DrawPartOutlines(ChartArea& area, ChartRecord& chart) const override;
  void Recompute(ChartArea& area, ChartRecord& chart) const override;
  Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) const override;
  void Layout(ChartArea& area, ChartRecord& chart) const override;
  uint8_t Horizontal(const ChartRecord& chart) const override;
  void Moved(Point delta, ChartRecord& chart) const override;
  int32_t HitTest(ChartArea& area, Point point, ChartRecord& chart) const override;
  bool DragPart(ChartArea& area, Point point, ChartRecord& chart) const override;

  std::vector<int16_t> GetOptions(const ChartRecord& chart) const override;
  void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) const override;
  bool RunOptionsDialog(ChartArea& area, ChartRecord& chart) const override;

  bool GetPartPen(ChartArea& area, PartPenBlock& block, ChartRecord& chart) const override;
  int16_t SetPartPen(ChartArea& area, const PartPenBlock& block, ChartRecord& chart) const override;
  bool GetPartFill(ChartArea& area, PartFillBlock& block, ChartRecord& chart) const override;
  int16_t SetPartFill(ChartArea& area, const PartFillBlock& block,
                      ChartRecord& chart) const override;
  bool GetPartText(ChartArea& area, PartTextBlock& block, ChartRecord& chart) const override;
  // A changed text lays the chart out at its size.
  int16_t SetPartText(ChartArea& area, const PartTextBlock& block,
                      ChartRecord& chart) const override;
  void GetPartPicture(ChartArea& area, PartPictureBlock& block, ChartRecord& chart) const override;
  void SetPartPicture(ChartArea& area, PartPictureBlock& block, ChartRecord& chart) const override;
  void GetSelectedPart(ChartArea& area, SelectedPartBlock& block,
                       const ChartRecord& chart) const override;
  int32_t MenuState(ChartArea& area, ChartRecord& chart) const override;

  bool HasShadow(const ChartRecord& chart) const override;
  Point GetShadow(ChartArea& area, ChartRecord& chart) const override;
  void SetShadow(ChartArea& area, Point shadow, ChartRecord& chart) const override;
  Error GetDataLabels(ChartArea& area, DataLabelBlock& block, ChartRecord& chart) const override;
  Error SetDataLabels(ChartArea& area, const DataLabelBlock& block,
                      ChartRecord& chart) const override;
  void ValueTip(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) const override;

 private:
  void LayOutAtSize(ChartArea& area, ChartRecord& chart) const override;
  bool UndoPartAttributes(ChartArea& area, ChartRecord& chart) const override;

  const Kind2D& kind_;
};

// The record's 2D part, made when it has none.
Chart2DPart& TwoDPart(ChartRecord& chart);

// The bounds with the legend, when it is shown, measured and placed beside the plot.
Rect WithLegend(ChartArea& area, const Rect& bounds, ChartRecord& chart);

// A step of a 2D kind's options dialog that clicks its stacking box "vStack": the box's new
// state, a box left unstacked having cleared the proportional box "vProp". Nothing for another
// step.
std::optional<bool> ClickedStackingBox(HostDialogRef dialog, const HostDialogStep& step);

// Menu bits by their number in the attribute menu's mask.
constexpr int32_t MenuBits(std::initializer_list<int> bits) {
  int32_t mask = 0;
  for (const int bit : bits) mask |= int32_t(1) << bit;
  return mask;
}

}  // namespace zq

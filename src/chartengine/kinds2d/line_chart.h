#pragma once

#include <cstdint>
#include <vector>

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds2d/chart_kind_2d.h"

// The line chart: kind 4 draws each series as a line through one point a category (with markers
// when its tail says so, and as a ribbon in depth when the plot has a shadow), kind 5 the markers
// alone. The points sit in the middle of their categories' slots; series are drawn as they are or
// stacked.
//
// Stored tail, 8 bytes: u32 zero (a run-time slot), u8 horizontal, u8 stack mode (0 or 1),
// u8 markers, u8 spare.

namespace zq {

struct LineTail {
  uint8_t horizontal = 0;
  uint8_t stackMode = 0;
  uint8_t markers = 1;
  uint8_t spare = 0;
};
inline constexpr size_t kLineTailSize = 8;

LineTail LineTailOf(const ChartRecord& chart);
// The 8 x 8 markers of the points as the chart is laid out, category-major: the point of category
// c and series s (from 0) is entry c x S + s.
std::vector<Rect> ComputeMarkerRects(const ChartRecord& chart);

// Kinds 4 (lines) and 5 (the markers alone, which have no shadow).
class LineChart : public Chart2DKind {
 public:
  Error LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) const override;
  Error AcceptData(ChartRecord& chart) const override;
  void CopyTail(const ChartRecord& source, ChartRecord& chart) const override;
  std::optional<Bytes> StoredTail(ChartRecord& chart) const override;

  void Draw(ChartArea& area, ChartRecord& chart) const override;
  void DrawPartOutlines(ChartArea& area, ChartRecord& chart) const override;
  void Recompute(ChartArea& area, ChartRecord& chart) const override;
  Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) const override;
  void Layout(ChartArea& area, ChartRecord& chart) const override;
  uint8_t Horizontal(const ChartRecord& chart) const override;
  int32_t HitTest(ChartArea& area, Point point, ChartRecord& chart) const override;

  std::vector<int16_t> GetOptions(const ChartRecord& chart) const override;
  void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) const override;
  bool RunOptionsDialog(ChartArea& area, ChartRecord& chart) const override;

  bool HasShadow(const ChartRecord& chart) const override;
  // Only the markers of a flat chart give tips.
  void ValueTip(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) const override;

 protected:
  void LayOutAtSize(ChartArea& area, ChartRecord& chart) const override;
  int32_t MenuBitsCleared(const ChartRecord& chart) const override;
};
// The line chart's messages, by its table; the registry sends kinds 4 and 5 here.
ChartKindMessages HandleLineChartMessage;

}  // namespace zq

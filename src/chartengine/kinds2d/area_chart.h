#pragma once

#include <cstdint>

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds2d/chart_kind_2d.h"

// The area chart (kind 1): each series a filled polygon between the category axis and the line
// through its values, one point a category on the ticks. Series are layered (each in a depth
// layer of its own when the plot has a shadow), stacked, or stacked and scaled to 100 %.
//
// Stored tail: u8 horizontal, u8 stack mode (0 layered, 1 stacked, 2 proportional).

namespace zq {

enum AreaStackMode : uint8_t { kAreaLayered = 0, kAreaStacked = 1, kAreaProportional = 2 };
struct AreaTail {
  uint8_t horizontal = 0;
  uint8_t stackMode = kAreaLayered;
};
inline constexpr size_t kAreaTailSize = 2;

AreaTail AreaTailOf(const ChartRecord& chart);
// What series k (from 0) reaches at category j (from 0): its own value, or the sum of the series
// up to it on its side of 0, in percent of the category's magnitudes when proportional.
double AreaValue(const ChartRecord& chart, const AreaTail& tail, int32_t k, int32_t j);

// Areas layered, stacked or stacked to 100 %; no data labels and no value tips.
class AreaChart : public Chart2DKind {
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

 protected:
  void LayOutAtSize(ChartArea& area, ChartRecord& chart) const override;
  int32_t MenuBitsCleared(const ChartRecord& chart) const override;
};
// The area chart's messages, by its table; the registry sends kind 1 here.
ChartKindMessages HandleAreaChartMessage;

}  // namespace zq

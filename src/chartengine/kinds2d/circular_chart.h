#pragma once

#include <cstdint>

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// The circular chart (kind 7) plots points in polar form: the series come in pairs, the first of
// each giving the distance from the centre on the value scale and the second the angle in degrees
// clockwise from twelve o'clock. The value grids are rings, spokes mark every 30 degrees.
//
// Stored tail: one i16, the option word, in the writer's order. The drawing does not read it.

namespace zq {

Bytes WriteCircularTail(int16_t optionWord, ByteOrder order);
// A tail shorter than the word: 1001.
[[nodiscard]] Error ReadCircularTail(ByteSpan stored, ByteOrder order, int16_t& optionWord);

// Pairs of series, radius and angle, round a centre: one option word, no options dialog, no
// shadow and no data labels.
class CircularChart : public Chart2DKind {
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
  int32_t HitTest(ChartArea& area, Point point, ChartRecord& chart) const override;

  std::vector<int16_t> GetOptions(const ChartRecord& chart) const override;
  void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) const override;

  void ValueTip(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) const override;

 protected:
  void LayOutAtSize(ChartArea& area, ChartRecord& chart) const override;
  int32_t MenuBitsCleared(const ChartRecord& chart) const override;
};
// The circular chart's messages, by its table; the registry sends kind 7 here.
ChartKindMessages HandleCircularChartMessage;

}  // namespace zq

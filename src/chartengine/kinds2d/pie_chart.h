#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"
#include "platform/system/fixed_point.h"

// The pie chart: one slice a category, sized by the magnitudes of the category's values over
// every series. Its tail keeps the pie's radius, centre and start angle and, for each slice, its
// angles and how far it is pulled out of the pie.
//
// Stored tail, in the writer's byte order:
//   +0  u32  zero (a run-time slot)     +4  i32 radius, 16.16 pixels
//   +8  i16  centre h   +10 i16 centre v   +12 i16 start angle (0..359)   +14 6 spare bytes
//   +20 u32  L, the length of the slice array that follows
//   +24 the slice array: i16 count, then per slice i32 explosion (16.16 of the radius),
//       i16 start offset from the start angle (read as -720..720), i16 sweep (-360..360),
//       in degrees.
// Records of format version 0 have no spare bytes: L follows at +14.

namespace zq {

struct ChartPieSlice {
  Fixed explosion = 0;
  int16_t startOffset = 0;
  int16_t sweep = 0;
  bool operator==(const ChartPieSlice&) const = default;
};

struct PieTail {
  Fixed radius = 0;
  int16_t centreH = 0, centreV = 0;
  int16_t startAngle = 0;
  std::array<uint8_t, 6> spare{};
  std::vector<ChartPieSlice> slices;
  bool operator==(const PieTail&) const = default;
};

inline constexpr size_t kPieTailHeaderSize = 20;
inline constexpr size_t kOldPieTailHeaderSize = 14;
inline constexpr int32_t kPieRecordSize = 664;

Bytes WritePieTail(const PieTail& tail, ByteOrder order);
// Refuses a length or a slice count that the bytes do not hold (1003).
[[nodiscard]] Error ReadPieTail(ByteSpan stored, int32_t formatVersion, ByteOrder order,
                                PieTail& tail);

// The slices of the chart's data: the last one ends at exactly 360 degrees, and when every value
// is 0 it is the whole pie.
std::vector<ChartPieSlice> BuildPieSlices(const ChartRecord& chart);

// The pie's tail as the record holds it now (an empty one when it holds none).
PieTail PieTailOf(const ChartRecord& chart);

// The pie's messages, by its table; the registry sends kind 6 here.
ChartKindMessages HandlePieChartMessage;

// Pulls slice `slice` (from 1; 0 for every slice) out by `percent` of the radius. Slices outside
// the pie and negative percents change nothing. The answer is always 0.
Error SetPieExplosion(ChartArea& area, int32_t slice, int32_t percent, ChartRecord& chart);
// The same for the commands: 55 for a chart that is not a pie.
Error CallPieChartOperation(ChartArea& area, int32_t slice, int32_t percent, ChartRecord& chart);

// The slice under the point, from 1; 0 for none. Earlier slices win where they overlap.
int32_t HitTestPieSlices(ChartArea& area, Point point, const ChartRecord& chart);

}  // namespace zq

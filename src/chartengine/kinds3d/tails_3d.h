#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/memory/bytes.h"

// The tails that the 3D kinds keep behind the common record, in the machine's order once the
// kind has taken them; a record read from a document holds them in the document's order until
// then. A stored tail shorter than the kind's is read as if zeros followed it.

namespace zq {

// 3D column: spacing modes (1: the value is the gap, 0: the width) and percentages.
struct Column3DTail {
  uint8_t categoryGap = 1;
  uint8_t seriesGap = 1;
  int16_t categoryValue = 75;
  int16_t seriesValue = 75;
  uint8_t topsOnly = 0;  // each value a flat tile at its height
  uint8_t spare = 0;
  static constexpr size_t kSize = 8;
};
// 3D line and 3D area.
struct Ribbon3DTail {
  uint8_t spare = 0;
  uint8_t seriesGap = 1;
  int16_t seriesValue = 75;
  static constexpr size_t kSize = 4;
};
struct SurfaceTail {
  uint8_t spare = 0;
  uint8_t topsOnly = 1;  // the mesh alone, without band ends and front skirt
  static constexpr size_t kSize = 2;
};
struct TriangleTail {
  uint8_t flipped = 0;        // troughs with a flat top at the value
  uint8_t plotAtMinimum = 0;  // values at or below the axis minimum as flat prisms
  uint8_t spare = 0;
  uint8_t seriesGap = 1;
  int16_t seriesValue = 75;
  static constexpr size_t kSize = 6;
};
enum SpikeShape : int16_t { kSpikeOval = 0, kSpikeSquare = 1 };
struct SpikeTail {
  int16_t shape = kSpikeOval;
  static constexpr size_t kSize = 2;
};

Column3DTail ReadColumn3DTail(const std::optional<Bytes>& tail, ByteOrder order = kNativeOrder);
Ribbon3DTail ReadRibbon3DTail(const std::optional<Bytes>& tail, ByteOrder order = kNativeOrder);
SurfaceTail ReadSurfaceTail(const std::optional<Bytes>& tail, ByteOrder order = kNativeOrder);
TriangleTail ReadTriangleTail(const std::optional<Bytes>& tail, ByteOrder order = kNativeOrder);
SpikeTail ReadSpikeTail(const std::optional<Bytes>& tail, ByteOrder order = kNativeOrder);

Bytes WriteTail(const Column3DTail& tail);
Bytes WriteTail(const Ribbon3DTail& tail);
Bytes WriteTail(const SurfaceTail& tail);
Bytes WriteTail(const TriangleTail& tail);
Bytes WriteTail(const SpikeTail& tail);

// A stored tail as the kind keeps it: the stored bytes over zeros, cut at the kind's size, with
// its 16-bit fields (at the given offsets) swapped when it comes from the other byte order.
Bytes AdoptStoredTail(const Bytes& stored, size_t size, const std::vector<size_t>& wordOffsets,
                      bool otherOrder);

}  // namespace zq

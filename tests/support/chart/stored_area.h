#pragma once

#include <cstdint>

#include "chart/document_units.h"
#include "platform/memory/byte_writer.h"

namespace zq::test {

// The area section of a stored chart, 762 bytes at the writer's place in its order: zoom 50 %,
// both scales 0x200000, a page of 576 by 756 pixels and a grid step of 2048.
inline void WriteHalfZoomAreaSection(ByteWriter& out) {
  constexpr int32_t kPixel = kDocUnitsPerPixel;
  const size_t span = out.Position();
  out.Zeros(762);
  const auto at = [&](size_t offset, auto value) {
    out.Patch<decltype(value)>(span + offset, value);
  };
  at(15, int32_t(0x8000));    // zoom 50 %
  at(19, int32_t(0x200000));  // its scales
  at(23, int32_t(0x200000));
  at(27, uint8_t(1));
  at(61, int32_t(576 * kPixel));
  at(65, int32_t(756 * kPixel));
  at(107, int32_t(2048));  // grid step
  at(173, int16_t(8));
  at(175, int32_t(50));
  at(179, int32_t(51200));
}

}  // namespace zq::test

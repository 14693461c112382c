#pragma once

#include "platform/graphics/geometry.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

// A stored point is two 16-bit values, vertical first; a rectangle is top, left, bottom, right.

namespace zq {

inline Point ReadPoint(ByteReader& reader) {
  const int v = reader.I16();
  return {reader.I16(), v};
}

inline Rect ReadRect(ByteReader& reader) {
  return {reader.I16(), reader.I16(), reader.I16(), reader.I16()};
}

inline void WritePoint(ByteWriter& writer, Point point) {
  writer.I16(static_cast<int16_t>(point.v));
  writer.I16(static_cast<int16_t>(point.h));
}

inline void WriteRect(ByteWriter& writer, const Rect& rect) {
  WritePoint(writer, rect.TopLeft());
  WritePoint(writer, rect.BottomRight());
}

}  // namespace zq

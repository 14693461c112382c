#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

// A stored real is an 80-bit extended value, most significant byte first in files of either order.

namespace zq {

inline constexpr size_t kExtendedSize = 10;
using Extended80 = std::array<uint8_t, kExtendedSize>;

// Reads the first ten bytes, which must be there.
double Extended80ToDouble(ByteSpan stored);
Extended80 DoubleToExtended80(double value);

inline double ReadExtended(ByteReader& reader) {
  const ByteSpan stored = reader.Take(kExtendedSize);
  return reader.Ok() ? Extended80ToDouble(stored) : 0;
}
inline void WriteExtended(ByteWriter& writer, double value) {
  writer.Append(DoubleToExtended80(value));
}

// Nothing here calls this: only ExtendedArray2DToDoubles, which nothing calls, needs it.
std::vector<double> ExtendedArrayToDoubles(ByteSpan stored);
Bytes DoubleArrayToExtended(std::span<const double> values);

}  // namespace zq

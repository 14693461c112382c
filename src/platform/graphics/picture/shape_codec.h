#pragma once

#include "platform/graphics/colour.h"
#include "platform/graphics/geometry_codec.h"
#include "platform/graphics/shapes.h"

// The stored forms of what pictures and icons hold. A malformed one fails the reader.

namespace zq {

// The size word of a stored polygon allows no more.
inline constexpr size_t kMaxStoredPolygonPoints = 16'000;

RGBColor ReadColour(ByteReader& reader);
void WriteColour(ByteWriter& writer, RGBColor colour);

Pattern ReadPattern(ByteReader& reader);

Polygon ReadPolygon(ByteReader& reader);
void WritePolygon(ByteWriter& writer, const Polygon& polygon);

Region ReadRegion(ByteReader& reader);
void WriteRegion(ByteWriter& writer, const Region& region);

}  // namespace zq

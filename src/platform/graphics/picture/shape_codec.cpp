#include "platform/graphics/picture/shape_codec.h"

#include <iterator>
#include <map>

// A polygon and a region both begin with their size in bytes and their bounds. A region that is not
// a rectangle goes on with the rows where it changes: a row number, the columns where inside and
// outside swap compared with the row above, and an end mark. A last end mark follows.

namespace zq {
namespace {

constexpr size_t kShapeHeadSize = 10;
constexpr int16_t kEndMark = 0x7FFF;
constexpr uint16_t kSizeUnknown = 0xFFFF;  // a region too large for its size word
constexpr size_t kMaxRegionRects = 1 << 18;

using Columns = std::vector<int>;  // in increasing order

Columns Toggled(const Columns& a, const Columns& b) {
  Columns result;
  std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(result));
  return result;
}

Columns ReadColumns(ByteReader& reader) {
  Columns columns;
  for (int h = reader.I16(); reader.Ok() && h != kEndMark; h = reader.I16()) columns.push_back(h);
  if (!std::is_sorted(columns.begin(), columns.end())) reader.Fail();
  return reader.Ok() ? columns : Columns{};
}

}  // namespace

RGBColor ReadColour(ByteReader& reader) { return {reader.U16(), reader.U16(), reader.U16()}; }

void WriteColour(ByteWriter& writer, RGBColor colour) {
  for (const uint16_t channel : {colour.red, colour.green, colour.blue}) writer.U16(channel);
}

Pattern ReadPattern(ByteReader& reader) {
  Pattern pattern;
  for (uint8_t& row : pattern) row = reader.U8();
  return pattern;
}

Polygon ReadPolygon(ByteReader& reader) {
  const size_t size = reader.U16();
  ReadRect(reader);
  ByteReader points(reader.Take(size - kShapeHeadSize), reader.Order());
  Polygon polygon;
  while (points.Remaining() >= 4) polygon.points.push_back(ReadPoint(points));
  return polygon;
}

void WritePolygon(ByteWriter& writer, const Polygon& polygon) {
  writer.U16(uint16_t(kShapeHeadSize + 4 * polygon.points.size()));
  WriteRect(writer, polygon.Bounds());
  for (const Point point : polygon.points) WritePoint(writer, point);
}

Region ReadRegion(ByteReader& reader) {
  const size_t start = reader.Position();
  const size_t size = reader.U16();
  const Rect bounds = ReadRect(reader);
  if (size == kShapeHeadSize) return bounds;

  std::vector<Rect> rects;
  Columns inside;
  int top = bounds.top;
  for (int v = reader.I16(); reader.Ok() && v != kEndMark; v = reader.I16()) {
    for (size_t i = 0; i + 1 < inside.size(); i += 2)
      rects.push_back({top, inside[i], v, inside[i + 1]});
    if (v < top || rects.size() > kMaxRegionRects) reader.Fail();
    inside = Toggled(inside, ReadColumns(reader));
    top = v;
  }
  if (size != kSizeUnknown) reader.Skip(start + size - reader.Position());
  return reader.Ok() ? Region::FromRects(rects) : Region{};
}

void WriteRegion(ByteWriter& writer, const Region& region) {
  const size_t start = writer.Position();
  writer.U16(kShapeHeadSize);
  if (region.IsRectangular()) return WriteRect(writer, region.Bounds().Intersection(kWideOpenRect));

  const Region stored = region.Intersection(kWideOpenRect.Inset(1));  // clear of the end mark
  WriteRect(writer, stored.Bounds());
  std::map<int, Columns> changes;
  for (const Rect& rect : stored.Rects()) {
    for (const int v : {rect.top, rect.bottom})
      changes[v] = Toggled(changes[v], {rect.left, rect.right});
  }
  for (const auto& [v, columns] : changes) {
    writer.I16(int16_t(v));
    for (const int h : columns) writer.I16(int16_t(h));
    writer.I16(kEndMark);
  }
  writer.I16(kEndMark);
  writer.Patch<uint16_t>(start,
                         uint16_t(std::min<size_t>(writer.Position() - start, kSizeUnknown)));
}

}  // namespace zq

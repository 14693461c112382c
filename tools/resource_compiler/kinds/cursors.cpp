// A cursor, 'CURS', as up to 16 rows of up to 16 pixels: '#' black, 'o' white, '.' clear.
//
//   [[cursor]]
//   id = 128
//   hot_spot = [1, 1]      # h, v
//   rows = ["ooo", "o#o", "ooo"]

#include "compiler.h"
#include "platform/graphics/geometry_codec.h"

namespace zq {
namespace {

constexpr size_t kCursorSide = 16;

void WritePlane(const std::vector<Source>& rows, std::string_view setPixels, ByteWriter& writer) {
  for (const Source& row : rows) {
    const std::string pixels = row.Text(kCursorSide);
    if (pixels.find_first_not_of("#o.") != pixels.npos) row.Fail("a pixel is '#', 'o' or '.'");
    uint16_t bits = 0;
    for (size_t h = 0; h < pixels.size(); ++h) {
      if (setPixels.find(pixels[h]) != setPixels.npos) bits |= 0x8000 >> h;
    }
    writer.Append(Bytes{uint8_t(bits >> 8), uint8_t(bits)});
  }
  writer.Zeros(2 * (kCursorSide - rows.size()));
}

void CompileCursor(const Source& entry, ResourceSet& resources) {
  const std::vector<Source>& rows = entry["rows"].Items();
  if (rows.size() > kCursorSide) entry.Fail("a cursor has at most 16 rows");
  ByteWriter writer(kNativeOrder);
  WritePlane(rows, "#", writer);
  WritePlane(rows, "#o", writer);
  WritePoint(writer, entry["hot_spot"].AsPoint());
  resources.Add(entry, "CURS"_cc, writer.Finish());
}

const ResourceKind kCursor("cursor", CompileCursor);

}  // namespace
}  // namespace zq

/*
 * Converts colour icons between resource bytes and two pixel buffers, and draws both kinds of icon
 * into the current port. Decoding reads the headers first and then the rows they describe, so the
 * order of reads is the format itself, and encoding must write in that same order. Plotting a
 * colour icon turns its mask into a region in the port's coordinates and copies the image through
 * it.
 */
#include "platform/graphics/icon.h"

#include "platform/graphics/copy_bits.h"
#include "platform/graphics/picture/image_codec.h"
#include "platform/graphics/port_guards.h"
#include "platform/resources/resources.h"

// A colour icon is three image headers (colour, mask, black and white), each after a run-time slot,
// and one more slot. Then come the rows of the mask and of the black-and-white image, the colour
// table, and the colour rows. No rows are packed.

namespace zq {
namespace {

constexpr size_t kSlotSize = 4;
constexpr size_t kMaxIconColours = 256;

ImageHeader ReadIconHeader(ByteReader& reader) {
  reader.Skip(kSlotSize);
  ImageHeader header = ReadImageHeader(reader);
  // Both images get the same origin, which ScaledMask relies on when it moves a region by the
  // target's corner alone.
  header.bounds = header.bounds.MovedTo({});
  // Overrides what the header says, since otherwise rows of 8 bytes or more would be read as
  // packed.
  header.packing = RowPacking::kNone;
  return header;
}

Region ScaledMask(const PixelBuffer& mask, const Rect& rect) {
  // At equal size the mask becomes a region directly and is then moved. Otherwise it is scaled
  // into a buffer that already has the target's coordinates, so that region needs no move.
  if (mask.Bounds().MovedTo(rect.TopLeft()) == rect) {
    return TbxBitMapToRegion(mask.Bits()).Moved(rect.TopLeft());
  }
  const PixelBuffer scaled(rect, Depth::kMono);
  TbxCopyBits(mask.Bits(), scaled.Bits(), mask.Bounds(), scaled.Bounds());
  return TbxBitMapToRegion(scaled.Bits());
}

}  // namespace

std::unique_ptr<ColourIcon> DecodeColourIcon(ByteSpan bytes) {
  ByteReader reader(bytes, kNativeOrder);
  const ImageHeader colour = ReadIconHeader(reader);
  const ImageHeader mask = ReadIconHeader(reader);
  const ImageHeader plain = ReadIconHeader(reader);
  reader.Skip(kSlotSize);
  auto icon = std::make_unique<ColourIcon>();
  icon->mask = ReadImageRows(reader, mask);
  // The black-and-white image is not kept, but its rows must be passed over to reach the colour
  // table.
  reader.Skip(size_t(plain.rowBytes) * plain.bounds.Height());
  const std::vector<Pixel> colours = ReadColourTable(reader);
  icon->image = ReadImageRows(reader, colour, colours);
  // Failures along the way are tested here, once; an icon whose first header is not a pixel map is
  // refused too.
  return reader.Ok() && colour.isPixelMap ? std::move(icon) : nullptr;
}

Bytes EncodeColourIcon(const ColourIcon& icon) {
  const BitMap image = icon.image.Bits();
  std::vector<Pixel> colours;
  Bytes indexes;
  ForEachPoint(image.bounds, [&](Point point) {
    // Numbers the colours in the order they are first met: white, red, white gives the table
    // white, red and the indexes 0, 1, 0. Past 256 colours the byte below would wrap, but the
    // result is then dropped.
    const size_t index =
        std::find(colours.begin(), colours.end(), image.GetPixel(point)) - colours.begin();
    if (index == colours.size()) colours.push_back(image.GetPixel(point));
    indexes.push_back(uint8_t(index));
  });
  if (colours.size() > kMaxIconColours) return {};

  const ImageHeader colour{
      .rowBytes = image.bounds.Width(), .bounds = image.bounds, .isPixelMap = true, .pixelSize = 8};
  ImageHeader mask = ImageHeader::For(icon.mask.Bits());
  // WriteImageRows packs rows of 8 bytes or more unless told not to, and a mask 49 pixels wide
  // already takes 8.
  mask.packing = RowPacking::kNone;
  ByteWriter writer(kNativeOrder);
  // The black-and-white image gets a default header and no rows.
  for (const ImageHeader& header : {colour, mask, ImageHeader{}}) {
    writer.Zeros(kSlotSize);
    WriteImageHeader(writer, header);
  }
  writer.Zeros(kSlotSize);
  WriteImageRows(writer, mask, icon.mask.Bits());
  WriteColourTable(writer, colours);
  writer.Append(indexes);
  return writer.Finish();
}

std::unique_ptr<ColourIcon> TbxGetCIcon(int16_t id) {
  return DecodeColourIcon(TbxGetResource("cicn"_cc, id).Span());
}

void TbxPlotCIcon(const Rect& rect, const ColourIcon& icon) {
  // Must come before the mask is made, as scaling it copies bits, which take the port's colours.
  const ScopedColours blackOnWhite(PortColours{});
  const Region mask = ScaledMask(icon.mask, rect);
  TbxCopyBits(icon.image.Bits(), TbxGetPort()->portBits, icon.Bounds(), rect,
              TransferMode::kSrcCopy, &mask);
}

RawHandle TbxGetIcon(int16_t id) { return TbxGetResource("ICON"_cc, id); }

void TbxPlotIcon(const Rect& rect, RawHandle icon) {
  const ScopedHandleLock lock(icon);
  const BitMap bits{icon.Data(), kIconSize / 8, {0, 0, kIconSize, kIconSize}};
  // 32 rows of 4 bytes make 128. The test comes before the copy reads through the pointer taken
  // above.
  if (icon.Size() < bits.rowBytes * kIconSize) return;
  TbxCopyBits(bits, TbxGetPort()->portBits, bits.bounds, rect);
}

}  // namespace zq

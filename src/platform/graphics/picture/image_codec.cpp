/*
 * Reads and writes the images inside pictures and icons: a header, for some a colour table, then
 * the rows. The header decides everything about the rows, and both directions pass it through
 * ActualPacking, so they agree on how a row is laid out. Reading goes from packed bytes to an
 * unpacked row to pixels, and writing goes the other way. Errors are kept in the reader, which
 * callers test when they are done.
 */
#include "platform/graphics/picture/image_codec.h"

#include "platform/graphics/picture/opcodes.h"
#include "platform/graphics/picture/shape_codec.h"

namespace zq {
namespace {

constexpr uint16_t kPixelMapFlag = 0x8000;
constexpr uint16_t kTableInOrderFlag = 0x8000;  // the entries' own numbers mean nothing
constexpr int16_t kDirectPixelType = 16;
constexpr size_t kColourTableSize = 256;
constexpr size_t kColourEntrySize = 8;
constexpr int kShortestPackedRow = 8;
constexpr int kLongestByteCountedRow = 250;  // longer rows give their packed size in a word
constexpr size_t kLongestRun = 128;

// A header's packing with the defaults worked out.
RowPacking ActualPacking(const ImageHeader& header) {
  // Rows under 8 bytes are stored plain whatever the header asks for, so this test must come
  // first.
  if (header.rowBytes < kShortestPackedRow || header.packing == RowPacking::kNone)
    return RowPacking::kNone;
  if (header.pixelSize == 16) return RowPacking::kWords;
  if (header.pixelSize < 16) return RowPacking::kDefault;
  return header.packing == RowPacking::kDropPadding ? header.packing : RowPacking::kPlanes;
}

size_t UnpackedRowSize(const ImageHeader& header, RowPacking packing) {
  // The bytes of a row once unpacked, which may differ from rowBytes: a 32-bit row 10 pixels wide
  // has at least 40 there, but 30 without padding or as three planes.
  if (packing == RowPacking::kDropPadding) return header.bounds.Width() * 3;
  if (packing == RowPacking::kPlanes) return header.bounds.Width() * header.components;
  return header.rowBytes;
}

// DecodePixel does no bounds checks on the row and relies on these. The depth must be a power of
// two up to 32, and the row must hold its pixels: 100 pixels of 4 bits need 50 bytes.
bool IsSound(const ImageHeader& header) {
  const int size = header.pixelSize;
  return !header.bounds.IsEmpty() && size >= 1 && size <= 32 &&
         std::has_single_bit(unsigned(size)) &&
         header.bounds.Width() * size <= header.rowBytes * 8 &&
         (size != 32 || header.components == 3 || header.components == 4);
}

// A flag n from 0 up is followed by n + 1 units, and a negative one by a unit to repeat 1 - n
// times.
Bytes UnpackRuns(ByteSpan packed, size_t unit) {
  Bytes row;
  ByteReader reader(packed, ByteOrder::kBig);
  while (!reader.AtEnd()) {
    const int flag = reader.I8();
    // The flag -128 stands alone, with no unit after it.
    if (flag == INT8_MIN) continue;
    const ByteSpan bytes = reader.Take(flag < 0 ? unit : (flag + 1) * unit);
    // Runs once for a flag from 0 up and 1 - flag times for a negative one. With units of one
    // byte, FE 07 01 05 06 gives 07 three times, then 05 06.
    for (int i = std::min(flag, 0); i <= 0; ++i) row.insert(row.end(), bytes.begin(), bytes.end());
  }
  return row;
}

// Packs by single bytes, in runs or literal stretches of up to 128. For example, 5 5 5 5 7 8
// becomes the flag -3 and 5, then the flag 1 and 7 8. The longest run has the flag -127, so the
// -128 that UnpackRuns skips is not produced.
Bytes PackRuns(ByteSpan row) {
  const auto runAt = [&](size_t start) {
    size_t end = start + 1;
    while (end < row.size() && end - start < kLongestRun && row[end] == row[start]) ++end;
    return end - start;
  };
  // A run of two costs two bytes, no less than as literals, and would cut a literal stretch in
  // two.
  constexpr size_t kWorthwhileRun = 3;
  ByteWriter packed(ByteOrder::kBig);
  for (size_t at = 0, length = 0; at < row.size(); at += length) {
    length = runAt(at);
    if (length >= kWorthwhileRun) {
      packed.I8(int8_t(1 - length));
      packed.U8(row[at]);
      continue;
    }
    // Starts from the one or two equal bytes found above and grows until a worthwhile run begins,
    // which the next round then packs.
    while (at + length < row.size() && length < kLongestRun && runAt(at + length) < kWorthwhileRun)
      ++length;
    packed.I8(int8_t(length - 1));
    packed.Append(row.subspan(at, length));
  }
  return packed.Finish();
}

Bytes ReadRow(ByteReader& reader, const ImageHeader& header, RowPacking packing) {
  const size_t size = UnpackedRowSize(header, packing);
  if (packing == RowPacking::kNone || packing == RowPacking::kDropPadding) {
    const ByteSpan row = reader.Take(size);
    return {row.begin(), row.end()};
  }
  // The width of this count depends on rowBytes, not on the unpacked size, and must match what
  // WriteImageRows does.
  const size_t packedSize = header.rowBytes > kLongestByteCountedRow ? reader.U16() : reader.U8();
  Bytes row = UnpackRuns(reader.Take(packedSize), packing == RowPacking::kWords ? 2 : 1);
  // A short row must fail here, because DecodePixel would read past its end. Extra bytes are
  // ignored.
  if (row.size() < size) reader.Fail();
  return row;
}

Pixel DecodePixel(const uint8_t* row, int column, const ImageHeader& header, RowPacking packing,
                  std::span<const Pixel> colours) {
  const auto join = [](Pixel red, Pixel green, Pixel blue) {
    return red << 16 | green << 8 | blue;
  };
  const int size = header.pixelSize;
  if (size <= 8) {
    const int bit = column * size;
    // Pixels fill a byte from its high end. At 4 bits, column 3 starts at bit 12, so it is the low
    // half of byte 1.
    const size_t index = row[bit >> 3] >> (8 - size - (bit & 7)) & ((1 << size) - 1);
    // An index beyond the table is white for 0 and black otherwise, which is also how a one-bit
    // image without a table gets its colours.
    return index < colours.size() ? colours[index] : index ? kBlackPixel : kWhitePixel;
  }
  if (size == 16) {
    const auto word = LoadInteger<uint16_t>(row + 2 * column, ByteOrder::kBig);
    // Stretches 5 bits to 8 so that 31 becomes 255; 16 becomes 131.
    const auto channel = [=](int shift) { return Pixel((word >> shift & 31) * 255 / 31); };
    return join(channel(10), channel(5), channel(0));
  }
  if (packing == RowPacking::kPlanes) {
    const int width = header.bounds.Width();
    // With four components the first plane is passed over. At width 10, column 2 then has red at
    // 12, green at 22 and blue at 32.
    const uint8_t* red = row + (header.components - 3) * width + column;
    return join(red[0], red[width], red[2 * width]);
  }
  // Without packing, each pixel keeps its padding byte in front, hence the 1.
  const uint8_t* red =
      packing == RowPacking::kDropPadding ? row + 3 * column : row + 4 * column + 1;
  return join(red[0], red[1], red[2]);
}

Bytes EncodeRow(const BitMap& bits, int v, const ImageHeader& header, RowPacking packing) {
  const int width = bits.bounds.Width();
  Bytes row(UnpackedRowSize(header, packing));
  for (int column = 0; column < width; ++column) {
    const Pixel pixel = bits.GetPixel({bits.bounds.left + column, v});
    if (!bits.IsColour()) {
      // The row starts as zeros, so white needs no write.
      if (pixel == kBlackPixel) row[column >> 3] |= 0x80 >> (column & 7);
    } else if (packing == RowPacking::kPlanes) {
      for (int plane = 0; plane < 3; ++plane)
        row[plane * width + column] = uint8_t(pixel >> (16 - 8 * plane));
    } else {
      // Reached with a header from ImageHeader::For when the image is one pixel wide: its 4-byte
      // rows are too short to pack.
      StoreInteger<uint32_t>(&row[4 * column], pixel, ByteOrder::kBig);
    }
  }
  return row;
}

}  // namespace

ImageHeader ImageHeader::For(const BitMap& bits) {
  const int width = bits.bounds.Width();
  // Rounds up to whole 16-bit words: 17 pixels take 4 bytes.
  if (!bits.IsColour()) return {(width + 15) / 16 * 2, bits.bounds};
  return {width * 4, bits.bounds, true, RowPacking::kPlanes, 32, 3};
}

ImageHeader ReadImageHeader(ByteReader& reader) {
  const uint16_t rowWord = reader.U16();
  ImageHeader header{rowWord & ~kPixelMapFlag, ReadRect(reader), (rowWord & kPixelMapFlag) != 0};
  // A plain bitmap's header ends here, after 10 bytes. A pixel map's goes on for 36 more, and
  // WriteImageHeader must write just as many.
  if (!header.isPixelMap) return header;
  reader.Skip(2);  // version
  header.packing = RowPacking{reader.I16()};
  reader.Skip(4 + 4 + 4 + 2);  // packed size, two resolutions, pixel type
  header.pixelSize = reader.I16();
  header.components = reader.I16();
  reader.Skip(2 + 4 + 4 + 4);  // component size, three run-time slots
  return header;
}

void WriteImageHeader(ByteWriter& writer, const ImageHeader& header) {
  writer.U16(uint16_t(header.rowBytes | (header.isPixelMap ? kPixelMapFlag : 0)));
  WriteRect(writer, header.bounds);
  if (!header.isPixelMap) return;
  const bool isDirect = header.pixelSize > 8;
  writer.Zeros(2);
  writer.I16(static_cast<int16_t>(header.packing));
  writer.Zeros(4);
  writer.I32(kScreenResolution);
  writer.I32(kScreenResolution);
  writer.I16(isDirect ? kDirectPixelType : 0);
  writer.I16(int16_t(header.pixelSize));
  writer.I16(int16_t(header.components));
  writer.I16(int16_t(std::min(header.pixelSize, 8)));
  writer.Zeros(4 + 4 + 4);
}

std::vector<Pixel> ReadColourTable(ByteReader& reader) {
  reader.Skip(4);  // seed
  const bool inOrder = reader.U16() & kTableInOrderFlag;
  // The stored count is one less than the number of entries.
  const int count = reader.I16() + 1;
  // The table has 256 places however few entries are stored, so the rest stay black, and so does
  // the whole table if the bytes run short.
  std::vector<Pixel> colours(kColourTableSize, kBlackPixel);
  if (!reader.Holds(count, kColourEntrySize)) return colours;
  for (int i = 0; i < count; ++i) {
    const size_t number = reader.U16();
    // The remainder keeps an entry's number within the table: 300 lands on 44.
    colours[(inOrder ? i : number) % kColourTableSize] = ReadColour(reader).ToPixel();
  }
  return colours;
}

void WriteColourTable(ByteWriter& writer, std::span<const Pixel> colours) {
  // Zero flags mean that the number written with each entry counts when the table is read back.
  writer.Zeros(4 + 2);
  writer.I16(int16_t(colours.size() - 1));
  for (size_t i = 0; i < colours.size(); ++i) {
    writer.U16(uint16_t(i));
    WriteColour(writer, RGBColor::FromPixel(colours[i]));
  }
}

PixelBuffer ReadImageRows(ByteReader& reader, const ImageHeader& header,
                          std::span<const Pixel> colours) {
  if (!IsSound(header)) reader.Fail();
  const RowPacking packing = ActualPacking(header);
  const Rect& bounds = header.bounds;
  // Before any memory is taken: no packing could make this many rows of so few bytes.
  if (!reader.Ok() ||
      !reader.Holds(bounds.Height(), 1 + UnpackedRowSize(header, packing) / kLongestRun))
    return {};

  PixelBuffer image(bounds, header.isPixelMap ? Depth::kColour : Depth::kMono);
  // The loop's first row then finds the failure and returns, before a pixel is set.
  if (image.IsEmpty()) reader.Fail();
  const BitMap bits = image.Bits();
  for (int v = bounds.top; v < bounds.bottom; ++v) {
    const Bytes row = ReadRow(reader, header, packing);
    // Gives up the whole image, not just the remaining rows.
    if (!reader.Ok()) return {};
    for (int h = bounds.left; h < bounds.right; ++h) {
      bits.SetPixel({h, v}, DecodePixel(row.data(), h - bounds.left, header, packing, colours));
    }
  }
  return image;
}

void WriteImageRows(ByteWriter& writer, const ImageHeader& header, const BitMap& bits) {
  const RowPacking packing = ActualPacking(header);
  for (int v = bits.bounds.top; v < bits.bounds.bottom; ++v) {
    Bytes row = EncodeRow(bits, v, header, packing);
    if (packing != RowPacking::kNone) {
      row = PackRuns(row);
      // A byte is enough up to 250: that many bytes without runs pack to 252, with one flag for
      // 128 and one for 122.
      if (header.rowBytes > kLongestByteCountedRow) {
        writer.U16(uint16_t(row.size()));
      } else {
        writer.U8(uint8_t(row.size()));
      }
    }
    writer.Append(row);
  }
}

}  // namespace zq

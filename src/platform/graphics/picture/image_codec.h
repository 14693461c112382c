#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

// Stored images, as pictures and colour icons hold them: a header, perhaps a colour table, and
// rows. All but one-bit images without a table are decoded to colour. A malformed one fails the
// reader.

namespace zq {

// The width of a colour image must fit its header's row size.
inline constexpr int kMaxStoredImageWidth = 4000;

enum class RowPacking : int16_t {
  kDefault = 0,  // run-length, as suits the pixel size
  kNone = 1,
  kDropPadding = 2,  // 32-bit pixels stored as 24
  kWords = 3,        // run-length over 16-bit pixels
  kPlanes = 4,       // run-length over a row's reds, then its greens, then its blues
};

struct ImageHeader {
  // The smallest that describes the bitmap.
  static ImageHeader For(const BitMap& bits);

  int rowBytes = 0;
  Rect bounds;
  bool isPixelMap = false;  // if not, the header ends with the bounds
  RowPacking packing = RowPacking::kDefault;
  int pixelSize = 1;
  int components = 1;
};

ImageHeader ReadImageHeader(ByteReader& reader);
void WriteImageHeader(ByteWriter& writer, const ImageHeader& header);

// Always of 256 entries.
std::vector<Pixel> ReadColourTable(ByteReader& reader);
void WriteColourTable(ByteWriter& writer, std::span<const Pixel> colours);

PixelBuffer ReadImageRows(ByteReader& reader, const ImageHeader& header,
                          std::span<const Pixel> colours = {});
// For a header made by ImageHeader::For, packed as it says.
void WriteImageRows(ByteWriter& writer, const ImageHeader& header, const BitMap& bits);

}  // namespace zq

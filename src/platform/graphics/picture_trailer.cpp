/*
 * Reads, appends and overwrites the fixed-size record of a place and a mode at the end of a
 * picture's bytes. Writing is big-endian; reading accepts either byte order.
 */
#include "platform/graphics/picture_trailer.h"

#include <algorithm>

#include "platform/graphics/geometry_codec.h"

namespace zq {
namespace {

Bytes EncodeTrailer(const PictureTrailer& trailer) {
  ByteWriter writer(ByteOrder::kBig);
  WritePoint(writer, trailer.place);
  writer.I16(static_cast<int16_t>(trailer.mode));
  return writer.Finish();
}

}  // namespace

PictureTrailer ReadHandleTrailer(ByteSpan picture) {
  if (picture.size() < kPictureTrailerSize) return {};
  const ByteSpan trailer = picture.last(kPictureTrailerSize);
  // A mode fits one byte, so its place shows in which order the trailer was written.
  ByteReader reader(trailer, trailer[4] != 0 ? ByteOrder::kLittle : ByteOrder::kBig);
  // Mode 5 stored as 00 05 is read big-endian, as 05 00 little-endian.
  return {ReadPoint(reader), TransferMode(reader.I16())};
}

void AppendPictureTrailer(Bytes& picture, const PictureTrailer& trailer) {
  const Bytes bytes = EncodeTrailer(trailer);
  picture.insert(picture.end(), bytes.begin(), bytes.end());
}

void SetPictureTrailer(Bytes& picture, const PictureTrailer& trailer) {
  if (picture.size() < kPictureTrailerSize) return;
  const Bytes bytes = EncodeTrailer(trailer);
  // The encoded record must be exactly kPictureTrailerSize long, or the copy would overrun the
  // picture.
  std::ranges::copy(bytes, picture.end() - kPictureTrailerSize);
}

}  // namespace zq

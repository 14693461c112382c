#pragma once

#include "platform/graphics/copy_bits.h"
#include "platform/graphics/geometry.h"
#include "platform/memory/bytes.h"

// Pictures kept as values end with six bytes that say where and how they are drawn: the place
// (vertical, then horizontal) and the transfer mode, stored big-endian.

namespace zq {

struct PictureTrailer {
  Point place;  // from the top left corner of the object
  TransferMode mode = TransferMode::kSrcCopy;
};
inline constexpr size_t kPictureTrailerSize = 6;

// All zero for a picture that is too short to have one.
PictureTrailer ReadHandleTrailer(ByteSpan picture);
void AppendPictureTrailer(Bytes& picture, const PictureTrailer& trailer);
// Over the last six bytes; nothing for a picture that is too short to have them.
void SetPictureTrailer(Bytes& picture, const PictureTrailer& trailer);

}  // namespace zq

#pragma once

#include <optional>

#include "platform/memory/bytes.h"

// Picture documents: 512 bytes of header, then the picture without the trailer that picture
// values carry, its size word and frame big-endian.

namespace zq {

inline constexpr int64_t kPictureDocumentHeader = 512;

// The picture value of a document's bytes, with its trailer; nothing for a document too short to
// hold the header and a picture's own header.
std::optional<Bytes> PictureOfDocument(ByteSpan document);

}  // namespace zq

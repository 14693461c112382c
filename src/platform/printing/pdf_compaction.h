#pragma once

// The print driver's files made small. The PDF that cairo writes gives every page a dictionary of
// its own, its resources and the length of its content as objects of their own, and a table of
// twenty bytes an object: most of a page of text and lines. PDF 1.5 lets those objects stand
// together in one compressed object stream, with the table itself a compressed stream, so that
// pages that repeat the same dictionaries cost a few bytes each. What the pages draw is copied
// byte for byte.

#include <optional>
#include <span>

#include "platform/memory/bytes.h"

namespace zq {

// The same document with its objects other than streams in one object stream and its
// cross-reference table as a stream. A file that it does not recognise as one that cairo writes
// (one table, no encryption, no generations, every count and offset within the file) gives
// nothing, and the caller keeps the file as it was.
std::optional<Bytes> CompactPdf(std::span<const uint8_t> file);

}  // namespace zq

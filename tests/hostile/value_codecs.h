#pragma once

#include "platform/memory/bytes.h"

namespace zq::hostile {

// Reads the bytes as every stored value that a method takes from a BLOB: a compressed BLOB of
// each method, a block of each coder, a variable stream, the blocks of a variable document, a
// value from the channel, a character map, chart data in a text table, the stored tails of
// the 2D chart kinds, and chart documents and blobs. None may crash, hang or read outside the bytes; an expansion that fails
// leaves the BLOB as it was.
void TryValueCodecs(ByteSpan input);

}  // namespace zq::hostile

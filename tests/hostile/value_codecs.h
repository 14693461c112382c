#pragma once

#include "platform/memory/bytes.h"

namespace zq::hostile {

// Reads the bytes as every stored value that a method takes from a BLOB: a compressed BLOB of
// each method, a block of each coder, a variable stream, the blocks of a variable document, a
// value from the channel, a character map, a picture document, the colours of the syntax
// classes, saved search criteria and a list. None may crash, hang or read outside the bytes; an
// expansion that fails leaves the BLOB as it was. The bytes are also the plain contents of a
// BLOB, which each coder must give back as they were.
void TryValueCodecs(ByteSpan input);

}  // namespace zq::hostile

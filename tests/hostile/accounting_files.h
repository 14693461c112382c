#pragma once

#include "platform/memory/bytes.h"

namespace zq::hostile {

// Lays out a sound set of accounting exchange files (two accounts, a client and another
// auxiliary, a few entries), damages it by the input, read as 4-byte patches (the file, the
// offset in two bytes, the new byte), and runs every walk, load, append and lettering on it.
// Nothing may crash, read outside the files or walk without end. True when the set opened.
bool TryAccountingFiles(ByteSpan input);

}  // namespace zq::hostile

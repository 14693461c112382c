#pragma once

#include "platform/memory/bytes.h"

namespace zq::hostile {

// Reads the bytes as method text, line by line, with a few local fields to name: each line's
// code passes the code check (but for parameter numbers that it rightly refuses), and what the detokenizer prints of it tokenizes again into the same
// tokens. The double-byte path reads the text too. Then the bytes as a stored method in either
// byte order: one that decodes prints, and encodes into bytes that decode the same. Must run with
// the program's resources open.
void TryMethodText(ByteSpan input);

}  // namespace zq::hostile

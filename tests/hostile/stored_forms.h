#pragma once

#include "platform/memory/bytes.h"

namespace zq::hostile {

// Reads the bytes as a stored form ('FOZQ'): chunked in either byte order, or flattened, as the
// program's order has it and as a big-endian file stores it. A form that loads is saved flat and
// read again, and must keep what the flattened layout has room for; the chunked layout, written
// and read again, must write the same bytes once more. None may crash or read outside the bytes.
void TryStoredForm(ByteSpan input);

}  // namespace zq::hostile

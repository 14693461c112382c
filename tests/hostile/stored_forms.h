#pragma once

#include "platform/memory/bytes.h"

namespace zq::hostile {

// Reads the bytes as a stored form ('FOZQ'): chunked in either byte order, or flattened, as the
// program's order has it and as a big-endian file stores it. A form that loads is saved flat and
// read again: every object must come back with the fields that the flattened layout holds as they
// were (names only cut to their room), or the save must be refused. The chunked layout, written
// and read again, must write the same bytes once more. None may crash or read outside the bytes.
void TryStoredForm(ByteSpan input);

}  // namespace zq::hostile

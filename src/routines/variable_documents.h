#pragma once

#include "language/values/typed_value.h"
#include "platform/memory/byte_reader.h"
#include "platform/system/error.h"

// The blocks of a 'VAR1' document (docs/file-formats.md).

namespace zq {

// The value of the block at the reader's position; an undefined value for the end block and for
// kinds that have no payload. Fails on a block that runs past the end or holds impossible sizes.
Result<TypedValue> ReadVariableBlock(ByteReader& in);

}  // namespace zq

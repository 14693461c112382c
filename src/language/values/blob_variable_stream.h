#pragma once

#include "language/values/typed_value.h"
#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// A variable kept in a BLOB: the tag 'BLVR' as a 32-bit number, then the value in the typed-value
// stream, all in the writer's byte order. The reader knows the order by the tag: a tag that reads
// reversed was written in the other order.

namespace zq {

// Not a 'BLVR' stream in either order. A good tag whose value the bytes do not hold whole gives
// kErrEndOfFile.
inline constexpr Error kErrNotAVariableStream{-1};

// The stream of the value in the program's order.
Result<Bytes> WriteBlobVariable(const TypedValue& value);

struct BlobVariable {
  TypedValue value;
  size_t end = 0;  // the position after the stream
};
// The stream that starts at the position.
Result<BlobVariable> ReadBlobVariable(ByteSpan bytes, size_t position);

}  // namespace zq

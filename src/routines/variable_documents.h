#pragma once

#include "language/values/typed_value.h"
#include "platform/memory/byte_reader.h"
#include "platform/system/error.h"
#include "platform/ui/file_dialog.h"

// The blocks of a 'VAR1' document (docs/file-formats.md), and how a document is written whole or
// not at all.

namespace zq {

enum class ErrorClassIndex : uint16_t;

// The bytes go to a document beside the named one, which they replace once they are whole: a
// failure leaves the named document as it was. `failedClass` names the step that failed.
Error WriteDocumentAside(const FileReply& reply, ByteSpan bytes, ErrorClassIndex& failedClass);

// The value of the block at the reader's position; an undefined value for the end block and for
// kinds that have no payload. Fails on a block that runs past the end or holds impossible sizes.
Result<TypedValue> ReadVariableBlock(ByteReader& in);

}  // namespace zq

#pragma once

#include "foundation/byte_order/swap_templates.h"
#include "language/values/typed_value.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

// The language's values in a compact tagged form: a kind byte, then the data of that kind. A stream
// is a ByteWriter or a ByteReader, whose order is that of its integers; reals are the same in both.
// It has no header of its own. The layout is in docs/file-formats.md.

namespace zq {

// The stream ends before the item does, or holds a size that cannot be.
inline constexpr Error kErrBadValueStream{-1};

// A writer that goes on after the first bytes of an existing stream.
ByteWriter OpenWriteStream(ByteOrder order, ByteSpan start = {});
// A reader that starts at a position. To stop early, pass only the first bytes.
ByteReader OpenReadStreamAt(ByteOrder order, ByteSpan bytes, size_t position = 0);

// Kinds that have no stored form, pointers for one, are written as their kind alone and read as an
// empty value. A text longer than 65535 characters is refused, and nothing is written.
Error WriteTypedValue(ByteWriter& stream, const TypedValue& value);
Result<TypedValue> ReadTypedValue(ByteReader& stream);

// The 42 bytes of a variable reference, then the value if there is one.
// Nothing here calls this: no routine here writes a variable's reference into a stream.
Error WriteValueDescriptor(ByteWriter& stream, VariableRef variable, const TypedValue* value);

// A structure in native order, converted by its template when the stream is big-endian.
// Nothing here calls this: no routine here writes a structure by its template into a stream.
Error WriteStreamSwapped(ByteWriter& stream, ByteSpan structure, SwapTemplateId layout);
// Nothing here calls this: no routine here reads a structure by its template from a stream.
Result<Bytes> ReadStreamSwapped(ByteReader& stream, size_t size, SwapTemplateId layout);

// Up to CR, LF, a pair of the two or the end; what is beyond 255 characters is passed over.
Result<Str255> ReadStreamLine(ByteReader& stream);

}  // namespace zq

#include "language/values/blob_variable_stream.h"

#include "language/values/value_stream.h"

namespace zq {

namespace {

constexpr uint32_t kVariableTag = 0x424C5652;  // 'BLVR'

}  // namespace

Result<Bytes> WriteBlobVariable(const TypedValue& value) {
  ByteWriter stream = OpenWriteStream(kNativeOrder);
  stream.U32(kVariableTag);
  if (const Error error = WriteTypedValue(stream, value); error != kNoErr) return error;
  return stream.Finish();
}

Result<BlobVariable> ReadBlobVariable(ByteSpan bytes, size_t position) {
  if (position > bytes.size()) return kErrNotAVariableStream;
  ByteReader probe = OpenReadStreamAt(kNativeOrder, bytes, position);
  const uint32_t tag = probe.U32();
  if (!probe.Ok()) return kErrNotAVariableStream;
  ByteOrder order = kNativeOrder;
  if (tag != kVariableTag) {
    if (tag != SwapBytes(kVariableTag)) return kErrNotAVariableStream;
    order = kNativeOrder == ByteOrder::kLittle ? ByteOrder::kBig : ByteOrder::kLittle;
  }
  ByteReader stream = OpenReadStreamAt(order, bytes, position + sizeof tag);
  // Behind a good tag, a value that the bytes do not hold whole is damage, which the reader is
  // told of: it is no longer the quiet "no stream here".
  Result<TypedValue> value = ReadTypedValue(stream);
  if (!value) return kErrEndOfFile;
  return BlobVariable{std::move(*value), stream.Position()};
}

}  // namespace zq

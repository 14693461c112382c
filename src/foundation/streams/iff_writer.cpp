/*
 * Writes nested chunks through one shared stream, with a context for each level that counts its
 * position and the bytes of its open chunk. A chunk goes from PutChunkHeader through
 * WriteChunkBytes to EndChunk, and chunkId is nonzero only in between. A group is a chunk of the
 * parent whose contents are written through a child context. EndWriteGroup therefore finishes the
 * child first and then ends the parent's chunk.
 */
#include "foundation/streams/iff.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

bool IsKnown(int32_t size) { return size != kIffSizeUnknown; }

bool Fits(const IffContext& context, int64_t count) {
  return context.position + count <= (IsKnown(context.bound) ? context.bound : INT32_MAX);
}

Bytes Longs(std::initializer_list<uint32_t> values) {
  ByteWriter out(kNativeOrder);
  for (const uint32_t value : values) out.U32(value);
  return out.Finish();
}

Error Put(IffContext& context, ByteSpan bytes) {
  if (context.stream->IffStreamWrite(bytes)) return kErrIffStream;
  context.position += bytes.size();
  return kNoErr;
}

Error PatchChunkSize(const IffContext& context) {
  IffStream& stream = *context.stream;
  const int32_t size = context.bytesSoFar;
  // The stream must stand right after the chunk's data. With 10 bytes written, it goes back 14 to
  // the size field, writes 4 bytes and goes on 10, which ends where it began, so context.position
  // needs no change.
  const bool failed = stream.IffStreamSeek(-size - 4, SeekMode::kFromPosition) ||
                      stream.IffStreamWrite(Longs({uint32_t(size)})) ||
                      stream.IffStreamSeek(size, SeekMode::kFromPosition);
  return failed ? kErrIffStream : kNoErr;
}

}  // namespace

Error OpenIffWriter(IffStream& stream, IffContext& context, int32_t limit) {
  context = {.stream = &stream, .bound = limit};
  if (stream.IffStreamSeek(0, SeekMode::kFromStart)) return kErrIffStream;
  // Chunks are padded to an even length, so an odd limit could not be filled exactly.
  return IsKnown(limit) && limit % 2 ? kErrIffClient : kNoErr;
}

Error PutChunkHeader(IffContext& context, FourCC id, int32_t size) {
  const bool startsFile =
      context.position == 0 && (id == kIffForm || id == kIffList || id == kIffCat);
  const int64_t least = IsKnown(size) ? size : 0;
  // Refuses a header while another chunk is open, an id that is zero or has its top bit set, and a
  // top-level chunk that is not one of the three group kinds at position 0. An unknown size counts
  // as 0 here, so only the header has to fit.
  if (context.chunkId != 0 || int32_t(id) < 1 || (!context.parent && !startsFile) || least < 0 ||
      !Fits(context, kIffChunkHeaderSize + least)) {
    return kErrIffClient;
  }
  if (const Error error = Put(context, Longs({id, uint32_t(size)}))) return error;
  context.chunkId = id;
  context.chunkSize = size;
  context.bytesSoFar = 0;
  return kNoErr;
}

Error WriteChunkBytes(IffContext& context, ByteSpan bytes) {
  if (context.chunkId == 0 || !Fits(context, std::ssize(bytes)) ||
      (IsKnown(context.chunkSize) && std::ssize(bytes) > context.BytesLeftInChunk())) {
    return kErrIffClient;
  }
  if (const Error error = Put(context, bytes)) return error;
  context.bytesSoFar += bytes.size();
  return kNoErr;
}

Error EndChunk(IffContext& context) {
  if (context.chunkId == 0) return kErrIffClient;
  // A chunk that announced its size must have received exactly that many bytes.
  if (IsKnown(context.chunkSize) && context.BytesLeftInChunk() != 0) return kErrIffClient;
  if (const Error error = IsKnown(context.chunkSize) ? kNoErr : PatchChunkSize(context))
    return error;
  // The pad follows the patching, which counts back from the end of the data, and it is not part
  // of the size: 5 bytes of data leave 5 in the size field and take up 6.
  if (const Error error = Put(context, Bytes(context.bytesSoFar % 2))) return error;
  context.chunkId = 0;
  context.chunkSize = context.bytesSoFar = 0;
  return kNoErr;
}

Error PutGroupChunk(IffContext& context, FourCC id, ByteSpan data) {
  if (data.size() > INT32_MAX) return kErrIffClient;
  if (const Error error = PutChunkHeader(context, id, int32_t(data.size()))) return error;
  if (const Error error = WriteChunkBytes(context, data)) return error;
  return EndChunk(context);
}

Error OpenGroupWriter(IffContext& parent, IffContext& child) {
  child = {.parent = &parent,
           .frame = parent.frame,
           .stream = parent.stream,
           .depth = parent.depth + 1,
           .position = parent.position,
           .bound = parent.bound};
  // The child may not write past the parent's chunk. For a group of size 100 at position 0, the
  // parent stands at 12 after the header and type with 96 bytes left, so the bound is 108.
  if (IsKnown(parent.chunkSize)) child.bound = parent.position + parent.BytesLeftInChunk();
  const bool odd = child.position % 2 || (IsKnown(child.bound) && child.bound % 2);
  return parent.chunkId == 0 || odd ? kErrIffClient : kNoErr;
}

Error BeginWriteGroup(IffContext& parent, FourCC groupId, int32_t size, FourCC type,
                      IffContext& child) {
  if (const Error error = PutChunkHeader(parent, groupId, size)) return error;
  if (const Error error = WriteChunkBytes(parent, Longs({type}))) return error;
  return OpenGroupWriter(parent, child);
}

Error FinishGroupContents(IffContext& child) {
  if (child.chunkId != 0 || !child.parent) return kErrIffClient;
  CloseGroupReader(child);
  return kNoErr;
}

Error EndWriteGroup(IffContext& child) {
  if (const Error error = FinishGroupContents(child)) return error;
  return EndChunk(*child.parent);
}

}  // namespace zq

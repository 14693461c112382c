/*
 * Walks nested chunks from a stream and hands each group to the client's procedures.
 * GetChunkHeader steps from chunk to chunk within one context; a procedure enters its group with
 * OpenGroupReader, reads on in the child, and must call CloseGroupReader before the parent is used
 * again. Parent and child share one stream but keep their own positions, which is why that order
 * matters. Errors travel back as results, with kIffEnd as the normal end of a group.
 */
#include "foundation/streams/iff.h"

namespace zq {
namespace {

// Groups are read by recursion through the client's procedures, so this also bounds the stack. The
// file's own context has depth 0.
constexpr int kDeepestNesting = 64;

bool IsOuterGroup(FourCC id) { return id == kIffForm || id == kIffList || id == kIffCat; }
bool IsGroup(FourCC id) { return IsOuterGroup(id) || id == kIffProp; }

// The position advances by what really arrived, even when the stream ends early and the result is
// an error.
Error Fill(IffContext& context, MutableByteSpan buffer) {
  const Result<int32_t> count = context.stream->IffStreamRead(buffer);
  if (!count) return kErrIffStream;
  context.position += *count;
  return *count == std::ssize(buffer) ? kNoErr : kErrIffMalformed;
}

// Any id that is not an outer group falls to the prop procedure, so callers pass group ids only.
Error Dispatch(IffContext& context, FourCC id) {
  const IffClientFrame& frame = *context.frame;
  const IffClientFrame::Procedure& procedure = id == kIffForm   ? frame.form
                                               : id == kIffList ? frame.list
                                               : id == kIffCat  ? frame.cat
                                                                : frame.prop;
  return procedure ? procedure(context) : kNoErr;
}

Error ReadSwapped(IffContext& context, MutableByteSpan buffer, void (*swap)(MutableByteSpan)) {
  if (const Error error = ReadChunkBytes(context, buffer)) return error;
  if (context.order != kNativeOrder) swap(buffer);
  return kNoErr;
}

}  // namespace

Error OpenIffReader(IffStream& stream, IffContext& context, const IffClientFrame& frame) {
  const Result<int32_t> size = stream.GetIffStreamSize();
  // The context keeps pointers to the frame and the stream, so both must outlive it.
  context = {.frame = &frame, .stream = &stream, .bound = size.ValueOr(0)};
  if (!size || stream.IffStreamSeek(0, SeekMode::kFromStart)) return kErrIffStream;
  return *size < kIffChunkHeaderSize ? kErrNotIff : kNoErr;
}

Error OpenGroupReader(IffContext& parent, IffContext& child) {
  child = {.parent = &parent,
           .frame = parent.frame,
           .stream = parent.stream,
           .depth = parent.depth + 1,
           .order = parent.order,
           .position = parent.position,
           .bound = parent.position + parent.BytesLeftInChunk()};
  // A group must end inside its parent and at an even place. With 20 bytes of data from position
  // 8, the type leaves the parent at 12 with 16 to go, and the bound is 28.
  const bool sound = child.bound <= parent.bound && child.bound % 2 == 0;
  return sound && child.depth <= kDeepestNesting ? kNoErr : kErrIffMalformed;
}

void CloseGroupReader(IffContext& child) {
  if (!child.parent) return;
  // Uses the parent's old position, so it comes before the next line. A child that went from 12 to
  // 28 adds 16 to the 4 bytes of the type; what a child left unread is skipped by the parent's
  // next header.
  child.parent->bytesSoFar += child.position - child.parent->position;
  child.parent->position = child.position;
}

Result<FourCC> GetChunkHeader(IffContext& context) {
  // A last chunk of odd size that was read up to the bound needs no pad byte. Elsewhere, 2 bytes
  // read of 5 means skipping 3 + 1.
  const int32_t padding = std::min(context.chunkSize % 2, context.bound - context.position);
  if (const Error error = SkipChunkBytes(context, context.BytesLeftInChunk() + padding))
    return error;
  context.chunkId = context.groupType = 0;
  context.bytesSoFar = 0;
  context.chunkSize = context.bound - context.position;
  if (context.chunkSize == 0) return kIffEnd;
  if (context.chunkSize < kIffChunkHeaderSize) return kErrIffMalformed;

  std::array<uint8_t, kIffChunkHeaderSize> header;
  // Fill leaves bytesSoFar at 0, so that it counts data and not the header.
  if (const Error error = Fill(context, header)) return error;
  context.chunkSize -= kIffChunkHeaderSize;
  // The top-level id settles the byte order, and children inherit it. An id that reads as a group
  // in neither order is refused below.
  if (!context.parent && IsOuterGroup(LoadInteger<FourCC>(&header[0], ByteOrder::kBig))) {
    context.order = ByteOrder::kBig;
  }
  const FourCC id = LoadInteger<FourCC>(&header[0], context.order);
  const int32_t size = LoadInteger<int32_t>(&header[4], context.order);
  if (!context.parent && !IsOuterGroup(id)) return kErrNotIff;
  // As a signed number, an id is not positive when it is 0 or its first character is above 127.
  if (int32_t(id) <= 0 || size < 0 || size > context.chunkSize) return kErrIffMalformed;
  context.chunkId = id;
  context.chunkSize = size;

  if (IsGroup(id)) {
    std::array<uint8_t, sizeof(FourCC)> type;
    // The type counts as data, so a group of fewer than 4 bytes fails here.
    if (const Error error = ReadChunkBytes(context, type)) return error;
    context.groupType = LoadInteger<FourCC>(type.data(), context.order);
  }
  return id;
}

Result<FourCC> ReadChunkRejectProp(IffContext& context) {
  const Result<FourCC> id = GetChunkHeader(context);
  return id && *id == kIffProp ? kErrIffMalformed : id;
}

Result<FourCC> ReadChunkRejectGroups(IffContext& context) {
  const Result<FourCC> id = GetChunkHeader(context);
  return id && IsGroup(*id) ? kErrIffMalformed : id;
}

Result<FourCC> ReadNextChunkDispatch(IffContext& context) {
  const Result<FourCC> id = ReadChunkRejectProp(context);
  if (const Error error = id && IsGroup(*id) ? Dispatch(context, *id) : kNoErr) return error;
  return id;
}

Error ReadIffFile(IffStream& stream, const IffClientFrame& frame) {
  IffContext context;
  if (const Error error = OpenIffReader(stream, context, frame)) return error;
  const Result<FourCC> id = GetChunkHeader(context);
  return id ? Dispatch(context, *id) : id.GetError();
}

Error ReadGroupContents(IffContext& context, const IffClientFrame& frame) {
  IffContext child;
  Error error = OpenGroupReader(context, child);
  bool takesProperties = context.chunkId == kIffList;
  if (takesProperties) child.frame = &frame;
  while (!error) {
    const Result<FourCC> id = GetChunkHeader(child);
    // Once false this stays false: a 'PROP' is accepted only in a 'LIST' and before its first
    // other group.
    takesProperties = takesProperties && id && *id == kIffProp;
    error = !id                                    ? id.GetError()
            : takesProperties || IsOuterGroup(*id) ? Dispatch(child, *id)
                                                   : kErrIffMalformed;
  }
  CloseGroupReader(child);
  // The loop runs until an error, and kIffEnd is the good one. A procedure that returns kIffEnd
  // itself also ends the loop, with the remaining groups unread.
  return error == kIffEnd ? kNoErr : error;
}

Error ReadChunkBytes(IffContext& context, MutableByteSpan buffer) {
  // A request for more than the chunk has left reads nothing.
  if (std::ssize(buffer) > context.BytesLeftInChunk()) return kErrIffShortChunk;
  const int32_t start = context.position;
  const Error error = Fill(context, buffer);
  context.bytesSoFar += context.position - start;
  return error;
}

Error ReadChunkWords(IffContext& context, MutableByteSpan buffer) {
  return ReadSwapped(context, buffer, TbxSwap16Array);
}

Error ReadChunkLongs(IffContext& context, MutableByteSpan buffer) {
  return ReadSwapped(context, buffer, TbxSwap32Array);
}

Result<Str255> ReadChunkPString(IffContext& context) {
  uint8_t length = 0;
  if (const Error error = ReadChunkBytes(context, {&length, 1})) return error;
  // The length byte and the text together are even: lengths 4 and 5 both read 5 more bytes, 6 in
  // all.
  Bytes text(length | 1);
  if (const Error error = ReadChunkBytes(context, text)) return error;
  return AsText(text).substr(0, length);
}

Result<Bytes> ReadRestOfChunk(IffContext& context) {
  Bytes bytes(std::max(context.BytesLeftInChunk(), 0));
  if (const Error error = ReadChunkBytes(context, bytes)) return error;
  return bytes;
}

Error SkipChunkBytes(IffContext& context, int32_t count) {
  if (count < 1) return kNoErr;
  // Measured against the bound and not the chunk, since GetChunkHeader also skips the pad byte
  // that follows the chunk.
  if (count > context.bound - context.position ||
      context.stream->IffStreamSeek(count, SeekMode::kFromPosition)) {
    return kErrIffMalformed;
  }
  context.position += count;
  context.bytesSoFar += count;
  return kNoErr;
}

}  // namespace zq

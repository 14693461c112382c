#pragma once

#include <functional>

#include "foundation/streams/iff_stream.h"
#include "platform/system/four_cc.h"
#include "platform/text/pstring.h"

// Nested chunks in the published IFF 85 layout: a 4-character id, a 32-bit size, and data padded
// to an even length. The data of a group ('FORM', 'LIST', 'CAT ', 'PROP') are a type and more
// chunks. Ids, sizes and types are written in native order, and read in the order of the first id.

namespace zq {

inline constexpr FourCC kIffForm = "FORM"_cc;
inline constexpr FourCC kIffList = "LIST"_cc;
inline constexpr FourCC kIffCat = "CAT "_cc;
inline constexpr FourCC kIffProp = "PROP"_cc;

inline constexpr Error kIffEnd{-1};   // no more chunks in this group
inline constexpr Error kIffDone{-2};  // for a client that has read all it wants
inline constexpr Error kErrIffStream{-3};
inline constexpr Error kErrNotIff{-4};
inline constexpr Error kErrIffClient{-6};  // the caller broke a rule
inline constexpr Error kErrIffShortChunk{-8};
inline constexpr Error kErrIffMalformed{-9};

inline constexpr int32_t kIffSizeUnknown = INT32_MIN + 1;
// A chunk's id and size, before its data.
inline constexpr int32_t kIffChunkHeaderSize = 8;

struct IffContext;

// What a reader does with each kind of group, whose header has just been read into the context.
// A group without a procedure is skipped.
struct IffClientFrame {
  using Procedure = std::function<Error(IffContext&)>;
  Procedure list;
  Procedure prop;
  Procedure form;
  Procedure cat;
};

// One level of nesting, held by the caller and filled in by one of the Open routines.
struct IffContext {
  IffContext* parent = nullptr;
  const IffClientFrame* frame = nullptr;
  IffStream* stream = nullptr;
  int depth = 0;
  ByteOrder order = kNativeOrder;
  int32_t position = 0;
  int32_t bound = kIffSizeUnknown;  // where this level's room ends

  FourCC chunkId = 0;  // 0 when no chunk is open
  int32_t chunkSize = 0;
  FourCC groupType = 0;
  int32_t bytesSoFar = 0;

  int32_t BytesLeftInChunk() const { return chunkSize - bytesSoFar; }
};

// Writing. A chunk is open from PutChunkHeader to EndChunk, which fills in an unknown size.

Error OpenIffWriter(IffStream& stream, IffContext& context, int32_t limit = kIffSizeUnknown);
Error PutChunkHeader(IffContext& context, FourCC id, int32_t size = kIffSizeUnknown);
Error WriteChunkBytes(IffContext& context, ByteSpan bytes);
Error EndChunk(IffContext& context);
// A whole chunk at once.
Error PutGroupChunk(IffContext& context, FourCC id, ByteSpan data);

Error BeginWriteGroup(IffContext& parent, FourCC groupId, int32_t size, FourCC type,
                      IffContext& child);
Error EndWriteGroup(IffContext& child);
Error OpenGroupWriter(IffContext& parent, IffContext& child);
Error FinishGroupContents(IffContext& child);

// Reading.

// Hands the stream's one top-level group to the frame.
Error ReadIffFile(IffStream& stream, const IffClientFrame& frame);
// Hands each group of the current 'LIST' or 'CAT ' to the frame (a 'CAT ' keeps the context's).
Error ReadGroupContents(IffContext& context, const IffClientFrame& frame);

Error OpenIffReader(IffStream& stream, IffContext& context, const IffClientFrame& frame);
// Enters the group whose header was just read. Nesting deeper than any real file is malformed.
Error OpenGroupReader(IffContext& parent, IffContext& child);
void CloseGroupReader(IffContext& child);

// Skips the rest of the current chunk and gives the next one's id, or kIffEnd.
Result<FourCC> GetChunkHeader(IffContext& context);
Result<FourCC> ReadChunkRejectProp(IffContext& context);
// Nothing here calls this: no reader here reads the inside of a 'PROP' group.
Result<FourCC> ReadChunkRejectGroups(IffContext& context);
// Inside a 'FORM': a nested group goes to the context's frame, and its id is given when that
// succeeds; the caller reads any other chunk.
Result<FourCC> ReadNextChunkDispatch(IffContext& context);

// Each fills the whole buffer or fails.
Error ReadChunkBytes(IffContext& context, MutableByteSpan buffer);
Error ReadChunkWords(IffContext& context, MutableByteSpan buffer);
// Nothing here calls this: no chunk read here is an array of 32-bit values.
Error ReadChunkLongs(IffContext& context, MutableByteSpan buffer);
// A length-prefixed string, padded to an even size.
// Nothing here calls this: no chunk reader here meets a length-prefixed string.
Result<Str255> ReadChunkPString(IffContext& context);
// All that is left of the chunk, for a ByteReader in `context.order`.
Result<Bytes> ReadRestOfChunk(IffContext& context);
Error SkipChunkBytes(IffContext& context, int32_t count);

}  // namespace zq

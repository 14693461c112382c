#pragma once

#include <cstdint>

#include "platform/memory/bytes.h"

namespace zq {

// A compressed BLOB, all fields big-endian:
//
//   header   "KoXe", the method tag ("LZSS" or "LZ3a"), u32 uncompressed size
//   blocks   of 32000 bytes, then the remainder (none when it is 0), each:
//            u32 payload length, u32 checksum of the plain bytes, u32 checksum of the payload,
//            u32 coded (1: the method's output, 0: the plain bytes stored), the payload
//
// A block is coded only when that saves at least the 16 bytes of its header. The plain length of
// a block is not stored: it follows from the uncompressed size.

enum class CompressionMethod : uint8_t { kNone = 0, kLZSS = 1, kLZ3a = 2 };

inline constexpr size_t kCompressedBlockSize = 32000;
inline constexpr size_t kCompressedHeaderSize = 12;
inline constexpr size_t kCompressedBlockHeaderSize = 16;
// Smaller BLOBs are not compressed.
inline constexpr size_t kSmallestCompressible = 255;

// The results that are not sizes; the language's routines hand them on as they are.
enum BlobCompressionCode : int32_t {
  kBlobNotCompressed = -1,      // shorter than a header and one block header, or no tag
  kBlobUnknownMethod = -2,
  kBlobPayloadDamaged = -3,     // a payload that does not match its checksum or its place
  kBlobExpansionFailed = -4,    // a coded block that does not expand to its plain bytes
  kBlobTooSmall = -5,
  kBlobAlreadyCompressed = -6,
};

// Compresses the BLOB; the new size, or a negative code with the BLOB unchanged.
int32_t CompressBlob(CompressionMethod method, Bytes& blob);
// Expands a compressed BLOB; the uncompressed size, or a negative code with the BLOB unchanged.
int32_t ExpandBlob(Bytes& blob);

struct BlobCompressionInfo {
  CompressionMethod method = CompressionMethod::kNone;
  uint32_t currentSize = 0;
  uint32_t expandedSize = 0;  // the current size for a BLOB that is not compressed
};
BlobCompressionInfo ReadBlobCompressionInfo(ByteSpan blob);

// How the checksum takes the words: 32 bytes a step, or four steps at once where the processor
// has the instructions (a width that it does not have runs as the narrow one). Both give the same
// sum.
enum class ChecksumWidth : uint8_t { kNarrow, kWide };

// Each whole big-endian word, then each remaining byte: x = rotate-left-by-1(x xor w).
uint32_t ComputeBlobChecksum(uint32_t start, ByteSpan bytes,
                             ChecksumWidth width = ChecksumWidth::kWide);

}  // namespace zq

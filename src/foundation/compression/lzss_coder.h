#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/memory/bytes.h"

namespace zq {

// The "LZSS" method of compressed BLOBs: LZ77 over an 8192-byte window, whose literals, match
// lengths (3 to 256) and distances are sent with static Huffman codes per block, in the bit
// layout that archivers know as method lh5.
//
// Bits go most significant first. A block is a 16-bit item count; the item code (510 symbols:
// the 256 bytes, then length + 253); the distance code (14 symbols: the bit length of
// distance - 1); then the items. Codes are canonical, 1 to 16 bits long; their lengths are sent
// as lists, the item lengths through a third code of 19 symbols that also codes runs of zeros
// (see the writers below). The stream ends with the zero bits that complete its last byte.

// The coded form of the bytes.
Bytes CompressLZSS(ByteSpan source);
// Decodes exactly destination.size() bytes; that count, or -1 when the stream is not sound: an
// incomplete code, a count beyond its alphabet, a run past its end, a distance before the start.
int32_t ExpandLZSS(ByteSpan payload, MutableByteSpan destination);

// The code lengths that a block gives symbols of these frequencies, as its Huffman tree makes
// them (0 for an absent symbol, and for all when fewer than two occur): depths beyond 16 are
// folded back to at most 16 so that the code stays complete, the least frequent symbols taking
// the longest codes.
std::vector<uint8_t> LzssCodeLengths(std::span<const uint32_t> frequencies);

}  // namespace zq

#pragma once

#include "platform/memory/bytes.h"

namespace zq {

// The "LZ3a" method of compressed BLOBs: an LZ77 coder whose copy items name a slot of a hash
// table of earlier positions rather than a distance, so that the expander rebuilds the same table
// as it decodes.
//
// Stream: 4 flag bytes (byte 0 is 0 for coded, 1 for the input unchanged, bytes 1 to 3 are 0),
// then groups of a 16-bit control word, low byte first, and up to 16 items: bit i (from bit 0)
// is 1 for a copy item, 0 for a literal byte. A copy item is two bytes: the high nibble of the
// first holds bits 11..8 of the slot, its low nibble the length - 3 (3 to 18); the second holds
// bits 7..0 of the slot. The control bits beyond the last item of the last group are 1.
//
// The table has 512 lines of 8 slots, all of which start on the string "123456789012345678"; a
// line is chosen by a hash of three bytes, and each entry goes to the slot of a cycle of 8 that
// all lines share.

// How the coder compares the eight ways of a line with the bytes being coded: 16 bytes at a time,
// or 32 where the processor has the instructions. Both code the same bytes.
enum class LZ3aSearch : uint8_t { kNarrow, kWide };
// The widest search that this processor runs.
LZ3aSearch WidestLZ3aSearch();

// The coded form of a block, or the unchanged form (source size + 4) when coding does not pay. A
// search that the processor does not have runs as the narrow one.
Bytes CompressLZ3a(ByteSpan source, LZ3aSearch search = WidestLZ3aSearch());
// Decodes into destination; the number of bytes made, or -1 when the stream would read past its
// end, write past the destination or names a bad flag. The destination's bytes past those made,
// and all of them after a failure, may have changed.
int32_t ExpandLZ3a(ByteSpan payload, MutableByteSpan destination);

}  // namespace zq

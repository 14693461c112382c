#pragma once

#include <random>

#include "hostile/specimen.h"

namespace zq::hostile {

// Stored cases hold these numbers: add at the end.
enum class Edit : uint8_t {
  kSetByte,
  kSetWord,
  kSetLong,
  kAddToWord,
  kAddToLong,
  kPointAt,   // stores the address of another region
  kCopyFrom,  // the bytes of another region
  kFill,      // up to 256 times a byte
  kTruncate,  // the file ends here
  kRepeat,    // the next 4 to 64 bytes (low byte of the value), up to 4096 times (the rest)
  kCount,
};

// A patch is 9 bytes: a Landmark, which one of them, a 16-bit offset in it, an Edit and a 32-bit
// value, all little-endian and each taken modulo its range. Where the value names another region,
// it is a landmark and a number too. Afterwards each record whose header kept its checksum is given
// the one that its data call for, unless the caller wants them left wrong.
inline constexpr size_t kPatchSize = 9;
std::vector<SpecimenFile> ApplyPatches(const Specimen& specimen, ByteSpan patches,
                                       bool mendsChecksums);

// Favours the first bytes of a region, and values at the edges of their range.
Bytes RandomPatch(std::mt19937& random);

}  // namespace zq::hostile

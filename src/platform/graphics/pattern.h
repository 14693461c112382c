#pragma once

#include <array>
#include <cstdint>

namespace zq {

// 8 by 8 bits, a byte a row, the highest bit leftmost. Set bits take the foreground colour.
// Patterns are anchored at (0, 0) of the port's own coordinates.
using Pattern = std::array<uint8_t, 8>;

inline constexpr Pattern kWhitePattern{};
inline constexpr Pattern kBlackPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr Pattern kGrayPattern{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
inline constexpr Pattern kLightGrayPattern{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22};
inline constexpr Pattern kDarkGrayPattern{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD};

inline constexpr int16_t kStandardPatternList = 0;  // 38 patterns

// Pattern `index`, from 1, of a 'PAT#' resource. White when there is no such pattern.
Pattern TbxGetIndPattern(int16_t listId, int index);

// How source, pattern or text bits meet the pixels that are there. The numbers are stored in
// documents. Each `kSrc` mode and its `kPat` twin do the same, so either serves anywhere.
enum class TransferMode : int16_t {
  kSrcCopy = 0,  // set bits: foreground; clear bits: background
  kSrcOr = 1,    // set bits: foreground; clear bits: unchanged
  kSrcXor = 2,   // set bits: inverted
  kSrcBic = 3,   // set bits: background
  kNotSrcCopy = 4,
  kNotSrcOr = 5,
  kNotSrcXor = 6,
  kNotSrcBic = 7,
  kPatCopy = 8,
  kPatOr = 9,
  kPatXor = 10,
  kPatBic = 11,
  kNotPatCopy = 12,
  kNotPatOr = 13,
  kNotPatXor = 14,
  kNotPatBic = 15,
  kTransparent = 36,  // copies all but the source pixels that have the background colour
};

}  // namespace zq

#pragma once

#include "platform/system/error.h"

namespace zq {

inline constexpr Error kErrNotAResourceFile{-1};
inline constexpr Error kErrResMapUnreadable{-2};
inline constexpr Error kErrResSpaceNotReserved{-7};
inline constexpr Error kErrResBeyondBitmaps{1};
inline constexpr Error kErrResFileOlderLayout{4};
// The resource of a big-endian file is shorter than its layout, so it cannot be converted back.
inline constexpr Error kErrResHalfConverted = kErrEndOfFile;

}  // namespace zq

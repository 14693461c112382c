#pragma once

#include <cstdint>

namespace zq {

using ResourceId = int16_t;

// An item of a string list ('STR#'), counted from 1:
//   inline constexpr StringItem kNoRoomText{8002, 5};
struct StringItem {
  ResourceId list = 0;
  int item = 0;
};

// Which way the bytes of a big-endian file are being converted.
enum class FlipDirection : uint8_t { kToBigEndian, kToNative };

}  // namespace zq

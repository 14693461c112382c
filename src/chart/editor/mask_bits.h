#pragma once

#include <cstdint>

// Bit n of the menus' 32-bit masks (bit 0 the whole menu, bit n item n). A bit number outside
// 0 to 31 names no bit: it tests false and changes nothing.

namespace zq {

constexpr bool TestWordBit(uint32_t value, int n) { return n >= 0 && n < 32 && (value >> n & 1); }
constexpr void SetWordBit(uint32_t& value, int n) {
  if (n >= 0 && n < 32) value |= uint32_t(1) << n;
}
constexpr void ClearWordBit(uint32_t& value, int n) {
  if (n >= 0 && n < 32) value &= ~(uint32_t(1) << n);
}

}  // namespace zq

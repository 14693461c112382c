#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/system/fixed_point.h"

namespace zq {

// Document arithmetic is done in 64 bits and held to the 32 that a document stores.
constexpr int32_t Saturated(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

// Coordinates of a chart document: 1024 units to a screen pixel at 100 %, v growing upward, so
// that a stored rectangle has top >= bottom.
struct DocPoint {
  int32_t h = 0;
  int32_t v = 0;
  constexpr bool operator==(const DocPoint&) const = default;
};
struct DocRect {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;
  constexpr bool operator==(const DocRect&) const = default;
};

inline constexpr int32_t kDocUnitsPerPixel = 1024;
// Stands for "no value" and "no position" in commands and coordinates.
inline constexpr int32_t kNoChartValue = -32000;

// The drawing transform that turns and moves objects, in document units:
// (h, v) -> (h a + v c + tx, h b + v d + ty), with a to d in 16.16.
struct AreaTransform {
  bool identity = true;  // then a point passes unchanged
  Fixed a = kFixedOne, b = 0, c = 0, d = kFixedOne;
  int32_t tx = 0, ty = 0;
  constexpr bool operator==(const AreaTransform&) const = default;
};

}  // namespace zq

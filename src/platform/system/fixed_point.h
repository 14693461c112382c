#pragma once

#include <cstdint>

// Fixed-point arithmetic. Results round to nearest and saturate; so does a division by zero.

namespace zq {

using Fixed = int32_t;  // 16.16
using Fract = int32_t;  // 2.30

inline constexpr Fixed kFixedOne = 1 << 16;
inline constexpr Fract kFractOne = 1 << 30;

Fixed TbxLong2Fix(int32_t value);
int32_t TbxFix2Long(Fixed value);
Fixed TbxX2Fix(double value);
double TbxFix2X(Fixed value);

Fixed TbxFixRatio(int32_t numerator, int32_t denominator);
Fixed TbxFixMul(Fixed a, Fixed b);
Fixed TbxFixDiv(Fixed a, Fixed b);
// The result has the format of `a`.
int32_t TbxFracMul(int32_t a, Fract b);
Fract TbxFracSin(Fixed radians);
Fract TbxFracCos(Fixed radians);

}  // namespace zq

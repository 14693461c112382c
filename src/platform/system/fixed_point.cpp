/*
 * Does fixed-point arithmetic in 64 bits and narrows the result to 32 at the end. Integer
 * operations go through Divide, which rounds and clamps; conversions from double round first and
 * then saturate.
 */
#include "platform/system/fixed_point.h"

#include <algorithm>
#include <cmath>

#include "platform/system/numerics.h"

namespace zq {
namespace {

// A half rounds away from zero.
int32_t Divide(int64_t dividend, int64_t divisor) {
  // Zero divided by zero counts as positive and gives INT32_MAX.
  if (divisor == 0) return dividend < 0 ? INT32_MIN : INT32_MAX;
  const int64_t half = std::abs(divisor) / 2;
  // Half the divisor is added on the dividend's side of zero, since integer division truncates: 3
  // / 2 becomes 4 / 2 = 2, and -3 / 2 becomes -4 / 2 = -2.
  const int64_t quotient = (dividend < 0 ? dividend - half : dividend + half) / divisor;
  return int32_t(std::clamp<int64_t>(quotient, INT32_MIN, INT32_MAX));
}

Fract ToFract(double value) { return SaturateToInt32(std::round(value * kFractOne)); }

}  // namespace

Fixed TbxLong2Fix(int32_t value) { return TbxFixRatio(value, 1); }
int32_t TbxFix2Long(Fixed value) { return Divide(value, kFixedOne); }
Fixed TbxX2Fix(double value) { return SaturateToInt32(std::round(value * kFixedOne)); }
double TbxFix2X(Fixed value) { return double(value) / kFixedOne; }

Fixed TbxFixRatio(int32_t numerator, int32_t denominator) {
  return Divide(int64_t{numerator} * kFixedOne, denominator);
}
// The raw product carries the scale twice, and the division removes one: 1.5 * 2 is 98304 * 131072
// / 65536 = 196608, or 3.0.
Fixed TbxFixMul(Fixed a, Fixed b) { return Divide(int64_t{a} * b, kFixedOne); }
// The scales of two Fixed operands cancel, so their raw ratio is the quotient.
Fixed TbxFixDiv(Fixed a, Fixed b) { return TbxFixRatio(a, b); }
int32_t TbxFracMul(int32_t a, Fract b) { return Divide(int64_t{a} * b, kFractOne); }
Fract TbxFracSin(Fixed radians) { return ToFract(std::sin(TbxFix2X(radians))); }
Fract TbxFracCos(Fixed radians) { return ToFract(std::cos(TbxFix2X(radians))); }

}  // namespace zq

#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/system/numerics.h"

namespace zq {

// Two reals are equal when they differ by no more than this.
inline double gRealEpsilon = 1e-6;

inline bool RealsEqual(double a, double b) { return a == b || std::abs(b - a) <= gRealEpsilon; }

inline int64_t RealWholeToLong(double value, RoundingMode mode = RoundingMode::kToNearest) {
  return SaturateToInt64(TbxIntegerPart(value, mode));
}

// The one way from a real to a 32-bit whole number: to the nearest unless the mode says otherwise,
// the nearest limit beyond the range, and 0 for NaN.
inline int32_t RealToLong(double value, RoundingMode mode = RoundingMode::kToNearest) {
  return SaturateToInt32(TbxIntegerPart(value, mode));
}

inline double NaturalLog(double x) { return std::log(x); }
inline double Exponential(double x) { return std::exp(x); }
inline double Cosine(double x) { return std::cos(x); }
inline double Sine(double x) { return std::sin(x); }
inline double Tangent(double x) { return std::tan(x); }
inline double ArcTangent(double x) { return std::atan(x); }
inline double PowerReal(double x, double y) { return std::pow(x, y); }

enum class RealClass : int16_t { kNotANumber = 1, kInfinite, kZero, kNormal, kDenormal };
// The class as a number, negated for a value whose sign is negative; not a number has no sign.
// Nothing here calls this: no routine or stored value asks for the class of a real.
int16_t ClassifyReal(double value);

inline std::string RealToDecimalRecord(DecimalFormat format, double value) {
  return TbxNum2Str(value, format);
}

}  // namespace zq

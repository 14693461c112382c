/*
 * Turns the fpclassify category of a double into a signed class number.
 */
#include "foundation/numbers/real_math.h"

namespace zq {

int16_t ClassifyReal(double value) {
  RealClass kind = RealClass::kNormal;
  switch (std::fpclassify(value)) {
    case FP_NAN: return int16_t(RealClass::kNotANumber);
    case FP_INFINITE: kind = RealClass::kInfinite; break;
    case FP_ZERO: kind = RealClass::kZero; break;
    case FP_SUBNORMAL: kind = RealClass::kDenormal; break;
    default: break;
  }
  const auto number = static_cast<int16_t>(kind);
  // signbit also sees the sign of a zero, so -0.0 gives -3 and 0.0 gives 3.
  return std::signbit(value) ? static_cast<int16_t>(-number) : number;
}

}  // namespace zq

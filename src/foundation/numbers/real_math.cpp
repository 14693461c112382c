#include "foundation/numbers/real_math.h"

namespace zq {

RealClass ClassifyReal(double value) {
  switch (std::fpclassify(value)) {
    case FP_NAN: return RealClass::kNotANumber;
    case FP_INFINITE: return RealClass::kInfinite;
    case FP_ZERO: return RealClass::kZero;
    case FP_SUBNORMAL: return RealClass::kDenormal;
    default: return RealClass::kNormal;
  }
}

}  // namespace zq

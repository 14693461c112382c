#include "chartengine/kinds2d/polar_point.h"

#include "chart/view/coordinates.h"

namespace zq {

Point PolarPoint(Fixed angle, Fixed radius) {
  // The layer's twelve o'clock is the mathematician's 90 degrees, and its clockwise his
  // counter-clockwise. The remainder keeps the sign of the dividend.
  const int64_t mathematical = (int64_t(450) * kFixedOne - angle) % (int64_t(360) * kFixedOne);
  const Fixed radians = TbxFixDiv(Fixed(mathematical), kDegreesPerRadian);
  return {FixRound(TbxFracMul(radius, TbxFracCos(radians))),
          -FixRound(TbxFracMul(radius, TbxFracSin(radians)))};
}

Point PolarToOffset(int angle, int radius) {
  return PolarPoint(IntToFixed(angle % 360), IntToFixed(radius));
}

}  // namespace zq

#include "foundation/numbers/extended_real.h"

#include <bit>
#include <cmath>

namespace zq {
namespace {

constexpr uint16_t kSignBit = 0x8000;
constexpr int kSpecialExponent = 0x7FFF;  // infinity and NaN
constexpr int kExponentBias = 16383;
constexpr int kSignificandBits = 64;
constexpr uint64_t kLeadingBit = uint64_t{1} << 63;
constexpr int kDoubleFractionShift = 11;  // from a double's 52 fraction bits to these 63
// The powers of two that a double holds as normal numbers, and where its exponent field starts.
constexpr int kLeastNormalPower = -1022;
constexpr int kGreatestPower = 1023;
constexpr int kDoubleExponentBias = 1023;
constexpr int kDoubleFractionBits = 52;

// Scaled by a power of two that a double holds, a product is rounded once, as ldexp rounds it:
// the same result, for less than the call.
double ScaleByPowerOfTwo(double value, int power) {
  if (power < kLeastNormalPower || power > kGreatestPower) return std::ldexp(value, power);
  const auto field = static_cast<uint64_t>(power + kDoubleExponentBias);
  return value * std::bit_cast<double>(field << kDoubleFractionBits);
}

}  // namespace

double Extended80ToDouble(ByteSpan stored) {
  const uint16_t head = LoadInteger<uint16_t>(&stored[0], ByteOrder::kBig);
  const uint64_t significand = LoadInteger<uint64_t>(&stored[2], ByteOrder::kBig);
  const int exponent = head & ~kSignBit;
  double magnitude;
  if (exponent == kSpecialExponent) {
    magnitude = significand & ~kLeadingBit ? NAN : INFINITY;
  } else {
    magnitude =
        ScaleByPowerOfTwo(double(significand), exponent - kExponentBias - (kSignificandBits - 1));
  }
  return head & kSignBit ? -magnitude : magnitude;
}

Extended80 DoubleToExtended80(double value) {
  int exponent = 0;
  uint64_t significand = 0;
  if (!std::isfinite(value)) {
    exponent = kSpecialExponent;
    significand = kLeadingBit | std::bit_cast<uint64_t>(value) << kDoubleFractionShift;
  } else if (value != 0) {
    significand = uint64_t(std::frexp(std::abs(value), &exponent) * 0x1p64);
    exponent += kExponentBias - 1;
  }
  Extended80 stored;
  StoreInteger<uint16_t>(&stored[0], exponent | (std::signbit(value) ? kSignBit : 0),
                         ByteOrder::kBig);
  StoreInteger<uint64_t>(&stored[2], significand, ByteOrder::kBig);
  return stored;
}

std::vector<double> ExtendedArrayToDoubles(ByteSpan stored) {
  std::vector<double> values(stored.size() / kExtendedSize);
  ByteReader reader(stored, ByteOrder::kBig);
  for (double& value : values) value = ReadExtended(reader);
  return values;
}

Bytes DoubleArrayToExtended(std::span<const double> values) {
  ByteWriter writer(ByteOrder::kBig);
  for (const double value : values) WriteExtended(writer, value);
  return writer.Finish();
}

}  // namespace zq

/*
 * Converts between numbers and text, rounds, saturates and draws random numbers. Parsing starts
 * with NumberScanner, which strips blanks and the sign and walks as far as the text looks like a
 * number; the integer and floating parsers then read the digits themselves, while the prefix test
 * only asks whether the walk reached the end. Formatting prints the absolute value and puts the
 * sign in front.
 */
#include "platform/system/numerics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace zq {
namespace {

constexpr int kMostDigits = 80;

std::minstd_rand gRandom{std::random_device()()};

// Walks a number's text: blanks, a sign, digits with a point among them, an exponent.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : rest_(text) {
    while (Take(" \t")) continue;
    negative = rest_.starts_with('-');
    Take("+-");
    // Runs to the end of the text, trailing characters included, so a reader of it has to find the
    // number's end itself.
    unsignedText = rest_;
    int digits = TakeDigits();
    if (Take(".")) digits += TakeDigits();
    // An exponent counts only after a digit. Its own digits may be missing, which lets "1e" pass
    // as a prefix.
    if (digits > 0 && Take("eE")) {
      negativeExponent = rest_.starts_with('-');
      Take("+-");
      TakeDigits();
    }
  }

  bool ReachedEnd() const { return rest_.empty(); }

  std::string_view unsignedText;
  bool negative = false;
  bool negativeExponent = false;

 private:
  bool Take(std::string_view characters) {
    if (rest_.empty() || characters.find(rest_.front()) == characters.npos) return false;
    rest_.remove_prefix(1);
    return true;
  }
  int TakeDigits() {
    int count = 0;
    while (Take("0123456789")) ++count;
    return count;
  }

  std::string_view rest_;
};

std::string Print(double value, std::chars_format format, int precision) {
  // Room for the longest fixed output: 309 digits before the point, the point and 80 digits after
  // it.
  char buffer[std::numeric_limits<double>::max_exponent10 + kMostDigits + 8];
  precision = std::clamp(precision, 0, kMostDigits);
  return {buffer, std::to_chars(buffer, std::end(buffer), value, format, precision).ptr};
}

template <class Integer>
Integer Saturate(double value) {
  using Limits = std::numeric_limits<Integer>;
  if (std::isnan(value)) return 0;
  if (value <= double(Limits::min())) return Limits::min();
  // The largest int64_t becomes 2^63 as a double, one above the limit. With >= that value is
  // caught before the cast, which would be undefined for it.
  return value >= double(Limits::max()) ? Limits::max() : Integer(value);
}

}  // namespace

std::string TbxNumToString(int64_t value) { return std::to_string(value); }

int32_t TbxStringToNum(std::string_view text) {
  const NumberScanner number(text);
  uint32_t value = 0;
  for (const char digit : number.unsignedText) {
    if (digit < '0' || digit > '9') break;
    // Unsigned, so that overflow wraps in a defined way: "4294967297" gives 1.
    value = value * 10 + (digit - '0');
  }
  return int32_t(number.negative ? 0 - value : value);
}

std::string TbxNum2Str(double value, DecimalFormat format) {
  const bool floating = format.style == DecimalStyle::kFloating;
  const std::string sign = value < 0 ? "-" : floating ? " " : "";
  if (!std::isfinite(value)) return sign + (std::isnan(value) ? "NAN" : "INF");
  if (!floating) return sign + Print(std::abs(value), std::chars_format::fixed, format.digits);

  // One significant digit stands before the point, hence the - 1; a digits of 0 is clamped and
  // still prints one.
  std::string text = Print(std::abs(value), std::chars_format::scientific, format.digits - 1);
  // Skips the 'e' and the exponent's sign. The exponent has at least two digits, so one leading
  // zero goes: "e+05" becomes "e+5", "e+00" becomes "e+0", and "e+100" stays.
  const size_t exponentDigits = text.find('e') + 2;
  if (text[exponentDigits] == '0') text.erase(exponentDigits, 1);
  return sign + text;
}

double TbxStr2Num(std::string_view text) {
  const NumberScanner number(text);
  const std::string_view digits = number.unsignedText;
  // Keeps out what from_chars would accept but this format does not, such as "inf", "nan" or a
  // second minus.
  if (digits.find_first_of(".0123456789") != 0) return 0;
  double value = 0;
  const std::errc error = std::from_chars(digits.data(), digits.data() + digits.size(), value).ec;
  // from_chars leaves the value alone when out of range, so the exponent's sign decides: "1e-400"
  // gives 0, "1e400" infinity.
  if (error == std::errc::result_out_of_range) value = number.negativeExponent ? 0 : HUGE_VAL;
  // Text such as "-0" gives plain 0, not a negative zero.
  return number.negative && value != 0 ? -value : value;
}

bool TbxIsNumberPrefix(std::string_view text) { return NumberScanner(text).ReachedEnd(); }

double TbxIntegerPart(double value, RoundingMode mode) {
  switch (mode) {
    case RoundingMode::kUpward: return std::ceil(value);
    case RoundingMode::kDownward: return std::floor(value);
    case RoundingMode::kTowardZero: return std::trunc(value);
    default: return std::nearbyint(value);
  }
}

int32_t SaturateToInt32(double value) { return Saturate<int32_t>(value); }
int64_t SaturateToInt64(double value) { return Saturate<int64_t>(value); }

// The remainder runs from 0 to 65534, so the result is symmetric and never -32768.
int16_t TbxRandom() { return int16_t(int(gRandom() % UINT16_MAX) - INT16_MAX); }

}  // namespace zq

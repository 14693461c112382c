/*
 * Converts between doubles and decimal text written with the module's separator. Both directions
 * work with a plain point inside and swap the separator in or out at the edge; while gChart is
 * null the point itself is the separator.
 */
#include "chart/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <string>

#include "chart/module/chart_globals.h"

namespace zq {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number at the start of `text`, or 0 when there is none.
size_t NumberPrefixLength(std::string_view text) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t digits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" are numbers, "-." is
  // none.
  if (digits == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    // The exponent counts only when a digit follows: "3e+5" has length 4, but "3e+" ends after the
    // 3.
    size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && IsDigit(text[exponent])) {
      while (exponent < text.size() && IsDigit(text[exponent])) ++exponent;
      at = exponent;
    }
  }
  return at;
}

}  // namespace

std::string FormatNumberText(double value, int decimals) {
  constexpr int kMostDecimals = 20;
  // The largest double has 309 digits before the point; with a sign, the point and 20 decimals
  // that is 331 characters, so any value fits.
  char buffer[400];
  const int length =
      std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, kMostDecimals), value);
  std::string text(buffer, size_t(std::clamp(length, 0, int(sizeof buffer) - 1)));
  if (const size_t point = text.find('.'); point != std::string::npos)
    text[point] = gChart ? char(gChart->decimalChar) : '.';
  return text;
}

void TrimDecimalZeros(std::string& text) {
  const char separator = gChart ? char(gChart->decimalChar) : '.';
  // Without this test "100" would shrink to "1". With a separator "2.50" becomes "2.5" and "3.00"
  // becomes "3".
  if (text.find(separator) == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == separator) text.pop_back();
}

bool TextToNumber(std::string_view text, double& number) {
  std::string copy(text);
  const char separator = gChart ? char(gChart->decimalChar) : '.';
  // Only the first separator is turned into a point: with a comma as separator, "1,5,2" reads as
  // 1.5.
  if (separator != '.')
    if (const size_t at = copy.find(separator); at != std::string::npos) copy[at] = '.';
  size_t start = copy.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const size_t length = NumberPrefixLength(std::string_view(copy).substr(start));
  if (length == 0) return false;
  const char* first = copy.data() + start;
  if (*first == '+') ++first;  // the reader takes a minus only
  double value = 0;
  const auto [end, error] = std::from_chars(first, copy.data() + start + length, value);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: infinite, or zero when the exponent is negative.
    const std::string_view digits(first, size_t(copy.data() + start + length - first));
    const size_t exponent = digits.find_first_of("eE");
    // The sign of the exponent tells the two range errors apart: "1e-400" becomes 0 and "-1e400"
    // becomes minus infinity.
    const bool tiny = exponent != std::string_view::npos && exponent + 1 < digits.size() &&
                      digits[exponent + 1] == '-';
    const double magnitude = tiny ? 0.0 : HUGE_VAL;
    value = *first == '-' ? -magnitude : magnitude;
  } else if (error != std::errc{} || end == first)
    return false;
  number = value;
  return true;
}

}  // namespace zq

/*
 * Writes a double as text by way of a 19-digit scientific form of its magnitude. A moderate
 * exponent is worked into the digits by moving the point, after which noise and idle zeros are
 * cut; a larger one leads to a second, six-digit scientific text. All these steps look for '.', so
 * the separator of the format language and the sign go in last.
 */
#include "foundation/numbers/real_math.h"
#include "foundation/settings/cust_settings.h"
#include "foundation/text/number_format.h"
#include "foundation/text/value_text.h"

namespace zq {
namespace {

constexpr int kAllDigits = 19;
constexpr int kScientificDigits = 6;
constexpr int kLargestPlainExponent = 15;
constexpr size_t kLongestCleanText = 15;
constexpr int kDefaultNoiseDigits = 4;

// "1.234e+5", without the sign's place.
std::string Scientific(double magnitude, int digits) {
  return RealToDecimalRecord({DecimalStyle::kFloating, digits}, magnitude).substr(1);
}

// "1.234" and 2 give "123.4".
std::string MovePoint(std::string mantissa, int exponent) {
  // For a negative exponent zeros go in front first: "1.234" and -2 pass through "1234" and
  // "001234" to "0.01234".
  mantissa.erase(1, 1);
  if (exponent < 0) mantissa.insert(0, -exponent, '0');
  return mantissa.insert(std::max(exponent, 0) + 1, 1, '.');
}

void AddOneToLastDigit(std::string& text) {
  for (auto digit = text.rbegin(); digit != text.rend(); ++digit) {
    if (*digit == '.') continue;
    *digit = *digit == '9' ? '0' : *digit + 1;
    if (*digit != '0') return;
  }
  text.insert(0, 1, '1');
}

// A run of nines or zeros that reaches up to the last few digits is taken for what binary fractions
// leave behind, and is rounded away with them.
void RoundNoise(std::string& text) {
  const size_t noise = gCust.noiseDigits > 0 ? gCust.noiseDigits : kDefaultNoiseDigits;
  // The digit tested below has to lie behind the point, so that no whole digits are cut off.
  if (text.size() <= kLongestCleanText || text.find('.') + 1 + noise >= text.size()) return;
  const size_t last = text.size() - noise - 1;
  const char run = text[last];
  if (run != '0' && run != '9') return;
  // 0.3 arrives as "0.2999999999999999889": the digit before the last four is a 9, the cut leaves
  // "0.2", and the carry makes it "0.3".
  text.resize(text.find_last_not_of(run, last) + 1);
  if (run == '9') AddOneToLastDigit(text);
}

std::string PlainText(std::string mantissa, int exponent) {
  std::string text = MovePoint(std::move(mantissa), exponent);
  RoundNoise(text);
  // MovePoint has put in a point, which stops this from eating the zeros of a whole number such as
  // 100.
  text.resize(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace

Str80 RealToText(double value) {
  if (std::isnan(value)) return {};
  if (value == 0) return "0";

  std::string text = Scientific(std::abs(value), kAllDigits);
  if (const size_t mark = text.find('e'); mark != text.npos) {
    const int exponent = TbxStringToNum(text.substr(mark + 1));
    text = std::abs(exponent) <= kLargestPlainExponent
               ? PlainText(text.substr(0, mark), exponent)
               : Scientific(std::abs(value), kScientificDigits);
  }
  std::ranges::replace(text, '.', gDecimalSeparator);
  return value < 0 ? '-' + text : text;
}

}  // namespace zq

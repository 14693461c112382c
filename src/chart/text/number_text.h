#pragma once

#include <string>
#include <string_view>

namespace zq {

// Reads the number that the text begins with, after any blanks: a sign, digits with one decimal
// point and an exponent. The module's decimal separator counts as the point wherever it is not
// one already; so does a point in the text. False when the text begins with no number.
bool TextToNumber(std::string_view text, double& number);

// The number in fixed notation with `decimals` decimals (0 to 20), the point written as the
// module's decimal separator.
std::string FormatNumberText(double value, int decimals);
// A text holding the separator loses its trailing zeros, then a separator left at its end.
void TrimDecimalZeros(std::string& text);

}  // namespace zq

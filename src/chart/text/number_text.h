#pragma once

#include <string_view>

namespace zq {

// Reads the number that the text begins with, after any blanks: a sign, digits with one decimal
// point and an exponent. The module's decimal separator counts as the point wherever it is not
// one already; so does a point in the text. False when the text begins with no number.
bool TextToNumber(std::string_view text, double& number);

}  // namespace zq

#pragma once

#include <optional>

#include "language/tokens/tokenized_code.h"

namespace zq {

// Lets the user write a formula over a table's fields. This program has no editor of formulas:
// the user is offered none, and nothing is given back, so that the callers add or change nothing.
std::optional<TokenizedCode> EditFormula(const TokenizedCode& code, int table);

}  // namespace zq

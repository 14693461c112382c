#pragma once

#include "language/dispatch/routine_call.h"
#include "language/tokens/tokenized_code.h"

namespace zq {

// The formula that a code argument holds: its tokens up to a separator or the closing parenthesis
// of the call, at depth 0.
TokenizedCode FormulaOf(const CodeArgument& argument);

}  // namespace zq

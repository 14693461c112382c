// What the language does not have yet: the formula editor.

#include "language/interpreter.h"
#include "language/opened_resources.h"

namespace zq {

std::optional<TokenizedCode> EditFormula(const TokenizedCode&, int) { return std::nullopt; }

// Only methods open such files.
void UseOpenedResourceFile() {}

}  // namespace zq

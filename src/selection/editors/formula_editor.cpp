/*
 * Answers at once with nothing, whatever code or table it is given.
 */
#include "selection/editors/formula_editor.h"

namespace zq {

std::optional<TokenizedCode> EditFormula(const TokenizedCode&, int) { return std::nullopt; }

}  // namespace zq

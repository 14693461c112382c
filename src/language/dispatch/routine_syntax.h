#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "language/format/syntax_table.h"

// The argument syntax of the built-in routines ('SYNT' 0), as the evaluator walks it: for each
// routine a graph of nodes, each accepting one kind of argument and naming where the walk goes
// on, in the types of the table's own codec.

namespace zq {

// By routine number, filled when the language tables are loaded. A routine that has no entry
// takes any values in parentheses.
inline std::vector<std::optional<RoutineSyntax>> gRoutineSyntax;

// Fills it from the resource 'SYNT' 0 of the open resource files.
void LoadRoutineSyntax();

inline const RoutineSyntax* FindRoutineSyntax(int number) {
  if (number < 0 || static_cast<size_t>(number) >= gRoutineSyntax.size()) return nullptr;
  const std::optional<RoutineSyntax>& syntax = gRoutineSyntax[static_cast<size_t>(number)];
  return syntax ? &*syntax : nullptr;
}

}  // namespace zq

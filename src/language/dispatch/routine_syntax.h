#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The argument syntax of the built-in routines ('SYNT' 0), as the evaluator walks it: a graph of
// nodes, each accepting one kind of argument and naming where the walk goes on.

namespace zq {

enum class ArgumentKind : uint8_t {
  kNoMore = 0,
  kNumber = 1,
  kReal = 2,
  kTextOrString = 3,
  kText = 4,
  kDate = 5,
  kBoolean = 6,
  kTime = 7,
  kPointer = 8,
  kAnyValue = 9,
  kDefinedValue = 10,
  kVariable = 11,
  kField = 12,
  kVariableOrField = 13,
  kFieldOrTableWithTable = 14,
  kTable = 15,
  kParameter = 16,
  kFieldOrTable = 17,
  kFirstOperator = 18,  // 18 to 28: an operator token
  kLastOperator = 28,
  kRestOfLine = 29,
};

inline constexpr int16_t kNoNode = -1;

struct SyntaxNode {
  ArgumentKind kind = ArgumentKind::kNoMore;
  int16_t alternative = kNoNode;  // tried when the argument does not match
  bool optional = false;
  uint8_t transition = 0;  // 1, 2 or 3; 0 for a mandatory argument
  bool mustEnd = false;    // the argument must be followed by a separator or the parenthesis
  int16_t nodeA = kNoNode;
  int16_t nodeB = kNoNode;
  bool operator==(const SyntaxNode&) const = default;
};

struct RoutineSyntax {
  bool parenthesesRequired = false;
  std::vector<SyntaxNode> nodes;  // node n is nodes[n - 1]
  bool operator==(const RoutineSyntax&) const = default;
};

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

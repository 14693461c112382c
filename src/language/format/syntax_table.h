#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/bytes.h"

// The syntax of each routine's arguments, resource 'SYNT' 0: a graph of nodes that the argument
// parser walks, one argument a node. The resource compiler writes it from the routine table, the
// language reads it; both through this codec.
//
// Stored: u32 count n; n u32 offsets of the routines' entries (routine r at index r - 1, 0 for a
// routine without an entry); then the entries. An entry is i16 node count, i16 use counter (0 when
// stored), u8 parentheses-required flag, a pad byte, and the nodes from byte 6. A node is 12
// bytes: u8 kind, pad, i16 alternative, u8 optional flag, u8 transition code, u8 must-end flag,
// pad, i16 node A, i16 node B. Nodes count from 1; -1 is no node.

namespace zq {

// What the argument of a node accepts.
enum class ArgumentKind : uint8_t {
  kEnd = 0,  // no further argument
  kNumber = 1,
  kReal = 2,
  kString = 3,
  kText = 4,
  kDate = 5,
  kBoolean = 6,
  kTime = 7,
  kPointer = 8,
  kValue = 9,
  kDefined = 10,
  kVariable = 11,
  kField = 12,
  kVariableOrField = 13,
  kTableField = 14,
  kTable = 15,
  kParameter = 16,
  kAnyField = 17,
  kStar = 18,
  kGreater = 19,
  kLess = 20,
  kGreaterOrEqual = 21,
  kLessOrEqual = 22,
  kNotEqual = 23,
  kAnd = 24,
  kOr = 25,
  kEqual = 26,
  kPlusMinus = 27,
  kDirection = 28,  // '>' or '<'
  kCode = 29,       // the rest of the line
};
inline constexpr uint8_t kLastArgumentKind = 29;
inline constexpr int16_t kNoNode = -1;

struct SyntaxNode {
  ArgumentKind kind = ArgumentKind::kEnd;
  int16_t alternative = kNoNode;  // tried on the same argument when this one does not match
  bool optional = false;
  uint8_t transition = 0;  // 0: A is next; 1 with A = -1: the node repeats; 2, 3: B is next
  bool mustEnd = false;    // the argument must be followed by ";" or ")"
  int16_t nodeA = kNoNode;
  int16_t nodeB = kNoNode;
  bool operator==(const SyntaxNode&) const = default;
};

struct RoutineSyntax {
  bool parenthesesRequired = false;
  std::vector<SyntaxNode> nodes;  // node i is nodes[i - 1]
  bool operator==(const RoutineSyntax&) const = default;
};

// Routine r is routines[r - 1].
struct SyntaxTable {
  std::vector<RoutineSyntax> routines;
  const RoutineSyntax* Find(int number) const {
    return number >= 1 && number <= int(routines.size()) ? &routines[size_t(number - 1)] : nullptr;
  }
  bool operator==(const SyntaxTable&) const = default;
};

Bytes EncodeSyntaxTable(const SyntaxTable& table, ByteOrder order);
// Nothing when an offset, a count, a kind or a node number is out of bounds.
std::optional<SyntaxTable> DecodeSyntaxTable(ByteSpan resource, ByteOrder order);

// The nodes of an argument list written as in the routine table ("variable, number, [number]");
// the error says what is wrong. An empty text gives a routine without arguments.
struct SyntaxText {
  std::optional<RoutineSyntax> syntax;
  std::string error;
};
SyntaxText CompileArgumentSyntax(std::string_view text);

}  // namespace zq

#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/memory/bytes.h"

// The routine syntax table as plain numbers, for the evaluator, which keeps the graph in types of
// its own: routine r is entry r - 1, and each node is {kind, alternative, optional, transition,
// must end, node A, node B}.

namespace zq {

struct PlainRoutineSyntax {
  bool parenthesesRequired = false;
  std::vector<std::array<int16_t, 7>> nodes;
};

std::optional<std::vector<PlainRoutineSyntax>> DecodePlainSyntaxTable(ByteSpan resource,
                                                                      ByteOrder order);

}  // namespace zq

#include "language/dispatch/routine_syntax.h"

#include "language/format/plain_syntax.h"
#include "platform/resources/resources.h"

namespace zq {

void LoadRoutineSyntax() {
  constexpr ResourceId kSyntaxTableId = 0;
  gRoutineSyntax.clear();
  const auto table =
      DecodePlainSyntaxTable(TbxGetResource("SYNT"_cc, kSyntaxTableId).Span(), kNativeOrder);
  // Without the table every routine takes values.
  if (!table) return;
  gRoutineSyntax.assign(table->size() + 1, std::nullopt);
  for (size_t i = 0; i < table->size(); ++i) {
    RoutineSyntax& syntax = gRoutineSyntax[i + 1].emplace();
    syntax.parenthesesRequired = (*table)[i].parenthesesRequired;
    for (const std::array<int16_t, 7>& node : (*table)[i].nodes) {
      syntax.nodes.push_back({.kind = ArgumentKind(node[0]),
                              .alternative = node[1],
                              .optional = node[2] != 0,
                              .transition = uint8_t(node[3]),
                              .mustEnd = node[4] != 0,
                              .nodeA = node[5],
                              .nodeB = node[6]});
    }
  }
}

}  // namespace zq

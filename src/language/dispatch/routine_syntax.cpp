/*
 * Refills the evaluator's routine lookup from the decoded resource; a failed decode leaves it
 * empty.
 */
#include "language/dispatch/routine_syntax.h"

#include "platform/resources/resources.h"

namespace zq {

void LoadRoutineSyntax() {
  constexpr ResourceId kSyntaxTableId = 0;
  gRoutineSyntax.clear();
  std::optional<SyntaxTable> table =
      DecodeSyntaxTable(TbxGetResource("SYNT"_cc, kSyntaxTableId).Span(), kNativeOrder);
  // Without the table every routine takes values.
  if (!table) return;
  // One slot extra, so a routine number indexes directly and slot 0 stays empty.
  gRoutineSyntax.assign(table->routines.size() + 1, std::nullopt);
  for (size_t i = 0; i < table->routines.size(); ++i) {
    gRoutineSyntax[i + 1] = std::move(table->routines[i]);
  }
}

}  // namespace zq

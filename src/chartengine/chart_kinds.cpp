#include "chartengine/chart_kinds.h"

#include "chart/objects/chart_messages.h"

namespace zq {

void RegisterChartKinds() {
  // One line a kind: RegisterChartKind(kind number, its handler).
}

}  // namespace zq

#include "chartengine/chart_kinds.h"

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds3d/kinds_3d.h"

namespace zq {

void RegisterChartKinds() {
  // One line a kind: RegisterChartKind(kind number, its handler).
  RegisterChartKind(kChart3DColumn, HandleColumn3DChartMessage);
  RegisterChartKind(kChart3DLine, HandleLine3DChartMessage);
  RegisterChartKind(kChart3DArea, HandleArea3DChartMessage);
  RegisterChartKind(kChartSurface, HandleSurfaceChartMessage);
  RegisterChartKind(kChartTriangle, HandleTriangleChartMessage);
  RegisterChartKind(kChartSpike, HandleSpikeChartMessage);
}

}  // namespace zq

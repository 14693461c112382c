/*
 * Hands the kind registry one message handler for each chart kind number listed here. It keeps no
 * state of its own, and a kind number without a line gets no handler from it.
 */
#include "chartengine/chart_kinds.h"

#include "chart/objects/chart_messages.h"
#include "chartengine/kinds2d/area_chart.h"
#include "chartengine/kinds2d/circular_chart.h"
#include "chartengine/kinds2d/column_chart.h"
#include "chartengine/kinds2d/line_chart.h"
#include "chartengine/kinds2d/picture_chart.h"
#include "chartengine/kinds2d/pie_chart.h"
#include "chartengine/kinds2d/xy_chart.h"
#include "chartengine/kinds3d/kinds_3d.h"

namespace zq {

void RegisterChartKinds() {
  // One line a kind number: RegisterChartKind(kind number, its kind's message handler).
  RegisterChartKind(kChartColumn, HandleColumnChartMessage);
  RegisterChartKind(kChartPicture, HandlePictureChartMessage);
  RegisterChartKind(kChartArea, HandleAreaChartMessage);
  RegisterChartKind(kChartLine, HandleLineChartMessage);
  // Lines and markers share one handler, so a change made there for one kind reaches the other.
  RegisterChartKind(kChartMarkers, HandleLineChartMessage);
  RegisterChartKind(kChartPie, HandlePieChartMessage);
  RegisterChartKind(kChartCircular, HandleCircularChartMessage);
  RegisterChartKind(kChartXY, HandleXYChartMessage);
  // Registration passes just the number and the handler, so whatever sets this kind apart from
  // kChartXY has to be decided inside the handler or from the chart's data.
  RegisterChartKind(kChartXYFromCategories, HandleXYChartMessage);
  RegisterChartKind(kChart3DColumn, HandleColumn3DChartMessage);
  RegisterChartKind(kChart3DLine, HandleLine3DChartMessage);
  RegisterChartKind(kChart3DArea, HandleArea3DChartMessage);
  RegisterChartKind(kChartSurface, HandleSurfaceChartMessage);
  RegisterChartKind(kChartTriangle, HandleTriangleChartMessage);
  RegisterChartKind(kChartSpike, HandleSpikeChartMessage);
}

}  // namespace zq

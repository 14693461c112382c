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
  static const ColumnChart column;
  static const PictureChart picture;
  static const AreaChart area;
  static const LineChart line;
  static const PieChart pie;
  static const CircularChart circular;
  static const XYChart xy;
  // One line a kind number: RegisterChartKind(kind number, its kind).
  RegisterChartKind(kChartColumn, column);
  RegisterChartKind(kChartPicture, picture);
  RegisterChartKind(kChartArea, area);
  RegisterChartKind(kChartLine, line);
  RegisterChartKind(kChartMarkers, line);
  RegisterChartKind(kChartPie, pie);
  RegisterChartKind(kChartCircular, circular);
  RegisterChartKind(kChartXY, xy);
  RegisterChartKind(kChartXYFromCategories, xy);
  RegisterChartKind(kChart3DColumn, kColumn3DChart);
  RegisterChartKind(kChart3DLine, kLine3DChart);
  RegisterChartKind(kChart3DArea, kArea3DChart);
  RegisterChartKind(kChartSurface, kSurfaceChart);
  RegisterChartKind(kChartTriangle, kTriangleChart);
  RegisterChartKind(kChartSpike, kSpikeChart);
}

}  // namespace zq

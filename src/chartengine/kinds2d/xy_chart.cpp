#include "chartengine/kinds2d/xy_chart.h"
namespace zq {
int16_t HandleXYChartMessage(ChartArea&, int16_t, const ChartMessageArgument&, int32_t&,
                             ChartRecord&) {
  return kErrKindAnswersNot;
}
}  // namespace zq

#include "chartengine/kinds2d/circular_chart.h"
namespace zq {
int16_t HandleCircularChartMessage(ChartArea&, int16_t, const ChartMessageArgument&, int32_t&,
                                   ChartRecord&) {
  return kErrKindAnswersNot;
}
}  // namespace zq

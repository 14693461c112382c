#pragma once
#include "chart/objects/chart_messages.h"
namespace zq {
int16_t HandleCircularChartMessage(ChartArea& area, int16_t message,
                                   const ChartMessageArgument& argument, int32_t& result,
                                   ChartRecord& chart);
}

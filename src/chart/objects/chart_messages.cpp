#include "chart/objects/chart_messages.h"

#include <map>

#include "chart/chart_area.h"
#include "chart/host/host_services.h"

namespace zq {
namespace {

std::map<int8_t, ChartKindHandler>& Handlers() {
  static std::map<int8_t, ChartKindHandler> handlers;
  return handlers;
}

}  // namespace

bool IsTwoDimensionalKind(int8_t kind) {
  return (kind >= kChartArea && kind <= kChartXY) || kind == kChartXYFromCategories;
}

bool IsThreeDimensionalKind(int8_t kind) { return kind >= kChart3DColumn && kind <= kChartSpike; }

void RegisterChartKind(int8_t kind, ChartKindHandler handler) {
  if (handler)
    Handlers()[kind] = handler;
  else
    Handlers().erase(kind);
}

int16_t DispatchChartMessage(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                             int32_t& result, ChartRecord& chart) {
  result = 0;
  area.chartDrawing.logarithmicScale = chart.scaleKind == 1;
  const auto found = Handlers().find(chart.kind);
  if (found == Handlers().end()) return kErrKindAnswersNot;
  return found->second(area, message, argument, result, chart);
}

}  // namespace zq

namespace zq {

void CallChartHostProcedure(const ChartArea& area, const ChartRecord& chart, int32_t objectId,
                            int16_t category, int16_t series) {
  if (chart.tips.procedureName.empty()) return;
  const int32_t procedure = HostFindProcedure(chart.tips.procedureName.View());
  if (procedure < 1) return;
  const int32_t arguments[] = {int32_t(ObjectId(area.id)), objectId, category, series};
  IgnoreError(Error(HostCallProcedure(procedure, arguments)));
}

}  // namespace zq

#include "chartengine/data_import.h"

// Calls into the engine's parts that are not built yet: each refuses, and nothing is done.

namespace zq {
namespace {

constexpr int16_t kNotBuilt = 63;  // "This command is not available."

}  // namespace

int16_t ImportChartDataFromRecords(ChartArea&, int32_t, int16_t, int16_t,
                                   std::vector<ChartSeries>&, ChartDataArray&) {
  return kNotBuilt;
}

int16_t ImportChartDataFromRecords3(ChartArea&, int32_t, int16_t, int16_t, int16_t, int16_t,
                                    ChartDataArray&, ChartDataArray&, ChartDataArray&) {
  return kNotBuilt;
}

int16_t MergeEqualValues(ChartArea&, std::optional<ChartIndexMap>&, ChartDataArray&) {
  return kNotBuilt;
}

int16_t MergeSeriesByMap(ChartArea&, int32_t, const ChartIndexMap&, std::vector<ChartSeries>&) {
  return kNotBuilt;
}

int16_t ImportChartDataFromArrays(ChartArea&, int32_t, int32_t, int32_t, const ChartIndexMap*,
                                  const ChartIndexMap*, const ChartDataArray&,
                                  std::vector<ChartSeries>&) {
  return kNotBuilt;
}

}  // namespace zq

// Chart records of a kind, with data, for the kinds' tests.
#pragma once

#include <vector>

#include "chart/chart_area.h"
#include "chart/objects/chart_messages.h"
#include "chartengine/chart_kinds.h"
#include "support/chart/chart_data.h"

namespace zq::test {

// Series of reals over categories named "A", "B"...; the series are named "S1", "S2"...
inline ChartRecord ChartWithSeries(int8_t kind, const std::vector<std::vector<double>>& series) {
  static const std::vector<std::string_view> kNames{"A", "B", "C", "D", "E", "F", "G", "H"};
  static const std::vector<std::string_view> kSeries{"S1", "S2", "S3", "S4", "S5", "S6"};
  ChartRecord chart;
  chart.kind = kind;
  chart.part = Chart2DPart();
  const size_t categories = series.empty() ? 0 : series.front().size();
  for (const auto& values : series) chart.series.push_back({.values = Reals(values)});
  chart.categories = Texts({kNames.begin(), kNames.begin() + long(categories)});
  chart.seriesNames = Texts({kSeries.begin(), kSeries.begin() + long(series.size())});
  return chart;
}

// Sends one message to the chart's kind; the handlers are registered first.
inline int16_t Send(ChartArea& area, ChartRecord& chart, int16_t message,
                    const ChartMessageArgument& argument = {}, int32_t* result = nullptr) {
  RegisterChartKinds();
  int32_t answer = 0;
  const int16_t error = DispatchChartMessage(area, message, argument, answer, chart);
  if (result) *result = answer;
  return error;
}

}  // namespace zq::test

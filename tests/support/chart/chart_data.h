// Chart data arrays for tests, from plain values.
#pragma once

#include <string_view>
#include <vector>

#include "chart/objects/chart_record.h"

namespace zq::test {

inline ChartDataArray Reals(std::vector<double> values) {
  ChartDataArray array;
  // The count is read before the move below, which may leave the vector empty.
  array.count = int32_t(values.size());
  array.reals = std::move(values);
  return array;
}

// Each text is copied into its own byte array, so the views need not outlive the call.
inline ChartDataArray Texts(const std::vector<std::string_view>& texts) {
  ChartDataArray array{.kind = kValueText, .elementSize = 6, .count = int32_t(texts.size())};
  for (const std::string_view text : texts)
    array.texts.emplace_back(Bytes(text.begin(), text.end()));
  return array;
}

}  // namespace zq::test

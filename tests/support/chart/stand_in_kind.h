// A chart kind for the tests of what surrounds the kinds: it takes every record, lays a chart
// over its frame and logs the messages it is sent.
#pragma once

#include <vector>

#include "chart/objects/chart_messages.h"

namespace zq::test {

inline std::vector<int16_t> gStandInMessages;
inline int16_t gStandInRefusal = 0;  // what message 3 answers
inline bool gStandInHorizontal = false;
inline std::vector<int16_t> gStandInOptions{1, 2, 3};

inline Error StandInKind(ChartArea&, int16_t message, const ChartMessageArgument& argument,
                         int32_t& result, ChartRecord& chart) {
  gStandInMessages.push_back(message);
  switch (message) {
    case kChartSizeRecord: chart.tail = Bytes(8, 0); return kNoErr;
    case kChartAcceptData: return Error(gStandInRefusal);
    case kChartFrameChanged:
    case kChartRecompute:
      if (chart.frame.right > chart.frame.left) chart.bounds = chart.frame;
      return kNoErr;
    case kChartTakeData:
      if (auto* data = MessageBlock<ChartDataBlock>(argument)) {
        std::swap(chart.series, data->series);
        std::swap(chart.categories, data->categories);
        std::swap(chart.seriesNames, data->seriesNames);
      }
      return kNoErr;
    case kChartIsHorizontal: result = gStandInHorizontal; return kNoErr;
    case kChartGetOptions:
      if (auto* block = MessageBlock<ChartOptionsBlock>(argument)) block->values = gStandInOptions;
      return kNoErr;
    case kChartSetOptions:
      if (auto* block = MessageBlock<ChartOptionsBlock>(argument)) gStandInOptions = block->values;
      return kNoErr;
    default: return kNoErr;
  }
}

// Registers the stand-in for the kinds given, for as long as it lives.
class StandInKinds {
 public:
  explicit StandInKinds(std::vector<int8_t> kinds) : kinds_(std::move(kinds)) {
    gStandInMessages.clear();
    gStandInRefusal = 0;
    gStandInHorizontal = false;
    gStandInOptions = {1, 2, 3};
    for (const int8_t kind : kinds_) RegisterChartKind(kind, StandInKind);
  }
  ~StandInKinds() {
    for (const int8_t kind : kinds_) RegisterChartKind(kind, nullptr);
  }

 private:
  std::vector<int8_t> kinds_;
};

}  // namespace zq::test

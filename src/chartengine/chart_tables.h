#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"

// What the kinds add to the series tables: text attributes, the colours of new series, and legend
// entries for series that come in pairs.

namespace zq {

// Added entries get font 1, size 9, plain, black.
void SetTextAttributeTableCount(int32_t count, std::vector<TextAttributes>& table);

// The palette of an area without one of its own: distinct colours, solid.
std::span<const FillAttributes> StandardChartFills();

// The fills that an area's new series take in turn: its own palette, or the standard one.
std::span<const FillAttributes> ChartFillPalette(const ChartArea& area);

// One entry for each pair of names: "first-second", or the one of them that there is.
void BuildPairedSeriesNames(const ChartDataArray& names, int32_t pairs,
                            std::vector<LegendEntry>& entries);

}  // namespace zq

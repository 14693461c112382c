#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/chart_area.h"
#include "chart/host/host_services.h"

// A chart's data from the host: the selected records of a table, read by a category field and
// series sources or by three fields of a cross table, and host arrays; equal categories and
// series names merged, with the values that fall together summed.

namespace zq {

// Element i (from 0) of the unmerged array went to group map[i], groups from 1.
using ChartIndexMap = std::vector<int32_t>;

// An array of the field's type with `n` zero elements; alphanumeric elements hold the field's
// length (the longest, 255, when the host gives none).
[[nodiscard]] Error NewArrayForField(ChartArea& area, int32_t n, int16_t table, int16_t field,
                                     ChartDataArray& array);
// The host's value of a formula text.
[[nodiscard]] Error EvaluateFormulaText(HostFieldValue& value, ByteSpan text);
// Whether two elements of the array are equal values: texts by the text comparison of the layer,
// numbers by value, pictures never.
// Nothing here calls this: equal values are grouped through a map ordered by the same key.
bool ChartValuesEqual(const ChartDataArray& array, int32_t a, int32_t b);

// The series carry their sources: a field (above 0), a formula text (0) or a prepared formula
// (below 0). The table's current record is made current again afterwards. A record whose category
// cannot be read is left out, and a series value that cannot be read ends the record's series;
// moving on from the last record may fail, as it is the end of the walk. The series' value arrays
// are made here, n elements each, and stay theirs on an error.
[[nodiscard]] Error ImportChartDataFromRecords(ChartArea& area, int32_t n, int16_t table,
                                               int16_t categoryField,
                                               std::vector<ChartSeries>& series,
                                               ChartDataArray& categories);
[[nodiscard]] Error ImportChartDataFromRecords3(ChartArea& area, int32_t n, int16_t table,
                                                int16_t field1, int16_t field2, int16_t field3,
                                                ChartDataArray& array1, ChartDataArray& array2,
                                                ChartDataArray& array3);
// Distinct values in first-appearance order; no map when no two values were equal.
[[nodiscard]] Error MergeEqualValues(ChartArea& area, std::optional<ChartIndexMap>& map,
                                     ChartDataArray& array);
[[nodiscard]] Error MergeSeriesByMap(ChartArea& area, int32_t groups, const ChartIndexMap& map,
                                     std::vector<ChartSeries>& series);
// Value i goes to series (map or i) at category (map or i + 1), summed.
[[nodiscard]] Error ImportChartDataFromArrays(ChartArea& area, int32_t n, int32_t categoryCount,
                                              int32_t seriesCount, const ChartIndexMap* categoryMap,
                                              const ChartIndexMap* seriesMap,
                                              const ChartDataArray& values,
                                              std::vector<ChartSeries>& series);

}  // namespace zq

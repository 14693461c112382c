/*
 * Translates part codes between the caller's numbering and the chart's own, and keeps the fill and
 * pen tables in step with the series. Both tables are laid out in blocks, one block per face with
 * one entry per series, and a face part's index counts these entries from 1. ReplaceChartData3D
 * swaps in new data and then calls SyncSeriesTables3D, which uses laidOutSeries, the series count
 * of the previous call, to find the old blocks.
 */
#include "chartengine/kinds3d/parts_3d.h"

#include <algorithm>

#include "chart/objects/chart_messages.h"
#include "chartengine/chart_values.h"
#include "chartengine/kinds3d/projection.h"
#include "chartengine/scales/value_scale.h"
#include "chartengine/series_tables.h"

namespace zq {
namespace {

constexpr int32_t kFaceCodeBase = 100;
constexpr int32_t kLargestSeriesNumber = 32767;
constexpr int16_t kFirstClassPassedOn = 10;

// The caller numbers the axes category, series, value.
int32_t ExchangeAxisCode(int32_t code) { return code == 1 ? 2 : code == 2 ? 1 : code; }

// Copies, face by face, the first entries of each old block to the same places of the new table:
// q old faces a series (one block shared by every face when q is 1).
template <class Entry>
void CopyEntriesPerSeries(const std::vector<Entry>& old, size_t oldSeries, size_t oldFaces,
                          size_t faces, size_t series, std::vector<Entry>& table) {
  if (oldSeries == 0) return;
  // Several old faces are copied only as far as both tables have them; a single old face fills
  // every new one.
  const size_t copied = oldFaces > 1 ? std::min(oldFaces, faces) : faces;
  const size_t kept = std::min(oldSeries, series);
  // The block length changes with the series count, so entries move: going from 2 series to 3,
  // face 1 moves from entries 2 and 3 to 3 and 4, and entry 5 keeps what the new table was given.
  for (size_t face = 0; face < copied; ++face) {
    const size_t from = (oldFaces == 1 ? 0 : face) * oldSeries;
    for (size_t s = 0; s < kept; ++s)
      if (from + s < old.size() && face * series + s < table.size())
        table[face * series + s] = old[from + s];
  }
}

}  // namespace

int32_t CategoryCount3D(const ChartRecord& chart) { return ChartElementCount(chart.categories); }

int32_t SeriesCount3D(const ChartRecord& chart) {
  // The smaller count wins, so a series number within it has both a name and data.
  return std::min<int32_t>(ChartElementCount(chart.seriesNames), int32_t(chart.series.size()));
}

Part3DAddress PartCodeToPart3D(int16_t partClass, int32_t code) {
  // These classes pass through with index 0, and their code is dropped.
  if (partClass <= kPart3DNone || partClass >= kFirstClassPassedOn) return {partClass, 0, 0};
  switch (partClass) {
    case kPart3DWall:
      if (code >= 1 && code <= 3) return {partClass, code, 0};
      return {};
    case 3:
    case kPart3DLabels:
    case kPart3DTitle:
    case kPart3DMajorGrid:
    case kPart3DMinorGrid:
      if (code >= 0 && code <= 2) return {partClass, ExchangeAxisCode(code), 0};
      return {};
    case kPart3DFace:
    case 9: {
      // Code 305 is series 3 with face code 5. Code 99 gives series 0 and is refused, as are
      // negative codes. The face code is not checked here.
      const int32_t index = code / kFaceCodeBase;
      if (index < 1 || index > kLargestSeriesNumber) return {};
      return {partClass, index, int16_t(code % kFaceCodeBase)};
    }
    default: return {partClass, 0, 0};
  }
}

int32_t PartToPartCode3D(int32_t part, std::span<const int16_t> faceCodes, int32_t seriesCount) {
  const int16_t partClass = PartClassOf(part);
  const int32_t index = Part3DIndexOf(part);
  // Exchanging 1 and 2 is its own inverse, so the same function serves both directions.
  if (partClass >= 3 && partClass <= kPart3DMinorGrid) return ExchangeAxisCode(index);
  if (partClass != kPart3DFace) return index;
  if (seriesCount < 1 || index < 1) return 0;
  // With 4 series, index 7 is series 3 in block 1; if faceCodes[1] is 2, the result is 302. A
  // block beyond faceCodes gets face code 0.
  const int32_t series = (index - 1) % seriesCount + 1;
  const size_t block = size_t((index - 1) / seriesCount);
  const int16_t face = block < faceCodes.size() ? faceCodes[block] : 0;
  return series * kFaceCodeBase + face;
}

void SyncSeriesTables3D(std::span<const FillAttributes> palette, int16_t facesPerSeries,
                        ChartRecord& chart) {
  Chart3DPart& part = Part3D(chart);
  const size_t faces = size_t(std::max<int16_t>(facesPerSeries, 1));
  const size_t series = size_t(std::max(ChartElementCount(chart.seriesNames), 0));
  if (faces * series != chart.seriesFills.size() || faces * series != chart.seriesPens.size()) {
    std::vector<FillAttributes> fills(faces * series, kDefaultChartFill);
    // While the palette covers all series, the cycle equals the series count and all faces of a
    // series start with one fill: with 3 series, entry 4 is face 1 of the second series and takes
    // palette[1]. An empty palette leaves the default fill and avoids a modulo by zero.
    const size_t cycle = std::min(series, palette.size());
    if (cycle > 0)
      for (size_t j = 0; j < fills.size(); ++j) fills[j] = palette[j % cycle];
    std::vector<PenAttributes> pens(faces * series);
    const size_t oldSeries = size_t(std::max<int16_t>(part.laidOutSeries, 0));
    if (oldSeries > 0) {
      // The old face count is not stored but derived: 6 fills laid out for 3 series mean 2 faces.
      const size_t oldFaces = chart.seriesFills.size() / oldSeries;
      CopyEntriesPerSeries(chart.seriesFills, oldSeries, oldFaces, faces, series, fills);
      CopyEntriesPerSeries(chart.seriesPens, oldSeries, oldFaces, faces, series, pens);
    }
    chart.seriesFills = std::move(fills);
    chart.seriesPens = std::move(pens);
  }
  // Runs even when the tables kept their size, since the names may have changed.
  RefreshLegendEntries(chart.seriesNames, chart.legend.entries);
  CopyFillsToLegend(chart.seriesFills, chart.legend.entries);
  // Set last, because the copying above needs the previous count.
  part.laidOutSeries = int16_t(std::min<size_t>(series, INT16_MAX));
}

Error ReplaceChartData3D(ChartArea& area, std::span<const FillAttributes> palette,
                         int32_t minimumCategories, int32_t minimumSeries, int16_t facesPerSeries,
                         std::vector<ChartSeries>& series, ChartDataArray& categories,
                         ChartDataArray& names, ChartRecord& chart) {
  // Both checks come before the first swap, so a refused call leaves the chart and the caller's
  // arrays untouched.
  if (ChartElementCount(categories) < minimumCategories) return kErrTooFewCategories;
  if (ChartElementCount(names) < minimumSeries) return kErrTooFewSeries;
  // After the swaps the caller's arrays hold the chart's old data. The names must be in place
  // before the tables are synced, as their count sets the table size.
  std::swap(chart.series, series);
  std::swap(chart.categories, categories);
  std::swap(chart.seriesNames, names);
  SyncSeriesTables3D(palette, facesPerSeries, chart);
  RecomputeChartDataRange(area, kStackingPlain, chart);
  return kNoErr;
}

}  // namespace zq

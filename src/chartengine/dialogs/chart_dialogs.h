#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart_area.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"

// The chart dialogs: forms of the host ("ct_..."), run one event step at a time. Each reads the
// chart's record when it opens and writes it back only when the user confirms: a cancelled run
// leaves the record, and the area's saved bytes, as they were.

namespace zq {

// Axes and grid lines. `axis` is 0 category, 1 value, 2 series.
void Do2DAxisValuesDialog(ChartArea& area, DrawObject& object, bool main);
void Do2DAxisCategoryDialog(ChartArea& area, DrawObject& object);
void Do3DAxisValuesDialog(ChartArea& area, DrawObject& object);
void Do3DAxisCatSeriesDialog(ChartArea& area, int16_t axis, DrawObject& object);
void DoGridLinesDialog(ChartArea& area, int16_t axis, DrawObject& object);

// Titles, legend, data labels and value tips.
void DoTitlesDialog(ChartArea& area, int16_t axis, DrawObject& object);
void DoLegendDialog(ChartArea& area, DrawObject& object);
void DoValuesDialog(ChartArea& area, DrawObject& object);
void DoTipsDialog(ChartArea& area, DrawObject& object);

// The kind of a chart of the family: true when confirmed with a kind that has a handler.
bool DoChartTypeDialog(ChartArea& area, bool twoDimensional, int8_t& kind);

// What the creation dialog gives: a kind and its style, the merge choices, the source and the
// data (2D kinds: series and categories with names; 3D kinds: three parallel arrays).
struct ChartCreation {
  int8_t kind = kChartColumn;
  int16_t style = 1;
  bool mergeCategories = true, mergeSeries = true;
  int16_t table = 0, categoryField = 0, valueField = 0, thirdField = 0;
  std::vector<ChartSeries> series;
  ChartDataArray categories, names;
  ChartDataArray crossCategories, crossNames, crossValues;
};
// 0 when confirmed, 20 when cancelled, or the error of the data import.
Error DoGraphCreationDialog(ChartArea& area, ChartCreation& creation);

// The 3D view of 3D charts and the depth (plot shadow) of 2D charts.
void Do3DViewDialog(ChartArea& area, DrawObject& object);
void DoDepthDialog(ChartArea& area, DrawObject& object);

void DoPreferencesDialog(ChartArea& area);
void DoAboutDialog(ChartArea& area);
// Opens the resource file that the host names, with the permission; `current` is the resource
// file that was current before. The file's reference is kNoResFile when the host gives no name
// or the file does not open; the answer is the host's error, or the resource error.
Error OpenHostResourceFile(ChartArea& area, FilePermission permission, ResFileRef& current,
                           ResFileRef& file);

}  // namespace zq

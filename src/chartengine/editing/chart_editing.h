#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/chart_area.h"
#include "chart/objects/chart_objects.h"
#include "chart/view/chart_fitting.h"

// The routines behind the chart menu of the editor and behind the chart-creating commands: a new
// chart from host data or from the creation dialog, placed in the area; a change of kind; the
// chart's data read again from its table; the chart dialogs for the selected chart.

namespace zq {

inline constexpr Error kChartCancelled{20};
inline constexpr Error kChartTooManyCategories{28};
inline constexpr Error kChartTooManySeries{30};
inline constexpr Error kChartNoRecords{65};
inline constexpr int32_t kMostChartCategories = 32767;

// Field types that can feed a chart; 1 numeric, 2 date, 0 any other type.
bool IsChartableFieldType(int16_t type);
int16_t ClassifyFieldForChart(int16_t type);

// The chart-type menus, by the kinds' menu items in the kind registry: 2D items 1 to 7, 3D items
// 1 to 6; 0 for any other item or kind.
int8_t MenuItemTo2DKind(int16_t item);
int8_t MenuItemTo3DKind(int16_t item);
int16_t Kind2DToMenuItem(int8_t kind);
// Nothing here calls this: no menu here marks the item of a 3D chart's kind.
int16_t Kind3DToMenuItem(int8_t kind);
// The preferences' default-kind pop-up, by the kind registry: kinds 1 to 8 are items 1 to 8, 100 to
// 105 items 9 to 14.
int16_t MapChartKindToPopupItem(int16_t kind);
int16_t MapPopupItemToChartKind(int16_t item);

// That place from the document's top-left, in document units; -32000 both when it is empty.
void DefaultObjectPosition(ChartArea& area, uint8_t mode, int32_t& h, int32_t& v);

// The fills that new series take: the module's colours, or the area's patterns on a screen of
// fewer than 9 colours.
void SetDefaultChartColors(ChartArea& area);
// A chart of the kind over the default data, laid out in `rect`, for the sample of a dialog: no
// data source, and neither axis labels nor minor grids. The error of the kind, if any.
Error NewPreviewChartRecord(ChartArea& area, int8_t kind, const Rect& rect, ChartRecord& out);
void SetChartKindAttributes(ChartArea& area, const std::vector<PatternBytes>& patterns,
                            const std::vector<PackedColour>* colours);

// The loaders. On failure the arrays made are freed and the outputs are left empty.
Error LoadChartDataFromFields(ChartArea& area, int16_t table, int16_t categoryField,
                              std::vector<ChartSeries>& series, ChartDataArray& categories,
                              ChartDataArray& names);
Error LoadChartDataFromThreeFields(ChartArea& area, int16_t table, int16_t field1, int16_t field2,
                                   int16_t field3, ChartDataArray& array1, ChartDataArray& array2,
                                   ChartDataArray& array3);
// Merges equal categories, summing the series that fall together.
Error LoadChartDataFromText(ChartArea& area, std::vector<ChartSeries>& series,
                            ChartDataArray& categories);
Error LoadChartDataFromArrays(ChartArea& area, bool mergeCategories, bool mergeSeries,
                              ChartDataArray& categories, ChartDataArray& names,
                              const ChartDataArray& values, std::vector<ChartSeries>& series);
Error BuildSeriesNameArray(ChartArea& area, int16_t table, const std::vector<ChartSeries>& series,
                           ChartDataArray& names);

// The record of a new chart at the placement's place, its legend shown; the source's data goes
// into it (and back to the source on failure).
Error CreateChartObject(ChartArea& area, NewChartSource& source, bool mergeCategories,
                        bool mergeSeries, ChartRecord& out);
// A chart object over the chart's bounds at 100 %.
Error PlaceNewChartObject(ChartArea& area, ChartRecord chart, std::unique_ptr<DrawObject>& out);
// Puts the object at the placement's place, alone in the selection; the area is modified.
Error CreateObjectAtDefaultPlace(ChartArea& area, uint8_t mode, std::unique_ptr<DrawObject> object,
                                 DrawObject*& placed);

// Changes the kind of a chart object within its family; nothing for its own kind.
Error SetChartObjectKind(ChartArea& area, int8_t kind, DrawObject& object);
// Item 0 asks with the chart type dialog.
Error ChangeChartTypeFromMenu(ChartArea& area, DrawObject& object, int16_t item);

// Reads the chart's data again from its source table; nothing for constant data.
Error RefreshChartData(ChartArea& area, bool ask, DrawObject& object);
void RefreshChartDataAsked(ChartArea& area, DrawObject& object);

// A new chart from the creation dialog; 20 when it was cancelled.
Error NewChartFromDialog(ChartArea& area, bool reportErrors);
// The kind's options dialog; answers whether it changed the chart.
bool RunChartOptionsForObject(ChartArea& area, DrawObject& object);

// The chart menu, its axis, grid and title menus, and the dialogs of the selected chart.
void DoChartMenuItem(ChartArea& area, int16_t item);
void OpenAxisDialog(ChartArea& area, int16_t item);
void OpenGridDialog(ChartArea& area, int16_t item);
void OpenTitlesDialog(ChartArea& area, int16_t item);
int16_t AxisForMenuItem(ChartArea& area, int16_t item, const DrawObject& object);
void OpenLegendDialog(ChartArea& area, DrawObject& object);
void Open3DViewOrDepthDialog(ChartArea& area, DrawObject& object);
void OpenValuesDialog(ChartArea& area, DrawObject& object);
void OpenTipsDialog(ChartArea& area, DrawObject& object);

// The one selected object when it is a chart.
DrawObject* SelectedChartObject(ChartArea& area);
// Marks the area modified and the chart changed after an edit of its record, recomputes it and
// redraws where it was and where it is.
void RefreshChartObject(ChartArea& area, DrawObject& object);
void InvalidateChartObject(ChartArea& area, const DrawObject& object);

}  // namespace zq

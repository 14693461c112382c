#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart_area.h"
#include "chart/host/host_dialogs.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"

// What the column and picture charts share: bars side by side, stacked or stacked to 100 %,
// upright or lying; their rectangles from the last layout (the front faces before the shadow's
// offset, category by category, series by series within one); drawing them flat or with depth;
// their data labels; hit tests, value tips and selection marks.

namespace zq {

enum BarStacking : uint8_t { kBarsClustered = 0, kBarsStacked = 1, kBarsProportional = 2 };

// The settings that both kinds' tails begin with.
struct BarSettings {
  uint8_t horizontal = 0;
  uint8_t stacking = kBarsClustered;
  int16_t overlap = 0;  // percent of a bar's width, 0..100
  int16_t gap = 25;     // between categories, percent of a bar's width, 0..100
  bool operator==(const BarSettings&) const = default;
};
inline constexpr size_t kBarSettingsOffset = 4;  // behind the stored bar rectangle handle
inline constexpr size_t kBarTailSize = 10;

// The settings in a stored tail's bytes (in the order they were stored in), each field that is
// out of its range left at its default. Written in the machine's order.
BarSettings ReadBarSettings(const std::optional<Bytes>& tail, ByteOrder order = kNativeOrder);
void WriteBarSettings(const BarSettings& settings, Bytes& tail);

// Sizes the series' fill and pen tables, the data labels' fill and text tables and the legend's
// entries to the series, new entries taking their defaults.
void SizeSeriesTables(const ChartArea& area, ChartRecord& chart);

// Bar geometry of the last layout; an error of memory leaves no rectangles.
Error ComputeBarRectsV(ChartArea& area, const BarSettings& settings, ChartRecord& chart);
Error ComputeBarRectsH(ChartArea& area, const BarSettings& settings, ChartRecord& chart);
// The rectangle of category c and series s, both from 0; null when the layout has none.
const Rect* BarRect(const ChartRecord& chart, int32_t category, int32_t series);

bool DataLabelsShown(const ChartRecord& chart);
enum class DataLabelMode { kDraw = 0, kMark = 1, kHitTest = 2, kUnion = 3 };
// Mode kMark marks the labels of `series` (from 1); kHitTest answers the series (from 1) of the
// label under the point, 0 for none; kUnion the rectangles' union in `united`.
int32_t DrawBarDataLabels(ChartArea& area, DataLabelMode mode, int32_t series, Point point,
                          Rect* united, const BarSettings& settings, ChartRecord& chart);

// The front faces moved by the shadow, with depth faces when there is a shadow.
void DrawColumnBarsFlat(ChartArea& area, ChartRecord& chart);
void DrawColumnBarsDeep(ChartArea& area, const BarSettings& settings, ChartRecord& chart);
// The bar of the category whose top (V) or left (H) is the smallest: the stack's end.
int32_t FindStackEndBar(const ChartRecord& chart, bool horizontal, int32_t category);

// Category and series (from 1) of the bar under the point, and its rectangle; false for none.
bool FindBarAtPoint(const ChartRecord& chart, Point point, int16_t& category, int16_t& series,
                    Rect& rect);
// The part id under the point.
int32_t HitTestBarChart(ChartArea& area, Point point, const BarSettings& settings,
                        ChartRecord& chart);
void GetBarTipTarget(ChartArea& area, ValueTipRequest& request, ChartRecord& chart);
void MarkBarChartPart(ChartArea& area, const BarSettings& settings, ChartRecord& chart);

// The union of the frame, the data labels and the legend, placed and measured first.
void ComputeBarChartBounds(ChartArea& area, const BarSettings& settings, ChartRecord& chart);

// The options dialogs' bar items: overlap, gap, stacking, proportion and orientation. The steps
// run until the dialog ends (stacking turns the overlap to 100, and off to 0); true when it
// ended with OK, and `settings` then holds what the user chose, overlap and gap within 0..100.
void PutBarDialogItems(HostDialogRef dialog, const BarSettings& settings, bool stackingAllowed);
bool RunBarDialogSteps(HostDialogRef dialog, BarSettings& settings);

}  // namespace zq

/*
 * Keeps the column and bar chart's settings as bytes in the record's tail and builds its layout,
 * drawing, editing and hit testing on shared bar routines. Each routine decodes the settings
 * afresh, and each change goes back through StoreSettings. A layout runs the frame, then the bars,
 * then the bounds, and leaves the bar rectangles in chart.barRects, where drawing expects them.
 * New options or data recompute the value range before the layout, so the layout works from the
 * new range. The table near the end hands these routines to the message dispatch.
 */
#include "chartengine/kinds2d/column_chart.h"

#include <algorithm>

#include "chart/host/host_dialogs.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kind_routines.h"
#include "chartengine/kinds2d/chart_frame.h"
#include "chartengine/kinds2d/frame_layout.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/value_scale.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

constexpr size_t kLabelsTurnAbove = 10;  // values of the first series
constexpr int kPercent = 100;

BarSettings SettingsOf(const ChartRecord& chart) {
  return ReadBarSettings(chart.tail, chart.tailOrder);
}

// The settings in the machine's order; a longer tail (the picture chart's) keeps the rest.
void StoreSettings(const BarSettings& settings, ChartRecord& chart) {
  // An absent tail becomes an empty one first, because the write below dereferences it.
  if (!chart.tail) chart.tail.emplace();
  WriteBarSettings(settings, *chart.tail);
  // The order mark changes together with the bytes; with a stale mark the next SettingsOf would
  // read the 16-bit overlap and gap swapped.
  chart.tailOrder = kNativeOrder;
}

// The range goes first, because stacked bars reach to sums rather than to single values. The plot
// keeps its present width and height.
void RecomputeRange(ChartArea& area, ChartRecord& chart) {
  RecomputeChartDataRange(area, SettingsOf(chart).stacking, chart);
  RelayoutColumnChartAtSize(area, chart);
}

// Stacking needs numbers: a date scale has none to add.
bool StackingAllowed(const ChartRecord& chart) { return chart.scaleKind != kScaleDate; }

}  // namespace

void InitColumnTail(ChartArea& area, ChartRecord& chart) {
  SizeSeriesTables(area, chart);
  // With fewer than two series bit 1 of the tip contents is cleared and the other bits stay: 7
  // becomes 5.
  if (chart.series.size() < 2) chart.tips.contents &= uint8_t(~2);
  chart.formatVersion = 2;
  chart.tail = Bytes(kBarTailSize, 0);
  StoreSettings(BarSettings(), chart);
  if (Chart2DPart* part = Part2D(chart)) {
    part->categoriesOnTicks = 0;
    // Ten values in the first series leave the category labels as they are; eleven switch them to
    // arrangement 3.
    if (!chart.series.empty() && chart.series.front().values.count > int32_t(kLabelsTurnAbove))
      part->labels[0].arrangement = 3;
  }
  RecomputeChartDataRange(area, kBarsClustered, chart);
}

// A stored tail is read over the defaults, never beyond the kind's 10 bytes; fields out of their
// ranges keep their defaults.
void LoadColumnTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) {
  // Without a stored tail the whole default setup runs, label arrangement and data range included.
  // The path below touches only the tail and the bar rectangles.
  if (!stored) {
    InitColumnTail(area, chart);
    return;
  }
  Bytes tail(kBarTailSize, 0);
  WriteBarSettings(BarSettings(), tail);
  if (chart.tailOrder != kNativeOrder) {
    // The defaults in the stored order, so that the bytes copied over them read alike.
    ByteWriter defaults(chart.tailOrder);
    // The zeros run up to the two 16-bit values, over the two single bytes at the settings' offset
    // as well; only overlap and gap depend on the byte order.
    defaults.Zeros(kBarSettingsOffset + 2);
    defaults.I16(BarSettings().overlap);
    defaults.I16(BarSettings().gap);
    tail = defaults.Finish();
  }
  // A stored tail of 6 bytes replaces the first six and leaves the last four at their defaults;
  // one of 14 bytes is cut at 10.
  std::copy_n(stored->begin(), std::min(stored->size(), kBarTailSize), tail.begin());
  // Decoding has to come before StoreSettings, which switches chart.tailOrder to the machine's
  // order.
  const BarSettings settings = ReadBarSettings(tail, chart.tailOrder);
  chart.tail = Bytes(kBarTailSize, 0);
  StoreSettings(settings, chart);
  chart.barRects.clear();
}

// The positions are the ones SetColumnOptions reads, so the two must change together.
std::vector<int16_t> GetColumnOptions(const ChartRecord& chart) {
  const BarSettings settings = SettingsOf(chart);
  return {settings.horizontal, settings.stacking, settings.overlap, settings.gap};
}

void SetColumnOptions(ChartArea& area, const std::vector<int16_t>& options, ChartRecord& chart) {
  BarSettings settings = SettingsOf(chart);
  // A missing position reads as -1, which the checks below refuse, so a list holding one value can
  // change the orientation and nothing else.
  const auto option = [&](size_t k) { return k < options.size() ? options[k] : int16_t(-1); };
  if (option(0) >= 0) settings.horizontal = option(0) != 0;
  const int16_t stacking = option(1);
  // Clustered is accepted on every scale. On a date scale the two stacked forms are refused and
  // the old stacking stays.
  if (stacking == kBarsClustered ||
      ((stacking == kBarsStacked || stacking == kBarsProportional) && StackingAllowed(chart)))
    settings.stacking = uint8_t(stacking);
  if (option(2) >= 0 && option(2) <= kPercent) settings.overlap = option(2);
  if (option(3) >= 0 && option(3) <= kPercent) settings.gap = option(3);
  StoreSettings(settings, chart);
  RecomputeRange(area, chart);
}

bool DoColumnOptionsDialog(ChartArea& area, ChartRecord& chart) {
  const ScopedPort port;
  // The dialog edits this local copy, so cancelling leaves the record untouched.
  BarSettings settings = SettingsOf(chart);
  const HostDialogRef dialog = OpenChartDialog("ct_ColumnOptions", kColumnOptionsTitle);
  if (!dialog) return false;
  PutBarDialogItems(dialog, settings, StackingAllowed(chart));
  const bool accepted = RunBarDialogSteps(dialog, settings);
  HostCloseDialog(dialog);
  if (accepted) {
    StoreSettings(settings, chart);
    RecomputeRange(area, chart);
  }
  return accepted;
}

void LayoutColumnChart(ChartArea& area, int width, int height, ChartRecord& chart) {
  chart.barRects.clear();
  // Rect takes top, left, bottom, right, hence height before width: a plot 200 wide and 100 high
  // is {0, 0, 100, 200}.
  chart.plot = {0, 0, height, width};
  const BarSettings settings = SettingsOf(chart);
  if (settings.horizontal) {
    LayoutChartFrameH(area, chart);
    // The bars follow the frame, because fitting the value labels may settle the scale the bars
    // are measured on. If the rectangles fail, the chart still gets its bounds.
    IgnoreError(ComputeBarRectsH(area, settings, chart));
  } else {
    LayoutChartFrameV(area, chart);
    IgnoreError(ComputeBarRectsV(area, settings, chart));
  }
  ComputeBarChartBounds(area, settings, chart);
  chart.changed = 1;
}

void RelayoutColumnChart(ChartArea& area, ChartRecord& chart) {
  int width = 0, height = 0;
  if (FitPlotToFrame(area, SettingsOf(chart).horizontal != 0, width, height, chart))
    LayoutColumnChart(area, width, height, chart);
}

void RelayoutColumnChartAtSize(ChartArea& area, ChartRecord& chart) {
  LayoutColumnChart(area, chart.plot.Width(), chart.plot.Height(), chart);
}

void DrawColumnChart(ChartArea& area, ChartRecord& chart) {
  const ScopedDrawingState saved;
  // The caller's clip is kept, and each clip set below is combined with it rather than with the
  // one before.
  const Region clip = TbxGetClip();
  TbxPenNormal();
  SetChartForeColour(area, 0);
  const BarSettings settings = SettingsOf(chart);
  ClipToRectAndRegion(area, chart.bounds, clip);
  settings.horizontal ? DrawChartFrameH(area, chart) : DrawChartFrameV(area, chart);
  ClipToPlot(area, clip, chart);
  if (!chart.barRects.empty()) {
    const Chart2DPart* part = Part2D(chart);
    // A shadow in either direction is enough to draw the bars with depth.
    if (part && (part->shadowH != 0 || part->shadowV != 0))
      DrawColumnBarsDeep(area, settings, chart);
    else
      DrawColumnBarsFlat(area, chart);
  }
  // The clip widens from the plot back to the chart's bounds, since data labels and the legend may
  // lie outside the plot.
  ClipToRectAndRegion(area, chart.bounds, clip);
  if (DataLabelsShown(chart))
    DrawBarDataLabels(area, DataLabelMode::kDraw, 0, {}, nullptr, settings, chart);
  if (chart.legend.shown) DrawLegend(area, true, chart);
}

namespace {

Error LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) {
  LoadColumnTail(area, stored, chart);
  return kNoErr;
}

void FreeTail(ChartRecord& chart) { chart.barRects.clear(); }

Error AcceptData(ChartRecord& chart) {
  SetChartKindDefaults(chart);
  CheckValueTipSettings(chart);
  return kNoErr;
}

void CopyTail(const ChartRecord& source, ChartRecord& chart) {
  chart.tail = source.tail;
  // The rectangles go along with the settings, so the copy has bars to draw before any layout of
  // its own.
  chart.barRects = source.barRects;
}

// A fresh buffer of the kind's own size leaves the record's tail alone, even when that tail is
// longer.
std::optional<Bytes> StoredTail(ChartRecord& chart) {
  Bytes tail(kBarTailSize, 0);
  WriteBarSettings(SettingsOf(chart), tail);
  return tail;
}

void DrawPartOutlines(ChartArea& area, ChartRecord& chart) {
  MarkBarChartPart(area, SettingsOf(chart), chart);
}

Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) {
  // A failed replacement returns before the tables, range or layout are touched. Otherwise the
  // tables must match the new series before the layout uses them.
  if (const Error error = ReplaceChartData(area, 1, data, chart)) return error;
  SizeSeriesTables(area, chart);
  RecomputeRange(area, chart);
  return kNoErr;
}

// Only the bounds are renewed; the bar rectangles stay as the last full layout left them.
void Layout(ChartArea& area, ChartRecord& chart) {
  ComputeBarChartBounds(area, SettingsOf(chart), chart);
  chart.changed = 1;
}

uint8_t Horizontal(const ChartRecord& chart) { return SettingsOf(chart).horizontal; }

// The bars are stored in absolute coordinates, so they must shift by the same distance as the
// record or they would be drawn at the old place.
void Moved(Point delta, ChartRecord& chart) {
  for (Rect& bar : chart.barRects) bar = bar.Moved(delta);
}

int32_t HitTest(ChartArea& area, Point point, ChartRecord& chart) {
  return HitTestBarChart(area, point, SettingsOf(chart), chart);
}

// SetColumnOptions as the table calls it: a kind may put the values right; this one only reads
// them.
void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) {
  SetColumnOptions(area, values, chart);
}

}  // namespace

// Bars side by side, stacked or stacked to 100 %, upright or lying; their rectangles move with
// the record. The picture chart starts from this table.
extern constexpr Kind2D kColumnChartKind{
    .loadTail = LoadTail,
    .freeTail = FreeTail,
    .acceptData = AcceptData,
    .copyTail = CopyTail,
    .storedTail = StoredTail,
    .draw = DrawColumnChart,
    .drawPartOutlines = DrawPartOutlines,
    .recompute = RecomputeRange,
    .takeData = TakeData,
    .layout = Layout,
    .layOutAtSize = RelayoutColumnChartAtSize,
    .horizontal = Horizontal,
    .moved = Moved,
    .hitTest = HitTest,
    .getOptions = GetColumnOptions,
    .setOptions = SetOptions,
    .optionsDialog = DoColumnOptionsDialog,
    .valueTip = GetBarTipTarget,
};

Error HandleColumnChartMessage(ChartArea& area, int16_t message,
                               const ChartMessageArgument& argument, int32_t& result,
                               ChartRecord& chart) {
  // No part pictures.
  static constexpr KindMessageTable kMessages{
      .answered = kEveryKindMessage.Less({kChartGetPartPicture, kChartSetPartPicture})};
  // One static kind object serves every call; whatever differs between charts lives in the record.
  static const Chart2DKind kind{kColumnChartKind};
  return kMessages.Answer(kind, RelayoutColumnChart, area, message, argument, result, chart);
}

}  // namespace zq

/*
 * Turns chart data into points on two value scales: y uses the chart record's own scale fields,
 * and x uses a second set packed into the record's tail bytes. Code that needs the x scale unpacks
 * the tail with XYTailOf and works on that copy; a change lasts only once StoreXYTail packs it
 * back. A change of data or options flows the same way: check or correct the input, store the
 * tail, then lay out again through SizeXYPlot, which fits the x axis before the y axis and the
 * titles. The table kXY near the end connects these steps to the chart messages.
 */
#include "chartengine/kinds2d/xy_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/documents/chart_document.h"
#include "chart/host/host_dialogs.h"
#include "chartengine/chart_tables.h"
#include "chartengine/chart_values.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kind_routines.h"
#include "chartengine/kinds2d/chart_frame.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "chartengine/kinds2d/frame_layout.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/series_tables.h"
#include "foundation/numbers/extended_real.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/scoped.h"

namespace zq {
namespace {

constexpr double kXLabelSpacing = 16;
constexpr int kXLabelGap = 5;
constexpr int32_t kXYMenuBits = MenuBits({21});
// Index into the part's label blocks. Block 0 belongs to the horizontal axis, the same block that
// BuildXAxisScaleRef hands to the scale fitter.
constexpr size_t kCategoryLabels = 0;

// Set only while SizeXYPlot fits the x labels and null otherwise. The label routine receives just
// the chart, whose stored tail does not yet hold the scale being fitted.
XYTail* gTailBeingLaidOut = nullptr;

// Finds the array behind one axis of one series, or null when the chart has no such series. With
// paired series, series 1 takes x from chart.series[2] and y from chart.series[3]; with shared x,
// its y is chart.series[1] and x is the category array whatever the series.
const ChartDataArray* AxisArray(const ChartRecord& chart, bool sharedX, int axis, int32_t series) {
  const size_t index = sharedX ? size_t(series) : size_t(2 * series + (axis == 1 ? 1 : 0));
  if (axis == 0 && sharedX) return &chart.categories;
  return index < chart.series.size() ? &chart.series[index].values : nullptr;
}

// The scale kind that suits an element type, or -1 for a type that cannot be plotted. It never
// answers logarithmic, so a scale kind taken from the data is linear or date.
int ScaleKindOfElements(int16_t kind) {
  switch (kind) {
    case kValueReal:
    case kValueInteger:
    case kValueLongint:
    case kValueTime: return kScaleLinear;
    case kValueDate: return kScaleDate;
    default: return -1;
  }
}

// Accepts the data for the XY kinds and, when committing, takes the scale kinds of the arrays.
Error CheckXYKindChange(ChartRecord& chart, bool sharedX, bool commit, XYTail& tail) {
  // Tested before the series are counted, so unusable categories are reported as unusable data
  // even when there are too few series as well.
  if (sharedX && ScaleKindOfElements(chart.categories.kind) < 0) return kErrDataUnusable;
  // XYSeriesCount reads the sharing flag from a tail, so the proposed flag is tried on a copy. The
  // caller's tail stays as it was when the data is refused or commit is false.
  XYTail probe = tail;
  probe.sharedX = sharedX;
  if (XYSeriesCount(chart, probe) < 1) return kErrTooFewSeries;
  const int yKind = GetXYScaleKind(chart, sharedX, 1);
  const int xKind = GetXYScaleKind(chart, sharedX, 0);
  if (yKind < 0 || xKind < 0) return kErrDataUnusable;
  if (commit) {
    chart.scaleKind = uint8_t(yKind);
    tail.xScaleKind = uint8_t(xKind);
    tail.sharedX = sharedX;
  }
  return kNoErr;
}

// Matches the per-series tables to the number of plotted series, which is half the data series
// when they come in pairs. Call it whenever that number may have changed.
void SizeXYTables(ChartArea& area, ChartRecord& chart, const XYTail& tail) {
  const size_t count = size_t(XYSeriesCount(chart, tail));
  Chart2DPart& part = TwoDPart(chart);
  SetFillTableCount(ChartFillPalette(area), count, chart.seriesFills);
  SetPenTableCount(count, chart.seriesPens);
  SetFillTableCount({}, count, part.labelFills);
  SetTextAttributeTableCount(int32_t(count), part.labelTexts);
  // With shared x each data series is a plotted one and its name serves as it is; otherwise the
  // legend needs one name for each x and y pair.
  if (tail.sharedX)
    RefreshLegendEntries(chart.seriesNames, chart.legend.entries);
  else
    BuildPairedSeriesNames(chart.seriesNames, int32_t(count), chart.legend.entries);
  // Comes after the legend entries are rebuilt, since the fills are copied into those entries.
  CopyFillsToLegend(chart.seriesFills, chart.legend.entries);
}

// Reads values through both scale kinds, so these must be settled first. The y range goes into the
// record, the x range only into the tail, which the caller still has to store.
void TakeDataRanges(ChartRecord& chart, XYTail& tail) {
  GetXYDataRange(chart, tail, 1, chart.dataMinimum, chart.dataMaximum);
  GetXYDataRange(chart, tail, 0, tail.xDataMinimum, tail.xDataMaximum);
}

Error InitXYTail(ChartArea& area, ChartRecord& chart) {
  XYTail tail;
  // Must be read before the kind is overwritten two lines below; from then on only the tail's flag
  // tells that the x values come from the categories.
  const bool sharedX = chart.kind == kChartXYFromCategories;
  const Error error = CheckXYKindChange(chart, sharedX, true, tail);
  chart.kind = kChartXY;
  if (error) return error;
  SizeXYTables(area, chart, tail);
  if (XYSeriesCount(chart, tail) < 2) chart.tips.contents &= uint8_t(~2);
  Chart2DPart& part = TwoDPart(chart);
  chart.formatVersion = 2;
  part.shadowH = part.shadowV = 0;
  part.grids[1].shown = part.grids[3].shown = 0;
  TakeDataRanges(chart, tail);
  StoreXYTail(chart, tail);
  return kNoErr;
}

Error LoadXYTail(ChartArea& area, const Bytes& stored, ChartRecord& chart) {
  XYTail tail;
  // A failed read returns before the chart is touched. The stored data ranges are kept as read,
  // not computed again here.
  if (const Error error = ReadXYTail(stored, chart.tailOrder, tail)) return error;
  chart.kind = kChartXY;
  chart.formatVersion = 2;
  SizeXYTables(area, chart, tail);
  StoreXYTail(chart, tail);
  return kNoErr;
}

// Layout -------------------------------------------------------------------------------------

void LayoutXYChart(ChartArea& area, ChartRecord& chart) {
  Rect bounds = GetFramePartsRect(area, -1, chart);
  bounds = WithLegend(area, bounds, chart);
  chart.bounds = bounds;
  chart.changed = 1;
}

// Lays out the whole chart around a plot of the given size, placed at the origin; negative sizes
// count as 0. The order matters: the x scale is fitted into a local tail, that tail is stored, and
// the bounds are taken last, when the axes, labels and titles have their places.
void SizeXYPlot(ChartArea& area, int width, int height, ChartRecord& chart) {
  const ScopedTextState font;
  XYTail tail = XYTailOf(chart);
  Chart2DPart& part = TwoDPart(chart);
  chart.plot = {0, 0, std::max(0, height), std::max(0, width)};
  for (AxisBlock& axis : part.axes) axis.hitRect = {};
  for (LabelBlock& labels : part.labels) labels.rect = {};
  for (TitleBlock& title : part.titles) title.label.rect = {};

  AxisScaleRef ref;
  // From here ref points into the local tail and the chart's part, so the fitter's results land
  // there directly. It must not outlive either.
  BuildXAxisScaleRef(chart, tail, ref);
  PlaceValueAxisH(area, chart, &ref);
  Rect labels;
  {
    // The guard puts the old pointer back at the end of the block, so the global never outlives
    // the local tail it points to.
    const ScopedValue fitting(gTailBeingLaidOut, &tail);
    IgnoreError(FitValueLabels(area, DrawXAxisLabels, &labels, width, kXLabelSpacing, chart, &ref));
  }
  // Stored as soon as the fit is done: later steps that call XYTailOf would otherwise see the
  // previous x scale.
  StoreXYTail(chart, tail);
  const Rect below = GetFramePartsRect(area, kFramePlot | kFrameCategoryAxis, chart);
  PlaceLabelRectEnd(area, kXLabelGap, part.labels[kCategoryLabels], labels, below);

  PlaceValueAxisV(area, chart);
  LayoutValueLabelsV(area, height, chart);
  LayoutAxisTitle(area, false, 1, chart);
  LayoutAxisTitle(area, false, 0, chart);
  LayoutXYChart(area, chart);
}

void RelayoutXYToPlot(ChartArea& area, ChartRecord& chart) {
  SizeXYPlot(area, chart.plot.Width(), chart.plot.Height(), chart);
}

// When FitPlotToFrame answers false, the present layout is left alone.
void RelayoutXYChart(ChartArea& area, ChartRecord& chart) {
  int width = 0, height = 0;
  if (FitPlotToFrame(area, false, width, height, chart)) SizeXYPlot(area, width, height, chart);
}

void RecomputeXYChart(ChartArea& area, ChartRecord& chart) {
  XYTail tail = XYTailOf(chart);
  TakeDataRanges(chart, tail);
  // Has to precede the layout, because SizeXYPlot unpacks the tail from the record again and would
  // miss the new ranges.
  StoreXYTail(chart, tail);
  RelayoutXYToPlot(area, chart);
}

// Options: a point style outside 0..3 becomes 1, a line style outside 0..2 becomes 0, and a chart
// that would show nothing shows its points.
void SetXYOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) {
  // Missing options read as 0 and surplus ones are dropped. The resize comes before the references
  // are taken, as it may move the elements. Corrections are written through them, so the caller's
  // list ends up with the values in force: an empty list becomes 1, 0, 0.
  values.resize(3, 0);
  int16_t& point = values[0];
  int16_t& line = values[1];
  if (point < 0 || point > 3) point = 1;
  if (line < 0 || line > 2) line = 0;
  if (point == 0 && line == 0) point = 1;
  XYTail tail = XYTailOf(chart);
  tail.pointStyle = uint8_t(point);
  tail.lineStyle = uint8_t(line);
  tail.regressionShown = values[2] != 0;
  StoreXYTail(chart, tail);
  RelayoutXYToPlot(area, chart);
}

// The point and line styles by their radio groups, and the regression lines; OK only while the
// chart would show something.
bool DoXYOptionsDialog(ChartArea& area, ChartRecord& chart) {
  const ScopedPort port;
  const XYTail tail = XYTailOf(chart);
  const HostDialogRef dialog = OpenChartDialog("CT_XYOptions", kXYOptionsTitle);
  if (!dialog) return false;
  int point = tail.pointStyle <= kPointsStar ? int(tail.pointStyle) : int(kPointsCircle);
  int line = tail.lineStyle <= 3 ? int(tail.lineStyle) : int(kLinesNone);
  // Redraws the state of both radio groups from point and line. Buttons are numbered from 1 and
  // styles from 0, so point style 2 lights pRB3.
  const auto show = [&] {
    for (int n = 1; n <= 4; ++n)
      HostSetDialogItemValue(dialog, "pRB" + std::to_string(n), n == point + 1);
    for (int n = 1; n <= 3; ++n)
      HostSetDialogItemValue(dialog, "lRB" + std::to_string(n), n == line + 1);
    HostEnableDialogItem(dialog, "vOK", point != 0 || line != 0);
  };
  HostSetDialogItemValue(dialog, "vShowLine", tail.regressionShown);
  show();
  HostDialogStep step;
  do {
    step = HostDialogEventStep(dialog);
    const std::string_view hit = step.hit.View();
    if (!step.finished && !hit.empty() && hit.back() >= '1' && hit.back() <= '4') {
      if (HostItemNameEquals(hit, "pRB@")) point = hit.back() - '1';
      // The line group has only three buttons, so the digit 4 that the outer test lets through for
      // points is refused here.
      if (HostItemNameEquals(hit, "lRB@") && hit.back() <= '3') line = hit.back() - '1';
    }
    show();
  } while (!step.finished);
  const bool accepted = !step.cancelled;
  // The check box is read while the dialog is still open; the chart changes only after it has
  // closed, and only on acceptance.
  std::vector<int16_t> options{int16_t(point), int16_t(line),
                               int16_t(HostGetDialogItemValue(dialog, "vShowLine") != 0)};
  HostCloseDialog(dialog);
  if (accepted) SetXYOptions(area, options, chart);
  return accepted;
}

void ReadExtendedInto(ByteReader& in, double& value) { value = ReadExtended(in); }

}  // namespace

XYTail* XYTailBeingLaidOut() { return gTailBeingLaidOut; }

// Packs the fields one by one in their stored order, so the layout does not depend on how the
// compiler pads XYTail. ReadXYTail must follow the same sequence. The zero words hold the places
// of run-time slots and are skipped on reading.
Bytes WriteXYTail(const XYTail& tail, ByteOrder order) {
  ByteWriter out(order);
  out.U8(tail.xScaleKind);
  out.U8(tail.spare1);
  out.I16(tail.xCrossingCategory);
  out.Append(tail.xAutomatic);
  for (const double value :
       {tail.xDataMinimum, tail.xDataMaximum, tail.xAxisMinimum, tail.xAxisMaximum})
    WriteExtended(out, value);
  out.I16(tail.xMinorUnit);
  WriteExtended(out, tail.xMinorStep);
  out.I16(tail.xMajorUnit);
  WriteExtended(out, tail.xMajorStep);
  WriteExtended(out, tail.xPixelsPerUnit);
  WriteExtended(out, tail.xCrossingValue);
  out.U32(0);
  out.U8(tail.sharedX);
  out.U8(tail.spare2);
  out.U32(0);
  out.U32(0);
  out.U8(tail.pointStyle);
  out.U8(tail.lineStyle);
  out.U8(tail.regressionShown);
  out.U8(tail.spare3);
  return out.Finish();
}

// Fills a local tail and assigns it only at the end, so on an error the caller's tail is
// unchanged. Bytes past the first 110 are ignored.
Error ReadXYTail(ByteSpan stored, ByteOrder order, XYTail& tail) {
  if (stored.size() < kXYTailSize) return kErrChartReadPastEnd;
  ByteReader in(stored, order);
  XYTail read;
  read.xScaleKind = in.U8();
  read.spare1 = in.U8();
  read.xCrossingCategory = in.I16();
  for (uint8_t& flag : read.xAutomatic) flag = in.U8();
  ReadExtendedInto(in, read.xDataMinimum);
  ReadExtendedInto(in, read.xDataMaximum);
  ReadExtendedInto(in, read.xAxisMinimum);
  ReadExtendedInto(in, read.xAxisMaximum);
  read.xMinorUnit = in.I16();
  ReadExtendedInto(in, read.xMinorStep);
  read.xMajorUnit = in.I16();
  ReadExtendedInto(in, read.xMajorStep);
  ReadExtendedInto(in, read.xPixelsPerUnit);
  ReadExtendedInto(in, read.xCrossingValue);
  in.Skip(4);
  read.sharedX = in.U8();
  read.spare2 = in.U8();
  in.Skip(8);
  read.pointStyle = in.U8();
  read.lineStyle = in.U8();
  read.regressionShown = in.U8();
  read.spare3 = in.U8();
  if (!in.Ok()) return kErrChartReadPastEnd;
  // Unknown codes are replaced rather than refused: a point style of 7 becomes circles, a line
  // style of 3 becomes no line.
  if (read.xScaleKind > kScaleDate) read.xScaleKind = kScaleLinear;
  if (read.pointStyle > kPointsStar) read.pointStyle = kPointsCircle;
  if (read.lineStyle > kLinesArrowed) read.lineStyle = kLinesNone;
  tail = read;
  return kNoErr;
}

// With no stored tail, or one that cannot be read, the answer is a default XYTail: linear scale,
// automatic limits, circles. The result is a copy, so changing it does not change the chart.
XYTail XYTailOf(const ChartRecord& chart) {
  XYTail tail;
  if (chart.tail) IgnoreError(ReadXYTail(*chart.tail, chart.tailOrder, tail));
  return tail;
}

// The bytes and their order are replaced together; a reader would misread the numbers if one were
// set without the other.
void StoreXYTail(ChartRecord& chart, const XYTail& tail) {
  chart.tail = WriteXYTail(tail, kNativeOrder);
  chart.tailOrder = kNativeOrder;
}

// An odd series left over from the pairing is not counted: five data series make two plotted ones.
int32_t XYSeriesCount(const ChartRecord& chart, const XYTail& tail) {
  const int32_t series = int32_t(chart.series.size());
  return tail.sharedX ? series : series / 2;
}

// The first data series sets the count for all of them; with paired series that is the x array of
// the first pair.
int32_t XYPointCount(const ChartRecord& chart) {
  return chart.series.empty() ? 0 : ChartElementCount(chart.series.front().values);
}

// The value as plotted: on a logarithmic scale it is converted unless raw is set. A missing array
// or a result that is not finite gives 0, so sums and ranges built on it stay usable.
double GetXYValue(const ChartRecord& chart, const XYTail& tail, int axis, int32_t series,
                  int32_t point, bool raw) {
  const ChartDataArray* array = AxisArray(chart, tail.sharedX, axis, series);
  if (!array) return 0;
  const uint8_t kind = axis == 0 ? tail.xScaleKind : chart.scaleKind;
  const double value = GetChartDataValue(!raw && kind == kScaleLogarithmic, point, *array);
  return std::isfinite(value) ? value : 0;
}

// Only the first series is looked at; its element type stands for the whole axis.
int GetXYScaleKind(const ChartRecord& chart, bool sharedX, int axis) {
  const ChartDataArray* array = AxisArray(chart, sharedX, axis, 0);
  return array ? ScaleKindOfElements(array->kind) : -1;
}

void GetXYDataRange(const ChartRecord& chart, const XYTail& tail, int axis, double& minimum,
                    double& maximum) {
  const uint8_t kind = axis == 0 ? tail.xScaleKind : chart.scaleKind;
  // Number ranges start from 0 and so always include it: values 5 to 9 give 0 to 9. Dates start
  // from the first point instead, as a range reaching back to day 0 would squeeze the real dates
  // together.
  minimum = maximum = kind == kScaleDate ? GetXYValue(chart, tail, axis, 0, 0, false) : 0;
  const int32_t points = XYPointCount(chart);
  for (int32_t s = 0; s < XYSeriesCount(chart, tail); ++s)
    for (int32_t p = 0; p < points; ++p) {
      const double value = GetXYValue(chart, tail, axis, s, p, false);
      minimum = std::min(minimum, value);
      maximum = std::max(maximum, value);
    }
}

// One line per plotted series, in series order, or none when the option is off or there are no
// points. The slope is the covariance of x and y over the variance of x. For (1,2), (2,4), (3,6)
// the means are 2 and 4, the variance 2/3 and the covariance 28/3 - 8 = 4/3, giving slope 2 and
// intercept 0.
std::vector<RegressionLine> BuildRegressionLines(const ChartRecord& chart, const XYTail& tail) {
  std::vector<RegressionLine> lines;
  const int32_t points = XYPointCount(chart);
  if (!tail.regressionShown || points < 1) return lines;
  const double n = points;
  for (int32_t s = 0; s < XYSeriesCount(chart, tail); ++s) {
    double sumX = 0, sumY = 0;
    for (int32_t p = 0; p < points; ++p) {
      sumX += GetXYValue(chart, tail, 0, s, p, false);
      sumY += GetXYValue(chart, tail, 1, s, p, false);
    }
    RegressionLine line;
    line.meanX = sumX / n;
    const double meanY = sumY / n;
    double variance = 0, sumXY = 0;
    for (int32_t p = 0; p < points; ++p) {
      const double x = GetXYValue(chart, tail, 0, s, p, false);
      variance += (x - line.meanX) * (x - line.meanX);
      sumXY += x * GetXYValue(chart, tail, 1, s, p, false);
    }
    variance /= n;
    // Equal x values would make the slope a division by zero. A vertical line keeps slope and
    // intercept at 0 and is placed by meanX alone.
    if (variance == 0) {
      line.vertical = true;
    } else {
      const double covariance = sumXY / n - line.meanX * meanY;
      line.slope = covariance / variance;
      line.intercept = meanY - line.slope * line.meanX;
    }
    lines.push_back(line);
  }
  return lines;
}

// Limits, steps, units and the crossing value are passed as pointers so the fitter can write them
// back, while the flags and data range are copies. A change to the tail's automatic flags or data
// range afterwards therefore needs a new ref.
void BuildXAxisScaleRef(ChartRecord& chart, XYTail& tail, AxisScaleRef& ref) {
  Chart2DPart& part = TwoDPart(chart);
  ref = AxisScaleRef();
  ref.is2D = true;
  ref.scaleKind = tail.xScaleKind;
  ref.crossingCategory = tail.xCrossingCategory;
  ref.crossingValue = &tail.xCrossingValue;
  ref.automaticMinimum = tail.xAutomatic[0] != 0;
  ref.automaticMaximum = tail.xAutomatic[1] != 0;
  ref.automaticMinorStep = tail.xAutomatic[2] != 0;
  ref.automaticMajorStep = tail.xAutomatic[3] != 0;
  ref.dataMinimum = tail.xDataMinimum;
  ref.dataMaximum = tail.xDataMaximum;
  ref.axisMinimum = &tail.xAxisMinimum;
  ref.axisMaximum = &tail.xAxisMaximum;
  ref.minorUnit = &tail.xMinorUnit;
  ref.minorStep = &tail.xMinorStep;
  ref.majorUnit = &tail.xMajorUnit;
  ref.majorStep = &tail.xMajorStep;
  ref.pixelsPerUnit = &tail.xPixelsPerUnit;
  ref.valueAxis = &part.axes[0];
  ref.valueGrids = &part.grids[0];
  ref.valueLabels = &part.labels[0];
  // Seen from the x scale, the axis it crosses is the vertical one, block 1.
  ref.categoryAxis = &part.axes[1];
}

namespace {

// Truncated offsets, never below 0, saturated to the coordinates' range.
int Offset(double delta, double scale) {
  const double offset = delta * scale;
  // Written as a negated comparison so that a NaN, for which every comparison is false, also gives
  // 0.
  if (!(offset > 0)) return 0;
  return int(std::min(offset, 32767.0));
}

}  // namespace

// Both scales must have been fitted, as their minimum and pixels per unit are used here. With an x
// minimum of 10 and 4 pixels a unit, x = 25 lies 60 pixels right of the plot's left edge, or 60
// left of its right edge when the axis is reversed. Since v grows downward, y normally counts up
// from the bottom.
Point XYPointPosition(const ChartRecord& chart, const XYTail& tail, double x, double y) {
  const Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  const int dh = Offset(x - tail.xAxisMinimum, tail.xPixelsPerUnit);
  const int dv = Offset(y - chart.axisMinimum, chart.pixelsPerUnit);
  return {part.axes[0].reversed ? chart.plot.right - dh : chart.plot.left + dh,
          part.axes[1].reversed ? chart.plot.top + dv : chart.plot.bottom - dv};
}

namespace {

// No stored bytes means a chart that is new to this kind, whose tail is built from its data;
// otherwise the stored tail is taken over.
Error LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) {
  TwoDPart(chart);
  return stored ? LoadXYTail(area, *stored, chart) : InitXYTail(area, chart);
}

// Only tests the data, leaving both scale kinds as they are; InitXYTail is where they are taken.
// The defaults are set only after the data has passed.
Error AcceptData(ChartRecord& chart) {
  XYTail tail = XYTailOf(chart);
  if (const Error error =
          CheckXYKindChange(chart, chart.kind == kChartXYFromCategories, false, tail))
    return error;
  SetChartKindDefaults(chart);
  CheckValueTipSettings(chart);
  return kNoErr;
}

// Unpacks and repacks rather than copying bytes, so the copy is in native order whatever order the
// source was stored in.
void CopyTail(const ChartRecord& source, ChartRecord& chart) {
  StoreXYTail(chart, XYTailOf(source));
}

std::optional<Bytes> StoredTail(ChartRecord& chart) {
  return WriteXYTail(XYTailOf(chart), kNativeOrder);
}

// The tables are sized before the recomputation, whose layout works from the new series count and
// legend entries. If the data is refused, neither step runs.
Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) {
  if (const Error error = ReplaceChartData(area, 1, data, chart)) return error;
  SizeXYTables(area, chart, XYTailOf(chart));
  RecomputeXYChart(area, chart);
  return kNoErr;
}

std::vector<int16_t> GetOptions(const ChartRecord& chart) {
  const XYTail tail = XYTailOf(chart);
  return {tail.pointStyle, tail.lineStyle, tail.regressionShown};
}

void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) {
  SetXYOptions(area, values, chart);
  chart.changed = 1;
}

// Kinds 8 and 80 (its x values from the category array): points, lines and regression lines
// over two value axes; no shadow.
constexpr Kind2D kXY{
    .loadTail = LoadTail,
    .acceptData = AcceptData,
    .copyTail = CopyTail,
    .storedTail = StoredTail,
    .draw = DrawXYChart,
    .drawPartOutlines = MarkXYSelection,
    .recompute = RecomputeXYChart,
    .takeData = TakeData,
    .layout = LayoutXYChart,
    .layOutAtSize = RelayoutXYToPlot,
    .hitTest = HitTestXYChart,
    .getOptions = GetOptions,
    .setOptions = SetOptions,
    .optionsDialog = DoXYOptionsDialog,
    .menuBitsCleared = [](const ChartRecord&) { return kXYMenuBits; },
    .valueTip = [](ChartArea& area, ValueTipRequest& request,
                   ChartRecord& chart) { GetXYTipText(area, chart, request); },
};

}  // namespace

Error HandleXYChartMessage(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                           int32_t& result, ChartRecord& chart) {
  // No places of its own to move, no part pictures and no shadow.
  static constexpr KindMessageTable kMessages{
      .answered = kEveryKindMessage.Less({kChartMoved, kChartGetPartPicture, kChartSetPartPicture,
                                          kChartGetShadow, kChartSetShadow})};
  static const Chart2DKind kind{kXY};
  return kMessages.Answer(kind, RelayoutXYChart, area, message, argument, result, chart);
}

}  // namespace zq

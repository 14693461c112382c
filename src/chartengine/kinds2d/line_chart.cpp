/*
 * Lays out, draws, hit-tests and edits line charts and charts of markers alone, told apart by
 * chart.kind. Point positions are not stored: ComputeMarkerRects works them out from the plot, the
 * scale and the data whenever drawing, labels, selection marks or hit tests need them, so all of
 * these agree. The settings are single bytes in the record's tail, read by LineTailOf and written
 * by StoreLineTail. A change of options or data recomputes the value range first and then lays the
 * chart out at its present size. The table at the end connects the routines to the message
 * dispatch.
 */
#include "chartengine/kinds2d/line_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/documents/chart_document.h"
#include "chart/host/host_dialogs.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_tables.h"
#include "chartengine/chart_values.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kind_routines.h"
#include "chartengine/kinds2d/category_tail.h"
#include "chartengine/kinds2d/chart_frame.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "chartengine/kinds2d/frame_layout.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/label_texts.h"
#include "chartengine/series_tables.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"

namespace zq {
namespace {

constexpr int kMarkerHalf = 4;
constexpr int32_t kMarkersOnlyMenuBits = 0x2000000 | 0x200000;
constexpr int kLabelWidening = 10000;  // labels over or under a point have no width limit

int32_t Categories(const ChartRecord& chart) { return ChartElementCount(chart.categories); }
int32_t SeriesOf(const ChartRecord& chart) { return int32_t(chart.series.size()); }
// The record must hold a 2D part: std::get throws on any other, whereas ComputeMarkerRects answers
// such a record with an empty list.
Point ShadowOf(const ChartRecord& chart) {
  const Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  return {part.shadowH, part.shadowV};
}
// A shadow in either direction turns the lines into ribbons; a chart of markers alone has none.
bool Ribbons(const ChartRecord& chart) {
  return chart.kind == kChartLine && ShadowOf(chart) != Point{};
}

// A series beyond the table gets a fill of kind 0. That fallback is static, so the returned
// reference stays valid.
const FillAttributes& FillOf(const ChartRecord& chart, int32_t s) {
  static const FillAttributes kNone{.kind = 0};
  return size_t(s) < chart.seriesFills.size() ? chart.seriesFills[size_t(s)] : kNone;
}
const PenAttributes& PenOf(const ChartRecord& chart, int32_t s) {
  static const PenAttributes kNone{.kind = 0};
  return size_t(s) < chart.seriesPens.size() ? chart.seriesPens[size_t(s)] : kNone;
}

// Replaces the whole tail. The settings stand in bytes 4 to 7, where LineTailOf looks for them,
// and being single bytes they read alike in either byte order.
void StoreLineTail(ChartRecord& chart, const LineTail& tail) {
  chart.tail = Bytes{0, 0, 0, 0, tail.horizontal, tail.stackMode, tail.markers, tail.spare};
}

// Brings every table kept per series to the present number of series; it has to run after the
// series change and before a layout or drawing relies on the tables.
void SizeLineTables(ChartArea& area, ChartRecord& chart) {
  const size_t series = chart.series.size();
  Chart2DPart& part = TwoDPart(chart);
  SetFillTableCount(ChartFillPalette(area), series, chart.seriesFills);
  SetPenTableCount(series, chart.seriesPens);
  SetFillTableCount({}, series, part.labelFills);
  SetTextAttributeTableCount(int32_t(series), part.labelTexts);
  // The entries are renewed from the names first, so that the fills are copied into a legend that
  // already matches the series.
  RefreshLegendEntries(chart.seriesNames, chart.legend.entries);
  CopyFillsToLegend(chart.seriesFills, chart.legend.entries);
  if (series < 2) chart.tips.contents &= uint8_t(~2);
}

// Labels -------------------------------------------------------------------------------------

enum class LabelMode { kDraw, kMark, kFind, kMeasure };

// One walk over the labels serves four purposes, so drawn, marked, found and measured rectangles
// agree. onlySeries counts from 1 and matters to kMark alone; kFind answers a series from 1, which
// leaves 0 for no hit.
int32_t DrawPointDataLabels(ChartArea& area, LabelMode mode, Rect* united, Point point,
                            int32_t onlySeries, ChartRecord& chart) {
  const LineTail tail = LineTailOf(chart);
  const std::vector<Rect> markers = ComputeMarkerRects(chart);
  Chart2DPart& part = TwoDPart(chart);
  const Point shadow = ShadowOf(chart);
  const int32_t series = SeriesOf(chart);
  const ScopedTextState font;
  const ScopedColours colours;
  for (int32_t s = 0; s < series; ++s) {
    if (mode == LabelMode::kMark && s + 1 != onlySeries) continue;
    // The text attributes are set in every mode, because the font decides a label's measures as
    // well as its look.
    if (size_t(s) < part.labelTexts.size()) ApplyTextAttributes(area, part.labelTexts[size_t(s)]);
    const FontInfo info = TbxGetFontInfo();
    const LabelMetrics metrics{info.ascent, info.ascent + info.descent};
    const FillAttributes* fill =
        size_t(s) < part.labelFills.size() ? &part.labelFills[size_t(s)] : nullptr;
    for (int32_t c = 0; c < Categories(chart); ++c) {
      // The markers run category by category with the series inside: with 3 series, category 2 and
      // series 1 (both from 0) are found at 2 * 3 + 1 = 7.
      const size_t at = size_t(c) * size_t(series) + size_t(s);
      if (at >= markers.size()) break;
      Rect rect = markers[at].Moved(shadow);
      // An upright chart's label would otherwise be held to the marker's 8 pixels; a negative
      // inset widens the rectangle on both sides.
      if (!tail.horizontal) rect = rect.Inset(-kLabelWidening, 0);
      const std::string text = BuildDataLabelText(area, c, s, chart).value_or(std::string());
      const Rect label =
          DrawBarDataLabel(area, false, tail.horizontal != 0, mode == LabelMode::kDraw, text,
                           metrics, fill, rect, chart);
      switch (mode) {
        case LabelMode::kMark: PaintRectHandles(area, label); break;
        case LabelMode::kFind:
          if (label.Contains(point)) return s + 1;
          break;
        case LabelMode::kMeasure:
          // The first label replaces the empty start value, so the union does not stretch to the
          // origin.
          if (united) *united = united->IsEmpty() ? label : united->Union(label);
          break;
        case LabelMode::kDraw: break;
      }
    }
  }
  return 0;
}

bool DataLabelsShown(const ChartRecord& chart) {
  return std::get<Chart2DPart>(chart.part).dataLabels.position != 0;
}

// Layout -------------------------------------------------------------------------------------

void ComputeLineChartBounds(ChartArea& area, ChartRecord& chart) {
  // All bits of -1 are set, which asks for every part of the frame.
  Rect bounds = GetFramePartsRect(area, -1, chart);
  if (DataLabelsShown(chart)) {
    Rect labels;
    // Measuring places the labels by the marker positions, so the plot and the scale must be
    // settled before the bounds are computed.
    DrawPointDataLabels(area, LabelMode::kMeasure, &labels, {}, 0, chart);
    bounds = bounds.Union(labels);
  }
  bounds = WithLegend(area, bounds, chart);
  chart.bounds = bounds;
}

void LayoutLineChart(ChartArea& area, int width, int height, ChartRecord& chart) {
  // A negative size becomes 0, so the plot is never turned inside out.
  chart.plot = {0, 0, std::max(0, height), std::max(0, width)};
  if (LineTailOf(chart).horizontal)
    LayoutChartFrameH(area, chart);
  else
    LayoutChartFrameV(area, chart);
  // The bounds come last, because laying out the frame moves the labels and titles and may change
  // the value scale.
  ComputeLineChartBounds(area, chart);
  chart.changed = 1;
}

void RelayoutLineChartAtSize(ChartArea& area, ChartRecord& chart) {
  LayoutLineChart(area, chart.plot.Width(), chart.plot.Height(), chart);
}

void RelayoutLineChart(ChartArea& area, ChartRecord& chart) {
  int width = 0, height = 0;
  // A layout runs only when the fitted size differs from the present one.
  if (FitPlotToFrame(area, LineTailOf(chart).horizontal != 0, width, height, chart))
    LayoutLineChart(area, width, height, chart);
}

// Drawing ------------------------------------------------------------------------------------

Point Centre(const Rect& marker) { return marker.Centre(); }

// Draws the series' lines or ribbons, or finds the series (from 1) whose line passes the point.
int32_t DrawLineSeries(ChartArea& area, const Point* hit, const ChartRecord& chart,
                       const std::vector<Rect>& markers) {
  const int32_t series = SeriesOf(chart), categories = Categories(chart);
  const Point shadow = ShadowOf(chart);
  const bool ribbons = Ribbons(chart);
  for (int32_t n = 0; n < series; ++n) {
    // Hit testing goes from the last series back to the first, because later series are drawn over
    // earlier ones: with 3 series the order is 2, 1, 0.
    const int32_t s = hit ? series - 1 - n : n;
    const FillAttributes& fill = FillOf(chart, s);
    const PenAttributes& pen = PenOf(chart, s);
    if (!ribbons && !hit && pen.kind != 0) ApplyPenAttributes(area, pen);
    Point previous;
    for (int32_t c = 0; c < categories; ++c) {
      const size_t at = size_t(c) * size_t(series) + size_t(s);
      if (at >= markers.size()) break;
      const Point point = Centre(markers[at]);
      // The first category only gives the starting point, so a chart with one category has no line
      // to draw or to hit.
      if (c == 0) {
        if (!ribbons && !hit) ChartMoveTo(area, point.h, point.v);
        previous = point;
        continue;
      }
      if (ribbons) {
        Pattern pattern;
        // The ribbon's face is filled before its outline is drawn below, so the fill does not
        // cover the edge.
        if (!hit && ApplyFillAttributes(area, fill, pattern))
          FillShadowEdge(area, previous.h, previous.v, point.h, point.v, shadow.h, shadow.v,
                         pattern);
        if (hit) {
          TbxOpenRgn();
          // The ribbon between two points is a parallelogram: from (10, 50) to (40, 30) with
          // shadow (6, -6) its corners are (10, 50), (16, 44), (46, 24) and (40, 30). The open
          // region collects this outline instead of painting it.
          TbxFramePoly(Polygon{{previous, previous + shadow, point + shadow, point, previous}});
          if (TbxCloseRgn().Contains(*hit)) return s + 1;
        } else if (pen.kind != 0) {
          // The series' pen only decides whether there is an outline; the outline itself is drawn
          // with the default pen.
          ApplyPenAttributes(area, PenAttributes());
          DrawShadowEdge(area, previous.h, previous.v, point.h, point.v, shadow.h, shadow.v);
        }
      } else if (hit) {
        if (PointNearSegment(*hit, previous.h, previous.v, point.h, point.v)) return s + 1;
      } else {
        // A series with a fill is drawn one pixel wide in the fill's colour.
        Pattern pattern;
        if (ApplyFillAttributes(area, fill, pattern) || pen.kind != 0)
          ChartLineTo(area, point.h, point.v);
      }
      previous = point;
    }
    // The pen size goes back to one pixel after each series, so a wide pen does not carry over to
    // the next.
    if (!hit) SetChartPenSize(area, 1, 1);
  }
  return 0;
}

void DrawLineMarkers(ChartArea& area, const ChartRecord& chart, const std::vector<Rect>& markers) {
  const int32_t series = SeriesOf(chart);
  // Without series the remainder below would divide by zero.
  if (series < 1) return;
  for (size_t at = 0; at < markers.size(); ++at) {
    Pattern pattern;
    // The remainder gives the series: marker 7 of a chart with 3 series belongs to series 1,
    // counted from 0.
    if (ApplyFillAttributes(area, FillOf(chart, int32_t(at % size_t(series))), pattern))
      TbxFillRect(markers[at], pattern);
    // Every marker gets an outline in the default pen, even when its series has no fill.
    ApplyPenAttributes(area, PenAttributes());
    FrameRectLines(area, markers[at]);
  }
  SetChartPenSize(area, 1, 1);
}

void DrawLineChart(ChartArea& area, ChartRecord& chart) {
  const LineTail tail = LineTailOf(chart);
  const ScopedDrawingState saved;
  const Region clip = TbxGetClip();
  TbxPenNormal();
  TbxForeColor(ClassicColour::kBlack);
  ClipToRectAndRegion(area, chart.bounds, clip);
  tail.horizontal ? DrawChartFrameH(area, chart) : DrawChartFrameV(area, chart);
  ClipToPlot(area, clip, chart);
  const std::vector<Rect> markers = ComputeMarkerRects(chart);
  // The lines go first, so that the markers lie on top of them.
  if (chart.kind == kChartLine) DrawLineSeries(area, nullptr, chart, markers);
  // Kind 5 shows its markers whatever the tail says. A line chart shows them only without a shadow
  // and with the marker setting at 1.
  if (chart.kind == kChartMarkers || (ShadowOf(chart) == Point{} && tail.markers == 1))
    DrawLineMarkers(area, chart, markers);
  // Lines and markers were clipped to the plot; labels and legend may reach beyond it, so the clip
  // widens to the bounds again.
  ClipToRectAndRegion(area, chart.bounds, clip);
  if (DataLabelsShown(chart)) DrawPointDataLabels(area, LabelMode::kDraw, nullptr, {}, 0, chart);
  if (chart.legend.shown) DrawLegend(area, true, chart);
}

// The marker under the point: its category and series (from 0), or none.
bool FindMarkerAtPoint(const ChartRecord& chart, const std::vector<Rect>& markers, Point point,
                       int32_t& category, int32_t& series, Rect& rect) {
  const int32_t count = SeriesOf(chart);
  for (size_t at = 0; at < markers.size(); ++at)
    if (markers[at].Contains(point)) {
      // A marker in the list implies at least one series, so the division is defined. With 3
      // series, marker 7 is category 2 and series 1, both from 0.
      category = int32_t(at / size_t(count));
      series = int32_t(at % size_t(count));
      rect = markers[at];
      return true;
    }
  return false;
}

int32_t HitTestLineChart(ChartArea& area, Point point, ChartRecord& chart) {
  const LineTail tail = LineTailOf(chart);
  int16_t index = 0;
  // The legend, axis labels, titles and axes are asked first because they may lie outside the
  // plot; past the plot test below, only points inside it remain.
  if (HitTestLegend(area, point, chart)) return MakePartId(kPartLegend, 0);
  if (HitTestLabelBlocks2D(area, index, point, chart)) return MakePartId(kPartAxisLabels, index);
  if (HitTestTitleBlocks2D(area, index, point, chart)) return MakePartId(kPartAxisTitle, index);
  if (HitTestAxes2D(area, index, point, chart)) return MakePartId(kPartAxis, index);
  if (!chart.plot.Contains(point)) return 0;
  // From here the tests run from the most specific part to the most general: data label, marker,
  // line, grid, and at last the plot itself.
  if (DataLabelsShown(chart))
    if (const int32_t s = DrawPointDataLabels(area, LabelMode::kFind, nullptr, point, 0, chart))
      return MakePartId(kPartDataLabels, int16_t(s));
  const std::vector<Rect> markers = ComputeMarkerRects(chart);
  int32_t category = 0, series = 0;
  Rect rect;
  if (ShadowOf(chart) == Point{} && tail.markers != 0 &&
      FindMarkerAtPoint(chart, markers, point, category, series, rect))
    return MakePartId(kPartSeries, int16_t(series + 1));
  if (chart.kind == kChartLine) {
    // The line test may record ribbon outlines with the pen, so the pen's state is put back on
    // leaving.
    const ScopedPen pen;
    if (const int32_t s = DrawLineSeries(area, &point, chart, markers))
      return MakePartId(kPartSeries, int16_t(s));
  }
  int16_t partClass = 0;
  if (tail.horizontal ? HitTestChartGridH(area, partClass, index, point, chart)
                      : HitTestChartGridV(area, partClass, index, point, chart))
    return MakePartId(partClass, index);
  return MakePartId(kPartPlot, 0);
}

void MarkLineChartPart(ChartArea& area, ChartRecord& chart) {
  const int16_t index = PartIndexOf(chart.selectedPart);
  switch (PartClassOf(chart.selectedPart)) {
    case kPartSeries: {
      const std::vector<Rect> markers = ComputeMarkerRects(chart);
      const int32_t series = SeriesOf(chart);
      // The series check stands in the loop's condition, ahead of the remainder, so an empty chart
      // divides by nothing. Every marker of the selected series gets handles.
      for (size_t at = 0; series > 0 && at < markers.size(); ++at)
        if (int32_t(at % size_t(series)) + 1 == index) PaintRectHandles(area, markers[at]);
      break;
    }
    case kPartDataLabels:
      DrawPointDataLabels(area, LabelMode::kMark, nullptr, {}, index, chart);
      break;
    default: DrawPartSelectionMarks(area, LineTailOf(chart).horizontal != 0, chart); break;
  }
}

Error InitLineTail(ChartArea& area, ChartRecord& chart) {
  SizeLineTables(area, chart);
  chart.formatVersion = 2;
  Chart2DPart& part = TwoDPart(chart);
  // Markers alone have no shadow, in keeping with HasShadow; a leftover one would also shift their
  // data labels.
  if (chart.kind == kChartMarkers) part.shadowH = part.shadowV = 0;
  StoreLineTail(chart, LineTail());
  SetCategoryDefaults(area, false, chart);
  return kNoErr;
}

void SetLineOptions(ChartArea& area, const std::vector<int16_t>& values, ChartRecord& chart) {
  LineTail tail = LineTailOf(chart);
  // A missing or negative value keeps the old orientation, and any positive one means horizontal.
  if (!values.empty() && values[0] >= 0) tail.horizontal = values[0] != 0;
  if (values.size() > 1 && (values[1] == 0 || values[1] == 1)) tail.stackMode = uint8_t(values[1]);
  if (values.size() > 2) tail.markers = uint8_t(values[2]);
  // The tail is stored before the layout, because LayoutLineChart reads the orientation back from
  // the record.
  StoreLineTail(chart, tail);
  RecomputeChartDataRange(area, tail.stackMode, chart);
  RelayoutLineChartAtSize(area, chart);
}

// Markers only (kind 5), lines (kind 4), or lines with markers.
bool DoLineOptionsDialog(ChartArea& area, ChartRecord& chart) {
  const ScopedPort port;
  LineTail tail = LineTailOf(chart);
  const HostDialogRef dialog = OpenChartDialog("ct_LineChartOptions", kLineOptionsTitle);
  if (!dialog) return false;
  HostSetDialogItemValue(dialog, "vStack", tail.stackMode != 0);
  HostSetDialogItemValue(dialog, "vHoriz", tail.horizontal);
  // Stacking adds values up, and dates have no sum.
  HostEnableDialogItem(dialog, "vStack", chart.scaleKind != kScaleDate);
  // The chart's kind and its marker setting together make one of three choices: 1 is markers
  // alone, 2 lines alone, 3 lines with markers.
  int button = chart.kind == kChartMarkers ? 1 : tail.markers == 0 ? 2 : 3;
  const auto showButton = [&] {
    // Rewriting all three buttons on each choice keeps exactly one of them on.
    for (int n = 1; n <= 3; ++n)
      HostSetDialogItemValue(dialog, "vRb" + std::to_string(n), n == button);
  };
  showButton();
  HostDialogStep step;
  do {
    step = HostDialogEventStep(dialog);
    const std::string_view hit = step.hit.View();
    if (!step.finished && HostItemNameEquals(hit, "vRb@") && !hit.empty() && hit.back() >= '1' &&
        hit.back() <= '3') {
      // The last character of the item's name is the choice: a hit on vRb3 gives 3.
      button = hit.back() - '0';
      showButton();
    }
  } while (!step.finished);
  const bool accepted = !step.cancelled;
  if (accepted) {
    // The two check boxes are not followed during the loop, so they have to be read before the
    // dialog closes.
    tail.stackMode = HostGetDialogItemValue(dialog, "vStack") != 0;
    tail.horizontal = HostGetDialogItemValue(dialog, "vHoriz") != 0;
  }
  HostCloseDialog(dialog);
  if (accepted) {
    // The choice may change the chart's kind as well as its tail: button 1 makes it a marker
    // chart, 2 and 3 a line chart.
    chart.kind = button == 1 ? kChartMarkers : kChartLine;
    tail.markers = button != 2;
    StoreLineTail(chart, tail);
    RecomputeChartDataRange(area, tail.stackMode, chart);
    RelayoutLineChartAtSize(area, chart);
  }
  return accepted;
}

}  // namespace

// An absent or short tail gives the defaults of LineTail. Any stack mode other than 1 reads as 0,
// and any nonzero orientation byte as 1.
LineTail LineTailOf(const ChartRecord& chart) {
  LineTail tail;
  if (chart.tail && chart.tail->size() >= kLineTailSize) {
    const Bytes& bytes = *chart.tail;
    tail.horizontal = bytes[4] != 0;
    tail.stackMode = bytes[5] == 1 ? 1 : 0;
    tail.markers = bytes[6];
    tail.spare = bytes[7];
  }
  return tail;
}

std::vector<Rect> ComputeMarkerRects(const ChartRecord& chart) {
  std::vector<Rect> markers;
  const auto* part = std::get_if<Chart2DPart>(&chart.part);
  if (!part) return markers;
  const LineTail tail = LineTailOf(chart);
  const int32_t categories = Categories(chart), series = SeriesOf(chart);
  if (categories < 1 || series < 1) return markers;
  markers.reserve(size_t(categories) * size_t(series));
  const bool horizontal = tail.horizontal != 0;
  const bool reversedCategories = part->axes[0].reversed != 0;
  const bool reversedValues = part->axes[1].reversed != 0;
  const Rect& plot = chart.plot;
  // Each category takes an equal share of the axis, in 16.16 so that fractions of a pixel are not
  // lost from one to the next.
  Fixed slot = TbxFixRatio(horizontal ? plot.Height() : plot.Width(), categories);
  int64_t position = 0;  // a stored plot may reach the ends of the 16.16 range
  if (!horizontal) {
    position = IntToFixed(reversedCategories ? plot.right : plot.left);
    // A reversed axis starts at the opposite edge and steps backwards. On a lying chart the normal
    // direction is upwards from the bottom, hence the opposite test there.
    if (reversedCategories) slot = -slot;
  } else {
    position = IntToFixed(reversedCategories ? plot.top : plot.bottom);
    if (!reversedCategories) slot = -slot;
  }
  // Half a slot leads to the middle of the first category: 300 pixels and 3 categories give 50,
  // 150 and 250.
  position += slot / 2;
  const bool logarithmic = chart.scaleKind == kScaleLogarithmic;
  for (int32_t c = 0; c < categories; ++c) {
    const int along = FixRound(Saturated(position));
    // The running sums start again in each category and keep the signs apart, so negative values
    // stack downwards on their own: 3, -2 and 4 are placed at 3, -2 and 7.
    double positive = 0, negative = 0;
    for (int32_t s = 0; s < series; ++s) {
      double v = GetChartDataValue(logarithmic, c, chart.series[size_t(s)].values);
      // A value that is not finite counts as 0; added to a running sum it would spoil every later
      // series of the category.
      if (!std::isfinite(v)) v = 0;
      if (tail.stackMode) v = v < 0 ? (negative += v) : (positive += v);
      const double d = (v - chart.axisMinimum) * chart.pixelsPerUnit;
      // With a minimum of 10 and 2 pixels per unit, 25 lies 30 pixels along the axis. Values below
      // the minimum stay at its start, and the cap comes before the conversion, since a double too
      // large for an int has no defined result.
      const int offset = d > 0 ? int(std::min(d, 32767.0)) : 0;
      const Point centre =
          horizontal ? Point{reversedValues ? plot.right - offset : plot.left + offset, along}
                     : Point{along, reversedValues ? plot.top + offset : plot.bottom - offset};
      // Each pair of category and series gets a marker, even without a usable value; skipping one
      // would shift the index that the other routines compute. The centre (50, 30) gives top 26,
      // left 46, bottom 34, right 54.
      markers.push_back({centre.v - kMarkerHalf, centre.h - kMarkerHalf, centre.v + kMarkerHalf,
                         centre.h + kMarkerHalf});
    }
    position += slot;
  }
  return markers;
}

namespace {

// Reading and writing back puts the bytes in order: a stack mode of 2 becomes 0, an orientation
// byte of 7 becomes 1, and an absent tail becomes the defaults.
void RewriteLineTail(ChartRecord& chart) { StoreLineTail(chart, LineTailOf(chart)); }

Error LoadLineTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) {
  static constexpr CategoryTailKind kTail{.tailSize = kLineTailSize,
                                          .initTail = InitLineTail,
                                          .rewriteTail = RewriteLineTail,
                                          .sizeTables = SizeLineTables};
  return LoadCategoryTail(kTail, area, stored, chart);
}

Error AcceptData(ChartRecord& chart) {
  SetChartKindDefaults(chart);
  CheckValueTipSettings(chart);
  return kNoErr;
}

void CopyLineTail(const ChartRecord& source, ChartRecord& chart) {
  // The copy goes through the decoded settings, so it gets a full tail even when the source has
  // none.
  StoreLineTail(chart, LineTailOf(source));
}

std::optional<Bytes> GetLineRawTail(ChartRecord& chart) {
  // The record's own tail is rewritten too, so what is stored and what stays in memory are the
  // same bytes.
  StoreLineTail(chart, LineTailOf(chart));
  return chart.tail;
}

void Recompute(ChartArea& area, ChartRecord& chart) {
  RecomputeChartDataRange(area, LineTailOf(chart).stackMode, chart);
  RelayoutLineChartAtSize(area, chart);
}

Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) {
  // On failure the tables, range and layout are left alone. After a success the tables are sized
  // first, because the layout works with the new series.
  if (const Error error = ReplaceChartData(area, 1, data, chart)) return error;
  SizeLineTables(area, chart);
  Recompute(area, chart);
  return kNoErr;
}

void Layout(ChartArea& area, ChartRecord& chart) {
  // Bounds are all there is to renew here, since no marker rectangles are kept.
  ComputeLineChartBounds(area, chart);
  chart.changed = 1;
}

uint8_t Horizontal(const ChartRecord& chart) { return LineTailOf(chart).horizontal; }

std::vector<int16_t> GetOptions(const ChartRecord& chart) {
  const LineTail tail = LineTailOf(chart);
  // The spare byte is left out, and SetLineOptions reads the same three positions.
  return {tail.horizontal, tail.stackMode, tail.markers};
}

void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) {
  SetLineOptions(area, values, chart);
  chart.changed = 1;
}

bool HasShadow(const ChartRecord& chart) { return chart.kind != kChartMarkers; }

void ValueTip(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) {
  // Tips belong to markers: with a shadow or with the marker setting at 0 the request is returned
  // unchanged.
  if (ShadowOf(chart) != Point{} || LineTailOf(chart).markers == 0) return;
  int32_t category = 0, series = 0;
  Rect rect;
  if (!FindMarkerAtPoint(chart, ComputeMarkerRects(chart), request.point, category, series, rect))
    return;
  // The request counts categories and series from 1, while the text builder below takes them from
  // 0.
  request.category = int16_t(category + 1);
  request.series = int16_t(series + 1);
  request.mark = rect;
  BuildValueTipText(area, chart, chart.tips, category, series, request.text);
}

int32_t MenuBitsCleared(const ChartRecord& chart) {
  return chart.kind == kChartMarkers ? kMarkersOnlyMenuBits : 0;
}

// Kinds 4 (lines) and 5 (the markers alone, which have no shadow).
constexpr Kind2D kLine{
    .loadTail = LoadLineTail,
    .acceptData = AcceptData,
    .copyTail = CopyLineTail,
    .storedTail = GetLineRawTail,
    .draw = DrawLineChart,
    .drawPartOutlines = MarkLineChartPart,
    .recompute = Recompute,
    .takeData = TakeData,
    .layout = Layout,
    .layOutAtSize = RelayoutLineChartAtSize,
    .horizontal = Horizontal,
    .hitTest = HitTestLineChart,
    .getOptions = GetOptions,
    .setOptions = SetOptions,
    .optionsDialog = DoLineOptionsDialog,
    .menuBitsCleared = MenuBitsCleared,
    .hasShadow = HasShadow,
    .valueTip = ValueTip,
};

}  // namespace

Error HandleLineChartMessage(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                             int32_t& result, ChartRecord& chart) {
  // No part pictures; a chart of markers alone has no shadow (HasShadow).
  static constexpr KindMessageTable kMessages{
      .answered = kEveryKindMessage.Less({kChartGetPartPicture, kChartSetPartPicture})};
  // Both line kinds share this one object; routines that treat them differently look at chart.kind
  // on each call.
  static const Chart2DKind kind{kLine};
  return kMessages.Answer(kind, RelayoutLineChart, area, message, argument, result, chart);
}

}  // namespace zq

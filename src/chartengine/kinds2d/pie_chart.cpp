/*
 * Draws, lays out, hit-tests and edits a pie with one slice a category. The kind table kPie and
 * HandlePieChartMessage route chart messages to the routines here. The pie's geometry lives in the
 * chart as a byte tail: a routine decodes it with PieTailOf, works on that copy, and writes
 * changes back with StoreTail. BuildPieSlices turns the data into whole-degree slices,
 * SizePieToPlot gives the pie its radius and centre, and ComputePieBounds then gathers what the
 * drawing covers. Frame fitting reads those bounds, so they must be up to date before
 * LayoutPieChart runs.
 */
#include "chartengine/kinds2d/pie_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "chart/documents/chart_document.h"
#include "chart/host/host_dialogs.h"
#include "chart/text/chart_value_text.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/chart_tables.h"
#include "chartengine/chart_values.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kind_routines.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "chartengine/kinds2d/polar_point.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/label_texts.h"
#include "chartengine/scales/value_scale.h"
#include "chartengine/series_tables.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/scoped.h"
#include "platform/ui/events.h"

namespace zq {
namespace {

// One stored slice: four bytes of explosion, two of start offset and two of sweep, as WritePieTail
// writes them. ReadPieTail checks the slice count against this size.
constexpr size_t kSliceSize = 8;
// A slice starts within two turns of the pie's start either way and sweeps one turn at most.
constexpr int16_t kMostStartOffset = 720;
constexpr int16_t kMostSweep = 360;
constexpr int kLeastPieSide = 10;
constexpr int kWedgeStepsPerTurn = 48;
constexpr int kLeastOutlineSteps = 10;
constexpr int kLeastBoundsSteps = 2;
// Side of the square given to the label drawing as its anchor. The square is centred on the
// label's point, so a label centred in it is centred on the point too.
constexpr int kLabelAnchorSize = 1000;
constexpr size_t kLongestLabelFormat = 255;
constexpr int32_t kPieMenuBits = MenuBits(
    {11, 12, 14, 15, 17, 18, 21});  // labels are centred on their point, whatever their size

// Data-label positions of the pie.
enum PieLabelPosition : uint8_t {
  // These are the stored values. The label settings at the interface number the positions
  // differently, and GetPieLabelSettings and SetPieLabelSettings translate between the two.
  kLabelsNone = 0,
  kLabelsOutside = 1,
  kLabelsInside = 4,
  kLabelsOnEdge = 7,
};
// The interface counts the contents from 1, so category is 2 here and 3 in a DataLabelBlock.
enum PieLabelContent : uint8_t {
  kLabelValue = 0,
  kLabelPercent = 1,
  kLabelCategory = 2,
  kLabelValueAndPercent = 3,
  kLabelCategoryAndPercent = 4,
};

// The bytes and their order change together, because PieTailOf decodes the tail by tailOrder.
// Setting one without the other would make later reads swap the fields wrongly.
void StoreTail(ChartRecord& chart, const PieTail& tail) {
  chart.tail = WritePieTail(tail, kNativeOrder);
  chart.tailOrder = kNativeOrder;
}

int32_t CategoryCount(const ChartRecord& chart) { return ChartElementCount(chart.categories); }

// The slice's values, read as the chart's scale reads them.
double SliceValue(const ChartRecord& chart, int32_t category) {
  return SumChartSeriesValues(chart, category);
}

// Slices hold offsets from the pie's start, so turning the pie means changing startAngle alone.
// With a start angle of 90 and an offset of 120 the slice begins at 210 degrees, in 16.16.
Fixed SliceStart(const PieTail& tail, const ChartPieSlice& slice) {
  return IntToFixed(tail.startAngle + slice.startOffset);
}

// Where the slice's centre lies once it is pulled out.
Point ExplodedCentre(const PieTail& tail, const ChartPieSlice& slice) {
  const Point centre{tail.centreH, tail.centreV};
  if (slice.explosion == 0) return centre;
  // The explosion is a 16.16 fraction of the radius, so a pulled-out slice keeps its proportion
  // when the pie is resized. With a radius of 100 and an explosion of 0.25 the centre moves 25
  // pixels along the slice's middle angle.
  const Fixed distance = TbxFixMul(tail.radius, slice.explosion);
  const Fixed middle = SliceStart(tail, slice) + TbxFixRatio(slice.sweep, 2);
  return centre + PolarPoint(middle, distance);
}

// The number of chords that stand in for the arc, at 7.5 degrees each and no fewer than the given
// least. A sweep of 90 gives 12; a sweep of 30 gives 4, which WedgeOutline raises to 10. The
// absolute value is taken because a sweep can be negative.
int WedgeSteps(int sweep, int least) {
  return std::max(least, std::abs(sweep) * kWedgeStepsPerTurn / 360);
}

// The outline of a wedge, from its end back to its start; a whole turn has no edges to the
// centre.
Polygon WedgeOutline(Point centre, Fixed radius, Fixed start, int sweep) {
  const int steps = WedgeSteps(sweep, kLeastOutlineSteps);
  // The step has the sweep's sign, so walking back by it reaches the start for negative sweeps as
  // well. A 90 degree wedge has 15 points: the centre, the end of the arc, 12 steps back, and the
  // centre again.
  const Fixed step = TbxFixRatio(sweep, steps);
  const bool whole = std::abs(sweep) >= 360;
  Fixed angle = start + IntToFixed(sweep);
  const Point end = centre + PolarPoint(angle, radius);
  Polygon outline;
  if (!whole) outline.points.push_back(centre);
  outline.points.push_back(end);
  for (int n = 0; n < steps; ++n) {
    angle -= step;
    outline.points.push_back(centre + PolarPoint(angle, radius));
  }
  // Closes the outline. A whole turn goes back to the exact first point, not to the last stepped
  // one, so rounding in the steps leaves no gap.
  outline.points.push_back(whole ? end : centre);
  return outline;
}

// Takes the extremes of the centre and of points along the arc. Starting from the centre keeps the
// tip of a narrow wedge inside the result. The points are the same kind of chord ends as in
// WedgeOutline, but a small wedge needs just two steps here.
Rect WedgeBounds(Point centre, Fixed radius, Fixed start, int sweep) {
  const int steps = WedgeSteps(sweep, kLeastBoundsSteps);
  Rect bounds{centre.v, centre.h, centre.v, centre.h};
  const auto extend = [&](Point point) {
    bounds = {std::min(bounds.top, point.v), std::min(bounds.left, point.h),
              std::max(bounds.bottom, point.v), std::max(bounds.right, point.h)};
  };
  Fixed angle = start + IntToFixed(sweep);
  extend(centre + PolarPoint(angle, radius));
  const Fixed step = TbxFixRatio(sweep, steps);
  for (int n = 0; n < steps; ++n) {
    angle -= step;
    extend(centre + PolarPoint(angle, radius));
  }
  return bounds;
}

// A slice beyond the table gets an entry of kind 0, which for a pen means no outline. The fallback
// is static because a reference to it is returned.
const FillAttributes& FillOf(const ChartRecord& chart, size_t slice) {
  static const FillAttributes kNone{.kind = 0};
  return slice < chart.seriesFills.size() ? chart.seriesFills[slice] : kNone;
}
const PenAttributes& PenOf(const ChartRecord& chart, size_t slice) {
  static const PenAttributes kNone{.kind = 0};
  return slice < chart.seriesPens.size() ? chart.seriesPens[slice] : kNone;
}

// Covers the slices where they are drawn, pulled out and with their pens. With no slices the
// result stays empty.
Rect SlicesBounds(const ChartRecord& chart, const PieTail& tail) {
  Rect bounds;
  for (size_t i = 0; i < tail.slices.size(); ++i) {
    const ChartPieSlice& slice = tail.slices[i];
    Rect wedge =
        WedgeBounds(ExplodedCentre(tail, slice), tail.radius, SliceStart(tail, slice), slice.sweep);
    if (PenOf(chart, i).kind != 0) {
      // The outline straddles the wedge's edge, so half the pen's width lies outside it; one more
      // pixel covers the rounding. A stored width of 3072 is 3 pixels and grows the wedge by 3 / 2
      // + 1 = 2.
      const int grow = ScaleDownBy1024(PenOf(chart, i).width) / 2 + 1;
      wedge = wedge.Inset(-grow);
    }
    bounds = bounds.IsEmpty() ? wedge : bounds.Union(wedge);
  }
  return bounds;
}

// Labels ----------------------------------------------------------------------------------------

double TotalOfAllSlices(const ChartRecord& chart) {
  double total = 0;
  for (int32_t k = 0; k < CategoryCount(chart); ++k) total += SliceValue(chart, k);
  return total;
}

// Puts the text together from the parts the content setting names, value or category first and the
// percentage after it. A part that cannot be formatted adds nothing, and an unknown content gives
// an empty text. The chart must have its 2-D part, which WalkPieLabels checks before calling.
std::string PieLabelText(ChartArea& area, const ChartRecord& chart, int32_t category,
                         double total) {
  const DataLabelSettings& labels = Part2D(chart)->dataLabels;
  std::string text;
  const auto value = [&] {
    HostFieldValue number{HostFieldType::kReal, SliceValue(chart, category)};
    if (auto formatted = FormatChartValue(labels.format, number)) text += *formatted;
  };
  const auto name = [&] {
    if (auto formatted =
            FormatChartValue(labels.format, ChartElementValue(chart.categories, category)))
      text += *formatted;
  };
  // A percentage that follows other text passes true for the second flag, and true for the first
  // as well when the labels' orientation is 0. Standing alone, it passes false for both.
  const auto percent = [&](bool alone) {
    IgnoreError(AppendPercentText(area, !alone && labels.orientation == 0, !alone,
                                  SliceValue(chart, category), total, text));
  };
  switch (labels.content) {
    case kLabelValue: value(); break;
    case kLabelPercent: percent(true); break;
    case kLabelCategory: name(); break;
    case kLabelValueAndPercent:
      value();
      percent(false);
      break;
    case kLabelCategoryAndPercent:
      name();
      percent(false);
      break;
    default: break;
  }
  return text;
}

// The label's radius by its position; the pie keeps an unknown position inside.
Fixed LabelRadius(const PieTail& tail, uint8_t position) {
  switch (position) {
    // Widened to 64 bits because a 16.16 radius times 12 overflows 32 bits from about 2731 pixels.
    // For a radius of 100 the label lies at 120 outside, 100 on the edge and 75 inside.
    case kLabelsOutside: return Fixed(int64_t(tail.radius) * 12 / 10);
    case kLabelsOnEdge: return tail.radius;
    default: return Fixed(int64_t(tail.radius) * 3 / 4);
  }
}

// The label's point lies in the slice's middle, in whole degrees.
Point LabelPoint(const PieTail& tail, const ChartPieSlice& slice, uint8_t position) {
  const int end = tail.startAngle + slice.startOffset + slice.sweep;
  // Half the sweep is cut to whole degrees and taken from the end, so an odd sweep puts the label
  // half a degree past the true middle: a slice from 0 to 45 has its label at 23.
  const int middle = end - slice.sweep / 2;
  return ExplodedCentre(tail, slice) + PolarPoint(IntToFixed(middle), LabelRadius(tail, position));
}

enum class LabelMode { kDraw, kMark, kFind, kMeasure };

// Draws, marks, finds (the slice number, from 1) or measures the slices' labels. Each label is
// centred on its point for the time of the call, whatever the stored position.
int32_t WalkPieLabels(ChartArea& area, LabelMode mode, Rect* unionRect, Point point,
                      int32_t onlySlice, ChartRecord& chart, const PieTail& tail) {
  Chart2DPart* part = Part2D(chart);
  if (!part) return 0;
  const uint8_t content = part->dataLabels.content;
  // The total runs over every category, so it is summed once here, and just for the contents that
  // show a percentage. The others do not use it.
  const double total = content == kLabelPercent || content == kLabelValueAndPercent ||
                               content == kLabelCategoryAndPercent
                           ? TotalOfAllSlices(chart)
                           : 0;
  // The stored position must be read before the next line replaces it. LabelPoint still needs the
  // real one for the radius, while the label drawing sees the inside position until the scope ends
  // and the stored value returns.
  const uint8_t position = part->dataLabels.position;
  const ScopedValue centred(part->dataLabels.position, uint8_t(kLabelsInside));
  const ScopedTextState text;
  const ScopedColours colours;
  for (size_t i = 0; i < tail.slices.size(); ++i) {
    // Marking handles one label, numbered from 1, and skips the rest before their text is built.
    // The other modes ignore onlySlice, and their callers pass 0.
    if (mode == LabelMode::kMark && int32_t(i) + 1 != onlySlice) continue;
    const std::string label = PieLabelText(area, chart, int32_t(i), total);
    if (i < part->labelTexts.size()) ApplyTextAttributes(area, part->labelTexts[i]);
    const FontInfo font = TbxGetFontInfo();
    const Point at = LabelPoint(tail, tail.slices[i], position);
    const Rect anchor = Rect::FromSize({at.h - kLabelAnchorSize / 2, at.v - kLabelAnchorSize / 2},
                                       kLabelAnchorSize, kLabelAnchorSize);
    const FillAttributes* fill = i < part->labelFills.size() ? &part->labelFills[i] : nullptr;
    // The same call serves the four modes, so the rect used for marking, finding and measuring is
    // the one the label is drawn in. The flag is true for drawing alone.
    const Rect rect =
        DrawBarDataLabel(area, false, false, mode == LabelMode::kDraw, label,
                         {font.ascent, font.ascent + font.descent}, fill, anchor, chart);
    switch (mode) {
      case LabelMode::kMark: PaintRectHandles(area, rect); break;
      case LabelMode::kFind:
        // Ends the walk at the first label that holds the point, so where labels overlap the lower
        // slice number wins.
        if (rect.Contains(point)) return int32_t(i) + 1;
        break;
      case LabelMode::kMeasure:
        if (unionRect) *unionRect = unionRect->IsEmpty() ? rect : unionRect->Union(rect);
        break;
      case LabelMode::kDraw: break;
    }
  }
  return 0;
}

bool LabelsShown(const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  return part && part->dataLabels.position != kLabelsNone;
}

// Layout ----------------------------------------------------------------------------------------

void ComputePieBounds(ChartArea& area, ChartRecord& chart, const PieTail& tail) {
  const ScopedTextState font;
  // The plot is part of the bounds even where no slice reaches, so the bounds do not shrink to fit
  // narrow wedges. Labels come next, and the legend last because it is placed around what has been
  // gathered so far.
  Rect bounds = chart.plot.Union(SlicesBounds(chart, tail));
  if (LabelsShown(chart)) {
    Rect labels;
    WalkPieLabels(area, LabelMode::kMeasure, &labels, {}, 0, chart, tail);
    bounds = bounds.Union(labels);
  }
  bounds = WithLegend(area, bounds, chart);
  chart.bounds = bounds;
}

void SizePieToPlot(ChartArea& area, int width, int height, ChartRecord& chart, PieTail& tail) {
  // The pie is a circle, so the smaller side decides, and a negative size becomes 0. A plot of 300
  // by 201 gives a side of 201, a radius of 100.5 and a centre at 100, 100.
  const int side = std::max(0, std::min(width, height));
  tail.radius = TbxFixRatio(side, 2);
  tail.centreH = tail.centreV = int16_t(side / 2);
  // The plot becomes a square at the origin, whatever its place before, and the centre above is
  // measured from that origin. The plot, radius and centre must change together, or the slices
  // would leave the plot.
  chart.plot = {0, 0, side, side};
  StoreTail(chart, tail);
  ComputePieBounds(area, chart, tail);
  chart.changed = 1;
}

// Brings the pie back in line with its plot after the tail has changed. Running it again changes
// nothing further: a plot of 300 by 200 becomes 200 by 200 and stays so. It stores the tail, so
// callers need not do it afterwards.
void RelayoutPieChart(ChartArea& area, ChartRecord& chart, PieTail& tail) {
  SizePieToPlot(area, chart.plot.Width(), chart.plot.Height(), chart, tail);
}

// Fits the pie into the chart's frame, less the plot frame's pen and the legend's room.
void LayoutPieChart(ChartArea& area, ChartRecord& chart, PieTail& tail) {
  int boundsWidth = 0, boundsHeight = 0, frameWidth = 0, frameHeight = 0;
  // An empty frame, or one that agrees with the bounds, leaves the pie as it is. Otherwise the
  // call also fills in the frame's width and height used below.
  if (chart.frame.IsEmpty() ||
      !FrameDiffersFromBounds(area, boundsWidth, boundsHeight, frameWidth, frameHeight, chart))
    return;
  const Chart2DPart* part = Part2D(chart);
  const int margin = part ? PenOutset(area, part->plotFrame) : 0;
  int legendWidth = 0, legendHeight = 0;
  if (chart.legend.shown) {
    DrawLegend(area, false, chart);
    LegendExtent(area, legendWidth, legendHeight, chart.legend);
  }
  // A frame smaller than its margin and legend still leaves a pie of 10 pixels. For a frame of 300
  // by 200 with a margin of 2 and no legend the sizes are 298 and 198, which SizePieToPlot turns
  // into a radius of 99.
  const int width = std::max(kLeastPieSide, frameWidth - margin - legendWidth);
  const int height = std::max(kLeastPieSide, frameHeight - margin - legendHeight);
  SizePieToPlot(area, width, height, chart, tail);
}

// Drawing ---------------------------------------------------------------------------------------

void DrawPieSlices(ChartArea& area, const ChartRecord& chart, const PieTail& tail) {
  const int radius = FixRound(tail.radius);
  for (size_t i = 0; i < tail.slices.size(); ++i) {
    const ChartPieSlice& slice = tail.slices[i];
    const Point centre = ExplodedCentre(tail, slice);
    const Rect square{centre.v - radius, centre.h - radius, centre.v + radius, centre.h + radius};
    const int start = tail.startAngle + slice.startOffset;
    Pattern pattern;
    // The fill goes first so that the outline lies on top of it.
    if (ApplyFillAttributes(area, FillOf(chart, i), pattern))
      TbxFillArc(square, start, slice.sweep, pattern);
    if (PenOf(chart, i).kind != 0) {
      ApplyPenAttributes(area, PenOf(chart, i));
      TbxFrameArc(square, start, slice.sweep);
      // The framed arc is just the curve; the two straight edges are drawn through the centre. A
      // whole turn has no edges, so a pie of one category is a plain circle.
      if (std::abs(slice.sweep) < 360) {
        const Fixed from = IntToFixed(start);
        const Point first = centre + PolarPoint(from, tail.radius);
        const Point second = centre + PolarPoint(from + IntToFixed(slice.sweep), tail.radius);
        ChartMoveTo(area, first.h, first.v);
        ChartLineTo(area, centre.h, centre.v);
        ChartLineTo(area, second.h, second.v);
      }
      // Puts the pen back to one pixel, so that a wide outline does not carry over to what is
      // drawn next.
      SetChartPenSize(area, 1, 1);
    }
  }
}

void DrawPieChart(ChartArea& area, ChartRecord& chart) {
  const PieTail tail = PieTailOf(chart);
  const ScopedDrawingState saved;
  // Nothing shows outside chart.bounds, so a change that moves slices, labels or the legend must
  // recompute the bounds before the chart is drawn.
  ClipToRectAndRegion(area, chart.bounds, TbxGetClip());
  TbxPenNormal();
  TbxForeColor(ClassicColour::kBlack);
  DrawPieSlices(area, chart, tail);
  if (LabelsShown(chart)) WalkPieLabels(area, LabelMode::kDraw, nullptr, {}, 0, chart, tail);
  if (chart.legend.shown) DrawLegend(area, true, chart);
}

// Slices are selected as series parts, with an index from 1. An index past the slices, as after a
// change of data, marks nothing. A selected slice shows handles at its tip and at the two ends of
// its arc.
void MarkPieSelection(ChartArea& area, ChartRecord& chart) {
  const PieTail tail = PieTailOf(chart);
  const int16_t index = PartIndexOf(chart.selectedPart);
  switch (PartClassOf(chart.selectedPart)) {
    case kPartLegend: DrawLegendHandles(area, chart); break;
    case kPartSeries: {
      if (index < 1 || size_t(index) > tail.slices.size()) return;
      const ChartPieSlice& slice = tail.slices[size_t(index) - 1];
      const Point centre = ExplodedCentre(tail, slice);
      const Fixed start = SliceStart(tail, slice);
      const Point marks[] = {centre, centre + PolarPoint(start, tail.radius),
                             centre + PolarPoint(start + IntToFixed(slice.sweep), tail.radius)};
      PaintHandleSquares(area, marks);
      break;
    }
    case kPartDataLabels:
      WalkPieLabels(area, LabelMode::kMark, nullptr, {}, index, chart, tail);
      break;
    default: break;
  }
}

// Tests in the reverse of the drawing order, legend, labels, then slices, so that what lies on top
// is hit first. A result of 0 means that no part was hit.
int32_t HitTestPieChart(ChartArea& area, Point point, ChartRecord& chart) {
  const PieTail tail = PieTailOf(chart);
  if (HitTestLegend(area, point, chart)) return MakePartId(kPartLegend, 0);
  if (LabelsShown(chart))
    if (const int32_t label = WalkPieLabels(area, LabelMode::kFind, nullptr, point, 0, chart, tail))
      return MakePartId(kPartDataLabels, int16_t(label));
  if (const int32_t slice = HitTestPieSlices(area, point, chart))
    return MakePartId(kPartSeries, int16_t(slice));
  return 0;
}

// The start angle, as the user types it.
bool DoPieOptionsDialog(ChartArea& area, ChartRecord& chart) {
  const ScopedPort port;
  PieTail tail = PieTailOf(chart);
  const HostDialogRef dialog = OpenChartDialog("ct_PieOptions", kPieOptionsTitle);
  if (!dialog) return false;
  HostSetDialogItemValue(dialog, "vAngle", tail.startAngle);
  HostDialogStep step;
  do step = HostDialogEventStep(dialog);
  while (!step.finished);
  const bool accepted = !step.cancelled;
  // The tail is a local copy, so a cancelled dialog leaves the chart untouched.
  if (accepted) tail.startAngle = int16_t(HostGetDialogItemValue(dialog, "vAngle"));
  HostCloseDialog(dialog);
  if (accepted) {
    StoreTail(chart, tail);
    RelayoutPieChart(area, chart, tail);
  }
  return accepted;
}

// The pie sized to its plot, then fitted to the frame, through one tail.
void SizeAndFit(ChartArea& area, ChartRecord& chart, PieTail& tail) {
  // This first step refreshes the bounds that LayoutPieChart compares with the frame. It is also
  // the one that takes effect when the frame needs no fitting and LayoutPieChart returns early.
  RelayoutPieChart(area, chart, tail);
  LayoutPieChart(area, chart, tail);
}

// Tails -----------------------------------------------------------------------------------------

// The slices' fill, pen, label and legend tables, one entry a category.
void SizePieTables(ChartArea& area, ChartRecord& chart) {
  const int32_t count = CategoryCount(chart);
  Chart2DPart& part = TwoDPart(chart);
  SetFillTableCount(ChartFillPalette(area), size_t(count), chart.seriesFills);
  SetPenTableCount(size_t(count), chart.seriesPens);
  SetFillTableCount({}, size_t(count), part.labelFills);
  SetTextAttributeTableCount(count, part.labelTexts);
  // The entries are renewed before the fills are copied into them, and the fill table has its new
  // size by then, so the legend's swatches match the slices.
  RefreshLegendEntries(chart.categories, chart.legend.entries);
  CopyFillsToLegend(chart.seriesFills, chart.legend.entries);
}

Error InitPieTail(ChartArea& area, ChartRecord& chart) {
  // Dates cannot be shared out as parts of a whole, so a date scale is refused before anything in
  // the chart is changed.
  if (chart.scaleKind == kScaleDate) return kErrDataUnusable;
  PieTail tail;
  tail.slices = BuildPieSlices(chart);
  SizePieTables(area, chart);
  chart.tips.contents &= uint8_t(~2);
  // WritePieTail writes the layout with the spare bytes, which ReadPieTail expects for a version
  // other than 0. The version must say so before the chart is saved and loaded again.
  chart.formatVersion = 2;
  StoreTail(chart, tail);
  return kNoErr;
}

// A stored tail is read as it came; slices that do not match the data are built again from it.
Error LoadPieTail(ChartArea& area, const Bytes& stored, ChartRecord& chart) {
  PieTail tail;
  // Reads with the version and byte order the chart came with, so this must precede the lines
  // below that overwrite both. On an error the chart keeps its state.
  if (const Error error = ReadPieTail(stored, chart.formatVersion, chart.tailOrder, tail))
    return error;
  const int32_t count = CategoryCount(chart);
  // The number of slices is compared, not their angles. A match keeps the stored sweeps and
  // explosions; a mismatch builds the slices again with none pulled out.
  if (tail.slices.size() != size_t(count)) tail.slices = BuildPieSlices(chart);
  SetFillTableCount(ChartFillPalette(area), size_t(count), chart.seriesFills);
  SetPenTableCount(size_t(count), chart.seriesPens);
  chart.formatVersion = 2;
  StoreTail(chart, tail);
  return kNoErr;
}

// New data: the tables follow the new number of categories, and every slice goes back in.
void ReplacePieData(ChartArea& area, ChartRecord& chart, PieTail& tail) {
  SizePieTables(area, chart);
  // The new slices have an explosion of 0, so slices that were pulled out return to the pie.
  tail.slices = BuildPieSlices(chart);
}

// The pie's own label positions at the interface: 0 none, 1 inside, 2 outside.
void GetPieLabelSettings(const ChartRecord& chart, DataLabelBlock& block) {
  const Chart2DPart* part = Part2D(chart);
  if (!part) return;
  const DataLabelSettings& labels = part->dataLabels;
  switch (labels.position) {
    case kLabelsNone: block.position = 0; break;
    case kLabelsInside: block.position = 1; break;
    case kLabelsOutside: block.position = 2; break;
    // A label on the edge has no number at the interface, so block.position keeps what the caller
    // put there.
    default: break;
  }
  block.content = int16_t(labels.content + 1);
  block.orientation = labels.orientation;
  std::string text;
  GetValueFormatText(labels.format, text);
  if (text.size() > kLongestLabelFormat) text.resize(kLongestLabelFormat);
  block.format = text;
}

void SetPieLabelSettings(ChartArea& area, const DataLabelBlock& block, ChartRecord& chart) {
  DataLabelSettings& labels = TwoDPart(chart).dataLabels;
  constexpr uint8_t kPositions[] = {kLabelsNone, kLabelsInside, kLabelsOutside};
  // A value out of range leaves the setting as it was, here and for the content and orientation
  // below. Position 2 is stored as 4 for inside only through this table: the index 1 gives 4, and
  // the index 2 gives 1.
  if (block.position >= 0 && block.position <= 2) labels.position = kPositions[block.position];
  if (block.content >= 1 && block.content <= 5) labels.content = uint8_t(block.content - 1);
  if (block.orientation >= 0 && block.orientation <= 3)
    labels.orientation = uint8_t(block.orientation);
  if (block.format)
    ParseValueFormat(area, std::string_view(*block.format).substr(0, kLongestLabelFormat),
                     labels.format);
}

// Follows the mouse along the slice's main direction while the button is down, with the wedge's
// outline inverted; the slice keeps the distance at the release, never inside the centre.
bool DragPieSlice(ChartArea& area, Point start, ChartRecord& chart, PieTail& tail) {
  const int16_t index = PartIndexOf(chart.selectedPart);
  // The radius must be above 0 because the distance is divided by it at the end.
  if (index < 1 || size_t(index) > tail.slices.size() || tail.radius <= 0) return false;
  ChartPieSlice& slice = tail.slices[size_t(index) - 1];
  const Fixed begin = TbxFixMul(tail.radius, slice.explosion);
  const Fixed middle = SliceStart(tail, slice) + TbxFixRatio(slice.sweep, 2);
  const Point direction = PolarPoint(middle, IntToFixed(100));
  // Just the mouse's movement along the stronger axis counts, pixel for pixel. If the slice points
  // to (-90, 40), horizontal movement is used and its sign turned, so moving 30 pixels left pulls
  // the slice 30 pixels further out.
  const bool alongH = std::abs(direction.h) > std::abs(direction.v);
  const bool positive = (alongH ? direction.h : direction.v) >= 0;
  const Point centre{tail.centreH, tail.centreV};
  const auto outline = [&](Fixed distance) {
    const Point at = centre + PolarPoint(middle, distance);
    const Polygon wedge = WedgeOutline(at, tail.radius, SliceStart(tail, slice), slice.sweep);
    ChartMoveTo(area, wedge.points.front().h, wedge.points.front().v);
    for (const Point corner : wedge.points) ChartLineTo(area, corner.h, corner.v);
  };
  const ScopedPen pen;
  // In this mode drawing the same outline twice restores the pixels. Each outline drawn must
  // therefore be drawn once more at the same distance before another replaces it.
  TbxPenMode(TransferMode::kPatXor);
  outline(begin);
  Fixed distance = begin;
  Point last = start;
  while (TbxStillDown()) {
    const Point mouse = TbxGetMouse();
    if (mouse == last) continue;
    last = mouse;
    int delta = alongH ? mouse.h - start.h : mouse.v - start.v;
    if (!positive) delta = -delta;
    // Measured from the distance at the start of the drag, not from the last step, so rounding
    // does not build up. Moving back past the centre stops at 0.
    const Fixed next = std::max<Fixed>(0, IntToFixed(delta) + begin);
    if (next == distance) continue;
    outline(distance);
    outline(next);
    distance = next;
  }
  // Removes the last outline, including the one at the starting distance if the mouse did not
  // move.
  outline(distance);
  // Back to a fraction of the radius: 30 pixels on a radius of 100 is stored as 0.3. The caller's
  // tail holds the change too, and DragPart lays the pie out from it.
  slice.explosion = TbxFixDiv(distance, tail.radius);
  StoreTail(chart, tail);
  return distance != begin;
}

}  // namespace

// The field order here must match ReadPieTail. The length counts the two bytes of the slice count
// and eight for each slice, so four slices give 34.
Bytes WritePieTail(const PieTail& tail, ByteOrder order) {
  ByteWriter out(order);
  out.U32(0);
  out.I32(tail.radius);
  out.I16(tail.centreH);
  out.I16(tail.centreV);
  out.I16(tail.startAngle);
  out.Append(tail.spare);
  out.U32(uint32_t(2 + kSliceSize * tail.slices.size()));
  out.I16(int16_t(tail.slices.size()));
  for (const ChartPieSlice& slice : tail.slices) {
    out.I32(slice.explosion);
    out.I16(slice.startOffset);
    out.I16(slice.sweep);
  }
  return out.Finish();
}

Error ReadPieTail(ByteSpan stored, int32_t formatVersion, ByteOrder order, PieTail& tail) {
  ByteReader in(stored, order);
  // Filled apart from the caller's tail and moved there at the end, so a failed read leaves that
  // tail as it was.
  PieTail read;
  in.Skip(4);
  read.radius = in.I32();
  read.centreH = in.I16();
  read.centreV = in.I16();
  read.startAngle = in.I16();
  // Version 0 has no spare bytes, and its slice length follows the start angle directly.
  if (formatVersion != 0) {
    const ByteSpan spare = in.Take(read.spare.size());
    if (in.Ok()) std::copy(spare.begin(), spare.end(), read.spare.begin());
  }
  const uint32_t length = in.U32();
  if (!in.Ok()) return kErrChartReadPastEnd;
  // The length must cover at least the slice count and stay within the bytes that are left. The
  // count is checked against the length in turn, before the slices are resized, so a damaged count
  // cannot ask for a huge table.
  if (length > in.Remaining() || length < 2) return kErrChartDocumentDamaged;
  ByteReader slices(in.Take(length), order);
  const int16_t count = slices.I16();
  if (count < 0 || !slices.Holds(count, kSliceSize)) return kErrChartDocumentDamaged;
  read.slices.resize(size_t(count));
  // Held as they are read, so that their sums stay within 16.16 degrees.
  for (ChartPieSlice& slice : read.slices) {
    slice.explosion = slices.I32();
    slice.startOffset = std::clamp<int16_t>(slices.I16(), -kMostStartOffset, kMostStartOffset);
    slice.sweep = std::clamp<int16_t>(slices.I16(), -kMostSweep, kMostSweep);
  }
  // Outside 0 to 359 the pie starts at 0 instead of failing to load.
  if (read.startAngle < 0 || read.startAngle > 359) read.startAngle = 0;
  tail = std::move(read);
  return kNoErr;
}

std::vector<ChartPieSlice> BuildPieSlices(const ChartRecord& chart) {
  const int32_t count = CategoryCount(chart);
  std::vector<ChartPieSlice> slices(size_t(std::max(0, count)));
  const double total = TotalOfAllSlices(chart);
  // A total of 0 or less gives a scale of 0: the slices then have no sweep, except the last, which
  // takes the whole turn.
  const double scale = total > 0 ? 360 / total : 0;
  double running = 0;
  int previousEnd = 0;
  for (int32_t k = 0; k < count; ++k) {
    running += SliceValue(chart, k);
    // Cutting the running sum, not each share, keeps rounding errors from adding up, and the last
    // slice ends at 360 so that the pie closes. Values 1, 2 and 4 end at 51, 154 and 360, giving
    // sweeps of 51, 103 and 206. A negative value can lower the running sum and give a negative
    // sweep.
    const int end = k + 1 == count ? 360 : int(std::clamp(std::trunc(scale * running), 0.0, 360.0));
    slices[size_t(k)] = {0, int16_t(previousEnd), int16_t(end - previousEnd)};
    previousEnd = end;
  }
  return slices;
}

PieTail PieTailOf(const ChartRecord& chart) {
  PieTail tail;
  // The layout is read as version 2 because StoreTail writes that one. A missing or unreadable
  // tail gives a default PieTail, so callers check their indexes against its slices.
  if (chart.tail) IgnoreError(ReadPieTail(*chart.tail, 2, chart.tailOrder, tail));
  return tail;
}

int32_t HitTestPieSlices(ChartArea&, Point point, const ChartRecord& chart) {
  const PieTail tail = PieTailOf(chart);
  for (size_t i = 0; i < tail.slices.size(); ++i) {
    const ChartPieSlice& slice = tail.slices[i];
    const Polygon outline = WedgeOutline(ExplodedCentre(tail, slice), tail.radius,
                                         SliceStart(tail, slice), slice.sweep);
    // While the region is open, framing the polygon records its shape and draws nothing. The
    // closed region is then asked for the point, so the test follows the wedge's chords and not
    // its bounding box.
    TbxOpenRgn();
    TbxFramePoly(outline);
    if (TbxCloseRgn().Contains(point)) return int32_t(i) + 1;
  }
  return 0;
}

// Slice 0 stands for the whole pie, and other numbers count from 1. A slice number out of range or
// a negative percentage changes nothing and still returns no error. A percentage of 25 stores
// 0.25.
Error SetPieExplosion(ChartArea& area, int32_t slice, int32_t percent, ChartRecord& chart) {
  PieTail tail = PieTailOf(chart);
  const int16_t amount = int16_t(percent);
  if (slice < 0 || size_t(slice) > tail.slices.size() || amount < 0) return kNoErr;
  const Fixed explosion = TbxFixRatio(amount, 100);
  for (size_t i = 0; i < tail.slices.size(); ++i)
    if (slice == 0 || size_t(slice) == i + 1) tail.slices[i].explosion = explosion;
  StoreTail(chart, tail);
  RelayoutPieChart(area, chart, tail);
  LayoutPieChart(area, chart, tail);
  return kNoErr;
}

Error CallPieChartOperation(ChartArea& area, int32_t slice, int32_t percent, ChartRecord& chart) {
  // The tail's bytes belong to the chart's kind, so another kind's tail must not be read or
  // rewritten as a pie's.
  if (chart.kind != kChartPie) return kErrKindAnswersNot;
  return SetPieExplosion(area, slice, percent, chart);
}

namespace {

Error LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) {
  TwoDPart(chart);
  // Without stored bytes the pie is built from the data.
  return stored ? LoadPieTail(area, *stored, chart) : InitPieTail(area, chart);
}

void FreeTail(ChartRecord& chart) { chart.tail.reset(); }

Error AcceptData(ChartRecord& chart) {
  if (chart.scaleKind == kScaleDate) return kErrDataUnusable;
  SetChartKindDefaults(chart);
  CheckValueTipSettings(chart);
  return kNoErr;
}

void CopyTail(const ChartRecord& source, ChartRecord& chart) { chart.tail = source.tail; }

std::optional<Bytes> StoredTail(ChartRecord& chart) { return chart.tail; }

void Recompute(ChartArea& area, ChartRecord& chart) {
  PieTail tail = PieTailOf(chart);
  // With an unchanged number of categories the slices stay, explosions included; TakeData, by
  // contrast, builds them again each time it succeeds.
  if (tail.slices.size() != size_t(CategoryCount(chart))) ReplacePieData(area, chart, tail);
  RelayoutPieChart(area, chart, tail);
}

Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) {
  if (const Error error = ReplaceChartData(area, 1, data, chart)) return error;
  PieTail tail = PieTailOf(chart);
  ReplacePieData(area, chart, tail);
  RelayoutPieChart(area, chart, tail);
  return kNoErr;
}

void Layout(ChartArea& area, ChartRecord& chart) {
  ComputePieBounds(area, chart, PieTailOf(chart));
  chart.changed = 1;
}

// The centre is held in the tail, so it has to be shifted here or the slices would stay behind
// when the chart moves.
void Moved(Point delta, ChartRecord& chart) {
  PieTail tail = PieTailOf(chart);
  tail.centreH = int16_t(tail.centreH + delta.h);
  tail.centreV = int16_t(tail.centreV + delta.v);
  StoreTail(chart, tail);
}

// The legend, or the selected slice out of the pie.
bool DragPart(ChartArea& area, Point point, ChartRecord& chart) {
  PieTail tail = PieTailOf(chart);
  bool moved = false;
  if (PartClassOf(chart.selectedPart) == kPartLegend)
    moved = DragLegend(area, point, chart);
  else if (PartClassOf(chart.selectedPart) == kPartSeries)
    moved = DragPieSlice(area, point, chart, tail);
  // Dragging a slice changes the bounds and may change the fit, so both steps run, but not when
  // nothing moved.
  if (moved) SizeAndFit(area, chart, tail);
  return moved;
}

std::vector<int16_t> GetOptions(const ChartRecord& chart) { return {PieTailOf(chart).startAngle}; }

void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) {
  PieTail tail = PieTailOf(chart);
  // An angle outside 0 to 359 is ignored and the old one kept; the layout runs all the same.
  if (!values.empty() && values[0] >= 0 && values[0] <= 359) tail.startAngle = values[0];
  StoreTail(chart, tail);
  RelayoutPieChart(area, chart, tail);
}

Error GetDataLabels(ChartArea&, DataLabelBlock& block, ChartRecord& chart) {
  GetPieLabelSettings(chart, block);
  return kNoErr;
}

Error SetDataLabels(ChartArea& area, const DataLabelBlock& block, ChartRecord& chart) {
  SetPieLabelSettings(area, block, chart);
  return kNoErr;
}

void ValueTip(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) {
  const int32_t slice = HitTestPieSlices(area, request.point, chart);
  if (slice == 0) return;
  // The request numbers categories from 1 while the text builder counts from 0, so the third slice
  // is category 3 here and 2 in the call below. Without a hit the request is left alone.
  request.category = int16_t(slice);
  request.series = 1;
  BuildValueTipText(area, chart, chart.tips, slice - 1, 0, request.text);
}

// Sizes the pie to its plot and leaves the frame out of it, unlike the new layout in
// HandlePieChartMessage.
void LayOutAtSize(ChartArea& area, ChartRecord& chart) {
  PieTail tail = PieTailOf(chart);
  RelayoutPieChart(area, chart, tail);
}

int32_t MenuBitsCleared(const ChartRecord&) { return kPieMenuBits; }

// One slice a category. The tail keeps the pie's centre; the selected slice is dragged out of the
// pie; the labels have positions of their own; there is no shadow.
constexpr Kind2D kPie{
    .loadTail = LoadTail,
    .freeTail = FreeTail,
    .acceptData = AcceptData,
    .copyTail = CopyTail,
    .storedTail = StoredTail,
    .draw = DrawPieChart,
    .drawPartOutlines = MarkPieSelection,
    .recompute = Recompute,
    .takeData = TakeData,
    .layout = Layout,
    .layOutAtSize = LayOutAtSize,
    .moved = Moved,
    .hitTest = HitTestPieChart,
    .dragPart = DragPart,
    .getOptions = GetOptions,
    .setOptions = SetOptions,
    .optionsDialog = DoPieOptionsDialog,
    .menuBitsCleared = MenuBitsCleared,
    .getDataLabels = GetDataLabels,
    .setDataLabels = SetDataLabels,
    .valueTip = ValueTip,
};

}  // namespace

Error HandlePieChartMessage(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                            int32_t& result, ChartRecord& chart) {
  // No part pictures and no shadow. The slices' pens take room around them, so that a changed
  // pen lays the pie out again as opening it would.
  static constexpr KindMessageTable kMessages{
      .answered = kEveryKindMessage.Less(
          {kChartGetPartPicture, kChartSetPartPicture, kChartGetShadow, kChartSetShadow}),
      .laidOutAgain = kKindRelayoutMessages | MessageSet{kChartSetPartPen}};
  static const Chart2DKind kind{kPie};
  return kMessages.Answer(
      kind,
      [](ChartArea& a, ChartRecord& c) {
        // The messages marked for a new layout may have changed pens, labels or the legend, so the
        // bounds are computed first. LayoutPieChart then resizes the pie if they no longer suit
        // the frame.
        PieTail tail = PieTailOf(c);
        ComputePieBounds(a, c, tail);
        LayoutPieChart(a, c, tail);
      },
      area, message, argument, result, chart);
}

}  // namespace zq

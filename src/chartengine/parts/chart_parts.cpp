/*
 * Finds, changes, marks and lays out the parts of a chart around its plot. Attribute access runs
 * through FindPart, which turns a class and index into pointers into the record; the setters save
 * the old value in the record's single undo slot before they write, and UndoPartAttributeChange
 * feeds it back through the same setters. The layout half measures what surrounds the plot, places
 * legend and titles against it, and works out the plot size that a new frame leaves. It reads
 * rectangles kept in the record, so axes and labels must be laid out before margins and titles.
 */
#include "chartengine/parts/chart_parts.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "chart/view/coordinates.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kinds2d/chart_frame.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/events.h"

namespace zq {
namespace {

// A handle reaches 3 pixels to each side of its centre pixel: 3 + 1 + 3 = 7. Size and reach have
// to change together.
constexpr int kHandleSize = 7;
constexpr int kHandleReach = 3;
constexpr int kSegmentReach = 3;
constexpr int kLegendGap = 5;
constexpr int kTitleGap = 10;
constexpr int kSmallestPlot = 10;
constexpr int kLargestShadow = 100;

// Where the record keeps each part's attributes; null where the part has none of that kind.
struct PartAttributes {
  PenAttributes* pen = nullptr;
  FillAttributes* fill = nullptr;
  TextAttributes* text = nullptr;
};

// The pointers lead into the record itself and hold only until its tables are resized or its part
// is replaced. Axis parts take index 0 or 1, while series and data labels count from 1; an index
// outside these gives null pointers, which is how the callers learn that a part doesn't exist.
PartAttributes FindPart(int16_t partClass, int16_t index, ChartRecord& chart) {
  PartAttributes found;
  Chart2DPart* part = Part2D(chart);
  const bool pair = index == 0 || index == 1;
  // In a table of three, index 3 finds the last element, while 0 and 4 give null.
  const auto fromOne = [index](auto& table) -> decltype(&table[0]) {
    return index >= 1 && size_t(index) <= table.size() ? &table[size_t(index - 1)] : nullptr;
  };
  switch (partClass) {
    case kPartPlot:
      if (part) found = {&part->plotFrame, &part->plotBackground, nullptr};
      break;
    case kPartLegend:
      found = {&chart.legend.frame, &chart.legend.background, &chart.legend.text};
      break;
    case kPartAxis:
      if (part && pair) found.pen = &part->axes[size_t(index)].pen;
      break;
    case kPartAxisLabels:
      if (part && pair) found.text = &part->labels[size_t(index)].text;
      break;
    case kPartAxisTitle:
      if (part && pair) found.text = &part->titles[size_t(index)].label.text;
      break;
    case kPartMajorGrid:
    case kPartMinorGrid:
      // The grids lie in pairs by axis, minor before major: the major grid of axis 1 is entry 1 x
      // 2 + 1 = 3, the minor grid of axis 0 is entry 0.
      if (part && pair)
        found.pen = &part->grids[size_t(index * 2 + (partClass == kPartMajorGrid))].pen;
      break;
    case kPartSeries:
      found.pen = fromOne(chart.seriesPens);
      found.fill = fromOne(chart.seriesFills);
      break;
    case kPartDataLabels:
      if (part) {
        found.fill = fromOne(part->labelFills);
        found.text = fromOne(part->labelTexts);
      }
      break;
    default:
      break;
  }
  return found;
}

// Lets the getters share the lookup. They only copy out through the pointers, and a caller of this
// form must not write through them.
PartAttributes FindPart(int16_t partClass, int16_t index, const ChartRecord& chart) {
  return FindPart(partClass, index, const_cast<ChartRecord&>(chart));
}

// Multiplying by 0x101 repeats the byte in both halves, so the full range is reached: 0x80 becomes
// 0x8080 and 0xFF becomes 0xFFFF.
uint16_t Component(PackedColour colour, int shift) {
  return uint16_t((colour >> shift & 0xFF) * 0x101);
}

// Keeps the high byte of each component, so a colour widened by Component packs back to the same
// three bytes. The lowest byte of the result is zero.
PackedColour PackComponents(uint16_t red, uint16_t green, uint16_t blue) {
  return PackedColour(red >> 8) << 24 | PackedColour(green >> 8) << 16 |
         PackedColour(blue >> 8) << 8;
}

// There is one level of undo: each call replaces the last record. It has to run before the change,
// while the old value can still be copied.
void RecordChange(ChartRecord& chart, PartChangeKind kind, int16_t mask, int16_t partClass,
                  int16_t index, decltype(PartChangeUndo::saved) saved) {
  chart.partUndo = {kind, mask, partClass, index, std::move(saved)};
}

void PaintHandlesOf(const ChartArea& area, const Rect& rect, bool line) {
  line ? PaintLineHandles(area, rect) : PaintRectHandles(area, rect);
}

}  // namespace

// The outputs are written even on failure: the class is passed on and the index is 0.
bool PartCodeToPart(const ChartArea&, int16_t partClass, int32_t code, int16_t& outClass,
                    int16_t& index) {
  outClass = partClass;
  index = 0;
  switch (partClass) {
    case kPartPlot:
    case kPartLegend:
      return true;
    case kPartAxis:
    case kPartAxisLabels:
    case kPartAxisTitle:
    case kPartMajorGrid:
    case kPartMinorGrid:
      // Codes 0 and 2 become axes 0 and 1; any other code, 1 included, is refused.
      if (code != 0 && code != 2) return false;
      index = int16_t(code / 2);
      return true;
    case kPartSeries:
    case kPartDataLabels:
      // The upper bound keeps the index within 16 bits: 3276799 still gives 32767. The last two
      // digits are dropped, so 304 names series 3. A code below 100 passes with index 0, which
      // FindPart then turns away.
      if (code < 0 || code / 100 > INT16_MAX) return false;
      index = int16_t(code / 100);
      return true;
    default:
      return false;
  }
}

// For a series the dropped digits don't come back: code 304 became index 3, and index 3 returns
// 300.
void PartToPartCode(const ChartArea&, int32_t part, int16_t& partClass, int32_t& code) {
  partClass = PartClassOf(part);
  const int16_t index = PartIndexOf(part);
  if (partClass >= kPartAxis && partClass <= kPartMinorGrid)
    code = index == 0 ? 0 : 2;
  else if (partClass == kPartSeries)
    code = int32_t(index) * 100;
  else
    code = index;
}

ExternalTextAttributes ToExternalText(const TextAttributes& text) {
  return {text.font,
          text.style,
          text.size,
          Component(text.colour, 24),
          Component(text.colour, 16),
          Component(text.colour, 8)};
}

// When the part has no pen, the result is false and the output keeps its old contents; the fill
// and text getters behave alike.
bool GetPartPenAttributes(const ChartArea&, int16_t partClass, int16_t index, PenAttributes& out,
                          const ChartRecord& chart) {
  const PartAttributes found = FindPart(partClass, index, chart);
  if (!found.pen) return false;
  out = *found.pen;
  return true;
}

bool GetPartFillAttributes(const ChartArea&, int16_t partClass, int16_t index,
                           FillAttributes& out, const ChartRecord& chart) {
  const PartAttributes found = FindPart(partClass, index, chart);
  if (!found.fill) return false;
  out = *found.fill;
  return true;
}

bool GetPartTextAttributes(const ChartArea&, int16_t partClass, int16_t index,
                           ExternalTextAttributes& out, const ChartRecord& chart) {
  const PartAttributes found = FindPart(partClass, index, chart);
  if (!found.text) return false;
  out = ToExternalText(*found.text);
  return true;
}

// A pattern outranks a shade when the mask has both bits, as both write the pattern. Colour and
// width are independent of that choice, and fields without a bit keep their values.
void ApplyPenChange(int16_t mask, const PenAttributes& change, PenAttributes& pen) {
  if (mask & kPenChangePattern) {
    pen.kind = change.kind;
    pen.pattern = change.pattern;
  } else if (mask & kPenChangeShade) {
    pen.kind = 1;
    pen.SetShade(change.Shade());
  }
  if (mask & kPenChangeColour) pen.colour = change.colour;
  if (mask & kPenChangeWidth) pen.width = change.width;
}

void ApplyFillChange(int16_t mask, const FillAttributes& change, FillAttributes& fill) {
  if (mask & kFillChangePattern) {
    fill.kind = change.kind;
    fill.pattern = change.pattern;
  } else if (mask & kFillChangeShade) {
    // A shade occupies the first two pattern elements, so just these are copied and the rest stay.
    fill.kind = 1;
    fill.pattern[0] = change.pattern[0];
    fill.pattern[1] = change.pattern[1];
  }
  if (mask & kFillChangeColour) fill.colour = change.colour;
}

void ApplyTextChange(int16_t mask, const ExternalTextAttributes& change, TextAttributes& text) {
  if (mask & kTextChangeFont) text.font = change.font;
  if (mask & kTextChangeSize) text.size = change.size;
  if (mask & kTextChangeStyle) {
    // Only the low byte of the caller's style counts. With text style 3 and change 1, a toggle
    // gives 2, while a plain change gives 1. A toggle leaves the text's higher bits alone; a plain
    // change clears them.
    const int16_t bits = int16_t(change.style & 0xFF);
    text.style = (mask & kTextToggleStyle) ? int16_t(text.style ^ bits) : bits;
  }
  if (mask & kTextChangeColour) text.colour = PackComponents(change.red, change.green, change.blue);
}

// Returns the mask that was applied, or 0 when the part has no pen or nothing was asked for; in
// that case the undo record is untouched too.
int16_t SetPartPenAttributes(ChartArea&, int16_t partClass, int16_t index, int16_t mask,
                             const PenAttributes& pen, ChartRecord& chart) {
  const PartAttributes found = FindPart(partClass, index, chart);
  if (!found.pen || mask == 0) return 0;
  RecordChange(chart, PartChangeKind::kPen, mask, partClass, index, *found.pen);
  ApplyPenChange(mask, pen, *found.pen);
  return mask;
}

int16_t SetPartFillAttributes(ChartArea&, int16_t partClass, int16_t index, int16_t mask,
                              const FillAttributes& fill, ChartRecord& chart) {
  const PartAttributes found = FindPart(partClass, index, chart);
  if (!found.fill || mask == 0) return 0;
  // The legend entry takes the same fields so that it keeps matching its series. Index 0 can't get
  // here, because FindPart gives no fill for it. The legend may hold fewer entries than there are
  // series, hence the test.
  if (partClass == kPartSeries && size_t(index) <= chart.legend.entries.size())
    ApplyFillChange(mask, fill, chart.legend.entries[size_t(index - 1)].fill);
  RecordChange(chart, PartChangeKind::kFill, mask, partClass, index, *found.fill);
  ApplyFillChange(mask, fill, *found.fill);
  return mask;
}

int16_t SetPartTextAttributes(ChartArea&, int16_t partClass, int16_t index, int16_t mask,
                              const ExternalTextAttributes& text, ChartRecord& chart) {
  const PartAttributes found = FindPart(partClass, index, chart);
  if (!found.text || mask == 0) return 0;
  // Saved in the external form, which is what the setter accepts when the undo hands it back.
  RecordChange(chart, PartChangeKind::kText, mask, partClass, index, ToExternalText(*found.text));
  ApplyTextChange(mask, text, *found.text);
  return mask;
}

bool UndoPartAttributeChange(ChartArea& area, ChartRecord& chart) {
  // A copy is needed: the setter called below overwrites the record's undo with the present value.
  // For the same reason a second call brings the change back.
  const PartChangeUndo undo = chart.partUndo;
  // Undoing a toggle toggles again; every other change puts back whole fields.
  const int16_t mask = undo.mask;
  switch (undo.kind) {
    case PartChangeKind::kFill:
      if (const auto* fill = std::get_if<FillAttributes>(&undo.saved))
        return SetPartFillAttributes(area, undo.partClass, undo.index, mask, *fill, chart) != 0;
      return false;
    case PartChangeKind::kPen:
      if (const auto* pen = std::get_if<PenAttributes>(&undo.saved))
        return SetPartPenAttributes(area, undo.partClass, undo.index, mask, *pen, chart) != 0;
      return false;
    case PartChangeKind::kText:
      // Without the toggle bit the saved style is written as a value: style 3 toggled by 1 became
      // 2, and the undo writes 3 rather than toggling.
      if (const auto* text = std::get_if<ExternalTextAttributes>(&undo.saved))
        return SetPartTextAttributes(area, undo.partClass, undo.index,
                                     int16_t(mask & ~kTextToggleStyle), *text, chart) != 0;
      return false;
    case PartChangeKind::kLegendMove:
      if (const auto* place = std::get_if<LegendPlace>(&undo.saved)) {
        // The present place and the saved one are exchanged, so calling again moves the legend
        // back to where it was dragged.
        const LegendPlace present{chart.legend.horizontalPlace, chart.legend.verticalPlace,
                                  chart.legend.rect};
        chart.legend.horizontalPlace = place->horizontalPlace;
        chart.legend.verticalPlace = place->verticalPlace;
        chart.legend.rect = place->rect;
        chart.partUndo.saved = present;
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Block 0 is tried first and wins where the two overlap. On a miss the index keeps its value. The
// title and axis tests follow the same pattern.
bool HitTestLabelBlocks2D(const ChartArea&, int16_t& index, Point point,
                          const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  if (!part) return false;
  for (int16_t k = 0; k < 2; ++k) {
    if (part->labels[size_t(k)].rect.Contains(point)) {
      index = k;
      return true;
    }
  }
  return false;
}

bool HitTestTitleBlocks2D(const ChartArea&, int16_t& index, Point point,
                          const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  if (!part) return false;
  for (int16_t k = 0; k < 2; ++k) {
    if (part->titles[size_t(k)].label.rect.Contains(point)) {
      index = k;
      return true;
    }
  }
  return false;
}

bool HitTestAxes2D(const ChartArea&, int16_t& index, Point point, const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  if (!part) return false;
  for (int16_t k = 0; k < 2; ++k) {
    // Only the rectangle decides; whether the axis has a visible pen isn't asked.
    if (part->axes[size_t(k)].hitRect.Contains(point)) {
      index = k;
      return true;
    }
  }
  return false;
}

bool PointNearSegment(Point point, int startH, int startV, int endH, int endV) {
  // The point must lie between the ends both ways, without slack, before any distance is
  // considered.
  if (point.h < std::min(startH, endH) || point.h > std::max(startH, endH)) return false;
  if (point.v < std::min(startV, endV) || point.v > std::max(startV, endV)) return false;
  // Vertical and horizontal segments are matched exactly. Returning here also keeps the division
  // below from having a zero divisor.
  if (startH == endH) return point.h == startH;
  if (startV == endV) return point.v == startV;
  // The line's v at the point's h is compared with the point's own. On a segment from (0, 0) to
  // (10, 20), h 5 gives v 10: a point at v 12 is near, one at v 14 is not.
  const double t = double(point.h - startH) / double(endH - startH);
  const int v = int(startV + t * double(endV - startV));
  return Rect{v - kSegmentReach, point.h - kSegmentReach, v + kSegmentReach,
              point.h + kSegmentReach}
      .Contains(point);
}

void PaintHandleSquare(const ChartArea&, int h, int v) {
  TbxPaintRect(Rect::FromSize({h - kHandleReach, v - kHandleReach}, kHandleSize, kHandleSize));
}

void PaintHandleSquares(const ChartArea& area, std::span<const Point> points) {
  for (const Point point : points) PaintHandleSquare(area, point.h, point.v);
}

// Four corners and four side middles, clockwise from the top left.
void PaintRectHandles(const ChartArea& area, const Rect& rect) {
  const int midH = (rect.left + rect.right) / 2, midV = (rect.top + rect.bottom) / 2;
  const std::array<Point, 8> points{{{rect.left, rect.top},
                                     {midH, rect.top},
                                     {rect.right, rect.top},
                                     {rect.right, midV},
                                     {rect.right, rect.bottom},
                                     {midH, rect.bottom},
                                     {rect.left, rect.bottom},
                                     {rect.left, midV}}};
  PaintHandleSquares(area, points);
}

// Handles go at the middles of the two short sides, the ends of the line that the rectangle
// encloses. A square counts as vertical.
void PaintLineHandles(const ChartArea& area, const Rect& rect) {
  const int midH = (rect.left + rect.right) / 2, midV = (rect.top + rect.bottom) / 2;
  if (rect.Width() <= rect.Height()) {
    PaintHandleSquare(area, midH, rect.top);
    PaintHandleSquare(area, midH, rect.bottom);
  } else {
    PaintHandleSquare(area, rect.left, midV);
    PaintHandleSquare(area, rect.right, midV);
  }
}

// The legend's rectangle is stored relative to the plot's top left corner, so it follows when the
// plot moves: left 110 with the plot at 50 appears at 160.
Rect GetLegendScreenRect(const ChartArea&, const ChartRecord& chart) {
  return chart.legend.rect.Moved(chart.plot.TopLeft());
}

bool HitTestLegend(const ChartArea& area, Point point, const ChartRecord& chart) {
  return chart.legend.shown && GetLegendScreenRect(area, chart).Contains(point);
}

void DrawLegendHandles(const ChartArea& area, const ChartRecord& chart) {
  PaintRectHandles(area, GetLegendScreenRect(area, chart));
}

// Classes without a case, such as series and data labels, get no marks from this method. The index
// is checked before use because the selection may name an axis that the tables don't have.
void DrawPartSelectionMarks(ChartArea& area, bool horizontal, ChartRecord& chart) {
  const int16_t partClass = PartClassOf(chart.selectedPart);
  const int16_t index = PartIndexOf(chart.selectedPart);
  const Chart2DPart* part = Part2D(chart);
  const bool pair = index == 0 || index == 1;
  switch (partClass) {
    case kPartPlot:
      PaintHandlesOf(area, chart.plot, false);
      break;
    case kPartLegend:
      DrawLegendHandles(area, chart);
      break;
    case kPartAxis:
      if (part && pair) PaintHandlesOf(area, part->axes[size_t(index)].hitRect, true);
      break;
    case kPartAxisLabels:
      if (part && pair) PaintHandlesOf(area, part->labels[size_t(index)].rect, false);
      break;
    case kPartAxisTitle:
      if (part && pair) PaintHandlesOf(area, part->titles[size_t(index)].label.rect, false);
      break;
    case kPartMajorGrid:
    case kPartMinorGrid: {
      const int16_t grid = partClass == kPartMajorGrid ? 1 : 0;
      // The second number follows the order of the grids table: 1 for major, 0 for minor.
      if (part && pair)
        horizontal ? MarkChartGridH(area, index, grid, chart) : MarkChartGridV(area, index, grid, chart);
      break;
    }
    default:
      break;
  }
}

// Aligns the legend with the given plot, which may differ from the record's. The present and the
// new rectangle are both converted with the record's own plot corner. The legend's size doesn't
// change.
void PlaceLegend(const ChartArea&, const Rect& plot, ChartRecord& chart) {
  LegendBlock& legend = chart.legend;
  // A legend dragged by hand has place 0 and stays where it was put.
  if (legend.horizontalPlace == 0) return;
  const Rect present = legend.rect.Moved(chart.plot.TopLeft());
  const int width = present.Width(), height = present.Height();
  int left = present.left, top = present.top;
  switch (legend.horizontalPlace) {
    // A legend 40 wide beside a plot whose left edge is at 100 starts at 100 - 40 - 5 = 55.
    case 1: left = plot.left - width - kLegendGap; break;
    case 2: left = plot.left + (plot.Width() - width) / 2; break;
    case 3: left = plot.right + kLegendGap; break;
    default: break;
  }
  switch (legend.verticalPlace) {
    // Places 1 and 5 lie outside the plot, above and below; 2 to 4 align with its top, middle and
    // bottom.
    case 1: top = plot.top - height - kLegendGap; break;
    case 2: top = plot.top; break;
    case 3: top = plot.top + (plot.Height() - height) / 2; break;
    case 4: top = plot.bottom - height; break;
    case 5: top = plot.bottom + kLegendGap; break;
    default: break;
  }
  legend.rect = Rect::FromSize({left, top}, width, height).Moved(-chart.plot.TopLeft());
}

// Only a legend outside the plot takes room in a direction. A rectangle 60 wide at the left or
// right with an outset of 1 needs 60 + 1 + 5 = 66; centred above the plot it needs no width.
void LegendExtent(const ChartArea& area, int& width, int& height, const LegendBlock& legend) {
  const int outset = PenOutset(area, legend.frame);
  width = legend.horizontalPlace == 1 || legend.horizontalPlace == 3
              ? legend.rect.Width() + outset + kLegendGap
              : 0;
  height = legend.verticalPlace == 1 || legend.verticalPlace == 5
               ? legend.rect.Height() + outset + kLegendGap
               : 0;
}

bool DragLegend(ChartArea& area, Point start, ChartRecord& chart) {
  const ScopedPen pen;
  // In this mode a second drawing of the same frame erases the first. Every outline drawn must
  // therefore be drawn once more at the same place before it moves, or a trace is left behind.
  TbxPenMode(TransferMode::kPatXor);
  TbxPenPat(kBlackPattern);
  Rect outline = GetLegendScreenRect(area, chart);
  TbxFrameRect(outline);
  Point last = start;
  while (TbxStillDown()) {
    const Point mouse = TbxGetMouse();
    if (mouse == last) continue;
    TbxFrameRect(outline);
    outline = outline.Moved(mouse - last);
    TbxFrameRect(outline);
    last = mouse;
  }
  // Erases the last outline, so it has to come before the mode is set back.
  TbxFrameRect(outline);
  TbxPenMode(TransferMode::kPatCopy);
  const Point moved = last - start;
  // A drag that ends where it began changes nothing and leaves the undo record alone.
  if (moved == Point{}) return false;
  LegendBlock& legend = chart.legend;
  chart.placement = 1;
  // Recorded before the places are cleared and the rectangle moves, since the undo needs the old
  // ones.
  RecordChange(chart, PartChangeKind::kLegendMove, 0, kPartLegend, 0,
               LegendPlace{legend.horizontalPlace, legend.verticalPlace, legend.rect});
  // Zero places keep PlaceLegend and LegendExtent from treating the legend as aligned.
  legend.horizontalPlace = 0;
  legend.verticalPlace = 0;
  // The screen offset applies directly to the relative rectangle, as both forms differ by a mere
  // shift.
  legend.rect = legend.rect.Moved(moved);
  // An empty frame makes FitPlotToFrame decline until a new frame is set.
  chart.frame = {};
  return true;
}

// The mask follows from the class of the selected part alone; its index plays no role.
int32_t PartMenuMask2D(const ChartArea&, const ChartRecord& chart) {
  switch (PartClassOf(chart.selectedPart)) {
    case kPartPlot:
    case kPartSeries: return 0x2F6DBE0;
    case kPartLegend: return 0x2F6DBEF;
    case kPartAxis:
    case kPartMajorGrid:
    case kPartMinorGrid: return 0x2F6DB80;
    case kPartAxisLabels:
    case kPartAxisTitle: return 0x2F6D80F;
    case kPartDataLabels: return 0x2F6D86F;
    default: return 0x2F6D800;
  }
}

// Unlike the 2D masks, data labels have no case of their own and fall to the default.
int32_t PartMenuMask3D(const ChartArea&, const ChartRecord& chart) {
  switch (PartClassOf(chart.selectedPart)) {
    case kPartPlot:
    case kPartSeries: return 0x2BFFBE0;
    case kPartLegend: return 0x2BFFBEF;
    case kPartAxis:
    case kPartMajorGrid:
    case kPartMinorGrid: return 0x2BFFB80;
    case kPartAxisLabels:
    case kPartAxisTitle: return 0x2BFF80F;
    default: return 0x2BFF800;
  }
}

void GetPlotShadow(const ChartArea&, Point& offsets, const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  offsets = part ? Point{part->shadowH, part->shadowV} : Point{};
}

// Each offset is judged by itself: (150, 10) leaves the horizontal shadow as it was and sets the
// vertical one to 10.
void SetPlotShadow(const ChartArea&, Point offsets, ChartRecord& chart) {
  Chart2DPart* part = Part2D(chart);
  if (!part) return;
  if (std::abs(offsets.h) <= kLargestShadow) part->shadowH = int16_t(offsets.h);
  if (std::abs(offsets.v) <= kLargestShadow) part->shadowV = int16_t(offsets.v);
}

// All four sizes are filled in whatever the result. Positions aren't compared, so a frame that
// merely moved doesn't differ.
bool FrameDiffersFromBounds(const ChartArea&, int& boundsWidth, int& boundsHeight,
                            int& frameWidth, int& frameHeight, const ChartRecord& chart) {
  boundsWidth = chart.bounds.Width();
  boundsHeight = chart.bounds.Height();
  frameWidth = chart.frame.Width();
  frameHeight = chart.frame.Height();
  return boundsWidth != frameWidth || boundsHeight != frameHeight;
}

// The room a centred pen needs beyond the edge, at least 1 even with no pen. Scaled widths 3 and 4
// give 2, and 5 gives 3.
int PenOutset(const ChartArea&, const PenAttributes& pen) {
  if (pen.kind == 0) return 1;
  const int width = ScaleDownBy1024(pen.width);
  return width < 3 ? 1 : (width - 1) / 2 + 1;
}

// The negative inset enlarges the rectangle. An empty one stays empty, so it still counts for
// nothing in a union. Input and output may be the same object, as in the margin computation.
void InsetRectByPen(const ChartArea& area, const Rect& rect, Rect& out, const PenAttributes& pen) {
  out = rect;
  if (!rect.IsEmpty()) out = rect.Inset(-PenOutset(area, pen));
}

void UnionIntoRect(const ChartArea&, const Rect& rect, Rect& accumulated) {
  if (!rect.IsEmpty()) accumulated = accumulated.Union(rect);
}

// Extends only the side on which the block was placed, so a label block wider than the plot
// doesn't widen the margins. Placement 1 is below or left and 2 above or right, matching the two
// PlaceLabelRect methods.
void ExtendMarginsForBlock(const ChartArea&, bool horizontal, const LabelBlock& block,
                           Rect& rect) {
  if (!horizontal) {
    if (block.placement == 1) rect.bottom = std::max(rect.bottom, block.rect.bottom);
    if (block.placement == 2) rect.top = std::min(rect.top, block.rect.top);
  } else {
    if (block.placement == 1) rect.left = std::min(rect.left, block.rect.left);
    if (block.placement == 2) rect.right = std::max(rect.right, block.rect.right);
  }
}

// The margins are totals of both sides: if plot and parts together span 260 and the plot 200, the
// width is 60, and a legend needing 66 makes it 126. The stored rectangles have to be current for
// the present plot.
void ComputeChartMargins(ChartArea& area, bool horizontal, int& width, int& height,
                         const ChartRecord& chart) {
  width = height = 0;
  const Chart2DPart* part = Part2D(chart);
  if (!part) return;
  Rect r = chart.plot;
  if (part->shadowH != 0 || part->shadowV != 0)
    r = r.Union(chart.plot.Moved(part->shadowH, part->shadowV));
  InsetRectByPen(area, r, r, part->plotFrame);
  if (part->labels[1].placement != 0) UnionIntoRect(area, part->labels[1].rect, r);
  ExtendMarginsForBlock(area, horizontal, part->labels[0], r);
  ExtendMarginsForBlock(area, horizontal, part->titles[0].label, r);
  // The second title belongs to the other axis, hence the opposite direction.
  ExtendMarginsForBlock(area, !horizontal, part->titles[1].label, r);
  const AxisBlock& category = part->axes[0];
  const AxisBlock& value = part->axes[1];
  // An axis widens the result along its own direction only; how far its rectangle reaches across
  // is ignored.
  const auto extendAcross = [&r](const Rect& hit, bool alongH) {
    if (hit.IsEmpty()) return;  // not laid out yet
    if (alongH) {
      r.left = std::min(r.left, hit.left);
      r.right = std::max(r.right, hit.right);
    } else {
      r.top = std::min(r.top, hit.top);
      r.bottom = std::max(r.bottom, hit.bottom);
    }
  };
  if (category.pen.kind != 0) extendAcross(category.hitRect, horizontal);
  if (value.pen.kind != 0) extendAcross(value.hitRect, !horizontal);
  width = r.Width() - chart.plot.Width();
  height = r.Height() - chart.plot.Height();
  if (chart.legend.shown) {
    int legendWidth = 0, legendHeight = 0;
    LegendExtent(area, legendWidth, legendHeight, chart.legend);
    width += legendWidth;
    height += legendHeight;
  }
}

// Proposes a plot size without changing the record. The outputs are set only once the early return
// is passed, and true means that the proposal differs from the present plot.
bool FitPlotToFrame(ChartArea& area, bool horizontal, int& width, int& height,
                    const ChartRecord& chart) {
  int boundsWidth = 0, boundsHeight = 0, frameWidth = 0, frameHeight = 0;
  const bool differs = FrameDiffersFromBounds(area, boundsWidth, boundsHeight, frameWidth,
                                              frameHeight, chart);
  if (chart.frame.IsEmpty() || !differs) return false;
  int marginWidth = 0, marginHeight = 0;
  ComputeChartMargins(area, horizontal, marginWidth, marginHeight, chart);
  // A direction in which frame and bounds agree keeps its plot size. Otherwise a frame 400 wide
  // with margins of 126 leaves 274, and never less than 10.
  width = frameWidth != boundsWidth ? std::max(kSmallestPlot, frameWidth - marginWidth)
                                    : chart.plot.Width();
  height = frameHeight != boundsHeight ? std::max(kSmallestPlot, frameHeight - marginHeight)
                                       : chart.plot.Height();
  return width != chart.plot.Width() || height != chart.plot.Height();
}

// Unites the parts chosen by the mask, as the reference that titles are placed against. Axes
// without a pen are left out, and empty rectangles add nothing.
Rect GetFramePartsRect(const ChartArea& area, int16_t mask, const ChartRecord& chart) {
  Rect united;
  const Chart2DPart* part = Part2D(chart);
  if (!part) return united;
  if (mask & kFramePlot) {
    Rect plot = chart.plot;
    if (part->shadowH != 0 || part->shadowV != 0)
      plot = plot.Union(chart.plot.Moved(part->shadowH, part->shadowV));
    InsetRectByPen(area, plot, plot, part->plotFrame);
    UnionIntoRect(area, plot, united);
  }
  if ((mask & kFrameCategoryAxis) && part->axes[0].pen.kind != 0)
    UnionIntoRect(area, part->axes[0].hitRect, united);
  if ((mask & kFrameValueAxis) && part->axes[1].pen.kind != 0)
    UnionIntoRect(area, part->axes[1].hitRect, united);
  if (mask & kFrameCategoryLabels) UnionIntoRect(area, part->labels[0].rect, united);
  if (mask & kFrameValueLabels) UnionIntoRect(area, part->labels[1].rect, united);
  if (mask & kFrameFirstTitle) UnionIntoRect(area, part->titles[0].label.rect, united);
  if (mask & kFrameSecondTitle) UnionIntoRect(area, part->titles[1].label.rect, united);
  return united;
}

void PlaceLabelRectSide(const ChartArea&, int gap, LabelBlock& block, const Rect& rect,
                        const Rect& reference) {
  block.rect = rect;
  const int width = rect.Width();
  switch (block.placement) {
    case 0:
      // Zero width makes the block empty, so the unions above pass over it.
      block.rect.left = block.rect.right = 0;
      break;
    case 1:
      // With the reference's left edge at 50, a gap of 10 and a width of 20, the block spans 20 to
      // 40. Its vertical extent stays as measured.
      block.rect.right = reference.left - gap;
      block.rect.left = block.rect.right - width;
      break;
    case 2:
      block.rect.left = reference.right + gap;
      block.rect.right = block.rect.left + width;
      break;
    default:
      break;
  }
}

void PlaceLabelRectEnd(const ChartArea&, int gap, LabelBlock& block, const Rect& rect,
                       const Rect& reference) {
  block.rect = rect;
  const int height = rect.Height();
  switch (block.placement) {
    case 0:
      block.rect.top = block.rect.bottom = 0;
      break;
    case 1:
      // Below the reference: bottom 200, gap 10 and height 12 give 210 to 222.
      block.rect.top = reference.bottom + gap;
      block.rect.bottom = block.rect.top + height;
      break;
    case 2:
      block.rect.bottom = reference.top - gap;
      block.rect.top = block.rect.bottom - height;
      break;
    default:
      break;
  }
}

void LayoutAxisTitle(ChartArea& area, bool horizontal, int index, ChartRecord& chart) {
  Chart2DPart* part = Part2D(chart);
  if (!part || index < 0 || index > 1) return;
  LabelBlock& title = part->titles[size_t(index)].label;
  // The title's rectangle is the whole plot while DrawAxisTitle runs; the measured result replaces
  // it afterwards.
  title.rect = chart.plot;
  const Rect measured = DrawAxisTitle(area, horizontal, false, index, chart);
  if (measured.IsEmpty()) {
    title.rect = Rect::FromSize(chart.plot.TopLeft(), 0, 0);
    return;
  }
  // Each title clears the plot, its own axis and that axis's labels, which must therefore be laid
  // out first.
  const Rect reference = GetFramePartsRect(
      area,
      index == 0 ? kFramePlot | kFrameCategoryAxis | kFrameCategoryLabels
                 : kFramePlot | kFrameValueAxis | kFrameValueLabels,
      chart);
  // The first title goes below or above on a chart that isn't horizontal, and beside it on a
  // horizontal one; the second title does the reverse.
  if ((index == 0) != horizontal)
    PlaceLabelRectEnd(area, kTitleGap, title, measured, reference);
  else
    PlaceLabelRectSide(area, kTitleGap, title, measured, reference);
}

}  // namespace zq

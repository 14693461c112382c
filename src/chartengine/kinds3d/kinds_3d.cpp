/*
 * Runs the 3D chart kinds from their Kind3D tables: loading and storing the tail, layout, drawing,
 * hit testing, part attributes with undo, and value tips. Chart3DKind receives the calls and
 * passes them to the free functions or, through the table, to the kind's own routines. A face is
 * addressed by its entry, as a rule face * m + series with m the series count; this number picks
 * the fill and pen, names the selected face and comes out of a hit test. A request for attributes
 * is first turned into entries, then each is read or changed, and a change first saves the old
 * block in chart.partUndo.
 */
#include "chartengine/kinds3d/kinds_3d.h"

#include <algorithm>

#include "chart/text/chart_value_text.h"
#include "chartengine/chart_tables.h"
#include "chartengine/chart_values.h"
#include "chartengine/common_chart_kind.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/kind_routines.h"
#include "chartengine/kinds3d/frame_3d.h"
#include "chartengine/kinds3d/layout_3d.h"
#include "chartengine/kinds3d/projection.h"
#include "chartengine/kinds3d/tails_3d.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/value_scale.h"
#include "platform/graphics/graphics.h"

namespace zq {
namespace {

// MenuState clears this bit for kinds whose linksMenuItem is false.
constexpr int32_t kLinksMenuItemBit = 0x02000000;
constexpr size_t kLongestTip = 255;

// The attribute blocks of the parts, by class and index; null where the part has none.
PenAttributes* PartPen(ChartRecord& chart, int16_t partClass, int32_t index) {
  // Walls and faces count from 1, grids from 0 by axis, and the legend ignores the index. The
  // pointer leads into the record, so it must not be kept across a resize of the series tables.
  Chart3DPart& part = Part3D(chart);
  switch (partClass) {
    case kPart3DWall:
      return index >= 1 && index <= 3 ? &part.walls[size_t(index) - 1].pen : nullptr;
    case kPart3DLegend: return &chart.legend.frame;
    case kPart3DMajorGrid:
    case kPart3DMinorGrid:
      if (index < 0 || index > 2) return nullptr;
      // Both grid classes share the range check above; the last argument tells major from minor.
      return &Grid3D(chart, int16_t(index), partClass == kPart3DMajorGrid).pen;
    case kPart3DFace:
      // A face's index is its table entry and not its series number: a column chart with three
      // series has entries 1 to 9.
      return index >= 1 && size_t(index) <= chart.seriesPens.size()
                 ? &chart.seriesPens[size_t(index) - 1]
                 : nullptr;
    default: return nullptr;
  }
}

FillAttributes* PartFill(ChartRecord& chart, int16_t partClass, int32_t index) {
  // Grids, labels and titles have no fill and end in the default.
  Chart3DPart& part = Part3D(chart);
  switch (partClass) {
    case kPart3DWall:
      return index >= 1 && index <= 3 ? &part.walls[size_t(index) - 1].fill : nullptr;
    case kPart3DLegend: return &chart.legend.background;
    case kPart3DFace:
      return index >= 1 && size_t(index) <= chart.seriesFills.size()
                 ? &chart.seriesFills[size_t(index) - 1]
                 : nullptr;
    default: return nullptr;
  }
}

// Titles take a change of their text attributes but give none out.
TextAttributes* PartText(ChartRecord& chart, int16_t partClass, int32_t index, bool changing) {
  Chart3DPart& part = Part3D(chart);
  switch (partClass) {
    case kPart3DLegend: return &chart.legend.text;
    case kPart3DLabels:
      return index >= 0 && index <= 2 ? &part.labels[size_t(index)].text : nullptr;
    case kPart3DTitle:
      return changing && index >= 0 && index <= 2 ? &part.titles[size_t(index)].label.text
                                                  : nullptr;
    default: return nullptr;
  }
}

template <class Saved>
void RecordUndo(ChartRecord& chart, PartChangeKind kind, int16_t mask, int16_t partClass,
                int32_t index, const Saved& saved) {
  // There is a single slot, so each record replaces the one before. Callers must record before
  // they apply a change, while the old block is still intact.
  chart.partUndo = {kind, mask, partClass, int16_t(index), saved};
}

// The part that a request names: the selected one, or the caller's class and code by the
// kind's face rule. Several entries only for a change of every face.
struct RequestedParts {
  int16_t partClass = kPart3DNone;
  // Empty when the request names nothing, which makes a read fail and a change do nothing.
  std::vector<int32_t> indexes;
};
RequestedParts RequestedPart(const Kind3D& kind, bool useSelected, int16_t partClass, int32_t code,
                             bool changing, const ChartRecord& chart) {
  // useSelected counts only for a change; a read goes by class and code. The selection already
  // holds a table entry, so it needs no translation and stands for that one face alone.
  if (changing && useSelected)
    return {PartClassOf(chart.selectedPart), {Part3DIndexOf(chart.selectedPart)}};
  const Part3DAddress part = PartCodeToPart3D(partClass, code);
  // Only faces need the kind's table; other parts use the index from the code as it is.
  if (part.partClass == kPart3DFace)
    return {kPart3DFace, FaceEntries3D(kind, part, changing, chart)};
  if (part.partClass == kPart3DNone) return {};
  return {part.partClass, {part.index}};
}

template <class Block, class Get>
bool GetAttributes3D(const Kind3D& kind, Block& block, const ChartRecord& chart, Get get) {
  // With changing false there is at most one entry, so front() is the whole answer. An empty list
  // must be caught before front() is called.
  const RequestedParts parts =
      RequestedPart(kind, block.useSelected, block.partClass, block.code, false, chart);
  return !parts.indexes.empty() && get(parts.partClass, parts.indexes.front(), block.attributes);
}

// The fields changed in any of the parts.
template <class Block, class Set>
int16_t SetAttributes3D(const Kind3D& kind, const Block& block, ChartRecord& chart, Set set) {
  const RequestedParts parts =
      RequestedPart(kind, block.useSelected, block.partClass, block.code, true, chart);
  // Each setter returns its mask or 0, so the union is nonzero as soon as one part took the
  // change.
  int16_t changed = 0;
  // For a column chart with three series, a change by code 0 of series 2 runs through entries 2, 5
  // and 8.
  for (const int32_t index : parts.indexes)
    changed |= set(parts.partClass, index, block.mask, block.attributes);
  if (changed) chart.changed = 1;
  return changed;
}

// Prepares a chart that came without a stored tail; LoadTail has let AcceptData judge the data
// before this runs.
void SetDefaults(const Kind3D& kind, ChartArea& area, ChartRecord& chart) {
  SyncSeriesTables3D(ChartFillPalette(area), kind.facesPerSeries, chart);
  chart.formatVersion = 2;
  Chart3DPart& part = Part3D(chart);
  part.categoriesOnTicks = kind.categoriesOnTicks;
  part.seriesOnTicks = kind.seriesOnTicks;
  chart.tail = kind.defaultTail();
  chart.tailOrder = kNativeOrder;
  // Comes last, once the series tables, the tick flags and the tail are in place.
  RecomputeChartDataRange(area, kStackingPlain, chart);
}

// Categories are tested first, so data short in both gives kErrTooFewCategories.
Error CheckMinimumData(const Kind3D& kind, const ChartRecord& chart) {
  if (CategoryCount3D(chart) < kind.minimumCategories) return kErrTooFewCategories;
  if (SeriesCount3D(chart) < kind.minimumSeries) return kErrTooFewSeries;
  return kNoErr;
}

}  // namespace

// Entries lie face by face, m series in each. With m = 4 and the column's table, code 4 of series
// 3 is face 1, hence 1 * 4 + 3 = 7, and a change by code 0 of series 3 gives 3, 7 and 11. The list
// is empty for an unknown code, for a series below 1 and, the skirt aside, for one above m.
std::vector<int32_t> FaceEntries3D(const Kind3D& kind, const Part3DAddress& part, bool changing,
                                   const ChartRecord& chart) {
  const int32_t m = std::max<int32_t>(ChartElementCount(chart.seriesNames), 0);
  const int32_t series = part.index;
  // Must stand before the lookup, which uses the code as an index.
  if (part.faceCode < 0 || size_t(part.faceCode) >= kind.faceOfCode.size()) return {};
  const int face = kind.faceOfCode[size_t(part.faceCode)];
  if (face < 0 || series < 1) return {};
  // Must come before the check against m, or a skirt request with a higher series number would
  // find nothing.
  if (kind.surfaceEntries && face == 2) return {2 * m + 1};  // the one skirt, whatever the series
  if (series > m) return {};
  // A read by code 0 falls through to the single face that the table gives for it.
  if (changing && part.faceCode == 0 && kind.changesEveryFaceOnZero) {
    std::vector<int32_t> entries;
    for (int32_t f = 0; f < kind.facesPerSeries; ++f) entries.push_back(f * m + series);
    return entries;
  }
  return {face * m + series};
}

// index changes its role with the mode: unused for drawing, the entry to mark for kDataMarks, the
// result for kDataHitTest. hit may be null when only the entry is wanted.
void WalkFaces3D(const Faces3D& faces, ChartArea& area, int16_t mode, Point point, int32_t& index,
                 FaceHit* hit, ChartRecord& chart) {
  switch (mode) {
    case kDataDraw: DrawFaces3D(area, faces, chart); break;
    case kDataMarks: MarkFaces3D(area, faces, index); break;
    case kDataHitTest: {
      const FaceHit found = HitTestFaces3D(area, faces, point, chart);
      index = found.entry;
      if (hit) *hit = found;
      break;
    }
    default: break;
  }
}

// Runs the kind's data routine with a normal black pen and puts the caller's pen and colour back
// afterwards, so a hit test does not disturb drawing that follows.
int32_t HitTestData3D(KindDataRoutine3D data, ChartArea& area, Point point, ChartRecord& chart) {
  const SavedPenAndColour saved = SavePenAndColor(area);
  TbxPenNormal();
  TbxForeColor(ClassicColour::kBlack);
  // Starts at 0, which the return below takes for a miss.
  int32_t index = 0;
  data(area, kDataHitTest, point, index, nullptr, chart);
  RestorePenAndColor(area, saved);
  return index >= 1 ? MakePartId(kPart3DFace, index) : 0;
}

// Asks the grids in the order of the list and stops at the first hit, so where a major and a minor
// value line both pass, the major one is reported. The outputs are written only on a hit.
bool HitTestGrids3D(ChartArea& area, int16_t& partClass, int16_t& index, Point point,
                    ChartRecord& chart) {
  const PixelProbe probe(area, point);
  const struct {
    int16_t partClass, index;
    // The lambdas capture nothing, so a plain function pointer holds them; they give routines with
    // different parameters one shape.
    bool (*draw)(ChartArea&, const PixelProbe&, const ChartRecord&);
  } grids[] = {
      {kPart3DMajorGrid, kAxis3DCategory,
       [](ChartArea& a, const PixelProbe& p, const ChartRecord& c) {
         return DrawCategoryGrid3D(a, kFrameHitTest, &p, c);
       }},
      {kPart3DMajorGrid, kAxis3DSeries,
       [](ChartArea& a, const PixelProbe& p, const ChartRecord& c) {
         return DrawSeriesGrid3D(a, kFrameHitTest, &p, c);
       }},
      {kPart3DMajorGrid, kAxis3DValue,
       [](ChartArea& a, const PixelProbe& p, const ChartRecord& c) {
         // The 1 asks for the major lines, the 0 in the next entry for the minor ones.
         return DrawValueGrid3D(a, kFrameHitTest, &p, 1, c);
       }},
      {kPart3DMinorGrid, kAxis3DValue,
       [](ChartArea& a, const PixelProbe& p, const ChartRecord& c) {
         return DrawValueGrid3D(a, kFrameHitTest, &p, 0, c);
       }},
  };
  for (const auto& grid : grids)
    if (grid.draw(area, probe, chart)) {
      partClass = grid.partClass;
      index = grid.index;
      return true;
    }
  return false;
}

// Draws one wall at a time and asks the probe after each, so the first wall that reaches the point
// wins. wall comes out counted from 0.
bool HitTestWalls3D(ChartArea& area, int16_t& wall, Point point, const ChartRecord& chart) {
  const PixelProbe probe(area, point);
  for (const int16_t w : {kBackWall, kLeftWall, kFloor}) {
    DrawWall3D(area, w, chart);
    if (probe.Hit()) {
      wall = w;
      return true;
    }
  }
  return false;
}

// The order of the tests decides what is picked where parts overlap: legend, titles, labels, data,
// grids, walls. A face therefore wins over a grid line or a wall at the same point. The result is
// a part id, or 0 when nothing was hit.
int32_t HitTestChart3D(const Kind3D& kind, ChartArea& area, Point point, ChartRecord& chart) {
  if (chart.legend.shown && HitTestLegend(area, point, chart)) return MakePartId(kPart3DLegend, 0);
  Chart3DPart& part = Part3D(chart);
  for (int16_t i = 0; i < 3; ++i)
    if (part.titles[size_t(i)].label.rect.Contains(point)) return MakePartId(kPart3DTitle, i);
  for (int16_t i = 0; i < 3; ++i) {
    if (!part.labels[size_t(i)].rect.Contains(point)) continue;
    // For the value axis the rectangle is enough. The other two axes need their label routine to
    // confirm the point; if it does not, the search goes on to the next labels and then to the
    // data.
    bool hit = i == kAxis3DValue;
    if (i == kAxis3DCategory)
      DrawCategoryLabels3D(area, kFrameHitTest, &hit, point, nullptr, chart);
    if (i == kAxis3DSeries) DrawSeriesLabels3D(area, kFrameHitTest, &hit, point, nullptr, chart);
    if (hit) return MakePartId(kPart3DLabels, i);
  }
  if (const int32_t data = kind.dataHit(area, point, chart)) return data;
  int16_t partClass = 0, index = 0;
  if (HitTestGrids3D(area, partClass, index, point, chart)) return MakePartId(partClass, index);
  int16_t wall = 0;
  // Part ids count walls from 1, so PartPen and MarkWall3D's caller subtract this 1 again.
  if (HitTestWalls3D(area, wall, point, chart)) return MakePartId(kPart3DWall, wall + 1);
  return 0;
}

// The corners come from the projection, so the handles sit on the wall as it is seen and not on an
// upright rectangle.
void MarkWall3D(ChartArea& area, int16_t wall, const ChartRecord& chart) {
  const std::array<Point, 4> corners = GetWallPoints3D(wall, LoadProjection(Part3D(chart)));
  PaintHandleSquares(area, corners);
}

// Serves the parts other than faces, whose marks need the kind's own data routine;
// DrawPartOutlines makes that choice. A class not listed here draws nothing.
void DrawPartSelectionMarks3D(ChartArea& area, ChartRecord& chart) {
  const int16_t partClass = PartClassOf(chart.selectedPart);
  const int32_t index = Part3DIndexOf(chart.selectedPart);
  Chart3DPart& part = Part3D(chart);
  switch (partClass) {
    case kPart3DWall:
      if (index >= 1 && index <= 3) MarkWall3D(area, int16_t(index - 1), chart);
      break;
    case kPart3DLegend: DrawLegendHandles(area, chart); break;
    case kPart3DLabels:
      if (index == kAxis3DCategory)
        DrawCategoryLabels3D(area, kFrameMarks, nullptr, {}, nullptr, chart);
      if (index == kAxis3DValue) PaintRectHandles(area, part.labels[kAxis3DValue].rect);
      if (index == kAxis3DSeries)
        DrawSeriesLabels3D(area, kFrameMarks, nullptr, {}, nullptr, chart);
      break;
    case kPart3DTitle:
      if (index >= 0 && index <= 2) PaintRectHandles(area, part.titles[size_t(index)].label.rect);
      break;
    case kPart3DMajorGrid:
      if (index == kAxis3DCategory) DrawCategoryGrid3D(area, kFrameMarks, nullptr, chart);
      if (index == kAxis3DValue) DrawValueGrid3D(area, kFrameMarks, nullptr, 1, chart);
      if (index == kAxis3DSeries) DrawSeriesGrid3D(area, kFrameMarks, nullptr, chart);
      break;
    case kPart3DMinorGrid:
      // Only the value axis is marked, in keeping with HitTestGrids3D, which reports a minor grid
      // for that axis alone.
      if (index == kAxis3DValue) DrawValueGrid3D(area, kFrameMarks, nullptr, 0, chart);
      break;
    default: break;
  }
}

// The cast lets a read share PartPen with the setter; the block found is only copied from. out
// stays as it was when the part has no pen.
bool GetPartPenAttributes3D(int16_t partClass, int32_t index, PenAttributes& out,
                            const ChartRecord& chart) {
  const PenAttributes* pen = PartPen(const_cast<ChartRecord&>(chart), partClass, index);
  if (pen) out = *pen;
  return pen != nullptr;
}

bool GetPartFillAttributes3D(int16_t partClass, int32_t index, FillAttributes& out,
                             const ChartRecord& chart) {
  const FillAttributes* fill = PartFill(const_cast<ChartRecord&>(chart), partClass, index);
  if (fill) out = *fill;
  return fill != nullptr;
}

// Passing false keeps titles out, so a read of one fails although SetPartTextAttributes3D accepts
// it. The block goes out in the external form.
bool GetPartTextAttributes3D(int16_t partClass, int32_t index, ExternalTextAttributes& out,
                             const ChartRecord& chart) {
  const TextAttributes* text = PartText(const_cast<ChartRecord&>(chart), partClass, index, false);
  if (text) out = ToExternalText(*text);
  return text != nullptr;
}

// Returns the mask as given, whether or not the values differ from the old ones, and 0 when the
// part has no pen or the mask is empty.
int16_t SetPartPenAttributes3D(int16_t partClass, int32_t index, int16_t mask,
                               const PenAttributes& source, ChartRecord& chart) {
  PenAttributes* pen = PartPen(chart, partClass, index);
  if (!pen || mask == 0) return 0;
  RecordUndo(chart, PartChangeKind::kPen, mask, partClass, index, *pen);
  ApplyPenChange(mask, source, *pen);
  return mask;
}

// The index is a face entry, so with four legend entries a change to entry 2 also reaches the
// second swatch, while entry 6, the same series on its next face, changes the table only.
int16_t SetPartFillAttributes3D(int16_t partClass, int32_t index, int16_t mask,
                                const FillAttributes& source, ChartRecord& chart) {
  FillAttributes* fill = PartFill(chart, partClass, index);
  if (!fill || mask == 0) return 0;
  RecordUndo(chart, PartChangeKind::kFill, mask, partClass, index, *fill);
  ApplyFillChange(mask, source, *fill);
  // The legend's swatch follows the series.
  if (partClass == kPart3DFace && size_t(index) <= chart.legend.entries.size())
    chart.legend.entries[size_t(index) - 1].fill = *fill;
  return mask;
}

int16_t SetPartTextAttributes3D(int16_t partClass, int32_t index, int16_t mask,
                                const ExternalTextAttributes& source, ChartRecord& chart) {
  TextAttributes* text = PartText(chart, partClass, index, true);
  if (!text || mask == 0) return 0;
  // Saved in the external form, the type that the undo looks for and passes back as source.
  RecordUndo(chart, PartChangeKind::kText, mask, partClass, index, ToExternalText(*text));
  ApplyTextChange(mask, source, *text);
  return mask;
}

// Attributes go back through the ordinary setters, which record the present state before they
// restore the saved one, so a second call brings the change back. A saved block whose type does
// not fit the kind of change gives false.
bool UndoPartAttributeChange3D(ChartRecord& chart) {
  // The copy is needed: the setters overwrite chart.partUndo while their source still refers to
  // the saved block.
  const PartChangeUndo undo = chart.partUndo;
  switch (undo.kind) {
    case PartChangeKind::kFill:
      if (const auto* fill = std::get_if<FillAttributes>(&undo.saved))
        return SetPartFillAttributes3D(undo.partClass, undo.index, undo.mask, *fill, chart) != 0;
      return false;
    case PartChangeKind::kPen:
      if (const auto* pen = std::get_if<PenAttributes>(&undo.saved))
        return SetPartPenAttributes3D(undo.partClass, undo.index, undo.mask, *pen, chart) != 0;
      return false;
    // The toggle flag leaves the mask, so that the saved style is applied as it stands.
    case PartChangeKind::kText:
      if (const auto* text = std::get_if<ExternalTextAttributes>(&undo.saved))
        return SetPartTextAttributes3D(undo.partClass, undo.index,
                                       int16_t(undo.mask & ~kTextToggleStyle), *text, chart) != 0;
      return false;
    case PartChangeKind::kLegendMove:
      if (const auto* place = std::get_if<LegendPlace>(&undo.saved)) {
        // The legend's place has no setter here, so the swap is done by hand: the present place
        // goes into the slot, and the next undo moves the legend back.
        const LegendPlace now{chart.legend.horizontalPlace, chart.legend.verticalPlace,
                              chart.legend.rect};
        chart.legend.horizontalPlace = place->horizontalPlace;
        chart.legend.verticalPlace = place->verticalPlace;
        chart.legend.rect = place->rect;
        chart.partUndo.saved = now;
        return true;
      }
      return false;
    default: return false;
  }
}

// Makes the same test as HitTestData3D but keeps the whole FaceHit, since the tip needs category
// and series and not just the entry. On a miss the request is left as it was.
void BuildValueTipText3D(const Kind3D& kind, ChartArea& area, ValueTipRequest& request,
                         ChartRecord& chart) {
  const SavedPenAndColour saved = SavePenAndColor(area);
  TbxPenNormal();
  TbxForeColor(ClassicColour::kBlack);
  int32_t index = 0;
  FaceHit hit;
  kind.data(area, kDataHitTest, request.point, index, &hit, chart);
  RestorePenAndColor(area, saved);
  if (hit.entry == 0) return;
  request.category = hit.category;
  request.series = hit.series;
  // For the triangle kind, mark keeps what the caller put in it.
  if (kind.kind != kChartTriangle) request.mark = hit.bounds;
  // Both numbers count from 1, so 0 means that the face belongs to no single category or series;
  // the text is then left alone.
  if (request.category == 0 || request.series == 0) return;
  // Three bits choose the pieces: 1 the category, 2 the series name, 4 the value. With 7 a tip
  // could read "Q1 / North : 12", with 5 "Q1 : 12".
  const uint8_t contents = chart.tips.contents;
  std::string text;
  if (contents & 1)
    text += FormatChartValue(ValueFormat(), ChartElementValue(chart.categories, hit.category - 1))
                .value_or("");
  if (contents & 2) {
    if (contents & 1) text += " / ";
    text += FormatChartValue(ValueFormat(), ChartElementValue(chart.seriesNames, hit.series - 1))
                .value_or("");
  }
  if (contents & 4) {
    if (contents & 3) text += " : ";
    // A series that the names count but the data lacks has no value to show.
    if (size_t(hit.series) <= chart.series.size())
      text += FormatChartValue(
                  chart.tips.valueFormat,
                  ChartElementValue(chart.series[size_t(hit.series) - 1].values, hit.category - 1))
                  .value_or("");
  }
  // Cut after the pieces are joined, so the value at the end is lost first.
  if (text.size() > kLongestTip) text.resize(kLongestTip);
  request.text = std::move(text);
}

// Copies the first group of blocks to the third, so that entry 2 * m + 1, the skirt, takes the
// look of the first series. With m = 4, blocks 0 to 3 go to 8 to 11.
void ConvertSurfaceTables(ChartRecord& chart) {
  const size_t m = size_t(std::max(ChartElementCount(chart.seriesNames), 0));
  // The maximum keeps a longer table whole. Both tables must reach 3 * m before the loop, which
  // writes up to block 3 * m - 1.
  chart.seriesFills.resize(std::max(chart.seriesFills.size(), 3 * m));
  chart.seriesPens.resize(std::max(chart.seriesPens.size(), 3 * m));
  for (size_t i = 0; i < m; ++i) {
    chart.seriesFills[2 * m + i] = chart.seriesFills[i];
    chart.seriesPens[2 * m + i] = chart.seriesPens[i];
  }
}

namespace {

// A 3D kind: the common body over the kind's table.
class Chart3DKind final : public CommonChartKind {
 public:
  explicit Chart3DKind(const Kind3D& kind) : kind_(kind) {}

  // A stored tail is taken over without a look at the minimum data. Without one, AcceptData must
  // agree before SetDefaults runs.
  Error LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) const override {
    Part3D(chart);
    if (stored) {
      // Must read formatVersion before the next line sets it to 2, or the tables would never be
      // converted.
      if (kind_.surfaceEntries && chart.formatVersion == 0) ConvertSurfaceTables(chart);
      chart.formatVersion = 2;
      // The order flag is read here and set to native only afterwards; the other way round, a
      // foreign tail would pass for a native one.
      chart.tail = AdoptStoredTail(*stored, kind_.tailSize, kind_.tailWords,
                                   chart.tailOrder != kNativeOrder);
      chart.tailOrder = kNativeOrder;
      return kNoErr;
    }
    if (const Error error = AcceptData(chart)) return error;
    SetDefaults(kind_, area, chart);
    return kNoErr;
  }

  // Kinds without checksMinimumOnDefaults accept whatever data they get here.
  Error AcceptData(ChartRecord& chart) const override {
    return kind_.checksMinimumOnDefaults ? CheckMinimumData(kind_, chart) : kNoErr;
  }

  // The source's own order flag decides how its bytes are taken. A source without a tail leaves
  // the target's tail in place.
  void CopyTail(const ChartRecord& source, ChartRecord& chart) const override {
    if (!source.tail) return;
    chart.tail = AdoptStoredTail(*source.tail, kind_.tailSize, kind_.tailWords,
                                 source.tailOrder != kNativeOrder);
    chart.tailOrder = kNativeOrder;
  }

  // Unlike LoadTail, leaves the record's tail and order flag as they are. A missing tail goes in
  // as empty bytes.
  std::optional<Bytes> StoredTail(ChartRecord& chart) const override {
    return AdoptStoredTail(chart.tail.value_or(Bytes()), kind_.tailSize, kind_.tailWords,
                           chart.tailOrder != kNativeOrder);
  }

  // The data goes to Draw3DChartFrame as a callback, so the frame decides when its turn comes.
  // Point and index carry no meaning in this mode.
  void Draw(ChartArea& area, ChartRecord& chart) const override {
    Draw3DChartFrame(
        area,
        [&](ChartArea& a, ChartRecord& c) {
          int32_t index = 0;
          kind_.data(a, kDataDraw, {}, index, nullptr, c);
        },
        chart);
  }

  void DrawPartOutlines(ChartArea& area, ChartRecord& chart) const override {
    if (PartClassOf(chart.selectedPart) != kPart3DFace) {
      DrawPartSelectionMarks3D(area, chart);
      return;
    }
    // An input here: the data routine marks the face with this entry.
    int32_t index = Part3DIndexOf(chart.selectedPart);
    kind_.data(area, kDataMarks, {}, index, nullptr, chart);
  }

  void Recompute(ChartArea& area, ChartRecord& chart) const override {
    RecomputeChartDataRange(area, kStackingPlain, chart);
    Layout3DChart(area, chart);
  }

  // The kind's minimums are passed whatever checksMinimumOnDefaults says. If the replacement
  // fails, its error is returned and no layout follows.
  Error TakeData(ChartArea& area, ChartDataBlock& data, ChartRecord& chart) const override {
    if (const Error error = ReplaceChartData3D(
            area, ChartFillPalette(area), kind_.minimumCategories, kind_.minimumSeries,
            kind_.facesPerSeries, data.series, data.categories, data.seriesNames, chart))
      return error;
    Layout3DChart(area, chart);
    return kNoErr;
  }

  // Places the labels only and marks the chart as changed; LayOutAtSize does the full layout.
  void Layout(ChartArea& area, ChartRecord& chart) const override {
    LayoutLabels3D(area, chart);
    chart.changed = 1;
  }

  int32_t HitTest(ChartArea& area, Point point, ChartRecord& chart) const override {
    return HitTestChart3D(kind_, area, point, chart);
  }

  std::vector<int16_t> GetOptions(const ChartRecord& chart) const override {
    return kind_.options(chart);
  }

  // setOptions rewrites the tail alone, so the layout is brought up to date here.
  void SetOptions(ChartArea& area, std::vector<int16_t>& values,
                  ChartRecord& chart) const override {
    kind_.setOptions(values, chart);
    Layout3DChart(area, chart);
  }

  // The dialog routines store the tail and lay out for themselves, so nothing has to follow.
  bool RunOptionsDialog(ChartArea& area, ChartRecord& chart) const override {
    return kind_.optionsDialog(area, chart);
  }

  // GetAttributes3D finds the part and the lambda reads it, so pen, fill and text share one
  // translation of the request.
  bool GetPartPen(ChartArea&, PartPenBlock& block, ChartRecord& chart) const override {
    return GetAttributes3D(kind_, block, chart, [&](int16_t c, int32_t i, PenAttributes& out) {
      return GetPartPenAttributes3D(c, i, out, chart);
    });
  }

  // A change of pen sets chart.changed but needs no new layout, unlike a change of text.
  int16_t SetPartPen(ChartArea&, const PartPenBlock& block, ChartRecord& chart) const override {
    return SetAttributes3D(kind_, block, chart,
                           [&](int16_t c, int32_t i, int16_t mask, const PenAttributes& in) {
                             return SetPartPenAttributes3D(c, i, mask, in, chart);
                           });
  }

  bool GetPartFill(ChartArea&, PartFillBlock& block, ChartRecord& chart) const override {
    return GetAttributes3D(kind_, block, chart, [&](int16_t c, int32_t i, FillAttributes& out) {
      return GetPartFillAttributes3D(c, i, out, chart);
    });
  }

  int16_t SetPartFill(ChartArea&, const PartFillBlock& block, ChartRecord& chart) const override {
    return SetAttributes3D(kind_, block, chart,
                           [&](int16_t c, int32_t i, int16_t mask, const FillAttributes& in) {
                             return SetPartFillAttributes3D(c, i, mask, in, chart);
                           });
  }

  bool GetPartText(ChartArea&, PartTextBlock& block, ChartRecord& chart) const override {
    return GetAttributes3D(kind_, block, chart,
                           [&](int16_t c, int32_t i, ExternalTextAttributes& out) {
                             return GetPartTextAttributes3D(c, i, out, chart);
                           });
  }

  // A changed text lays the chart out.
  int16_t SetPartText(ChartArea& area, const PartTextBlock& block,
                      ChartRecord& chart) const override {
    const int16_t changed =
        SetAttributes3D(kind_, block, chart,
                        [&](int16_t c, int32_t i, int16_t mask, const ExternalTextAttributes& in) {
                          return SetPartTextAttributes3D(c, i, mask, in, chart);
                        });
    if (changed) Layout3DChart(area, chart);
    return changed;
  }

  void GetSelectedPart(ChartArea&, SelectedPartBlock& block,
                       const ChartRecord& chart) const override {
    block.partClass = PartClassOf(chart.selectedPart);
    // An entry splits into face and series only by the series count: with four series, entry 10 is
    // series 2 of face 2.
    block.code =
        PartToPartCode3D(chart.selectedPart, kind_.faceCodes, ChartElementCount(chart.seriesNames));
  }

  int32_t MenuState(ChartArea& area, ChartRecord& chart) const override {
    const int32_t mask = PartMenuMask3D(area, chart);
    return kind_.linksMenuItem ? mask : mask & ~kLinksMenuItemBit;
  }

  void ValueTip(ChartArea& area, ValueTipRequest& request, ChartRecord& chart) const override {
    BuildValueTipText3D(kind_, area, request, chart);
  }

 private:
  void LayOutAtSize(ChartArea& area, ChartRecord& chart) const override {
    Layout3DChart(area, chart);
  }

  bool UndoPartAttributes(ChartArea&, ChartRecord& chart) const override {
    return UndoPartAttributeChange3D(chart);
  }

  // Held by reference, so the table must outlive this object.
  const Kind3D& kind_;
};

}  // namespace

std::unique_ptr<ChartKind> MakeChart3DKind(const Kind3D& kind) {
  return std::make_unique<Chart3DKind>(kind);
}

}  // namespace zq

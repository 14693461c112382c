/*
 * Draws bars filled with pictures, and keeps the settings and the pictures in the record's tail.
 * Functions parse the tail into a PictureChartTail, work on that copy and write it back whole, so
 * a change is lost unless StoreTail follows. Changed options recompute the data range and the
 * layout, while a changed picture only marks the record as changed. Drawing relies on the bar
 * rectangles that the layout has left in the record and clips the copies of a picture to them. The
 * kind table at the end starts from the column chart's and puts these routines in place of some of
 * its hooks.
 */
#include "chartengine/kinds2d/picture_chart.h"

#include <algorithm>

#include "chart/host/host_dialogs.h"
#include "chart/view/area_transform.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kind_routines.h"
#include "chartengine/kinds2d/column_chart.h"
#include "chartengine/kinds2d/frame_layout.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/value_scale.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resources.h"
#include "platform/system/error.h"

namespace zq {
namespace {

constexpr int kPercent = 100;
constexpr int kMostCopies = 1000;
constexpr size_t kLabelsTurnAbove = 10;

PictureChartTail TailOf(const ChartRecord& chart) {
  return ReadPictureChartTail(chart.tail, chart.tailOrder);
}

// The writer produces native order, so the order mark must change together with the bytes; with
// the old mark the next TailOf would swap native values.
void StoreTail(const PictureChartTail& tail, ChartRecord& chart) {
  chart.tail = WritePictureChartTail(tail);
  chart.tailOrder = kNativeOrder;
}

// Reads the stacking from the stored tail, so StoreTail has to come first. The range is computed
// before the layout that is based on it.
void Recompute(ChartArea& area, ChartRecord& chart) {
  RecomputeChartDataRange(area, TailOf(chart).bars.stacking, chart);
  RelayoutColumnChartAtSize(area, chart);
}

// One axis of the copies: their start and length along it.
struct Span {
  int start;
  int length;
};
// Places copies of a picture of the given length between from and to. Only a repeated fit gives
// more than one; the outer copies may overhang the bar, and the caller has to clip them.
std::vector<Span> AxisCopies(int from, int to, int pictureLength, uint8_t alignment, uint8_t fit) {
  const int length = fit == kFitStretched ? to - from : pictureLength;
  // Covers an empty picture and, when stretched, an empty bar. A zero length would otherwise
  // divide by zero below.
  if (length <= 0) return {};
  const bool repeated = fit == kFitRepeated;
  int first = from;
  int direction = 1;
  switch (alignment) {
    case kAlignCentre:
      first = (from + to) / 2 - length / 2;
      // Steps back by whole copies, rounded up, so that one copy stays centred and the first
      // starts at or before the edge. From 0 to 100 with length 30, the centred copy starts at 35,
      // two steps give -25, and the copies start at -25, 5, 35, 65 and 95.
      if (repeated && first > from) first -= (first - from + length - 1) / length * length;
      break;
    case kAlignEnd:
      first = to - length;
      // Copies run backwards from the end: from 0 to 100 with length 30 they start at 70, 40, 10
      // and -20.
      direction = -1;
      break;
    default: break;
  }
  std::vector<Span> copies;
  int at = first;
  // The test comes last so that a fit without repetition still gets its single copy. The cap holds
  // for each axis on its own and bounds the work for a tiny picture in a long bar.
  do {
    copies.push_back({at, length});
    at += direction * length;
  } while (repeated && int(copies.size()) < kMostCopies &&
           (direction > 0 ? at < to : at + length > from));
  return copies;
}

void DrawPictureBars(ChartArea& area, const PictureChartTail& tail, ChartRecord& chart) {
  const size_t seriesCount = chart.series.size();
  // Without series the remainder below would divide by zero.
  if (seriesCount == 0) return;
  const Region clip = TbxGetClip();
  for (size_t k = 0; k < chart.barRects.size(); ++k) {
    // Bar rectangles are stored category by category, so the remainder is the series: with 3
    // series, entry 7 is series 1 of category 2, both from 0.
    const size_t s = k % seriesCount;
    const Rect& bar = chart.barRects[k];
    if (s < tail.pictures.size() && tail.pictures[s]) {
      const Bytes& picture = *tail.pictures[s];
      // Cuts overhanging copies at the bar while keeping the clip that was set on entry. It ends
      // with this block, so the outline below is not clipped to the bar.
      const ScopedClip inside(clip.Intersection(Region(bar)));
      for (const Rect& copy : PictureCopies(bar, PictureFrame(picture), tail))
        TbxDrawPicture(picture, copy);
    }
    if (s < chart.seriesPens.size() && chart.seriesPens[s].kind != 0) {
      ApplyPenAttributes(area, chart.seriesPens[s]);
      FrameRectLines(area, bar);
      // While a picture is being recorded, the pen size goes back to 1 x 1 after each outline, so
      // that a wide pen does not carry over to what is recorded next.
      if (area.chartDrawing.recordingPicture) {
        NewPenSizeComment({1, 1});
        SetChartPenSize(area, 1, 1);
      }
    }
  }
}

// The swatch of a legend entry: its series' picture, or nothing.
void DrawPictureSwatch(const PictureChartTail& tail, size_t entry, const Rect& square) {
  if (entry < tail.pictures.size() && tail.pictures[entry])
    TbxDrawPicture(*tail.pictures[entry], square);
}

// Finds the series a part-picture request means: the selected part when the flag is set, otherwise
// the class and code in the block. Series count from 1 here; callers check the upper limit
// themselves and subtract 1 to index the pictures.
bool SeriesPart(const ChartArea& area, const ChartRecord& chart, const PartPictureBlock& block,
                int16_t& series) {
  int16_t partClass = 0;
  if (block.flag) {
    partClass = PartClassOf(chart.selectedPart);
    series = PartIndexOf(chart.selectedPart);
  } else if (!PartCodeToPart(area, block.partClass, block.code, partClass, series)) {
    return false;
  }
  return partClass == kPartSeries && series >= 1;
}

}  // namespace

// A missing or short tail gives the defaults, and a value out of range keeps its own default
// without affecting the others.
PictureChartTail ReadPictureChartTail(const std::optional<Bytes>& stored, ByteOrder order) {
  PictureChartTail tail;
  if (!stored || stored->size() < kPictureTailHeaderSize) return tail;
  ByteReader in(*stored, order);
  in.Skip(kBarSettingsOffset);
  // Each declarator is evaluated completely before the next, so these reads follow the stored
  // order.
  const uint8_t horizontal = in.U8(), stacking = in.U8();
  const int16_t overlap = in.I16(), gap = in.I16();
  if (horizontal <= 1) tail.bars.horizontal = horizontal;
  if (stacking <= kBarsProportional) tail.bars.stacking = stacking;
  if (overlap >= 0 && overlap <= kPercent) tail.bars.overlap = overlap;
  if (gap >= 0 && gap <= kPercent) tail.bars.gap = gap;
  // This order has to match the one in WritePictureChartTail.
  uint8_t* settings[] = {&tail.horizontalAlignment, &tail.verticalAlignment, &tail.horizontalFit,
                         &tail.verticalFit};
  for (uint8_t* setting : settings)
    if (const uint8_t value = in.U8(); value <= 2) *setting = value;
  in.Skip(4);  // the run-time picture list
  const int16_t count = in.I16();
  for (int16_t k = 0; k < count && in.Ok(); ++k) {
    const uint32_t size = in.U32();
    // Checked before the bytes are taken; a cut or damaged tail keeps the pictures read so far.
    if (!in.Ok() || size > in.Remaining()) break;
    const ByteSpan bytes = in.Take(size);
    if (size == 0) {
      // An empty entry holds the place of a series without a picture, so later pictures stay with
      // their own series.
      tail.pictures.emplace_back();
      continue;
    }
    Bytes picture(bytes.begin(), bytes.end());
    // The picture's own header is turned too, because StoreTail will mark the whole tail as
    // native.
    if (order != kNativeOrder) TurnPictureHeader(picture, order);
    tail.pictures.emplace_back(std::move(picture));
  }
  return tail;
}

// Writes 20 bytes of settings and count, then a 4-byte size and the bytes for each series. A
// 100-byte picture followed by a series without one gives 20 + 104 + 4 = 128 bytes. A picture of
// zero bytes reads back as none.
Bytes WritePictureChartTail(const PictureChartTail& tail) {
  ByteWriter out(kNativeOrder);
  out.U32(0);
  out.U8(tail.bars.horizontal);
  out.U8(tail.bars.stacking);
  out.I16(tail.bars.overlap);
  out.I16(tail.bars.gap);
  out.U8(tail.horizontalAlignment);
  out.U8(tail.verticalAlignment);
  out.U8(tail.horizontalFit);
  out.U8(tail.verticalFit);
  out.U32(0);
  // The count is a signed 16-bit field; the loop stops at the same limit so that count and entries
  // agree.
  out.I16(int16_t(std::min<size_t>(tail.pictures.size(), INT16_MAX)));
  for (size_t k = 0; k < tail.pictures.size() && k < size_t(INT16_MAX); ++k) {
    const std::optional<Bytes>& picture = tail.pictures[k];
    out.U32(picture ? uint32_t(picture->size()) : 0);
    if (picture) out.Append(*picture);
  }
  return out.Finish();
}

// Gives the series consecutive picture resources and starts over when a number is missing. If the
// fourth is the first one missing, series 3 (from 0) takes the first picture and series 4 goes on
// with the second.
Error LoadDefaultSeriesPictures(size_t series, std::vector<std::optional<Bytes>>& pictures) {
  pictures.assign(series, std::nullopt);
  int16_t next = 0;
  for (size_t k = 0; k < series; ++k) {
    RawHandle handle = TbxGetResource("PICT"_cc, int16_t(kFirstSeriesPicture + next));
    Error error = TbxResError();
    if (!handle && error == kErrResourceNotFound) {
      handle = TbxGetResource("PICT"_cc, kFirstSeriesPicture);
      error = TbxResError();
      next = 0;  // the numbering goes on after the first picture
    }
    // When the first picture is missing as well, the remaining series simply stay without one. Any
    // other failure is returned, with the pictures loaded so far kept.
    if (!handle) return error == kErrResourceNotFound ? kNoErr : error;
    pictures[k] = Bytes(handle.Span().begin(), handle.Span().end());
    next = int16_t((next + 1) % kSeriesPictureCount);
  }
  return kNoErr;
}

// A failure to load pictures does not stop the setup: the tail is still stored and the range
// computed, and the error is returned at the end. Unlike Recompute, this makes no layout.
Error InitPictureChartTail(ChartArea& area, ChartRecord& chart) {
  PictureChartTail tail;
  const Error error = LoadDefaultSeriesPictures(chart.series.size(), tail.pictures);
  SizeSeriesTables(area, chart);
  if (chart.series.size() < 2) chart.tips.contents &= uint8_t(~2);
  chart.formatVersion = 2;
  if (Chart2DPart* part = Part2D(chart)) {
    part->shadowH = part->shadowV = 0;
    part->categoriesOnTicks = 0;
    // The first series stands for the number of categories: 10 values leave the arrangement as it
    // is, 11 change it.
    if (!chart.series.empty() && chart.series.front().values.count > int32_t(kLabelsTurnAbove))
      part->labels[0].arrangement = 3;
  }
  StoreTail(tail, chart);
  RecomputeChartDataRange(area, kBarsClustered, chart);
  return error;
}

// The positions in this list are the indexes that SetPictureChartOptions reads, so both must
// change together.
std::vector<int16_t> GetPictureChartOptions(const ChartRecord& chart) {
  const PictureChartTail tail = TailOf(chart);
  return {tail.bars.horizontal,     tail.bars.stacking,     tail.bars.overlap,  tail.bars.gap,
          tail.horizontalAlignment, tail.verticalAlignment, tail.horizontalFit, tail.verticalFit};
}

// An entry that is missing, negative or too large leaves its setting alone: {-1, -1, 50} changes
// only the overlap. The first entry is a switch, where any positive value counts as 1. The
// pictures are carried over from the stored tail.
void SetPictureChartOptions(ChartArea& area, const std::vector<int16_t>& options,
                            ChartRecord& chart) {
  PictureChartTail tail = TailOf(chart);
  const auto option = [&](size_t k) { return k < options.size() ? options[k] : int16_t(-1); };
  if (option(0) >= 0) tail.bars.horizontal = option(0) != 0;
  if (option(1) >= 0 && option(1) <= kBarsProportional) tail.bars.stacking = uint8_t(option(1));
  if (option(2) >= 0 && option(2) <= kPercent) tail.bars.overlap = option(2);
  if (option(3) >= 0 && option(3) <= kPercent) tail.bars.gap = option(3);
  uint8_t* settings[] = {&tail.horizontalAlignment, &tail.verticalAlignment, &tail.horizontalFit,
                         &tail.verticalFit};
  for (size_t k = 0; k < std::size(settings); ++k)
    if (option(4 + k) >= 0 && option(4 + k) <= 2) *settings[k] = uint8_t(option(4 + k));
  StoreTail(tail, chart);
  Recompute(area, chart);
}

// The picture settings are pop-ups of their value + 1; the vertical alignment is not offered.
bool DoPictureChartOptionsDialog(ChartArea& area, ChartRecord& chart) {
  const ScopedPort port;
  PictureChartTail tail = TailOf(chart);
  const HostDialogRef dialog = OpenChartDialog("ct_PictureChartOptions", kPictureChartOptionsTitle);
  if (!dialog) return false;
  HostSetDialogItemValue(dialog, "vLiAlign", tail.horizontalAlignment + 1);
  HostSetDialogItemValue(dialog, "vLiVert", tail.verticalFit + 1);
  HostSetDialogItemValue(dialog, "vLiHoriz", tail.horizontalFit + 1);
  PutBarDialogItems(dialog, tail.bars, true);
  const bool accepted = RunBarDialogSteps(dialog, tail.bars);
  if (accepted) {
    const auto choice = [&](std::string_view item, uint8_t old) {
      // A pop-up value outside 1 to 3 keeps the old setting. The items are read here because the
      // dialog is closed right after.
      const int32_t value = HostGetDialogItemValue(dialog, item) - 1;
      return value >= 0 && value <= 2 ? uint8_t(value) : old;
    };
    tail.horizontalAlignment = choice("vLiAlign", tail.horizontalAlignment);
    tail.verticalFit = choice("vLiVert", tail.verticalFit);
    tail.horizontalFit = choice("vLiHoriz", tail.horizontalFit);
  }
  HostCloseDialog(dialog);
  if (accepted) {
    StoreTail(tail, chart);
    Recompute(area, chart);
  }
  return accepted;
}

// Looks only at the class of the selected part, so the mask is the same whichever series is
// selected.
int32_t GetPictureChartMenuMask(const ChartRecord& chart) {
  switch (PartClassOf(chart.selectedPart)) {
    case kPartPlot: return 0x2D6DBE0;
    case kPartLegend: return 0x2D6DBEF;
    case kPartAxis:
    case kPartMajorGrid:
    case kPartMinorGrid:
    case kPartSeries: return 0x2D6DB80;
    case kPartAxisLabels:
    case kPartAxisTitle: return 0x2D6D80F;
    case kPartDataLabels: return 0x2D6D86F;
    default: return 0x2D6D800;
  }
}

// Combines the copies along both axes, row by row: 3 across and 2 down give 6 rectangles. If
// either axis has none, the result is empty. Rectangles may reach outside the bar.
std::vector<Rect> PictureCopies(const Rect& bar, const Rect& frame, const PictureChartTail& tail) {
  std::vector<Rect> copies;
  const std::vector<Span> across =
      AxisCopies(bar.left, bar.right, frame.Width(), tail.horizontalAlignment, tail.horizontalFit);
  const std::vector<Span> down =
      AxisCopies(bar.top, bar.bottom, frame.Height(), tail.verticalAlignment, tail.verticalFit);
  for (const Span& row : down)
    for (const Span& column : across)
      copies.push_back(Rect::FromSize({column.start, row.start}, column.length, row.length));
  return copies;
}

// The frame is drawn first, then the bars over it, then the labels and the legend on top.
void DrawPictureChart(ChartArea& area, ChartRecord& chart) {
  const ScopedDrawingState saved;
  const Region clip = TbxGetClip();
  TbxPenNormal();
  SetChartForeColour(area, 0);
  const PictureChartTail tail = TailOf(chart);
  ClipToRectAndRegion(area, chart.bounds, clip);
  tail.bars.horizontal ? DrawChartFrameH(area, chart) : DrawChartFrameV(area, chart);
  // Only the bars are limited to the plot. Each change of clip starts from the region saved on
  // entry, so it can be widened to the chart's bounds again for labels and legend.
  ClipToPlot(area, clip, chart);
  DrawPictureBars(area, tail, chart);
  ClipToRectAndRegion(area, chart.bounds, clip);
  if (DataLabelsShown(chart))
    DrawBarDataLabels(area, DataLabelMode::kDraw, 0, {}, nullptr, tail.bars, chart);
  if (chart.legend.shown)
    DrawLegend(area, true, chart, [&tail](size_t entry, const Rect& square) {
      DrawPictureSwatch(tail, entry, square);
    });
}

namespace {

// Without stored bytes the chart is set up as new. Otherwise they are read in the record's byte
// order, which must already be set, and kept in native order.
Error LoadTail(ChartArea& area, const Bytes* stored, ChartRecord& chart) {
  if (!stored) return InitPictureChartTail(area, chart);
  StoreTail(ReadPictureChartTail(*stored, chart.tailOrder), chart);
  chart.formatVersion = 2;
  // With no rectangles DrawPictureBars draws nothing, so old positions are not used before a new
  // layout.
  chart.barRects.clear();
  return kNoErr;
}

// Parsing and writing again means that values out of range are saved as defaults and incomplete
// pictures are dropped.
std::optional<Bytes> StoredTail(ChartRecord& chart) { return WritePictureChartTail(TailOf(chart)); }

// When the request names no series, or one beyond the list, the block's picture stays as the
// caller left it.
void GetPartPicture(ChartArea& area, PartPictureBlock& block, ChartRecord& chart) {
  int16_t series = 0;
  const PictureChartTail tail = TailOf(chart);
  if (SeriesPart(area, chart, block, series) && size_t(series) <= tail.pictures.size())
    block.picture = tail.pictures[size_t(series - 1)];
}

void SetPartPicture(ChartArea& area, PartPictureBlock& block, ChartRecord& chart) {
  int16_t series = 0;
  PictureChartTail tail = TailOf(chart);
  if (!SeriesPart(area, chart, block, series) || size_t(series) > tail.pictures.size()) return;
  // An empty block picture removes the series' picture.
  tail.pictures[size_t(series - 1)] = std::move(block.picture);
  // Needed because an optional that has been moved from still counts as holding a value.
  block.picture.reset();
  StoreTail(tail, chart);
  chart.changed = 1;
}

int32_t MenuState(ChartArea&, ChartRecord& chart) { return GetPictureChartMenuMask(chart); }

// SetPictureChartOptions as the table calls it: a kind may put the values right; this one only
// reads them.
void SetOptions(ChartArea& area, std::vector<int16_t>& values, ChartRecord& chart) {
  SetPictureChartOptions(area, values, chart);
}

// The column chart with a picture in each bar: its own tail, options and menu, and a picture a
// series; it has no shadow.
const Kind2D kPicture = [] {
  Kind2D kind = kColumnChartKind;
  kind.loadTail = LoadTail;
  kind.storedTail = StoredTail;
  kind.draw = DrawPictureChart;
  kind.getOptions = GetPictureChartOptions;
  kind.setOptions = SetOptions;
  kind.optionsDialog = DoPictureChartOptionsDialog;
  kind.menuState = MenuState;
  kind.getPartPicture = GetPartPicture;
  kind.setPartPicture = SetPartPicture;
  return kind;
}();

}  // namespace

// Leaving out the two shadow messages matches InitPictureChartTail, which sets both shadow offsets
// to zero. Layout is the column chart's own, since the pictures do not affect the bar rectangles.
Error HandlePictureChartMessage(ChartArea& area, int16_t message,
                                const ChartMessageArgument& argument, int32_t& result,
                                ChartRecord& chart) {
  // The column chart's table, with part pictures and without a shadow.
  static constexpr KindMessageTable kMessages{
      .answered = kEveryKindMessage.Less({kChartGetShadow, kChartSetShadow})};
  static const Chart2DKind kind{kPicture};
  return kMessages.Answer(kind, RelayoutColumnChart, area, message, argument, result, chart);
}

}  // namespace zq

/*
 * Describes the six 3D chart kinds as constant tables and plugs each into the shared handler. A
 * table joins the tail's reading and writing, the options and their dialog, the minimum data and
 * two maps between face codes and faces. A message enters through one of the Handle functions,
 * which keeps a single kind object built from its table; drawing, marking and hit testing then
 * come back here through the table's data routines. Those build the faces from the record on each
 * call, so no face list has to be kept in step with the options.
 */
#include <span>

#include "chart/host/host_dialogs.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/kinds3d/kind_faces_3d.h"
#include "chartengine/kinds3d/kinds_3d.h"
#include "chartengine/kinds3d/layout_3d.h"
#include "chartengine/scales/value_scale.h"

// What each 3D kind brings to the common handler: its tail and options, its
// faces, its face codes and its minimum data.

namespace zq {
namespace {

// The kind's tail, in the machine's order.
template <class Tail>
void StoreTail(const Tail& tail, ChartRecord& chart) {
  // Bytes and order flag change together: readers decode the tail by tailOrder, so a native tail
  // under an old flag would be misread.
  chart.tail = WriteTail(tail);
  chart.tailOrder = kNativeOrder;
}

// Option values from a handle: negative ones are skipped, flags become 0 or 1,
// percentages are taken only within 0..100.
struct OptionReader {
  std::span<const int16_t> values;  // the count first
  // Index 0 holds the count, so reading starts at 1.
  size_t at = 1;

  // A negative value is still consumed, which keeps the later options in their places: {2, -1, 50}
  // leaves the first option alone and sets the second to 50. Past the end nothing more is given,
  // so a short list changes only its leading options.
  std::optional<int16_t> Next() {
    // A negative count acts as zero, and a count larger than the span stops at the span's end.
    if (values.empty() || at > size_t(std::max<int16_t>(values[0], 0)) || at >= values.size())
      return std::nullopt;
    const int16_t value = values[at++];
    if (value < 0) return std::nullopt;
    return value;
  }
  void Flag(uint8_t& flag) {
    if (const auto value = Next()) flag = *value != 0;
  }
  void Percent(int16_t& percent) {
    if (const auto value = Next(); value && *value <= 100) percent = *value;
  }
};

// The dialogs keep the port; they read the form's items only when it was not
// cancelled.
template <class Set, class Read>
bool RunOptionsForm(std::string_view form, int16_t title, Set set, Read read) {
  const HostDialogRef dialog = OpenChartDialog(form, title);
  // A form that fails to open gives the same false as a cancelled one, so callers leave the record
  // alone in both cases.
  if (dialog == 0) return false;
  set(dialog);
  HostDialogStep step;
  do step = HostDialogEventStep(dialog);
  while (!step.finished);
  // Reading comes before closing, since the items belong to the open dialog.
  if (!step.cancelled) read(dialog);
  HostCloseDialog(dialog);
  return !step.cancelled;
}

// Only the low byte counts: 0x0101 is on, while 0x0100 is off.
bool Item(HostDialogRef dialog, std::string_view name) {
  return (HostGetDialogItemValue(dialog, name) & 0xFF) != 0;
}

// The range is checked at 32 bits, before narrowing: 65586 would turn into 50 as an int16_t, but
// here it is out of range and old is kept.
int16_t PercentItem(HostDialogRef dialog, std::string_view name, int16_t old) {
  const int32_t value = HostGetDialogItemValue(dialog, name);
  return value >= 0 && value <= 100 ? int16_t(value) : old;
}

// 3D column.
const Kind3D kColumn{
    .kind = kChart3DColumn,
    .facesPerSeries = 3,
    .faceOfCode = {0, 0, 2, 2, 1, -1},
    .faceCodes = {1, 4, 3},
    .changesEveryFaceOnZero = true,
    .tailSize = Column3DTail::kSize,
    .tailWords = {2, 4},
    .defaultTail = [] { return WriteTail(Column3DTail()); },
    .data = DrawColumn3DData,
    .dataHit = HitTestColumn3DData,
    .options =
        [](const ChartRecord& c) {
          const Column3DTail t = ReadColumn3DTail(c.tail, c.tailOrder);
          // The leading 5 counts the values after it, the form that OptionReader expects, so this
          // list can go straight back into setOptions.
          return std::vector<int16_t>{
              5, t.categoryGap, t.seriesGap, t.categoryValue, t.seriesValue, t.topsOnly};
        },
    .setOptions =
        [](std::span<const int16_t> values, ChartRecord& c) {
          // Starts from the present tail, so an option that the reader skips keeps its value.
          Column3DTail t = ReadColumn3DTail(c.tail, c.tailOrder);
          OptionReader in{values};
          // The reader knows positions and not names, so these calls must keep the order of the
          // list that options gives out.
          in.Flag(t.categoryGap);
          in.Flag(t.seriesGap);
          in.Percent(t.categoryValue);
          in.Percent(t.seriesValue);
          in.Flag(t.topsOnly);
          StoreTail(t, c);
        },
    .optionsDialog = RunColumn3DOptionsDialog,
};

// Line and area share one tail type, so this function and the next serve both tables.
std::vector<int16_t> RibbonOptions(const ChartRecord& c) {
  const Ribbon3DTail t = ReadRibbon3DTail(c.tail, c.tailOrder);
  return {2, t.seriesGap, t.seriesValue};
}
// Rewrites the tail only; Chart3DKind::SetOptions lays the chart out afterwards.
void SetRibbonOptions(std::span<const int16_t> values, ChartRecord& c) {
  Ribbon3DTail t = ReadRibbon3DTail(c.tail, c.tailOrder);
  OptionReader in{values};
  in.Flag(t.seriesGap);
  in.Percent(t.seriesValue);
  StoreTail(t, c);
}
// Works on a local copy t, which both lambdas hold by reference: the first fills the form from it,
// the second writes the answers into it. The record gets the copy only after the form is accepted,
// so a cancelled one leaves it untouched.
bool RunRibbonDialog(std::string_view form, int16_t title, ChartArea& area, ChartRecord& c) {
  Ribbon3DTail t = ReadRibbon3DTail(c.tail, c.tailOrder);
  const bool changed = RunOptionsForm(
      form, title,
      [&](HostDialogRef d) {
        HostSetDialogItemValue(d, "vSerVal", t.seriesValue);
        // Gap and width are alternatives, and only the item of the present choice is set.
        HostSetDialogItemValue(d, t.seriesGap == 1 ? "vSerGap" : "vSerWidth", 1);
      },
      [&](HostDialogRef d) {
        // Width needs no read of its own: a vSerGap that is off means width.
        t.seriesGap = Item(d, "vSerGap");
        t.seriesValue = PercentItem(d, "vSerVal", t.seriesValue);
      });
  if (!changed) return false;
  StoreTail(t, c);
  // Both calls work from the record and not from t, so they must follow StoreTail. The range goes
  // before the layout, as in Chart3DKind::Recompute.
  RecomputeChartDataRange(area, kStackingPlain, c);
  Layout3DChart(area, c);
  return true;
}

// One face a series, reached by code 0 or 4 and listed as 4. A ribbon needs two categories to run
// between; with checksMinimumOnDefaults set, a new chart with one category is refused with
// kErrTooFewCategories.
const Kind3D kLine{
    .kind = kChart3DLine,
    .facesPerSeries = 1,
    .faceOfCode = {0, -1, -1, -1, 0, -1},
    .faceCodes = {4, 0, 0},
    .minimumCategories = 2,
    .checksMinimumOnDefaults = true,
    .linksMenuItem = false,
    .tailSize = Ribbon3DTail::kSize,
    .tailWords = {2},
    .defaultTail = [] { return WriteTail(Ribbon3DTail()); },
    .data = DrawLine3DData,
    .dataHit = HitTestLine3DData,
    .options = RibbonOptions,
    .setOptions = SetRibbonOptions,
    .optionsDialog = RunLine3DOptionsDialog,
};

// The code map is the column's but for code 2, which finds no face here. categoriesOnTicks enters
// the record when defaults are set; a chart loaded with a stored tail does not take it from this
// table.
const Kind3D kArea{
    .kind = kChart3DArea,
    .facesPerSeries = 3,
    .faceOfCode = {0, 0, -1, 2, 1, -1},
    .faceCodes = {1, 4, 3},
    .changesEveryFaceOnZero = true,
    .minimumCategories = 2,
    .checksMinimumOnDefaults = true,
    .categoriesOnTicks = 1,
    .linksMenuItem = false,
    .tailSize = Ribbon3DTail::kSize,
    .tailWords = {2},
    .defaultTail = [] { return WriteTail(Ribbon3DTail()); },
    .data = DrawArea3DData,
    .dataHit = HitTestArea3DData,
    .options = RibbonOptions,
    .setOptions = SetRibbonOptions,
    .optionsDialog = RunArea3DOptionsDialog,
};

// surfaceEntries makes face 2, reached by code 1, one entry behind the two groups of series, so
// with three series it is entry 7 for each of them. The mesh spans neighbouring series, hence the
// minimum of two.
const Kind3D kSurface{
    .kind = kChartSurface,
    .facesPerSeries = 3,
    .faceOfCode = {0, 2, -1, 1, 0, -1},
    .faceCodes = {4, 3, 1},
    .surfaceEntries = true,
    .minimumCategories = 2,
    .minimumSeries = 2,
    .checksMinimumOnDefaults = true,
    .categoriesOnTicks = 1,
    .seriesOnTicks = 1,
    .linksMenuItem = false,
    .tailSize = SurfaceTail::kSize,
    .defaultTail = [] { return WriteTail(SurfaceTail()); },
    .data = DrawSurfaceData,
    .dataHit = HitTestSurfaceData,
    .options =
        [](const ChartRecord& c) {
          return std::vector<int16_t>{1, ReadSurfaceTail(c.tail, c.tailOrder).topsOnly};
        },
    .setOptions =
        [](std::span<const int16_t> values, ChartRecord& c) {
          SurfaceTail t = ReadSurfaceTail(c.tail, c.tailOrder);
          OptionReader in{values};
          in.Flag(t.topsOnly);
          StoreTail(t, c);
        },
    .optionsDialog = RunSurfaceOptionsDialog,
};

// Codes 4 and 5 both lead to face 2, which is listed as 5, while code 2 leads to none. With three
// series, a change by code 0 of series 1 reaches entries 1, 4 and 7.
const Kind3D kTriangle{
    .kind = kChartTriangle,
    .facesPerSeries = 3,
    .faceOfCode = {0, 0, -1, 1, 2, 2},
    .faceCodes = {1, 3, 5},
    .changesEveryFaceOnZero = true,
    .tailSize = TriangleTail::kSize,
    .tailWords = {4},
    .defaultTail = [] { return WriteTail(TriangleTail()); },
    .data = DrawTriangleData,
    .dataHit = HitTestTriangleData,
    .options =
        [](const ChartRecord& c) {
          const TriangleTail t = ReadTriangleTail(c.tail, c.tailOrder);
          return std::vector<int16_t>{4, t.flipped, t.plotAtMinimum, t.seriesGap, t.seriesValue};
        },
    .setOptions =
        [](std::span<const int16_t> values, ChartRecord& c) {
          TriangleTail t = ReadTriangleTail(c.tail, c.tailOrder);
          OptionReader in{values};
          in.Flag(t.flipped);
          in.Flag(t.plotAtMinimum);
          in.Flag(t.seriesGap);
          in.Percent(t.seriesValue);
          StoreTail(t, c);
        },
    .optionsDialog = RunTriangleOptionsDialog,
};

// Only codes 0 and 1 name a face, so a request with code 2 to 5 finds no entry. With one face a
// series, the last two places of faceCodes are mere filling.
const Kind3D kSpike{
    .kind = kChartSpike,
    .facesPerSeries = 1,
    .faceOfCode = {0, 0, -1, -1, -1, -1},
    .faceCodes = {1, 0, 0},
    .tailSize = SpikeTail::kSize,
    .tailWords = {0},
    .defaultTail = [] { return WriteTail(SpikeTail()); },
    .data = DrawSpikeData,
    .dataHit = HitTestSpikeData,
    .options =
        [](const ChartRecord& c) {
          return std::vector<int16_t>{1, ReadSpikeTail(c.tail, c.tailOrder).shape};
        },
    .setOptions =
        [](std::span<const int16_t> values, ChartRecord& c) {
          SpikeTail t = ReadSpikeTail(c.tail, c.tailOrder);
          OptionReader in{values};
          // Next has already dropped negative values, so only the upper end is tested; a number
          // above kSpikeSquare keeps the old shape.
          if (const auto shape = in.Next(); shape && *shape <= kSpikeSquare) t.shape = *shape;
          StoreTail(t, c);
        },
    .optionsDialog = RunSpikeOptionsDialog,
};

}  // namespace

// Stores the tail, recomputes the range and lays out by itself, because
// Chart3DKind::RunOptionsDialog only passes the call on.
bool RunColumn3DOptionsDialog(ChartArea& area, ChartRecord& c) {
  Column3DTail t = ReadColumn3DTail(c.tail, c.tailOrder);
  const bool changed = RunOptionsForm(
      "ct_3DColumnOptions", k3DColumnOptionsTitle,
      [&](HostDialogRef d) {
        HostSetDialogItemValue(d, "vCatVal", t.categoryValue);
        HostSetDialogItemValue(d, "vSerVal", t.seriesValue);
        // Both items of a pair are set outright, so a gap of 1 puts CatGap at 1 and CatWidth at 0.
        HostSetDialogItemValue(d, "CatGap", t.categoryGap == 1);
        HostSetDialogItemValue(d, "CatWidth", t.categoryGap == 0);
        HostSetDialogItemValue(d, "SerGap", t.seriesGap == 1);
        HostSetDialogItemValue(d, "SerWidth", t.seriesGap == 0);
        HostSetDialogItemValue(d, "vTops", t.topsOnly);
      },
      [&](HostDialogRef d) {
        // CatWidth and SerWidth are not read back: the gap items alone decide.
        t.categoryGap = Item(d, "CatGap");
        t.categoryValue = PercentItem(d, "vCatVal", t.categoryValue);
        t.seriesGap = Item(d, "SerGap");
        t.seriesValue = PercentItem(d, "vSerVal", t.seriesValue);
        t.topsOnly = Item(d, "vTops");
      });
  if (!changed) return false;
  StoreTail(t, c);
  RecomputeChartDataRange(area, kStackingPlain, c);
  Layout3DChart(area, c);
  return true;
}

// topsOnly is the only option, and a change of it is followed by the layout without a new data
// range.
bool RunSurfaceOptionsDialog(ChartArea& area, ChartRecord& c) {
  SurfaceTail t = ReadSurfaceTail(c.tail, c.tailOrder);
  const bool changed = RunOptionsForm(
      "ct_3DSurfaceOptions", k3DSurfaceOptionsTitle,
      [&](HostDialogRef d) { HostSetDialogItemValue(d, "vTops", t.topsOnly); },
      [&](HostDialogRef d) { t.topsOnly = Item(d, "vTops"); });
  if (!changed) return false;
  StoreTail(t, c);
  Layout3DChart(area, c);
  return true;
}

bool RunTriangleOptionsDialog(ChartArea& area, ChartRecord& c) {
  TriangleTail t = ReadTriangleTail(c.tail, c.tailOrder);
  const bool changed = RunOptionsForm(
      "ct_3DTriangleOptions", k3DTriangleOptionsTitle,
      [&](HostDialogRef d) {
        HostSetDialogItemValue(d, "vSerVal", t.seriesValue);
        HostSetDialogItemValue(d, t.seriesGap ? "vSerGap" : "vSerWidth", 1);
        HostSetDialogItemValue(d, "vFlip", t.flipped);
        HostSetDialogItemValue(d, "vPlot", t.plotAtMinimum);
      },
      [&](HostDialogRef d) {
        t.seriesGap = Item(d, "vSerGap");
        // An answer outside 0 to 100 keeps the percentage that the form was opened with.
        t.seriesValue = PercentItem(d, "vSerVal", t.seriesValue);
        t.flipped = Item(d, "vFlip");
        t.plotAtMinimum = Item(d, "vPlot");
      });
  if (!changed) return false;
  StoreTail(t, c);
  RecomputeChartDataRange(area, kStackingPlain, c);
  Layout3DChart(area, c);
  return true;
}

// One item decides between two shapes: a form accepted with vOval off stores the square.
bool RunSpikeOptionsDialog(ChartArea& area, ChartRecord& c) {
  SpikeTail t = ReadSpikeTail(c.tail, c.tailOrder);
  const bool changed = RunOptionsForm(
      "ct_3DSpikeOptions", k3DSpikeOptionsTitle,
      [&](HostDialogRef d) {
        HostSetDialogItemValue(d, t.shape == kSpikeOval ? "vOval" : "vSquare", 1);
      },
      [&](HostDialogRef d) { t.shape = Item(d, "vOval") ? kSpikeOval : kSpikeSquare; });
  if (!changed) return false;
  StoreTail(t, c);
  Layout3DChart(area, c);
  return true;
}

// The line and area forms differ in resource name and title; their items have the same names, so
// one routine runs both.
bool RunLine3DOptionsDialog(ChartArea& area, ChartRecord& c) {
  return RunRibbonDialog("ct_3DLineOptions", k3DLineOptionsTitle, area, c);
}

bool RunArea3DOptionsDialog(ChartArea& area, ChartRecord& c) {
  return RunRibbonDialog("ct_3DAreaOptions", k3DAreaOptionsTitle, area, c);
}

// The data routines: each kind's faces from its tail, walked by the mode; and the data hit
// routines around them.
void DrawColumn3DData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                      ChartRecord& chart) {
  // The faces are built afresh for each mode, so drawing, marks and hit tests follow the same tail
  // and data. The temporary list lives until WalkFaces3D returns.
  WalkFaces3D(BuildColumn3DFaces(chart, ReadColumn3DTail(chart.tail, chart.tailOrder)), area, mode,
              point, index, hit, chart);
}
// Hands the drawing routine to HitTestData3D, which calls it back with kDataHitTest. The result is
// a part id, or 0 for a miss.
int32_t HitTestColumn3DData(ChartArea& area, Point point, ChartRecord& chart) {
  return HitTestData3D(DrawColumn3DData, area, point, chart);
}

void DrawLine3DData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                    ChartRecord& chart) {
  WalkFaces3D(BuildLine3DFaces(chart, ReadRibbon3DTail(chart.tail, chart.tailOrder)), area, mode,
              point, index, hit, chart);
}
int32_t HitTestLine3DData(ChartArea& area, Point point, ChartRecord& chart) {
  return HitTestData3D(DrawLine3DData, area, point, chart);
}

void DrawArea3DData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                    ChartRecord& chart) {
  // Reads the same tail type as the line; only the builder differs.
  WalkFaces3D(BuildArea3DFaces(chart, ReadRibbon3DTail(chart.tail, chart.tailOrder)), area, mode,
              point, index, hit, chart);
}
int32_t HitTestArea3DData(ChartArea& area, Point point, ChartRecord& chart) {
  return HitTestData3D(DrawArea3DData, area, point, chart);
}

void DrawSurfaceData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                     ChartRecord& chart) {
  WalkFaces3D(BuildSurfaceFaces(chart, ReadSurfaceTail(chart.tail, chart.tailOrder)), area, mode,
              point, index, hit, chart);
}
int32_t HitTestSurfaceData(ChartArea& area, Point point, ChartRecord& chart) {
  return HitTestData3D(DrawSurfaceData, area, point, chart);
}

void DrawTriangleData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                      ChartRecord& chart) {
  WalkFaces3D(BuildTriangleFaces(chart, ReadTriangleTail(chart.tail, chart.tailOrder)), area, mode,
              point, index, hit, chart);
}
int32_t HitTestTriangleData(ChartArea& area, Point point, ChartRecord& chart) {
  return HitTestData3D(DrawTriangleData, area, point, chart);
}

void DrawSpikeData(ChartArea& area, int16_t mode, Point point, int32_t& index, FaceHit* hit,
                   ChartRecord& chart) {
  WalkFaces3D(BuildSpikeFaces(chart, ReadSpikeTail(chart.tail, chart.tailOrder)), area, mode, point,
              index, hit, chart);
}
int32_t HitTestSpikeData(ChartArea& area, Point point, ChartRecord& chart) {
  return HitTestData3D(DrawSpikeData, area, point, chart);
}

// The general translation gives a face's series number as its index; here that becomes the
// surface's table entry. With three series, code 3 of series 2 gives 3 + 2 = 5, and code 1 gives
// 7, the skirt, for each series. Parts of other classes pass through as they are.
Part3DAddress PartCodeToPartSurface(int16_t partClass, int32_t code, const ChartRecord& chart) {
  const Part3DAddress part = PartCodeToPart3D(partClass, code);
  if (part.partClass != kPart3DFace) return part;
  // With changing false there is at most one entry, so front() below loses nothing.
  const std::vector<int32_t> entries = FaceEntries3D(kSurface, part, false, chart);
  // A code without a face, or a series number out of range, ends in an empty address.
  if (entries.empty()) return {};
  return {kPart3DFace, entries.front(), part.faceCode};
}

// The messages of every 3D kind: no places of their own to move, no part pictures, no shadow and
// no data labels. The column, triangle and spike charts add the value tips.
constexpr MessageSet k3DMessages =
    kEveryKindMessage.Less(MessageSet::Run(kChartGetShadow, kChartSetValueTipSettings) |
                           MessageSet{kChartMoved, kChartGetPartPicture, kChartSetPartPicture});
// The run taken out above ends with kChartSetValueTipSettings, so a kind that shows tips has to
// join this set back in.
constexpr MessageSet kValueTipMessages{kChartValueTip, kChartGetValueTipSettings,
                                       kChartSetValueTipSettings};

Error HandleColumn3DChartMessage(ChartArea& area, int16_t message,
                                 const ChartMessageArgument& argument, int32_t& result,
                                 ChartRecord& chart) {
  static constexpr KindMessageTable kMessages{.answered = k3DMessages | kValueTipMessages};
  // Built on the first call and then kept; C++ runs this initialisation once even with several
  // threads. The object serves all column charts, so it must hold nothing of a single one: that
  // travels in chart.
  static const std::unique_ptr<ChartKind> kind = MakeChart3DKind(kColumn);
  return kMessages.Answer(*kind, NoteChart3DChanged, area, message, argument, result, chart);
}

Error HandleLine3DChartMessage(ChartArea& area, int16_t message,
                               const ChartMessageArgument& argument, int32_t& result,
                               ChartRecord& chart) {
  // Tips stay unanswered for this kind although Chart3DKind has a ValueTip method, since the table
  // of answered messages leaves them out.
  static constexpr KindMessageTable kMessages{.answered = k3DMessages};
  static const std::unique_ptr<ChartKind> kind = MakeChart3DKind(kLine);
  return kMessages.Answer(*kind, NoteChart3DChanged, area, message, argument, result, chart);
}

Error HandleArea3DChartMessage(ChartArea& area, int16_t message,
                               const ChartMessageArgument& argument, int32_t& result,
                               ChartRecord& chart) {
  static constexpr KindMessageTable kMessages{.answered = k3DMessages};
  static const std::unique_ptr<ChartKind> kind = MakeChart3DKind(kArea);
  return kMessages.Answer(*kind, NoteChart3DChanged, area, message, argument, result, chart);
}

Error HandleSurfaceChartMessage(ChartArea& area, int16_t message,
                                const ChartMessageArgument& argument, int32_t& result,
                                ChartRecord& chart) {
  static constexpr KindMessageTable kMessages{.answered = k3DMessages};
  static const std::unique_ptr<ChartKind> kind = MakeChart3DKind(kSurface);
  return kMessages.Answer(*kind, NoteChart3DChanged, area, message, argument, result, chart);
}

Error HandleTriangleChartMessage(ChartArea& area, int16_t message,
                                 const ChartMessageArgument& argument, int32_t& result,
                                 ChartRecord& chart) {
  static constexpr KindMessageTable kMessages{.answered = k3DMessages | kValueTipMessages};
  static const std::unique_ptr<ChartKind> kind = MakeChart3DKind(kTriangle);
  return kMessages.Answer(*kind, NoteChart3DChanged, area, message, argument, result, chart);
}

Error HandleSpikeChartMessage(ChartArea& area, int16_t message,
                              const ChartMessageArgument& argument, int32_t& result,
                              ChartRecord& chart) {
  static constexpr KindMessageTable kMessages{.answered = k3DMessages | kValueTipMessages};
  // The object refers to kSpike and does not copy it, which works because the table lives as long
  // as the program.
  static const std::unique_ptr<ChartKind> kind = MakeChart3DKind(kSpike);
  return kMessages.Answer(*kind, NoteChart3DChanged, area, message, argument, result, chart);
}

}  // namespace zq

/*
 * Lets the user edit the text blocks of one chart through the host's forms. Each dialog finds the
 * chart of the object, gives up quietly when there is none or the form does not open, and loads
 * the items from the chart's own block. Cancelling leaves the chart as it was, since the block is
 * written only after a confirmed run. The codes in the tables below tie pop-up items and buttons
 * to stored values, and must be used in both directions. A confirmed title, legend or label dialog
 * also lays the chart out anew; the tips dialog only notes the change.
 */
#include <array>

#include "chart/objects/chart_objects.h"
#include "chart/objects/selection.h"
#include "chartengine/dialogs/chart_dialogs.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/editing/chart_editing.h"

// The dialogs of the texts round a chart's plot: an axis title, the legend, the data labels and
// the value tips.

namespace zq {
namespace {

// Title and label orientation pop-ups: codes 0, 1, 2, 3 are items 1, 2, 4, 3.
constexpr std::array<int16_t, 4> kTextOrientations{0, 1, 3, 2};

// The legend's place by the code of its position buttons "vrb1" to "vrb8": horizontal and
// vertical bytes.
constexpr std::array<std::pair<uint8_t, uint8_t>, 9> kLegendButtonPlaces{{
    {0, 0}, {2, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 4}, {3, 3}, {3, 2},
}};

// Starts at 1 because entry 0 stands for no button. Places 1 and 3 give code 3; a place that no
// button stands for gives 0.
int LegendCodeOf(const LegendBlock& legend) {
  for (size_t code = 1; code < kLegendButtonPlaces.size(); ++code)
    if (kLegendButtonPlaces[code] == std::pair{legend.horizontalPlace, legend.verticalPlace})
      return int(code);
  return 0;
}

std::string ButtonOf(int code) { return "vrb" + std::to_string(code); }

// Data label positions by kind: pies, XY charts and the others.
constexpr std::array<int16_t, 4> kPiePositions{0, 4, 7, 1};
// The order is that of the pop-up, not of the codes: item 4 stands for position 10.
constexpr std::array<int16_t, 6> kXYPositions{0, 1, 4, 10, 9, 8};
constexpr std::array<int16_t, 7> kOtherPositions{0, 1, 2, 3, 4, 5, 6};
// XY charts offer two contents, so item 2 stands for code 2 and code 1 has no item.
constexpr std::array<int16_t, 2> kXYContents{0, 2};
constexpr std::array<int16_t, 5> kOtherContents{0, 1, 2, 3, 4};

// The span points into the constant tables above, which last for the whole program, so it may be
// kept.
std::span<const int16_t> PositionsOf(int8_t kind) {
  if (kind == kChartPie) return kPiePositions;
  if (kind == kChartXY) return kXYPositions;
  return kOtherPositions;
}

// Bits that add up in the tips' contents: category and value together are 5.
enum TipContents : uint8_t { kTipCategory = 1, kTipSeries = 2, kTipValue = 4 };

}  // namespace

void DoTitlesDialog(ChartArea& area, int16_t axis, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  // A 2D chart has titles for axes 0 and 1, any other for 0 to 2. The test comes first because the
  // axis is used as an index into them.
  if (!chart || axis < 0 || axis > (chart->Is2D() ? 1 : 2)) return;
  TitleBlock& title = chart->Is2D() ? std::get<Chart2DPart>(chart->part).titles[size_t(axis)]
                                    : std::get<Chart3DPart>(chart->part).titles[size_t(axis)];
  const int16_t dialogTitle = axis == 0   ? chart->kind == kChartXY ? kHorizontalValueAxisTitle
                                                                      : kCategoryAxisTitle
                              : axis == 1 ? chart->Is2D() ? kValueAxisTitle : kValueAxis3DTitle
                                          : kSeriesAxisTitle;
  ChartDialogRun run("ct_Titles", dialogTitle);
  if (!run.IsOpen()) return;
  // Pop-up items count from 1 and placements from 0, so placement 2 is item 3.
  run.SetValue("vPos", title.label.placement + 1);
  run.SetValue("vOrient", PopupItemOf(kTextOrientations, title.label.arrangement));
  run.SetText("vName", title.title ? std::string(title.title->begin(), title.title->end()) : "");
  if (!run.Run()) return;
  NoteDialogChange(area, object);
  // An item outside 1 to 3 leaves the placement as it was.
  if (const int32_t item = run.Value("vPos"); item >= 1 && item <= 3)
    title.label.placement = uint8_t(item - 1);
  if (const auto code = CodeOfPopupItem(kTextOrientations, run.Value("vOrient")))
    title.label.arrangement = uint8_t(*code);
  const std::string text = run.Text("vName");
  // An emptied name removes the title altogether instead of keeping one without characters.
  if (text.empty())
    title.title.reset();
  else
    title.title = Bytes(text.begin(), text.end());
  RedrawRecomputedChart(area, object);
}

void DoLegendDialog(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart) return;
  LegendBlock& legend = chart->legend;
  ChartDialogRun run("ct_Legend", kLegendTitle);
  if (!run.IsOpen()) return;
  const HostDialogRef dialog = run.Ref();
  HostSetPopupMenu(dialog, "vTab", "STR#", 14526);
  HostClearList(dialog, "vList");
  // An entry without text still gets an empty line, so that line i + 1 belongs to entry i when the
  // texts are read back.
  for (const LegendEntry& entry : legend.entries)
    HostInsertListItem(dialog, "vList", kAppendListLine,
                       entry.text ? std::string_view(reinterpret_cast<const char*>(
                                                         entry.text->data()),
                                                     entry.text->size())
                                  : std::string_view());
  run.SetValue("vList", 0);
  run.SetText("vTitle", "");
  run.SetValue("vOrder", legend.reversed);
  run.SetValue("vKey", legend.textLeft);
  // There is nothing to change until a line of the list is selected.
  run.Enable("vChange", false);
  run.SetValue("vDisplay", legend.shown);
  // Follows the chosen button through the run. It stays within 0 to 8, so it can index the table
  // of places after the run.
  int code = LegendCodeOf(legend);
  if (code) run.SetValue(ButtonOf(code), 1);
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    if (run.Hit(step, "vrb@")) {
      const std::string_view hit = step.hit.View();
      // The button is known by the last character of its name: "vrb3" gives code 3. Another ending
      // leaves the code alone.
      if (!hit.empty() && hit.back() >= '1' && hit.back() <= '8') code = hit.back() - '0';
      // Choosing a place implies that the legend is to be shown.
      run.SetValue("vDisplay", 1);
    } else if (run.Hit(step, "vDisplay")) {
      if (code) run.SetValue(ButtonOf(code), !run.Flag("vDisplay"));
    } else if (run.Hit(step, "vList")) {
      const int32_t line = run.Value("vList");
      // The selected line can lie outside the list, for instance when none is selected; the edit
      // item is then emptied and the button turned off.
      const bool selected = line >= 1 && line <= HostCountListLines(dialog, "vList");
      run.Enable("vChange", selected);
      run.SetText("vTitle", selected ? HostGetListItemText(dialog, "vList", line).View() : "");
    } else if (run.Hit(step, "vChange")) {
      const int32_t line = run.Value("vList");
      if (line >= 1 && line <= HostCountListLines(dialog, "vList")) {
        // Taken out and put back at the same line, so the number and order of lines stay those of
        // the entries.
        HostRemoveListLines(dialog, "vList", line, 1);
        HostInsertListItem(dialog, "vList", line, run.Text("vTitle"));
      }
    }
  });
  if (!confirmed) return;
  legend.shown = run.Flag("vDisplay");
  legend.reversed = run.Flag("vOrder");
  legend.textLeft = run.Flag("vKey");
  legend.horizontalPlace = kLegendButtonPlaces[size_t(code)].first;
  legend.verticalPlace = kLegendButtonPlaces[size_t(code)].second;
  // Follows from the place: buttons 1 and 5 have the horizontal place 2 and give a legend that is
  // not vertical, and all the others give a vertical one.
  legend.vertical = legend.horizontalPlace != 2;
  // Must run while the form is open, as the edited texts exist only in its list until now. Each
  // entry has a text afterwards, if only an empty one.
  for (size_t i = 0; i < legend.entries.size(); ++i) {
    const std::string text(HostGetListItemText(dialog, "vList", int32_t(i + 1)).View());
    legend.entries[i].text = Bytes(text.begin(), text.end());
  }
  NoteDialogChange(area, object);
  // Invalidated before the layout for the area it covers now, and again after the rectangle is
  // updated for the area it covers then. The selection bounds come last, when the new rectangle is
  // known.
  InvalidateChartObject(area, object);
  LayoutChart(area, *chart);
  UpdateChartRectFromObject(area, object);
  InvalidateChartObject(area, object);
  RecomputeSelectionBounds(area);
}

void DoValuesDialog(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  // The data label settings belong to the 2D part, so other charts have none to edit.
  if (!chart || !chart->Is2D()) return;
  DataLabelSettings& labels = std::get<Chart2DPart>(chart->part).dataLabels;
  const std::span<const int16_t> positions = PositionsOf(chart->kind);
  const std::span<const int16_t> contents =
      chart->kind == kChartXY ? std::span<const int16_t>(kXYContents) : kOtherContents;
  ChartDialogRun run("ct_Values", kValueLabelsTitle);
  if (!run.IsOpen()) return;
  // Keeps a reference to the run, so it is declared after it and goes away before it.
  LabelFormatItems format(run, "vFormat", "vName");
  // A position that the kind's list lacks shows its first item, but for position 7 (of pies).
  int32_t positionItem = PopupItemOf(positions, labels.position);
  if (positionItem == 0 && labels.position != 7) positionItem = 1;
  run.SetValue("vPosition", positionItem);
  // A content that the chart's kind lacks shows item 1. On an XY chart content 1 has no item, so
  // the first is shown, and confirming it stores content 0.
  run.SetValue("vDisplay", std::max(PopupItemOf(contents, labels.content), 1));
  run.SetValue("vOrient", PopupItemOf(kTextOrientations, labels.orientation));
  format.Prepare(area, labels.format);
  if (!run.Run([&](const HostDialogStep& step) { format.React(step); })) return;
  NoteDialogChange(area, object);
  // Written only when the item stands for a code, so a pop-up without a valid choice keeps the
  // stored position.
  if (const auto code = CodeOfPopupItem(positions, run.Value("vPosition")))
    labels.position = uint8_t(*code);
  if (const auto code = CodeOfPopupItem(contents, run.Value("vDisplay")))
    labels.content = uint8_t(*code);
  if (const auto code = CodeOfPopupItem(kTextOrientations, run.Value("vOrient")))
    labels.orientation = uint8_t(*code);
  format.Store(area, labels.format);
  RedrawRecomputedChart(area, object);
}

void DoTipsDialog(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart) return;
  ValueTipBlock& tips = chart->tips;
  // Circular charts use the XY form too, with a second format for the x value.
  const bool xy = chart->kind == kChartXY || chart->kind == kChartCircular;
  // Only the remaining 2D charts have a choice of display; for the others the pop-up shows item 1.
  const bool displays = chart->Is2D() && !xy;
  ChartDialogRun run(xy ? "ct_TipsXY" : "ct_Tips", kValueTipsTitle);
  if (!run.IsOpen()) return;
  LabelFormatItems first(run, "vFormat", "vName");
  LabelFormatItems second(run, "vXFormat", "vXName");
  run.SetValue("vDisplay", displays ? tips.display + 1 : 1);
  run.SetValue("vMode", tips.trigger + 1);
  first.Prepare(area, tips.valueFormat);
  // The x items are prepared, followed and stored only when the XY form is open; every use of the
  // second format below has the same test.
  if (xy) second.Prepare(area, tips.xFormat);
  run.SetValue("vInTB", tips.inToolStrip);
  run.SetValue("vCat", (tips.contents & kTipCategory) != 0);
  run.SetValue("vSer", (tips.contents & kTipSeries) != 0);
  run.SetValue("vVal", (tips.contents & kTipValue) != 0);
  const auto enableValueItems = [&] {
    const bool on = run.Flag("vVal");
    for (const char* item : {"vDisplay", "vFormat", "vName"}) run.Enable(item, on);
    if (xy)
      for (const char* item : {"vXFormat", "vXName"}) run.Enable(item, on);
  };
  // Called once before the run, so that the items match the stored state before the first click.
  enableValueItems();
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    first.React(step);
    if (xy) second.React(step);
    if (run.Hit(step, "vVal")) enableValueItems();
  });
  if (!confirmed) return;
  NoteDialogChange(area, object);
  const int32_t display = run.Value("vDisplay");
  // Items 1 to 3 are displays 0 to 2; any other item changes nothing.
  if (displays && display >= 1 && display <= 3) tips.display = uint8_t(display - 1);
  if (!displays && display == 1) tips.display = 0;
  if (const int32_t mode = run.Value("vMode"); mode >= 1 && mode <= 3)
    tips.trigger = uint8_t(mode - 1);
  first.Store(area, tips.valueFormat);
  if (xy) second.Store(area, tips.xFormat);
  tips.inToolStrip = run.Flag("vInTB");
  // Built anew from the three check boxes: category and value without series give 1 + 4 = 5, and
  // none of them gives 0.
  tips.contents = uint8_t((run.Flag("vCat") ? kTipCategory : 0) |
                          (run.Flag("vSer") ? kTipSeries : 0) | (run.Flag("vVal") ? kTipValue : 0));
}

}  // namespace zq

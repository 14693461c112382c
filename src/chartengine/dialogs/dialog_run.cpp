/*
 * Runs the chart dialogs' forms and holds the helpers they share. A ChartDialogRun opens its form
 * when constructed, passes event steps to the dialog's own function until the user confirms or
 * cancels, and closes the form when destroyed, so items can still be read after Run. The remaining
 * functions convert between popup lines and codes, tie a list of number formats to an edit item,
 * and mark or redraw a chart after a change.
 */
#include "chartengine/dialogs/dialog_run.h"

#include <algorithm>

#include "chart/objects/chart_objects.h"
#include "chart/objects/undo.h"
#include "chartengine/editing/chart_editing.h"
#include "chartengine/scales/label_texts.h"
#include "platform/graphics/port_guards.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

constexpr ResourceId kDialogMessages = 14512;
constexpr int16_t kNoFormatLine = 16;  // of kDialogMessages

// No title number gives an empty title, without a resource lookup.
std::string DialogTitle(int16_t title) {
  if (title == kNoDialogTitle) return {};
  return TbxGetIndString(kChartDialogTitles, title).ToString();
}

}  // namespace

HostDialogRef OpenChartDialog(std::string_view form, int16_t title,
                              HostDialogPlacement placement) {
  return HostOpenDialog(form, placement, DialogTitle(title));
}

// The form may fail to open and leave dialog_ null. Check IsOpen before using items, since the
// item calls pass the handle on untested.
ChartDialogRun::ChartDialogRun(std::string_view form, int16_t title,
                               HostDialogPlacement placement)
    : dialog_(OpenChartDialog(form, title, placement)) {}

ChartDialogRun::~ChartDialogRun() {
  if (dialog_) HostCloseDialog(dialog_);
}

// Returns true only for a confirmed form; one that never opened counts as cancelled. The closing
// step is not passed to react, so final values must be read after Run. An empty react is allowed.
bool ChartDialogRun::Run(const std::function<void(const HostDialogStep&)>& react) {
  if (!dialog_) return false;
  for (;;) {
    const HostDialogStep step = HostDialogEventStep(dialog_);
    if (step.cancelled) return false;
    if (step.finished) return true;
    if (react) react(step);
  }
}

Error CheckDialogRoutine(const ChartDialogRun& run) {
  return run.IsOpen() ? kNoErr : kErrDialogUnavailable;
}

bool ChartDialogRun::Hit(const HostDialogStep& step, std::string_view item) const {
  return HostItemNameEquals(step.hit.View(), item);
}

void ChartDialogRun::SetValue(std::string_view item, int32_t value) const {
  HostSetDialogItemValue(dialog_, item, value);
}
void ChartDialogRun::SetNumber(std::string_view item, double value) const {
  HostSetDialogItemReal(dialog_, item, value);
}
std::string ChartDialogRun::Text(std::string_view item) const {
  return HostGetDialogItemText(dialog_, item).ToString();
}
void ChartDialogRun::SetText(std::string_view item, std::string_view text) const {
  HostSetDialogItemText(dialog_, item, text);
}
void ChartDialogRun::Enable(std::string_view item, bool enabled) const {
  HostEnableDialogItem(dialog_, item, enabled);
}
void ChartDialogRun::EnableEdit(std::string_view item, bool enabled) const {
  HostEnableEditItem(dialog_, item, enabled);
}
void ChartDialogRun::Show(std::string_view item, bool shown) const {
  HostShowDialogItem(dialog_, item, shown);
}

int32_t PopupItemOf(std::span<const int16_t> codes, int16_t code) {
  const auto found = std::ranges::find(codes, code);
  return found == codes.end() ? 0 : int32_t(found - codes.begin()) + 1;
}

std::optional<int16_t> CodeOfPopupItem(std::span<const int16_t> codes, int32_t item) {
  // The test for less than 1 must come first: a negative line would turn into a huge size_t.
  if (item < 1 || size_t(item) > codes.size()) return std::nullopt;
  return codes[size_t(item) - 1];
}

LabelFormatItems::LabelFormatItems(ChartDialogRun& run, std::string_view list,
                                   std::string_view edit)
    : run_(run), list_(list), edit_(edit) {}

void LabelFormatItems::Prepare(ChartArea&, const ValueFormat& format) {
  const HostDialogRef dialog = run_.Ref();
  HostClearList(dialog, list_);
  HostInsertListItem(dialog, list_, kAppendListLine,
                     TbxGetIndString(kDialogMessages, kNoFormatLine).View());
  std::string current;
  GetValueFormatText(format, current);
  int32_t selected = 1;
  for (int i = 1; i <= kValueFormatNameCount; ++i) {
    const Str255 name = TbxGetIndString(kValueFormatNames, i);
    HostInsertListItem(dialog, list_, kAppendListLine, name.View());
    if (!current.empty() && name.View() == current) selected = i + 1;
  }
  run_.SetValue(list_, selected);
  run_.SetText(edit_, current);
}

void LabelFormatItems::React(const HostDialogStep& step) {
  if (!run_.Hit(step, list_)) return;
  const int32_t line = run_.Value(list_);
  if (line == 1) run_.SetText(edit_, "");
  if (line >= 2) run_.SetText(edit_, HostGetListItemText(run_.Ref(), list_, line).View());
}

// Reads the edit item rather than the list, so a format the user typed is kept even if no line has
// it.
void LabelFormatItems::Store(ChartArea& area, ValueFormat& format) const {
  ParseValueFormat(area, run_.Text(edit_), format);
}

// Records a confirmed change on the area, the undo state and the object. The object need not be a
// chart; the chart's own mark is set only if it has a record.
void NoteDialogChange(ChartArea& area, DrawObject& object) {
  MarkAreaModified(area);
  CommitUndoState(area);
  MarkObjectChanged(area, object);
  if (ChartRecord* chart = ChartOf(object)) MarkChartChanged(*chart);
}

// Invalidates twice because the recomputation may change the object's extent: first the old place,
// then the new one.
void RedrawRecomputedChart(ChartArea& area, DrawObject& object) {
  InvalidateChartObject(area, object);
  RecomputeChartObject(area, object);
  InvalidateChartObject(area, object);
}

}  // namespace zq

/*
 * Runs the host dialogs that come before an area's changes are lost, after an automatic save
 * fails, and before a merge print. Each opens a host form, steps through its events until an
 * answer is reached, and closes it again. AskToSaveChanges turns the save answer into action: it
 * saves, discards or stops, and unbinds the area from its file whenever the caller may go on.
 */
#include "chart/documents/save_question.h"

#include <string>

#include "chart/chart_area.h"
#include "chart/documents/file_menu.h"
#include "chart/host/host_dialogs.h"
#include "chart/host/host_services.h"
#include "chart/host/module_alerts.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/text/pstring_edit.h"
#include "platform/graphics/port_guards.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

// "Save changes to “name”?", cut to what a length-prefixed text holds.
Str255 SaveChangesMessage(const ChartArea& area) {
  std::string message = TbxGetIndString(kChartMessages, kSaveChangesQuestion).ToString() + " ";
  // The same character opens and closes the name; a plain double quote stands in when the globals
  // give none.
  const char quote = gChart && gChart->quoteChar ? char(gChart->quoteChar) : '"';
  message += quote;
  message += area.name.View();
  message += quote;
  message += "?";
  return Str255(message);
}

}  // namespace

SaveAnswer AskSaveChanges(const ChartArea& area, bool cancelAllowed) {
  const ScopedPort port;
  const HostDialogRef dialog = HostOpenDialog("ct_SaveChanges");
  if (!dialog) return SaveAnswer::kNotAsked;
  HostSetDialogItemText(dialog, "vMessage", SaveChangesMessage(area));
  if (!cancelAllowed) HostEnableDialogItem(dialog, "vCancel", false);
  SaveAnswer answer = SaveAnswer::kCancel;
  // Hits on other items go round again. A dialog that finishes without one of the three buttons
  // leaves the answer at cancel.
  for (;;) {
    const HostDialogStep step = HostDialogEventStep(dialog);
    if (HostItemNameEquals(step.hit, "vOk"))
      answer = SaveAnswer::kSave;
    else if (HostItemNameEquals(step.hit, "vDiscard"))
      answer = SaveAnswer::kDiscard;
    else if (HostItemNameEquals(step.hit, "vCancel") || step.cancelled)
      answer = SaveAnswer::kCancel;
    else if (!step.finished)
      continue;
    break;
  }
  HostCloseDialog(dialog);
  return answer;
}

// Failed ways are disabled and the first open one is preset. With failedWays 1, vPict is disabled,
// vData is set and vFile is left clear; with 7 nothing can be chosen and the result is 0.
uint8_t ShowAutoSaveError(const ChartArea&, uint8_t failedWays) {
  struct Way {
    const char* item;
    uint8_t bit;
  };
  constexpr Way kWays[] = {{"vPict", kSaveToPicture}, {"vData", kSaveToData}, {"vFile", kSaveToFile}};
  const ScopedPort port;
  const HostDialogRef dialog = HostOpenDialog("ct_AutoSaveError");
  if (!dialog) return 0;
  bool preset = false;
  for (const Way& way : kWays) {
    const bool open = !(failedWays & way.bit);
    HostEnableDialogItem(dialog, way.item, open);
    HostSetDialogItemValue(dialog, way.item, open && !preset ? 1 : 0);
    preset = preset || open;
  }
  HostDialogStep step;
  do step = HostDialogEventStep(dialog);
  while (!step.finished);
  uint8_t chosen = 0;
  // Takes the first way that is set, in table order, and checks the failed bits again so that a
  // disabled item is not returned.
  if (!step.cancelled)
    for (const Way& way : kWays)
      if (!(failedWays & way.bit) && HostGetDialogItemValue(dialog, way.item)) {
        chosen = way.bit;
        break;
      }
  HostCloseDialog(dialog);
  return chosen;
}

namespace {

// Saves for the question: to the area's file, else under a name the user gives. A Save As
// cancelled where cancelling was allowed stops the caller; any other failure keeps the changes.
bool SaveBeforeGoingOn(ChartArea& area, bool cancelAllowed) {
  if (area.hasDocumentFile) return SaveAreaToItsFile(area) == kNoErr;
  const Error error = SaveAreaToFileAs(area, true);
  // A cancelled Save As lets the caller go on when the question itself could not be cancelled.
  if (error == kErrCancelledByUser) return !cancelAllowed;
  if (error) ShowModuleError(&area, error);
  return error == kNoErr;
}

}  // namespace

bool ChooseMergeTable(ChartArea&, int16_t& table) {
  constexpr int kSelectedRecordsText = 13;  // of kChartMessages: "^0 records selected"
  const ScopedPort port;
  const HostDialogRef dialog = HostOpenDialog("ct_MergeSelection", {1, 5});
  if (!dialog) return false;
  // The dialog works on a copy, so the caller's table changes only on confirmation.
  int16_t chosen = table;
  HostListTables(dialog, "vList", false);
  HostSetDialogItemValue(dialog, "vList", chosen);
  // Brings the message and buttons in line with the chosen table. With no table, or when counting
  // fails, the count is 0: searching then still needs only a table, but sorting needs at least one
  // selected record.
  const auto refresh = [&] {
    int32_t count = 0;
    if (chosen < 1 || HostCountSelectedRecords(chosen, count)) count = 0;
    std::string message = TbxGetIndString(kChartMessages, kSelectedRecordsText).ToString();
    ReplaceSubstring("^0", NumToText(count), message);
    HostSetDialogItemText(dialog, "vMessage", message);
    HostEnableDialogItem(dialog, "vOK", chosen >= 1);
    HostEnableDialogItem(dialog, "vSearch", chosen >= 1);
    HostEnableDialogItem(dialog, "vSort", count >= 1);
  };
  HostSetDialogItemText(dialog, "vMessage", "");
  for (const char* item : {"vOK", "vSearch", "vSort"}) HostEnableDialogItem(dialog, item, false);
  refresh();
  // Declared outside the loop because its cancelled flag is read after the dialog closes.
  HostDialogStep step;
  for (;;) {
    step = HostDialogEventStep(dialog);
    if (step.finished) break;
    if (HostItemNameEquals(step.hit, "vList")) chosen = int16_t(HostGetDialogItemValue(dialog, "vList"));
    else if (HostItemNameEquals(step.hit, "vSort") && chosen >= 1)
      IgnoreError(HostSortTable(chosen));
    else if (HostItemNameEquals(step.hit, "vSearch") && chosen >= 1)
      IgnoreError(HostSearchTable(chosen));
    // Choosing another table or searching can change the count, so it is taken again after each
    // step.
    refresh();
  }
  HostCloseDialog(dialog);
  if (step.cancelled || chosen < 1) return false;
  table = chosen;
  return true;
}

// An area with no changes, or with its prompt off, is not asked about but still loses its file
// binding here. The binding must outlast the question, because saving looks at hasDocumentFile to
// choose between Save and Save As.
bool AskToSaveChanges(ChartArea& area, bool cancelAllowed) {
  bool goOn = true;
  if (area.settings.savePromptOn && area.modified) {
    switch (AskSaveChanges(area, cancelAllowed)) {
      case SaveAnswer::kDiscard: break;
      case SaveAnswer::kSave: goOn = SaveBeforeGoingOn(area, cancelAllowed); break;
      // A dialog that could not be opened keeps the changes, as a cancel does.
      case SaveAnswer::kCancel:
      case SaveAnswer::kNotAsked: goOn = false; break;
    }
  }
  if (goOn) CloseAreaFile(area);
  return goOn;
}

}  // namespace zq

// Running a form-based dialog.

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "foundation/text/text_compare.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"

namespace zq {
namespace {

DialogPass CancelledPass() { return {.ended = true, .cancelled = true}; }

bool ConcernsOtherWindow(const DialogRecord& dialog, const EventRecord& event) {
  return (event.what == kUpdateEvent || event.what == kActivateEvent) &&
         event.window != dialog.window;
}

void ShowChangesOutsideUpdate(DialogRecord& dialog) {
  if (!std::exchange(dialog.objectsChanged, false) && dialog.setOutsideUpdate.empty()) return;
  const ScopedDialogUpdate update(dialog);
  for (const Str31& name : std::exchange(dialog.setOutsideUpdate, {})) {
    MarkDialogVariableChanged(dialog, name);
  }
}

// What other windows of the process need is done by their draw procedures.
EventRecord NextDialogEvent(const DialogRecord& dialog) {
  EventRecord event;
  if (GetProcessEvent(kEveryEvent, event) && !ConcernsOtherWindow(dialog, event)) return event;
  if (event.what == kUpdateEvent) DrawWindowInOwner(event.window);
  event.what = kEntryIdleEvent;
  return event;
}

DialogPass ReportPass(DialogRecord& dialog) {
  dialog.endReported = dialog.entryEnded() || dialog.entryCancelled();
  return {dialog.currentObjectName, dialog.endReported, dialog.entryCancelled()};
}

DialogPass Dispatch(DialogRecord& dialog, EventRecord& event, const DialogFilter& filter) {
  const ScopedDialogContext context(&dialog);
  const ScopedValue filterProc(dialog.filterProc, filter ? &filter : nullptr);
  const ScopedValue filterEvent(dialog.filterEvent, &event);
  dialog.currentObjectName.clear();
  if (event.what == kNullEvent) event.what = kEntryIdleEvent;
  DispatchEntryEvent(dialog, event);
  return ReportPass(dialog);
}

}  // namespace

bool NameEquals(std::string_view name, std::string_view pattern) {
  return CompareTextWildcard(name, pattern) == TextOrder::kEqual;
}

bool DialogPass::Is(std::string_view namePattern) const {
  return NameEquals(objectName, namePattern);
}

DialogPass RunModalDialog(DialogRecord& dialog) { return RunModalDialogFiltered(dialog, {}); }

DialogPass RunModalDialogFiltered(DialogRecord& dialog, const DialogFilter& filter) {
  // Nobody can answer a dialog that has no window.
  if (!dialog.isOpen || !dialog.ownsWindow) return CancelledPass();
  // A caller that did not like the answer runs the dialog on.
  if (std::exchange(dialog.endReported, false)) dialog.ResumeEntry();
  ShowChangesOutsideUpdate(dialog);
  dialog.currentObjectName.clear();
  if (dialog.entryEnded()) return ReportPass(dialog);

  const Rect sizeBefore = dialog.windowRect;
  while (true) {
    EventRecord event = NextDialogEvent(dialog);
    // A process that is being aborted gets no other event.
    if (event.what == kAbortEvent) return CancelledPass();
    DialogPass pass = Dispatch(dialog, event, filter);
    if (!pass.ended && dialog.windowRect != sizeBefore) pass.objectName = kDialogResized;
    if (pass.ended || !pass.objectName.empty()) return pass;
  }
}

DialogPass RunDialogToEnd(DialogRecord& dialog) {
  DialogPass pass;
  while (!pass.ended) pass = RunModalDialog(dialog);
  return pass;
}

std::optional<DialogPass> DispatchDialogEvent(DialogRecord& dialog, EventRecord& event) {
  return DispatchDialogEventFiltered(dialog, event, {});
}

std::optional<DialogPass> DispatchDialogEventFiltered(DialogRecord& dialog, EventRecord& event,
                                                      const DialogFilter& filter) {
  if (!dialog.isOpen) return CancelledPass();
  if (ConcernsOtherWindow(dialog, event)) return std::nullopt;
  ShowChangesOutsideUpdate(dialog);
  return Dispatch(dialog, event, filter);
}

bool DispatchDialogEventEnded(DialogRecord& dialog, EventRecord& event,
                              const DialogFilter& filter) {
  const std::optional<DialogPass> pass = DispatchDialogEventFiltered(dialog, event, filter);
  return pass && pass->ended;
}

}  // namespace zq

/*
 * Passes a program's requests to an open dialog as entry events. Most functions first store what
 * they want in the record and then call Send, which dispatches an event for the handler to act on.
 * Begin and end of an update are paired through the record's openUpdates count.
 */
#include "formruntime/dialogs/dialog_commands.h"

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/input/edit_menu.h"

namespace zq {
namespace {

// A closed dialog gets no event. The context makes this dialog current for the dispatch and ends
// with the function.
void Send(DialogRecord& dialog, int what, uint32_t message = 0) {
  if (!dialog.isOpen) return;
  const ScopedDialogContext context(&dialog);
  EventRecord event{.what = what, .message = message};
  DispatchEntryEvent(dialog, event);
}

}  // namespace

void BeginDialogUpdate(DialogRecord& dialog) {
  if (!dialog.isOpen) return;
  ++dialog.openUpdates;
  Send(dialog, kEntryBeginChangesEvent);
}

void EndDialogUpdate(DialogRecord& dialog) {
  // An end without a begin is ignored, so the count cannot fall below 0.
  if (dialog.openUpdates == 0) return;
  --dialog.openUpdates;
  Send(dialog, kEntryShowChangesEvent);
}

// Only the outermost end sends the event that shows changes; an inner one lowers the count and
// abandons the value watch.
void EndDialogUpdateNested(DialogRecord& dialog) {
  if (dialog.openUpdates <= 1) return EndDialogUpdate(dialog);
  --dialog.openUpdates;
  AbandonValueWatch();
}

bool ValidateDialogEntry(DialogRecord& dialog, Str31* objectName) {
  // Cleared first so that a name from an earlier check is not reported, even when the dialog is
  // closed.
  dialog.currentObjectName.clear();
  bool valid = false;
  if (dialog.isOpen) {
    const ScopedDialogContext context(&dialog);
    valid = EntryValueIsValid(dialog);
  }
  if (objectName) *objectName = dialog.currentObjectName;
  return valid;
}

void SendDialogEvent33(DialogRecord& dialog) { Send(dialog, kEntryOutsideCallEvent); }

void SendDialogEvent36(DialogRecord& dialog, int32_t message) {
  Send(dialog, kEntryReservedEvent, message);
}

void GotoDialogPage(DialogRecord& dialog, int page) {
  // Stored before the event goes out, and it stays pending if the dialog is closed.
  dialog.pending.page = page;
  Send(dialog, kEntryRequestsEvent);
}

void GotoDialogObject(DialogRecord& dialog, std::string_view variableName) {
  // An earlier focus move is dropped first, so that the two do not compete.
  dialog.pending.ClearFocusMove();
  dialog.pending.variable = {variableName};
  Send(dialog, kEntryRequestsEvent);
}

void SetDialogTextSelection(DialogRecord& dialog, int start, int end) {
  dialog.pending.selection = {start, end};
  Send(dialog, kEntryRequestsEvent);
}

void UpdateDialogEditMenu(DialogRecord& dialog) {
  if (!dialog.isOpen) return;
  const ScopedDialogContext context(&dialog);
  UpdateEditMenu(dialog);
}

DialogFocusInfo GetDialogFocusInfo(DialogRecord& dialog) {
  const DragRecord& drop = dialog.drop;
  DialogFocusInfo info{.targetRow = drop.dropRow, .sourceRow = drop.sourceRow};
  // The name stays empty unless the drop target is a variable.
  if (drop.targetObject && drop.targetObject->AsVariable()) {
    info.targetName = drop.targetObject->AsVariable()->varName;
  }
  if (const auto* variable = std::get_if<VariableRef>(&drop.source))
    info.sourceName = variable->name;
  if (const EntryState* source = FindById<EntryState>(drop.sourceEntry)) {
    info.sourceDialog = source->parentState;
  }
  return info;
}

}  // namespace zq

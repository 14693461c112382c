#include "formruntime/dialogs/dialog_record.h"

#include "language/values/variables.h"
#include "shell/process/process.h"
#include "shell/windows/window_list.h"

namespace zq {

FormDialog::FormDialog() : record_(NewDialogRecord()) {}
FormDialog::~FormDialog() { CloseDialog(*record_); }

std::unique_ptr<DialogRecord> NewDialogRecord() { return std::make_unique<DialogRecord>(); }

void DisposeDialogRecord(DialogRecord& dialog) {
  dialog.createdVariables->Clear();
  dialog.setOutsideUpdate.clear();
}

void EnterDialogContext(DialogRecord& dialog, DialogContextSave& save) {
  std::shared_ptr<VariableTable>& table = CurrentVariables().processTable;
  save.entered = table != dialog.createdVariables;
  if (!save.entered) return;
  save.variables = std::exchange(table, dialog.createdVariables);
  save.inDialog = gCurrentProcess->inDialogContext();
  gCurrentProcess->marks.Add(ProcessMark::kInDialogContext);
  save.compiledMode = std::exchange(gCompiledMode, false);
  save.traceHook = std::exchange(gTraceHook, nullptr);
  save.outerSave = std::exchange(dialog.savedContext, &save);
}

void LeaveDialogContext(DialogRecord& dialog, DialogContextSave& save) {
  if (!std::exchange(save.entered, false)) return;
  CurrentVariables().processTable = std::move(save.variables);
  gCurrentProcess->marks.Set(ProcessMark::kInDialogContext, save.inDialog);
  gCompiledMode = save.compiledMode;
  gTraceHook = save.traceHook;
  dialog.savedContext = save.outerSave;
}

void NotifyDialogFilter(DialogRecord& dialog, std::string_view objectName, FormEvent event,
                        bool callbackFlag) {
  DialogContextSave* save = dialog.savedContext;
  if (!dialog.filterProc || !save) return;
  LeaveDialogContext(dialog, *save);
  (*dialog.filterProc)(dialog, {*dialog.filterEvent, objectName, event, callbackFlag});
  EnterDialogContext(dialog, *save);
}

EntryState* GetWindowEntryState(const Window* window) {
  return FindById<EntryState>(GetWindowRefValue(window));
}

DialogRecord* GetWindowDialog(const Window* window) {
  const EntryState* entry = GetWindowEntryState(window);
  return entry ? entry->parentState : nullptr;
}

}  // namespace zq

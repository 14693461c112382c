#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "formruntime/dialogs/form_dialog.h"
#include "formruntime/entry/entry_state.h"
#include "language/values/host.h"

namespace zq {

// What the process had before a dialog's variables were installed as its own.
struct DialogContextSave {
  bool entered = false;
  std::shared_ptr<VariableTable> variables;
  bool inDialog = false;
  bool compiledMode = false;
  HostHook traceHook = nullptr;
  DialogContextSave* outerSave = nullptr;
};

struct DialogRecord : EntryState {
  std::shared_ptr<VariableTable> createdVariables = std::make_shared<VariableTable>();
  DialogContextSave* savedContext = nullptr;  // while its variables are installed

  bool isOpen = false;
  bool ownsWindow = false;
  bool endReported = false;
  int windowKind = kModalDialogKind;
  uint16_t sizeObjectId = 0;
  Str80 okButtonTitle;
  Str80 cancelButtonTitle;

  int openUpdates = 0;
  // What was changed outside an update, and is shown by the next pass.
  std::vector<Str31> setOutsideUpdate;
  bool objectsChanged = false;

  // While an event is dispatched through a filter.
  const DialogFilter* filterProc = nullptr;
  const EventRecord* filterEvent = nullptr;
};

std::unique_ptr<DialogRecord> NewDialogRecord();
// Frees the variables of a dialog that is not open.
void DisposeDialogRecord(DialogRecord& dialog);

// Between the two, process variables are looked up and created in the dialog. Brackets nest.
void EnterDialogContext(DialogRecord& dialog, DialogContextSave& save);
void LeaveDialogContext(DialogRecord& dialog, DialogContextSave& save);

// Does nothing for null.
class [[nodiscard]] ScopedDialogContext : Pinned {
 public:
  explicit ScopedDialogContext(DialogRecord* dialog) : dialog_(dialog) {
    if (dialog_) EnterDialogContext(*dialog_, save_);
  }
  ~ScopedDialogContext() {
    if (dialog_) LeaveDialogContext(*dialog_, save_);
  }

 private:
  DialogRecord* dialog_;
  DialogContextSave save_;
};

// Calls the filter, if there is one, outside the dialog's context.
void NotifyDialogFilter(DialogRecord& dialog, std::string_view objectName, FormEvent event,
                        bool callbackFlag);

// Null for a window in which no form, or no dialog, runs.
EntryState* GetWindowEntryState(const Window* window);
DialogRecord* GetWindowDialog(const Window* window);

}  // namespace zq

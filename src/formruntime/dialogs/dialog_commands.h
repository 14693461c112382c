#pragma once

// What the caller of an open form-based dialog can ask of it between two passes. Each does nothing
// for a dialog that is not open.

#include <cstdint>
#include <string_view>

#include "formruntime/dialogs/form_dialog.h"

namespace zq {

// The end repaints the objects whose variables were set since the beginning.
void BeginDialogUpdate(DialogRecord& dialog);
void EndDialogUpdate(DialogRecord& dialog);
// Leaves the repainting to the outermost bracket.
// Nothing here calls this: no routine here ends a dialog's update bracket from inside another.
void EndDialogUpdateNested(DialogRecord& dialog);

class [[nodiscard]] ScopedDialogUpdate : Pinned {
 public:
  explicit ScopedDialogUpdate(DialogRecord& dialog) : dialog_(dialog) { BeginDialogUpdate(dialog); }
  ~ScopedDialogUpdate() { EndDialogUpdate(dialog_); }

 private:
  DialogRecord& dialog_;
};

// Stores what was typed into the object with the focus. False when it was refused. The variable's
// name is left in `objectName`.
bool ValidateDialogEntry(DialogRecord& dialog, Str31* objectName = nullptr);
// Validates, then raises the form's outside-call event (33).
// Nothing here calls this: no routine here asks a dialog to validate from outside.
void SendDialogEvent33(DialogRecord& dialog);
// Raises the reserved event (36) with the message.
// Nothing here calls this: no routine here sends a dialog this event, whose handler does nothing.
void SendDialogEvent36(DialogRecord& dialog, int32_t message);

void GotoDialogPage(DialogRecord& dialog, int page);
void GotoDialogObject(DialogRecord& dialog, std::string_view variableName);
void SetDialogTextSelection(DialogRecord& dialog, int start, int end);
// Nothing here calls this: no routine here asks a dialog to update its Edit menu.
void UpdateDialogEditMenu(DialogRecord& dialog);

// The two ends of the last drop on the dialog. A row is -1 when the whole object is meant.
struct DialogFocusInfo {
  int32_t targetRow = -1;
  Str31 targetName;
  const DialogRecord* sourceDialog = nullptr;  // null when the source is no dialog
  int32_t sourceRow = -1;
  Str31 sourceName;
};
DialogFocusInfo GetDialogFocusInfo(DialogRecord& dialog);

}  // namespace zq

/*
 * Shows a dialog for the lifetime of an object, and turns an abort request or a missing window
 * into the caller's cancel item.
 */
#include "maintenance/dialogs/numbered_dialog.h"

#include "foundation/dialogs/centred_dialog.h"
#include "platform/ui/cursors.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"

namespace zq {

NumberedDialog::NumberedDialog(ResourceId id) : window_(NewDialogCentered(id)) {
  SetCursorIfOwnProcess(kArrowCursor);
}

NumberedDialog::~NumberedDialog() { TbxDisposeDialog(window_); }

int NumberedDialog::WaitForHit(int cancelItem, const ModalFilter& filter) const {
  const int hit = window_ ? TbxModalDialog(filter) : 0;
  // An abort request overrides even a real hit, such as one on OK.
  return hit <= 0 || gCurrentProcess->abortRequested() ? cancelItem : hit;
}

}  // namespace zq

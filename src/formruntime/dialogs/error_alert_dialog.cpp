#include "formruntime/dialogs/error_alert_dialog.h"

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/named_objects.h"

namespace zq {

ErrorAlertChoice RunErrorAlertDialog(const ErrorAlert& alert) {
  FormDialog dialog;
  SetDialogText(dialog, "mess0", alert.message);
  SetDialogText(dialog, "mess1", alert.line);
  if (!OpenDialog(dialog, "s_mess")) return ErrorAlertChoice::kNone;
  {
    const ScopedDialogUpdate update(dialog);
    EnableNamedObject(dialog, "bContinue", alert.continueEnabled);
    EnableNamedObject(dialog, "bTrace", alert.traceEnabled);
    EnableNamedObject(dialog, "bEdit", alert.editEnabled);
    if (!alert.line.empty()) {
      GotoDialogObject(dialog, "mess1");
      SetDialogTextSelection(dialog, static_cast<int>(alert.selectionStart),
                             static_cast<int>(alert.selectionEnd));
    }
  }
  for (;;) {
    const DialogPass pass = RunModalDialog(dialog);
    if (pass.Is("bContinue")) return ErrorAlertChoice::kContinue;
    if (pass.Is("bTrace")) return ErrorAlertChoice::kTrace;
    if (pass.Is("bEdit")) return ErrorAlertChoice::kEdit;
    if (pass.ended) return ErrorAlertChoice::kNone;
  }
}

}  // namespace zq

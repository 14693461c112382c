#include "formruntime/dialogs/error_alert_dialog.h"

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/named_objects.h"

namespace zq {
namespace {

void SetErrorAlertTitle(FormDialog& dialog, std::string_view text) {
  SetDialogText(dialog, "mess0", text);
}

// The line in error, set before the dialog opens, gets the focus with its mark selected. It shows
// what was run, and so takes no clicks and no typing.
void FillErrorAlertMessage(FormDialog& dialog, const ErrorAlert& alert) {
  dialog->showOptions.textIsProtected = true;
  if (alert.line.empty()) return;
  GotoDialogObject(dialog, "mess1");
  SetDialogTextSelection(dialog, static_cast<int>(alert.selectionStart),
                         static_cast<int>(alert.selectionEnd));
}

}  // namespace

ErrorAlertChoice RunErrorAlertDialog(const ErrorAlert& alert) {
  FormDialog dialog;
  SetErrorAlertTitle(dialog, alert.message);
  SetDialogText(dialog, "mess1", alert.line);
  if (!OpenDialog(dialog, "s_mess")) return ErrorAlertChoice::kNone;
  {
    const ScopedDialogUpdate update(dialog);
    EnableNamedObject(dialog, "bContinue", alert.continueEnabled);
    EnableNamedObject(dialog, "bTrace", alert.traceEnabled);
    EnableNamedObject(dialog, "bEdit", alert.editEnabled);
    FillErrorAlertMessage(dialog, alert);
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

#pragma once

#include "platform/printing/print_driver.h"

// The program's part of the printing driver's job dialog: a check box for the print option, while
// the option is offered.

namespace zq {

// Whether the job dialog offers the print option; a start-up setting.
inline bool gOfferPrintOption = false;
// The state of the check box, kept from one job dialog to the next for the printing code.
inline bool gPrintOption = false;

// The driver's customiser, given to it at start-up: enabling installs PrintDialogHook while the
// option is offered, disabling removes it.
void CustomizePrintDialog(bool enable, PrintDialogRecord& record);
// Adds the check box below the dialog's items, checked as the option is, and flips the option with
// each click on it.
void PrintDialogHook(PrintDialogHookCall& call);

}  // namespace zq

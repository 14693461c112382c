#pragma once

// A print job of forms, page by page, through the layer's printing driver. One process at a time
// owns the printer; another that wants it waits, and says so in a small window.
//
//   if (PrintJobDialogGuarded(record)) {
//     for (each page) {
//       if (Port* page = BeginPrintPageForForm(record)) { draw the form; }
//       EndPreviewPage();
//     }
//     EndPrintJob();
//   }
//
// In preview, each page is recorded and shown in the dialog "Print_Preview", from which the user
// prints the page shown, moves between the pages, zooms or stops; moving past the last page
// recorded lets the caller draw the next one.

#include "platform/printing/print_record.h"

namespace zq {

struct Port;

// The number of the process that owns the printer; negated while its job is being set up, 0 when
// the printer is free.
inline int gPrinterOwner = 0;

// Whether the running process's jobs are previewed rather than printed.
void SetPrintPreview(bool preview);

bool IsPrintPortCurrent();
// Whether the running process holds the print job.
bool IsPrintJobOwner();

// The driver's dialogs, once the printer is this process's.
bool PrintJobDialogGuarded(PrintRecord& record);
bool PageSetupDialogGuarded(PrintRecord& record);

// Starts a page, and on the first one the job. The page's port is current; null when the job has
// been stopped or the driver failed.
Port* BeginPrintPageForForm(PrintRecord& record);
void EndPreviewPage();
// Prints what the job holds and gives the printer back.
void EndPrintJob();
// Gives the printer back without printing.
void CancelPrintJob();

// The layer's driver error of the job, kPrintNoError when it went well.
int16_t PrintJobError();

}  // namespace zq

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

#include <functional>
#include <string_view>

#include "platform/printing/print_record.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"

namespace zq {

class Port;
struct Window;

// Whoever follows a job in place of the progress dialog: it gets kPrintJobStarts when the job
// starts, then while the driver works the updates of its window (also when nothing happens) and
// the clicks and keys in it, and kPrintJobEnds at the end. Emptying the event (kNullEvent) stops
// the job.
inline constexpr int kPrintJobStarts = 16;
inline constexpr int kPrintJobEnds = 17;

struct PrintHookCall {
  EventRecord& event;
  Port* port;  // the window's; null at the start
  PrintRecord& record;
  int previewPage;
  uint16_t page;  // kPageBegun when a page has begun, then how far the driver has come
  bool stopped;
};
using PrintCallback = std::function<void(PrintHookCall& call)>;

// For the running process's next jobs; an empty callback gives the progress dialog back.
void SetPrintCallback(PrintCallback callback, Window* window);

// A choice of the help menu made while the driver works, when the structure lets menus be used
// then: the program runs it as at any time.
inline void (*gRunHelpMenuItem)(MenuChoice choice) = nullptr;

// The number of the process that owns the printer; negated while its job is being set up, 0 when
// the printer is free.
inline int gPrinterOwner = 0;

// The form that the running process's next jobs print: a job is named after it and the database,
// in the print queue and in the PDF file.
void SetPrintJobForm(std::string_view form);

// Whether the running process's jobs are previewed rather than printed.
void SetPrintPreview(bool preview);

bool IsPrintPortCurrent();
// Whether the running process holds the print job.
bool IsPrintJobOwner();

// The application's current print record, which opening an accounting set fills from the set's
// file. Nothing here reads it: every print job takes the record that its caller keeps.
inline PrintRecord gPrintRecord;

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

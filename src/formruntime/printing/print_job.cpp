#include "formruntime/printing/print_job.h"

#include "foundation/drawing/print_pages.h"
#include "foundation/resources/indexed_strings.h"
#include "forms/drawing/printing_port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/printing/print_driver.h"
#include "platform/ui/windows.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

constexpr StringItem kWaitTitle{173, 1};
constexpr StringItem kWaitOwner{173, 2};
constexpr StringItem kWaitMessage{173, 3};
constexpr int kWaitWindowWidth = 300;
constexpr int kWaitWindowHeight = 60;
constexpr Ticks kWaitTicks = 300;

struct PrintJobRun {
  bool running = false;
  bool pageOpen = false;
  bool stopped = false;
  PrintRecord* record = nullptr;
  Port* document = nullptr;
  int16_t error = kPrintNoError;
};

PrintJobRun gRun;

bool OwnsPrinter() { return gPrinterOwner != 0 && IsPrintJobOwner(); }

void DrawWaitMessage(Window* window, int owner) {
  const ScopedPort port(window);
  TbxEraseRect(window->portRect);
  const ProcessRecord* holder = ProcessByNumber(owner);
  const std::string text = GetIndexedString(kWaitMessage).ToString() + " " +
                           GetIndexedString(kWaitOwner).ToString() + " " +
                           (holder ? holder->name.ToString() : std::string());
  TbxTextBox(text, window->portRect.Inset(8, 8));
}

// Until the printer is free, or the process is asked to stop: false then.
bool WaitForPrinter() {
  if (gPrinterOwner == 0 || IsPrintJobOwner()) return true;
  const Rect screen = gScreenBits.bounds;
  Window* window = NewProgramWindow(
      {.bounds = Rect::FromSize({(screen.Width() - kWaitWindowWidth) / 2, screen.Height() / 3},
                                kWaitWindowWidth, kWaitWindowHeight),
       .title = GetIndexedString(kWaitTitle).ToString(),
       .definition = kMovableDialogWindow});
  while (gPrinterOwner != 0 && !gCurrentProcess->abortRequested) {
    if (window) DrawWaitMessage(window, std::abs(gPrinterOwner));
    SetProcessWakeTime(gCurrentProcess->processNumber, kWaitTicks);
    YieldProcess();
  }
  TbxCloseWindow(window);
  return gPrinterOwner == 0;
}

bool OpenPrintDriver() {
  if (OwnsPrinter()) return true;
  if (!WaitForPrinter()) return false;
  gPrinterOwner = -gCurrentProcess->processNumber;
  TbxPrOpen();
  return true;
}

void ClosePrintDriver() {
  if (!OwnsPrinter()) return;
  TbxPrClose();
  gRun.error = TbxPrError();
  gPrinterOwner = 0;
}

// While the driver works: a process that is asked to stop stops its job.
void PrinterIdleProc() {
  if (gCurrentProcess->abortRequested) {
    gRun.stopped = true;
    TbxPrSetError(kPrintAborted);
  }
}

void StartJob(PrintRecord& record) {
  gRun = {.running = true, .record = &record};
  record.job.idleProc = PrinterIdleProc;
  PrinterIdleProc();
  gPrinterOwner = gCurrentProcess->processNumber;
}

// The end of the document does not yield: the driver writes its file in one go.
void EndPrintDocumentUnpatched(Port* port) {
  const ScopedValue held(gSwitchBlocked, true);
  EndPrintDocument(port);
}

void FinishJob(bool print) {
  if (!gRun.running) return;
  if (gRun.pageOpen) EndPrintPage(gRun.document);
  gRun.pageOpen = false;
  if (gRun.document) {
    EndPrintDocumentUnpatched(gRun.document);
    if (print && TbxPrError() == kPrintNoError) TbxPrPicFile(*gRun.record);
  }
  if (!print) TbxPrSetError(kPrintAborted);
  gPrintingPort = nullptr;
  gRun.record->job.idleProc = nullptr;
  ClosePrintDriver();
  gRun.running = false;
  gRun.document = nullptr;
  gCurrentProcess->printingFlag = false;
}

}  // namespace

bool IsPrintPortCurrent() { return gPrintingPort && TbxGetPort() == gPrintingPort; }

bool IsPrintJobOwner() {
  return gPrinterOwner != 0 && gCurrentProcess->processNumber == std::abs(gPrinterOwner);
}

bool PrintJobDialogGuarded(PrintRecord& record) {
  if (!OpenPrintDriver()) return false;
  const bool accepted = TbxPrJobDialog(record);
  if (!accepted && !gRun.running) ClosePrintDriver();
  return accepted;
}

bool PageSetupDialogGuarded(PrintRecord& record) {
  const bool opened = !OwnsPrinter();
  if (!OpenPrintDriver()) return false;
  const bool accepted = TbxPrStlDialog(record);
  if (opened && !gRun.running) ClosePrintDriver();
  return accepted;
}

Port* BeginPrintPageForForm(PrintRecord& record) {
  if (!gRun.running) {
    if (!OpenPrintDriver()) return nullptr;
    StartJob(record);
  }
  PrinterIdleProc();
  if (gRun.stopped || TbxPrError() != kPrintNoError) return nullptr;
  if (!gRun.document) gRun.document = BeginPrintDocument(record);
  if (!gRun.document) return nullptr;
  BeginPrintPage(gRun.document);
  gRun.pageOpen = true;
  gPrintingPort = gRun.document;
  gCurrentProcess->printingFlag = true;
  return gRun.document;
}

void EndPreviewPage() {
  if (!gRun.running || !gRun.pageOpen) return;
  EndPrintPage(gRun.document);
  gRun.pageOpen = false;
}

void EndPrintJob() {
  if (OwnsPrinter() && !gRun.running) return ClosePrintDriver();
  FinishJob(true);
}

void CancelPrintJob() {
  if (OwnsPrinter() && !gRun.running) return ClosePrintDriver();
  FinishJob(false);
  if (Window* front = TbxFrontWindow()) {
    const ScopedPort port(front);
    TbxInvalRect(front->portRect);
  }
}

int16_t PrintJobError() { return gRun.error; }

}  // namespace zq

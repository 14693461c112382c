#include "formruntime/printing/print_job.h"

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "formruntime/dialogs/named_objects.h"
#include "forms/drawing/printing_port.h"
#include "forms/drawing/value_display.h"
#include "forms/object_queries.h"
#include "foundation/drawing/print_pages.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/settings/cust_settings.h"
#include "platform/graphics/font.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/printing/print_driver.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "shell/windows/tool_bar.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr StringItem kWaitTitle{173, 1};
constexpr StringItem kWaitOwner{173, 2};
constexpr StringItem kWaitMessage{173, 3};
constexpr int kWaitWindowWidth = 300;
constexpr int kWaitWindowHeight = 60;
constexpr Ticks kWaitTicks = 300;
constexpr int kWaitTextInset = 8;

// The pages of a preview, and the one that is shown, from 1.
struct Preview {
  std::unique_ptr<FormDialog> dialog;
  std::vector<Bytes> pages;
  int shown = 0;
  bool zoomed = false;
  std::unique_ptr<GWorld> port;  // that the page is recorded in
  PicHandle picture;
};

struct PrintingProcessState {
  bool preview = false;
  std::string form;  // that the jobs print, which names them
  PrintCallback callback;
  Window* callbackWindow = nullptr;
};

// The dialog that shows how far the printing has come, outside the preview. Its bar "variable1"
// fills as the driver works on a page, and its button "b2" stops the job.
struct Progress {
  std::unique_ptr<FormDialog> dialog;
  // While the driver has a page: kPageBegun when the page starts, then how far it has come, in
  // points of the page's width.
  uint16_t page = kNotStarted;
  int pageExtent = 0;

  static constexpr uint16_t kNotStarted = 65535;
  static constexpr uint16_t kPageBegun = 65534;
};

struct PrintJobRun {
  bool running = false;
  bool preview = false;
  PrintCallback hooks;
  Window* hooksWindow = nullptr;
  Preview shown;
  Progress progress;
  bool pageOpen = false;
  bool stopped = false;
  PrintRecord* record = nullptr;
  Port* document = nullptr;
  int16_t error = kPrintNoError;
  Rect callerDrawingRect;  // the process's, given back at the job's end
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
  TbxTextBox(text, window->portRect.Inset(kWaitTextInset, kWaitTextInset));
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
  while (gPrinterOwner != 0 && !gCurrentProcess->abortRequested()) {
    if (window) DrawWaitMessage(window, std::abs(gPrinterOwner));
    SetProcessWakeTime(gCurrentProcess->processNumber, kWaitTicks);
    YieldProcess();
  }
  TbxCloseWindow(window);
  return gPrinterOwner == 0;
}

// "Form - Database", or whichever of the two there is.
std::string JobTitle() {
  const std::string& form = gCurrentProcess->State<PrintingProcessState>().form;
  const std::string database = StructureInUse().structureName.ToString();
  if (form.empty() || database.empty()) return form + database;
  return form + " - " + database;
}

bool OpenPrintDriver() {
  if (OwnsPrinter()) return true;
  if (!WaitForPrinter()) return false;
  gPrinterOwner = -gCurrentProcess->processNumber;
  TbxPrOpen();
  TbxPrSetJobTitle(JobTitle());
  return true;
}

void ClosePrintDriver() {
  if (!OwnsPrinter()) return;
  TbxPrClose();
  gRun.error = TbxPrError();
  gPrinterOwner = 0;
}

constexpr std::string_view kProgressForm = "Print_Progress";
constexpr std::string_view kProgressBar = "variable1";
constexpr RGBColor kProgressColour{0x2000, 0x5000, 0xB000};
// How far one look of the driver at the events moves the bar, in points of the page.
constexpr int kProgressStep = 48;
// The least width the bar paints while a page is under way.
constexpr int kLeastFilled = 2;
// The progress dialog's stop button is the object whose name ends in this digit ("b2").
constexpr char kProgressStopButton = '2';

void StopJob() {
  gRun.stopped = true;
  TbxPrSetError(kPrintAborted);
}

Rect ProgressBarRect() {
  DialogRecord& dialog = *gRun.progress.dialog;
  return dialog.ToWindow(GetDialogObjectRect(dialog, kProgressBar)).Inset(1, 1);
}

void ClearProgressBar() {
  const Rect bar = ProgressBarRect();
  if (bar.IsEmpty()) return;
  const ScopedPort port((*gRun.progress.dialog)->window);
  TbxEraseRect(bar);
}

void UpdateProgressBar() {
  const Progress& progress = gRun.progress;
  const Rect bar = ProgressBarRect();
  if (gRun.stopped || progress.page >= Progress::kPageBegun || bar.IsEmpty() ||
      progress.pageExtent <= 0) {
    return;
  }
  const int filled = int(int64_t(progress.page) * bar.Width() / progress.pageExtent);
  const ScopedPort port((*progress.dialog)->window);
  const RGBColor before = TbxGetForeColor();
  TbxRGBForeColor(kProgressColour);
  TbxPaintRect(
      {bar.top, bar.left, bar.bottom, bar.left + std::clamp(filled, kLeastFilled, bar.Width())});
  TbxRGBForeColor(before);
}

// What the hooks draw in while the driver works.
constexpr int kHookTextSize = 12;

// Gives the hooks the event; one that they empty stops the job.
void CallPrintHooks(EventRecord& event) {
  if (!gRun.hooks) return;
  Port* port = gRun.hooksWindow ? static_cast<Port*>(gRun.hooksWindow) : nullptr;
  if (event.what == kPrintJobStarts) port = nullptr;
  PrintHookCall call{.event = event,
                     .port = port,
                     .record = *gRun.record,
                     .previewPage = gRun.shown.shown,
                     .page = gRun.progress.page,
                     .stopped = gRun.stopped};
  gRun.hooks(call);
  if (event.what == kNullEvent) StopJob();
}

// Whether the structure lets the menus and the windows be used while the driver works.
bool MenusWhilePrinting() { return (gCust.menusWhilePrinting & 0xFF) == 1; }

// A help menu item runs as at any time; the others wait until the job is done.
void PrintMenuChoice(MenuChoice choice) {
  if (choice.menu == kHelpMenuId && gRunHelpMenuItem) gRunHelpMenuItem(choice);
  TbxHiliteMenu(0);
}

// A click while the driver works: in the menu bar, when the structure allows it; in the
// progress dialog, which a pass that ends it, or its stop button, stops the job; in the hooks'
// window, or the current one, for the hooks.
void TakePrintClick(EventRecord& event) {
  const WindowHit hit = TbxFindWindow(event.where);
  if (hit.part == WindowPart::kMenuBar) {
    if (MenusWhilePrinting()) PrintMenuChoice(MenuChoiceOfEvent(event));
    return;
  }
  if (!hit.window) return;
  if (MenusWhilePrinting() && hit.window != TbxFrontWindow()) TbxSelectWindow(hit.window);
  FormDialog* progress = gRun.progress.dialog.get();
  if (progress && hit.window == (*progress)->window) {
    const std::optional<DialogPass> pass = DispatchDialogEvent(*progress, event);
    if (!pass) return;
    const std::string_view name = pass->objectName;
    if (pass->ended || (!name.empty() && name.back() == kProgressStopButton)) StopJob();
    return;
  }
  if (hit.window == gRun.hooksWindow || hit.window == gCurrentWindow) CallPrintHooks(event);
}

// One event for the progress dialog or the hooks. While the driver writes its file nothing is
// taken. Before the pages start, or when no event came, the hooks get an update of their window.
void TakePrintEvent() {
  if (Scheduler().switchBlocked || gRun.stopped) return;
  EventRecord event;
  const bool got = GetNextEventKeepingIdle(kEveryEvent, event);
  FormDialog* progress = gRun.progress.dialog.get();
  const bool forDialog = got && progress && event.window == (*progress)->window;
  if (gRun.hooks && !forDialog &&
      (!got || event.what == kUpdateEvent || gRun.progress.page == Progress::kNotStarted)) {
    event = {.what = kUpdateEvent, .window = gRun.hooksWindow};
    return CallPrintHooks(event);
  }
  if (!got) return;
  switch (event.what) {
    case kMouseDown: return TakePrintClick(event);
    case kKeyDown:
    case kAutoKey: return CallPrintHooks(event);
    case kUpdateEvent:
    case kActivateEvent:
      // The hooks were given every update above; the rest are the progress dialog's.
      if (forDialog) {
        const std::optional<DialogPass> pass = DispatchDialogEvent(*progress, event);
        if (pass && pass->ended) StopJob();
      }
      return;
    default: return;
  }
}

// While the driver works: the progress dialog moves on, a process that is asked to stop stops
// its job, and one event is taken.
void PrintIdleEvents() {
  Progress& progress = gRun.progress;
  if (progress.dialog && progress.page != Progress::kNotStarted) {
    if (progress.page == Progress::kPageBegun) {
      progress.page = 0;
      ClearProgressBar();
    } else {
      progress.page = uint16_t(std::min(progress.page + kProgressStep, progress.pageExtent));
    }
    UpdateProgressBar();
  }
  if (gCurrentProcess->abortRequested()) StopJob();
  const ScopedTextState text;
  TbxTextFont(kApplicationFont);
  TbxTextSize(kHookTextSize);
  TbxTextFace(0);
  TakePrintEvent();
}

void PrinterIdleProc() { PrintIdleEvents(); }

// Outside the preview, the dialog in which the printing is followed.
void OpenProgress(const PrintRecord& record) {
  Progress& progress = gRun.progress;
  progress.dialog = std::make_unique<FormDialog>();
  if (!OpenDialog(*progress.dialog, kProgressForm, {.kind = kDialogWindowKind})) {
    progress.dialog.reset();
    return;
  }
  progress.pageExtent = record.info.page.Width();
}

void CloseProgress() {
  if (gRun.progress.dialog) CloseDialog(*gRun.progress.dialog);
  gRun.progress = {};
}

// Sets up the job: the preview, the progress dialog, or the hooks, which are told that it starts.
void PrintWithPreview(PrintRecord& record) {
  const PrintingProcessState& state = gCurrentProcess->State<PrintingProcessState>();
  gRun = {};
  gRun.running = true;
  gRun.preview = state.preview;
  gRun.record = &record;
  gRun.callerDrawingRect = gCurrentProcess->drawingRect;
  record.job.idleProc = PrinterIdleProc;
  if (!gRun.preview && state.callback) {
    gRun.hooks = state.callback;
    gRun.hooksWindow = state.callbackWindow;
    EventRecord start{.what = kPrintJobStarts};
    CallPrintHooks(start);
  } else if (!gRun.preview) {
    OpenProgress(record);
  }
  PrinterIdleProc();
  gRun.progress.page = 0;
  gPrinterOwner = gCurrentProcess->processNumber;
}

// The end of the document does not yield: the driver writes its file in one go.
void EndPrintDocumentUnpatched(Port* port) {
  const ScopedValue held(Scheduler().switchBlocked, true);
  EndPrintDocument(port);
}

constexpr std::string_view kPreviewForm = "Print_Preview";
constexpr std::string_view kPreviewPicture = "vPict";
// The preview form's buttons are told apart by the last digit of their object names.
constexpr char kPrintPageButton = '1';
constexpr char kStopPreviewButton = '2';
constexpr char kPreviousPageButton = '3';
constexpr char kNextPageButton = '4';
constexpr char kZoomButton = '5';
constexpr char kFittedPicture = char(PictureDisplay::kProportionalCentred);
constexpr char kWholePicture = char(PictureDisplay::kTopLeft);

// The page as the preview shows it: what was recorded, within the outline of the paper's page.
Bytes OutlinedPage(const Bytes& page) {
  const Rect frame = gRun.record->info.page;
  const ScopedPort port(gRun.shown.port.get());
  const PicHandle picture = TbxOpenPicture(frame);
  TbxClipRect(frame);
  TbxDrawPicture(page, frame);
  TbxPenNormal();
  TbxFrameRect(frame);
  TbxClosePicture();
  Bytes outlined(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  return outlined;
}

void ShowPreviewPage(int step) {
  Preview& preview = gRun.shown;
  const int target = preview.shown + step;
  // Only a page that was recorded can be shown.
  if (target >= 1 && target <= int(preview.pages.size())) preview.shown = target;
  DialogRecord& dialog = *preview.dialog;
  const ScopedDialogUpdate update(dialog);
  SetDialogArray(dialog, kPreviewPicture,
                 TypedValue::Picture(OutlinedPage(preview.pages[preview.shown - 1])));
  EnableNamedObject(dialog, "b3", preview.shown > 1);
}

void ZoomPreview() {
  Preview& preview = gRun.shown;
  preview.zoomed = !preview.zoomed;
  DialogRecord& dialog = *preview.dialog;
  if (FormObjectRecord* object = FindObjectByName(*dialog.formRecord, kPreviewPicture)) {
    if (DataObjectRecord* data = object->AsData())
      data->text = std::string(1, preview.zoomed ? kWholePicture : kFittedPicture);
  }
  ShowPreviewPage(0);
}

// The shown page alone goes to the driver, as a document of its own.
void PrintShownPage() {
  PrintRecord& record = *gRun.record;
  Port* port = BeginPrintDocument(record);
  if (!port) return;
  TbxPrOpenPage(port);
  TbxDrawPicture(gRun.shown.pages[gRun.shown.shown - 1], record.info.page);
  TbxPrClosePage(port);
  const ScopedValue held(Scheduler().switchBlocked, true);
  EndPrintDocument(port);
  if (TbxPrError() == kPrintNoError) TbxPrPicFile(record);
  if (TbxPrError() != kPrintNoError) gRun.stopped = true;
}

// Runs the dialog until the user stops, or moves past the pages recorded so far.
void BrowsePreview() {
  Preview& preview = gRun.shown;
  ShowPreviewPage(int(preview.pages.size()) - preview.shown);
  while (!gRun.stopped) {
    const DialogPass pass = RunModalDialog(*preview.dialog);
    if (pass.ended) {
      gRun.stopped = true;
      break;
    }
    const std::string_view name = pass.objectName;
    const char action = name.empty() ? 0 : name.back();
    if (action == kPrintPageButton) PrintShownPage();
    if (action == kStopPreviewButton) gRun.stopped = true;
    if (action == kPreviousPageButton) ShowPreviewPage(-1);
    if (action == kZoomButton) ZoomPreview();
    if (action == kNextPageButton) {
      if (preview.shown == int(preview.pages.size())) break;
      ShowPreviewPage(1);
    }
  }
}

bool OpenPreview(PrintRecord& record) {
  Preview& preview = gRun.shown;
  preview.dialog = std::make_unique<FormDialog>();
  if (!OpenDialog(*preview.dialog, kPreviewForm)) return false;
  preview.port = TbxNewGWorld(record.info.page);
  return preview.port != nullptr;
}

Port* BeginPreviewPage(PrintRecord& record) {
  Preview& preview = gRun.shown;
  if (!preview.dialog && !OpenPreview(record)) {
    gRun.stopped = true;
    return nullptr;
  }
  TbxSetPort(preview.port.get());
  preview.picture = TbxOpenPicture(record.info.page);
  TbxClipRect(record.info.page);
  gCurrentProcess->drawingRect = record.info.page;
  gRun.pageOpen = true;
  gPrintingPort = preview.port.get();
  return preview.port.get();
}

// A printed page is drawn from its printable corner, moved by the structure's page offsets, and
// within the page: the forms drawn on it are clipped to the process's drawing rectangle.
void PlacePrintedPage(Port* port, const PrintRecord& record) {
  TbxSetPort(port);
  const Point corner = record.info.page.TopLeft();
  TbxSetOrigin(corner.h - gCust.pageOffsetH, corner.v - gCust.pageOffsetV);
  TbxClipRect(port->portRect);
  gCurrentProcess->drawingRect = port->portRect;
}

// The port goes back to the page's own corner, where the driver's next page starts.
void EndPrintedPage() {
  TbxSetPort(gRun.document);
  const Point corner = gRun.record->info.page.TopLeft();
  TbxSetOrigin(corner.h, corner.v);
  EndPrintPage(gRun.document);
}

void EndRecordedPage() {
  Preview& preview = gRun.shown;
  TbxClosePicture();
  const PicHandle picture = std::exchange(preview.picture, {});
  preview.pages.emplace_back(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  gRun.pageOpen = false;
}

void FinishJob(bool print) {
  if (!gRun.running) return;
  if (gRun.preview) {
    if (gRun.pageOpen) EndRecordedPage();
    gRun.shown = {};
    print = false;
  }
  if (gRun.pageOpen) EndPrintedPage();
  gRun.pageOpen = false;
  if (gRun.document) {
    EndPrintDocumentUnpatched(gRun.document);
    if (print && TbxPrError() == kPrintNoError) TbxPrPicFile(*gRun.record);
  }
  if (!print && !gRun.preview) TbxPrSetError(kPrintAborted);
  gPrintingPort = nullptr;
  gCurrentProcess->drawingRect = gRun.callerDrawingRect;
  gRun.record->job.idleProc = nullptr;
  if (gRun.hooks) {
    EventRecord end{.what = kPrintJobEnds};
    CallPrintHooks(end);
  }
  CloseProgress();
  ClosePrintDriver();
  gRun.running = false;
  gRun.document = nullptr;
  gCurrentProcess->marks.Remove(ProcessMark::kPrinting);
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
    PrintWithPreview(record);
  }
  PrinterIdleProc();
  if (gRun.stopped || TbxPrError() != kPrintNoError) return nullptr;
  gCurrentProcess->marks.Add(ProcessMark::kPrinting);
  if (gRun.preview) return BeginPreviewPage(record);
  if (!gRun.document) gRun.document = BeginPrintDocument(record);
  if (!gRun.document) return nullptr;
  BeginPrintPage(gRun.document);
  gRun.progress.page = Progress::kPageBegun;
  PrinterIdleProc();
  if (gRun.stopped) {
    EndPrintPage(gRun.document);
    return nullptr;
  }
  PlacePrintedPage(gRun.document, record);
  gRun.pageOpen = true;
  gPrintingPort = gRun.document;
  gCurrentProcess->marks.Add(ProcessMark::kPrinting);
  return gRun.document;
}

void EndPreviewPage() {
  if (!gRun.running || !gRun.pageOpen) return;
  if (gRun.preview) {
    EndRecordedPage();
    gPrintingPort = nullptr;
    return BrowsePreview();
  }
  EndPrintedPage();
  gRun.pageOpen = false;
}

void SetPrintCallback(PrintCallback callback, Window* window) {
  PrintingProcessState& state = gCurrentProcess->State<PrintingProcessState>();
  state.callback = std::move(callback);
  state.callbackWindow = state.callback ? window : nullptr;
}

void SetPrintJobForm(std::string_view form) {
  gCurrentProcess->State<PrintingProcessState>().form = form;
}

void SetPrintPreview(bool preview) {
  gCurrentProcess->State<PrintingProcessState>().preview = preview;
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

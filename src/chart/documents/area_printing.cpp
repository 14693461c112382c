/*
 * Cuts a chart document into pages and sends those that some object meets to the printer, for each
 * copy and, with a table, for each selected record. PrintArea works out the page grid once, then
 * takes each page's rectangle from ComputePageRect and has PrintPage draw it. Objects that live as
 * long as the run hold what has to be undone or closed: the area's zoom and display mode, the
 * progress dialog and the open print document. They share one stored error; once it is set the
 * loops end, and it decides what the caller gets.
 */
#include "chart/documents/area_printing.h"

#include <algorithm>
#include <utility>

#include "chart/documents/page_setup.h"
#include "chart/host/host_services.h"
#include "chart/links/linked_data.h"
#include "chart/module/module_resources.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/printing/print_driver.h"
#include "platform/resources/resources.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// Whole pages needed for `length` at `page` each: the 16.16 quotient, rounded up.
int32_t PagesFor(int64_t length, int64_t page) {
  // An empty document still takes one page, and a page size of 0 never reaches the division.
  if (page <= 0 || length <= 0) return 1;
  // A length of 2.5 pages gives 0x28000; adding 0xFFFF makes 0x37FFF, and the shift leaves 3.
  // Exactly 2 pages give 0x20000, then 0x2FFFF, and stay 2.
  const int64_t quotient = (length << 16) / page;
  return int32_t(std::clamp<int64_t>((quotient + 0xFFFF) >> 16, 1, INT16_MAX));
}

int64_t DocumentWidth(const AreaDocumentSettings& s) {
  return int64_t(s.documentRect.right) - s.documentRect.left;
}
// v grows upward, so the height is top less bottom, widened first so that far-apart edges cannot
// overflow.
int64_t DocumentHeight(const AreaDocumentSettings& s) {
  return int64_t(s.documentRect.top) - s.documentRect.bottom;
}

// What printing changes of the area, given back however printing ends.
class PrintingState {
 public:
  // The old zoom and mode are taken in the initialiser list, before the body changes either of
  // them.
  explicit PrintingState(ChartArea& area)
      : area_(area), zoom_(area.settings.zoom), mode_(area.displayMode) {
    area.displayMode = AreaDisplayMode::kPrintOnly;
    if (zoom_ != kFixedOne) SetAreaZoom(area, kFixedOne);
  }
  ~PrintingState() {
    if (zoom_ != kFixedOne) SetAreaZoom(area_, zoom_);
    area_.displayMode = mode_;
  }
  PrintingState(const PrintingState&) = delete;
  PrintingState& operator=(const PrintingState&) = delete;

 private:
  ChartArea& area_;
  // Members are destroyed after the destructor's body, so the zoom is set back before this guard
  // ends.
  ScopedPort port_;
  Fixed zoom_;
  AreaDisplayMode mode_;
};

// The dialog that follows a print: which record or document is printing, and a Stop button. A
// click on it, or Command-period, stops the job at the driver's next look.
class PrintProgress {
 public:
  PrintProgress(const ChartArea& area, bool shown) : name_(area.name.ToString()) {
    // Without the dialog or its resource dialog_ stays null; the other methods then do nothing and
    // printing goes on.
    if (!shown || !TbxGetResource("DLOG"_cc, kPrintProgressDialog)) return;
    dialog_ = TbxGetNewDialog(kPrintProgressDialog);
    if (dialog_) TbxSetWTitle(dialog_, name_);
  }
  ~PrintProgress() {
    if (!dialog_) return;
    TbxDisposeDialog(dialog_);
    // Clicks and keys left over from the dialog are dropped, so that they do not act on the
    // windows behind it.
    TbxFlushEvents(kMouseMask | kKeyMask);
  }
  PrintProgress(const PrintProgress&) = delete;
  PrintProgress& operator=(const PrintProgress&) = delete;

  void ShowRecord(int32_t record, int32_t count) {
    if (!dialog_) return;
    std::string text;
    // PrintArea passes 0 when there is no table; the text then names the area instead of counting
    // records.
    if (record < 1) {
      text = TbxGetIndString(kChartMessages, kPrintingDocumentText).ToString();
      Replace(text, "^0", name_);
    } else {
      text = TbxGetIndString(kChartMessages, kPrintingRecordText).ToString();
      Replace(text, "^0", std::to_string(record));
      Replace(text, "^1", std::to_string(count));
    }
    TbxSetDialogItemText(dialog_, kProgressTextItem, text);
    const ScopedPort port(dialog_);
    TbxDrawDialog(dialog_);
  }

  // One event for the dialog, while the driver works.
  void Poll() {
    if (!dialog_) return;
    EventRecord event;
    if (!TbxGetNextEvent(kMouseDownMask | kKeyMask, event)) return;
    if (event.IsKey() && event.Has(kCommandKey) && event.Character() == '.') {
      // Stopping only sets the driver's error. PrintArea learns of it at its next
      // KeepPrinterError, and its loops end there.
      TbxPrSetError(kPrintAborted);
    } else if (TbxIsDialogEvent(event)) {
      const DialogHit hit = TbxDialogSelect(event);
      if (hit.dialog == dialog_ && hit.item == kProgressStopItem) TbxPrSetError(kPrintAborted);
    }
  }

  const Window* dialog() const { return dialog_; }

 private:
  static constexpr int kPrintingDocumentText = 8;  // of kChartMessages: "Printing ^0"
  static constexpr int kPrintingRecordText = 9;    // "Printing record ^0 of ^1"
  static constexpr int kProgressTextItem = 1;
  static constexpr int kProgressStopItem = 2;

  static void Replace(std::string& text, std::string_view marker, std::string_view by) {
    if (const size_t at = text.find(marker); at != std::string::npos)
      text.replace(at, marker.size(), by);
  }

  std::string name_;
  Window* dialog_ = nullptr;
};

// Keeps the first error of the printing run.
struct StoredError {
  Error value = kNoErr;
  void Keep(Error error) { KeepFirstError(value, error); }
  void KeepPrinterError() { Keep(Error(TbxPrError())); }
};

// The print documents of one record run: a new one after every 128 pages, so that the driver
// never holds more than that many at once.
class PrintDocuments {
 public:
  PrintDocuments(PrintRecord& record, bool spooled, StoredError& error)
      : record_(record), spooled_(spooled), error_(error) {
    // A failed open is kept in the shared error, which the record loop tests before its first
    // pass.
    port_ = TbxPrOpenDoc(record_);
    error_.KeepPrinterError();
  }
  PrintDocuments(const PrintDocuments&) = delete;
  PrintDocuments& operator=(const PrintDocuments&) = delete;

  Port* PortForNextPage() {
    // Counts pages handed out, over all copies and records, not page numbers: the 129th call
    // closes the full document and opens the next. Null after a failed close tells the caller to
    // stop.
    if (pages_ == kPagesPerPrintDocument) {
      Close();
      if (error_.value) return nullptr;
      port_ = TbxPrOpenDoc(record_);
      error_.KeepPrinterError();
      pages_ = 0;
    }
    ++pages_;
    return port_;
  }

  void Close() {
    if (!port_) return;
    // The port is cleared as it is closed, so PrintArea's final Close does nothing when
    // PortForNextPage has already closed the document and failed.
    TbxPrCloseDoc(std::exchange(port_, nullptr));
    error_.KeepPrinterError();
    // Closing only completes the spool file; it is printed here, and not after an error, so a
    // cancelled run leaves its last file unprinted.
    if (spooled_ && !error_.value) {
      TbxPrPicFile(record_);
      error_.KeepPrinterError();
    }
  }

 private:
  PrintRecord& record_;
  bool spooled_;
  StoredError& error_;
  Port* port_ = nullptr;
  int32_t pages_ = 0;
};

}  // namespace

PageGrid ComputePageGrid(const AreaDocumentSettings& settings) {
  return {PagesFor(DocumentWidth(settings), settings.pageWidth),
          PagesFor(DocumentHeight(settings), settings.pageHeight)};
}

PageLayout ComputePageRect(const AreaDocumentSettings& settings, PageGrid grid, int32_t page) {
  const int32_t i = std::max(page, 1) - 1;
  const int32_t columns = std::max(grid.columns, 1), rows = std::max(grid.rows, 1);
  // With 3 columns and 2 rows, page 4 has i = 3: across first it is row 1, column 0; otherwise row
  // 1, column 1.
  const int32_t row = settings.pagesAcrossFirst ? i / columns : i % rows;
  const int32_t column = settings.pagesAcrossFirst ? i % columns : i / rows;
  // Starts as the whole document with no placement. Each direction below then changes either the
  // rectangle, when the document is cut, or the placement, when it fits.
  PageLayout layout{settings.documentRect, Rect{}};
  const int64_t width = DocumentWidth(settings), height = DocumentHeight(settings);
  const auto pixels = [](int64_t units) {
    return int16_t(std::clamp<int64_t>(units / kDocUnitsPerPixel, -32000, 32000));
  };
  if (settings.pageWidth < width) {
    // Each column begins one pixel before its multiple of the page width. With a document left of
    // 0 and pages 600000 units wide, column 1 runs from 598976 to 1198976.
    layout.rect.left = Saturated(int64_t(settings.documentRect.left) +
                                 int64_t(column) * settings.pageWidth - kDocUnitsPerPixel);
    layout.rect.right = Saturated(int64_t(layout.rect.left) + settings.pageWidth);
  } else {
    // A document that fits is centred. A page of 614400 units and a document of 409600 leave
    // 102400 on each side, so the placement runs from pixel 100 to 501.
    const int64_t left = (settings.pageWidth - width) >> 1;
    layout.placement.left = pixels(left);
    layout.placement.right = int16_t(layout.placement.left + pixels(width) + 1);
  }
  if (settings.pageHeight < height) {
    // Rows go down while v grows upward, so the row's distance is subtracted and the extra pixel
    // added.
    layout.rect.top = Saturated(int64_t(settings.documentRect.top) -
                                int64_t(row) * settings.pageHeight + kDocUnitsPerPixel);
    layout.rect.bottom = Saturated(int64_t(layout.rect.top) - settings.pageHeight);
  } else {
    const int64_t top = (settings.pageHeight - height) >> 1;
    layout.placement.top = pixels(top);
    layout.placement.bottom = int16_t(layout.placement.top + pixels(height) + 1);
  }
  return layout;
}

void PrintPage(ChartArea& area, const PageLayout& page) {
  AreaDocumentSettings& s = area.settings;
  const DocPoint position = s.position;
  const Point origin = s.origin;
  // Drawing goes by the area's own position and origin, so the page's corners are lent to them and
  // the old values put back afterwards.
  s.position = {page.rect.left, page.rect.top};
  s.origin = {page.placement.left, page.placement.top};
  {
    ScopedClip clip;
    if (page.placement.left > 0 || page.placement.top > 0) TbxClipRect(page.placement);
    DrawObjectsInRect(area, page.rect, area.objects);
  }
  s.position = position;
  s.origin = origin;
}

Error PrintArea(ChartArea& area, bool showProgress, int16_t table,
                std::optional<PrintDestination> destination) {
  PrintRecord record = AreaPrintRecord(area);
  const bool spooled = record.job.spoolKind == SpoolKind::kSpooled;
  // A spooled job leaves its copy count in the record that TbxPrPicFile gets, so the pages are
  // sent once. An unspooled job of 3 copies runs the page loop three times.
  const int32_t copies = spooled ? 1 : std::max<int32_t>(record.job.copies, 1);
  int32_t first = record.job.firstPage, last = record.job.lastPage;
  if (last < first) std::swap(first, last);  // the pages of the range, whichever way it is given
  // The page loop picks the range itself, so the driver's range is opened wide; otherwise the
  // range would be applied a second time to the pages sent.
  record.job.firstPage = 1;
  record.job.lastPage = 9999;
  if (!spooled) record.job.copies = 1;  // each copy is sent as pages of its own

  const PageGrid grid = ComputePageGrid(area.settings);
  // PagesFor gives at most 32767 each way, so the product fits in 32 bits.
  const int32_t pages = grid.columns * grid.rows;
  first = std::clamp(first, 1, pages);
  last = std::clamp(last, 1, pages);

  PrintingState state(area);
  PrintProgress progress(area, showProgress);
  // Holds a reference to `progress`, which must therefore outlive the last call to the printer.
  record.job.idleProc = [&progress] { progress.Poll(); };
  StoredError error;
  error.Keep(HostBeginPrinting());
  if (error.value) return error.value == kPrintAborted ? kPrintCancelled : error.value;
  TbxPrSetDestination(destination ? std::move(*destination) : ChoosePrintDestination());

  int32_t remembered = 0, records = 1;
  bool refreshed = false;  // linked texts that now show another record
  if (table >= 1) {
    error.Keep(HostGetCurrentRecord(table, remembered));
    if (!error.value) error.Keep(HostCountSelectedRecords(table, records));
    // With no record selected the loop below does not run, and no page is sent.
    if (!error.value && records > 0) error.Keep(HostFirstRecord(table));
  }
  {
    PrintDocuments documents(record, spooled, error);
    for (int32_t n = 1; n <= records && !error.value; ++n) {
      progress.ShowRecord(table >= 1 ? n : 0, records);
      // Done once the record is current and before its pages are drawn, so that linked texts print
      // this record's data.
      if (RefreshLinkedData(area, false, area.objects)) {
        MarkAreaModified(area);
        refreshed = true;
      }
      for (int32_t copy = 0; copy < copies && !error.value; ++copy) {
        for (int32_t p = first; p <= last && !error.value; ++p) {
          const PageLayout page = ComputePageRect(area.settings, grid, p);
          // A page without objects is skipped before a port is asked for, so it does not count
          // towards the 128.
          if (!ObjectListMeetsRect(area.objects, page.rect)) continue;
          Port* port = documents.PortForNextPage();
          if (!port) break;
          TbxPrOpenPage(port, nullptr);
          error.KeepPrinterError();
          TbxMoveTo(-32000, -32000);
          TbxLine(0, 0);
          PrintPage(area, page);
          error.KeepPrinterError();
          // The page is closed even when drawing it failed, so that every opened page is matched
          // by a close; the loops end after that.
          TbxPrClosePage(port);
          error.KeepPrinterError();
        }
      }
      // The last record has no next one: moving on from it would only report the end.
      if (table >= 1 && n < records) error.Keep(HostNextRecord(table));
    }
    // Goes back even after an error or a stop; an error from the move itself does not replace an
    // earlier one.
    if (table >= 1 && remembered > 0) error.Keep(HostGotoRecord(table, remembered));
    // PrintDocuments has no destructor that closes, so this call is needed on every way out of the
    // loop.
    documents.Close();
  }
  // The job's end hands its file to the queue, which may refuse it.
  HostEndPrinting();
  error.KeepPrinterError();
  if (refreshed && TbxGetPort()) TbxInvalRect(area.hostRect);
  return error.value == kPrintAborted ? kPrintCancelled : error.value;
}

}  // namespace zq

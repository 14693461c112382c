#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/port.h"
#include "platform/printing/print_record.h"
#include "platform/ui/dialogs.h"

// The printing driver. Pages are drawn into the printing port in points, as the print record
// measures them; each page is recorded as a picture, and played into the job's PDF file as
// drawing when it is spooled: text as text, shapes as paths, images at their own resolution (what
// has no such form, at 300 dots an inch). A PDF page is the record's paper, with the printable
// area on it at its margins. The driver reports the spooled kind: the pages of all the
// documents of one job, from TbxPrOpen to TbxPrClose, go into one PDF, written at TbxPrPicFile and
// completed at TbxPrClose, which hands it to the print queue or leaves it under the chosen name.
// A job that failed or was stopped leaves no file behind.
//
//   TbxPrOpen();
//   TbxPrintDefault(record);
//   if (TbxPrJobDialog(record)) {
//     Port* port = TbxPrOpenDoc(record);
//     for (each page) { TbxPrOpenPage(port, nullptr); draw; TbxPrClosePage(port); }
//     TbxPrCloseDoc(port);
//     if (TbxPrError() == kPrintNoError) TbxPrPicFile(record);
//   }
//   TbxPrClose();

namespace zq {

inline constexpr int16_t kPrintNoError = 0;
inline constexpr int16_t kPrintAborted = 128;
inline constexpr int16_t kPrintFailed =
    -1;  // the file could not be written, or the queue refused it
inline constexpr int kPrintRenderResolution = 300;

// Where a job goes: a print queue, else a PDF file.
struct PrintDestination {
  std::string queue;
  std::filesystem::path file;
};

// The job dialog as the program extends it. The customiser is called with true before the dialog
// opens and with false once it has closed. When the first call leaves a hook in the record and
// sets kPrintDialogHookOn, the hook is called as the dialog opens, with the items still to be
// attached (the dialog's own are 1 to kPrintDialogOwnItems) and the window's size; once it is
// open, with its items made; and for each click on an item that the hook added.
inline constexpr uint32_t kPrintDialogHookOn = 0x1000;
inline constexpr int kPrintDialogOwnItems = 9;

enum class PrintDialogMessage : uint8_t { kOpening, kOpened, kItemHit };

struct PrintDialogHookCall {
  PrintDialogMessage message;
  Window* dialog = nullptr;                  // kOpened and kItemHit
  std::vector<DialogItem>* items = nullptr;  // kOpening: may be added to
  Point* size = nullptr;                     // kOpening: of the window, may be made larger
  int item = 0;                              // kItemHit
};
using PrintDialogHookProc = std::function<void(PrintDialogHookCall& call)>;

struct PrintDialogRecord {
  uint32_t flags = 0;
  PrintDialogHookProc hook;
};
using PrintDialogCustomizer = std::function<void(bool enable, PrintDialogRecord& record)>;
void TbxSetPrintDialogCustomizer(PrintDialogCustomizer customizer);

void TbxPrOpen();
void TbxPrClose();
int16_t TbxPrError();
void TbxPrSetError(int16_t error);
// When the queue refused the last job (kPrintFailed), what lp said of it, on one line in Mac
// Roman; empty otherwise, or when it said nothing. TbxPrOpen forgets it.
std::string_view TbxPrRefusal();

// US Letter, upright, in points, with a quarter of an inch of margin.
void TbxPrintDefault(PrintRecord& record);
// Page setup: Letter or A4, portrait or landscape. False when cancelled.
bool TbxPrStlDialog(PrintRecord& record);
// The job: copies, pages, and the queue or the file. False when cancelled.
bool TbxPrJobDialog(PrintRecord& record);

// Where the open job goes, for a job that is printed without its dialog.
void TbxPrSetDestination(PrintDestination destination);
// Where the open job goes: the queue or the file that its job dialog chose.
const PrintDestination& TbxPrDestination();
// The open job's name (Mac Roman), which the queue shows and the PDF file holds as its title.
// A queue gets the file as `lp -d QUEUE -t TITLE FILE`.
void TbxPrSetJobTitle(std::string_view title);

// The printing port, over the record's page. Null after an error.
Port* TbxPrOpenDoc(PrintRecord& record);
void TbxPrCloseDoc(Port* port);
// Pages are counted through the job; those outside its first and last page are drawn but dropped.
void TbxPrOpenPage(Port* port, const Rect* frame = nullptr);
void TbxPrClosePage(Port* port);
// Renders the pages of the closed documents into the job's file.
void TbxPrPicFile(PrintRecord& record);

// The system's default print queue; none when `lpstat -d` names none.
std::optional<std::string> DefaultPrintQueue();
// What the job dialog offers: the default queue, or a file to save.
PrintDestination ChoosePrintDestination();

// Every page that was printed, as the picture that was recorded, until the next TbxPrOpen. The
// headless desktop looks at these.
const std::vector<Bytes>& PrintedPages();
// How many pages each spool file of the job printed, in order.
const std::vector<size_t>& PrintedSpoolFiles();

}  // namespace zq

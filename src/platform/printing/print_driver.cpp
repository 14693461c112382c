#include "platform/printing/print_driver.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files/paths.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/file_dialog.h"

extern char** environ;

namespace zq {
namespace {

constexpr double kPointsPerInch = 72;
constexpr Rect kLetterPaper{-18, -18, 774, 594};  // 8.5 by 11 inches around a 0.25 inch margin
constexpr Rect kA4Paper{-18, -18, 824, 577};
constexpr int kMargin = 18;

struct CairoCloser {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, CairoCloser>;
using Context = std::unique_ptr<cairo_t, CairoCloser>;

// One job, from TbxPrOpen to TbxPrClose.
struct PrintJobState {
  int16_t error = kPrintNoError;
  PrintDestination destination;
  PrintRecord* record = nullptr;  // of the open document
  std::unique_ptr<GWorld> port;
  PicHandle picture;
  int pageNumber = 0;          // through the job
  std::vector<Bytes> spooled;  // closed pages that wait for TbxPrPicFile
  std::vector<Bytes> printed;  // every page that was printed
  std::vector<size_t> spoolFiles;  // the pages of each spool file printed
  Surface pdf;
  std::filesystem::path partFile;  // written, then renamed or queued when the job is complete
};

PrintJobState gJob;
PrintDialogCustomizer gPrintDialogCustomizer;

void Idle() {
  if (gJob.record && gJob.record->job.idleProc) gJob.record->job.idleProc();
}

bool Stopped() { return gJob.error != kPrintNoError; }

void DiscardFile() {
  gJob.pdf.reset();
  if (!gJob.partFile.empty()) {
    std::error_code ignored;
    std::filesystem::remove(gJob.partFile, ignored);
    gJob.partFile.clear();
  }
}

std::filesystem::path PartFileFor(const PrintDestination& destination) {
  if (!destination.queue.empty() || destination.file.empty()) {
    return std::filesystem::temp_directory_path() /
           ("zq-print-" + std::to_string(getpid()) + ".pdf");
  }
  std::filesystem::path part = destination.file;
  part += ".part";
  return part;
}

bool OpenFile(const Rect& page) {
  if (gJob.pdf) return true;
  gJob.partFile = PartFileFor(gJob.destination);
  gJob.pdf.reset(cairo_pdf_surface_create(gJob.partFile.c_str(), page.Width(), page.Height()));
  if (cairo_surface_status(gJob.pdf.get()) != CAIRO_STATUS_SUCCESS) {
    DiscardFile();
    return false;
  }
  return true;
}

constexpr int kInkMargin = 8;  // pixels at the render resolution

bool IsWhite(Pixel pixel) { return (pixel & kWhitePixel) == kWhitePixel; }

// The smallest rectangle that holds every pixel that is not white; empty for a blank page.
Rect InkOf(const BitMap& bits) {
  const Rect& all = bits.bounds;
  const auto rowIsBlank = [&](int v) {
    const Pixel* row = bits.PixelAddress({all.left, v});
    return std::all_of(row, row + all.Width(), IsWhite);
  };
  int top = all.top;
  while (top < all.bottom && rowIsBlank(top)) ++top;
  if (top == all.bottom) return {};
  int bottom = all.bottom;
  while (rowIsBlank(bottom - 1)) --bottom;
  int left = all.right;
  int right = all.left;
  for (int v = top; v < bottom; ++v) {
    const Pixel* row = bits.PixelAddress({all.left, v});
    for (int h = 0; h < left - all.left; ++h) {
      if (!IsWhite(row[h])) {
        left = all.left + h;
        break;
      }
    }
    for (int h = all.Width() - 1; h >= right - all.left; --h) {
      if (!IsWhite(row[h])) {
        right = all.left + h + 1;
        break;
      }
    }
  }
  return {top, left, bottom, right};
}

// Plays the page at the render resolution and lays the pixels over the PDF page in points. Paper
// is white: only the part of the page that has ink becomes an image.
bool RenderPage(const Bytes& picture, const Rect& page) {
  const double scale = kPrintRenderResolution / kPointsPerInch;
  const Rect fine = Rect::FromSize({0, 0}, int(page.Width() * scale), int(page.Height() * scale));
  const std::unique_ptr<GWorld> world = TbxNewGWorld(fine);
  if (!world) return false;
  {
    const ScopedPort into(world.get());
    TbxDrawPicture(picture, fine);
  }
  const BitMap& bits = world->portBits;
  // A white border keeps a reader that smooths the image from spreading its edge pixels.
  Rect ink = InkOf(bits);
  if (!ink.IsEmpty()) ink = ink.Inset(-kInkMargin, -kInkMargin).Intersection(fine);
  cairo_pdf_surface_set_size(gJob.pdf.get(), page.Width(), page.Height());
  const Context context(cairo_create(gJob.pdf.get()));
  if (!ink.IsEmpty()) {
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, ink.Width(), ink.Height()));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(image.get());
    uint8_t* pixels = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int v = ink.top; v < ink.bottom; ++v) {
      std::memcpy(pixels + ptrdiff_t{v - ink.top} * stride, bits.PixelAddress({ink.left, v}),
                  size_t(ink.Width()) * sizeof(Pixel));
    }
    cairo_surface_mark_dirty(image.get());
    cairo_scale(context.get(), 1 / scale, 1 / scale);
    cairo_set_source_surface(context.get(), image.get(), ink.left - fine.left, ink.top - fine.top);
    cairo_paint(context.get());
  }
  cairo_show_page(context.get());
  return cairo_status(context.get()) == CAIRO_STATUS_SUCCESS;
}

// `lp`, given the queue and the file as arguments of their own.
bool SendToQueue(const std::string& queue, const std::filesystem::path& file) {
  std::string destination = "-d" + queue;
  std::string path = file.string();
  char lp[] = "lp";
  char* argv[] = {lp, destination.data(), path.data(), nullptr};
  pid_t child;
  if (posix_spawnp(&child, "lp", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The file is complete: it goes to its queue, or takes its name.
void DeliverFile() {
  if (!gJob.pdf) return;
  Idle();
  if (Stopped()) return DiscardFile();
  cairo_surface_finish(gJob.pdf.get());
  const bool written = cairo_surface_status(gJob.pdf.get()) == CAIRO_STATUS_SUCCESS;
  gJob.pdf.reset();
  std::error_code failed;
  if (written && !gJob.destination.queue.empty()) {
    Idle();
    if (!Stopped() && !SendToQueue(gJob.destination.queue, gJob.partFile))
      gJob.error = kPrintFailed;
  } else if (written) {
    std::filesystem::rename(gJob.partFile, gJob.destination.file, failed);
    if (!failed) gJob.partFile.clear();
  }
  if (!written || failed) gJob.error = kPrintFailed;
  DiscardFile();
}

// Where the job dialog opens, and its size before a hook adds to it.
constexpr Point kJobDialogOrigin{200, 150};
constexpr Point kJobDialogSize{300, 130};

// The job dialog's items.
enum JobItem {
  kPrintItem = 1,
  kCancelJobItem,
  kCopiesLabel,
  kCopiesItem,
  kFromLabel,
  kFromItem,
  kToLabel,
  kToItem,
  kDestinationItem
};

int16_t NumberOr(const std::string& text, int16_t otherwise) {
  int value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return otherwise;
    value = std::min(value * 10 + (digit - '0'), 9999);
  }
  return text.empty() ? otherwise : int16_t(value);
}

DialogItem Text(Rect rect, std::string text, DialogItemType type = DialogItemType::kStaticText) {
  return {.type = type,
          .enabled = type != DialogItemType::kStaticText,
          .rect = rect,
          .text = std::move(text)};
}

}  // namespace

void TbxPrOpen() {
  DiscardFile();
  gJob = {};
}

void TbxPrClose() {
  if (Stopped()) {
    DiscardFile();
  } else {
    DeliverFile();
  }
  gJob.port.reset();
  gJob.record = nullptr;
  gJob.spooled.clear();
}

int16_t TbxPrError() { return gJob.error; }
void TbxPrSetError(int16_t error) { gJob.error = error; }

void TbxPrintDefault(PrintRecord& record) {
  record.paper = kLetterPaper;
  record.info.page =
      record.printed.page = {0, 0, kLetterPaper.bottom - kMargin, kLetterPaper.right - kMargin};
  record.info.verticalResolution = record.info.horizontalResolution = kPrintResolution;
  record.printed.verticalResolution = record.printed.horizontalResolution = kPrintResolution;
  record.style.pageHeight = int16_t(kLetterPaper.Height());
  record.style.pageWidth = int16_t(kLetterPaper.Width());
  record.job.spoolKind = SpoolKind::kSpooled;
  record.job.copies = 1;
  record.job.firstPage = 1;
  record.job.lastPage = 9999;
}

bool TbxPrStlDialog(PrintRecord& record) {
  Window* dialog = TbxNewWindow({.bounds = Rect::FromSize({200, 150}, 260, 110),
                                 .title = "Page Setup",
                                 .definition = kMovableDialogWindow});
  const bool a4 = record.paper == kA4Paper;
  TbxAttachDialogItems(dialog,
                       {Text({76, 170, 96, 244}, "OK", DialogItemType::kButton),
                        Text({76, 84, 96, 158}, "Cancel", DialogItemType::kButton),
                        Text({16, 16, 34, 244}, "US Letter", DialogItemType::kRadioButton),
                        Text({40, 16, 58, 244}, "A4", DialogItemType::kRadioButton)},
                       kOkItem, kCancelItem);
  TbxSetControlValue(TbxGetDialogItem(dialog, a4 ? 4 : 3).control, 1);
  int item = 0;
  while (item != kOkItem && item != kCancelItem) {
    item = TbxModalDialog();
    if (item == 3 || item == 4) {
      TbxSetControlValue(TbxGetDialogItem(dialog, 3).control, item == 3);
      TbxSetControlValue(TbxGetDialogItem(dialog, 4).control, item == 4);
    }
  }
  const bool chosenA4 = TbxGetControlValue(TbxGetDialogItem(dialog, 4).control) == 1;
  TbxDisposeDialog(dialog);
  if (item != kOkItem) return false;
  const Rect paper = chosenA4 ? kA4Paper : kLetterPaper;
  record.paper = paper;
  record.info.page = record.printed.page = {0, 0, paper.bottom - kMargin, paper.right - kMargin};
  record.style.pageHeight = int16_t(paper.Height());
  record.style.pageWidth = int16_t(paper.Width());
  return true;
}

void TbxSetPrintDialogCustomizer(PrintDialogCustomizer customizer) {
  gPrintDialogCustomizer = std::move(customizer);
}

bool TbxPrJobDialog(PrintRecord& record) {
  PrintDestination destination = ChoosePrintDestination();
  const std::string where =
      destination.queue.empty() ? "Saves a PDF file" : "Prints on " + destination.queue;
  std::vector<DialogItem> items{Text({96, 210, 116, 284}, "Print", DialogItemType::kButton),
                                Text({96, 124, 116, 198}, "Cancel", DialogItemType::kButton),
                                Text({16, 16, 32, 80}, "Copies:"),
                                Text({16, 84, 32, 124}, "1", DialogItemType::kEditText),
                                Text({44, 16, 60, 80}, "Pages:"),
                                Text({44, 84, 60, 124}, "", DialogItemType::kEditText),
                                Text({44, 132, 60, 150}, "to"),
                                Text({44, 156, 60, 196}, "", DialogItemType::kEditText),
                                Text({72, 16, 88, 284}, where)};
  PrintDialogRecord custom;
  if (gPrintDialogCustomizer) gPrintDialogCustomizer(true, custom);
  const bool hooked = (custom.flags & kPrintDialogHookOn) && custom.hook;
  Point size = kJobDialogSize;
  if (hooked) {
    PrintDialogHookCall opening{
        .message = PrintDialogMessage::kOpening, .items = &items, .size = &size};
    custom.hook(opening);
  }
  Window* dialog = TbxNewWindow({.bounds = Rect::FromSize(kJobDialogOrigin, size.h, size.v),
                                 .title = "Print",
                                 .definition = kMovableDialogWindow});
  TbxAttachDialogItems(dialog, std::move(items), kPrintItem, kCancelJobItem);
  if (hooked) {
    PrintDialogHookCall opened{.message = PrintDialogMessage::kOpened, .dialog = dialog};
    custom.hook(opened);
  }
  int item = 0;
  while (item != kPrintItem && item != kCancelJobItem) {
    item = TbxModalDialog();
    if (hooked && item > kPrintDialogOwnItems) {
      PrintDialogHookCall hit{
          .message = PrintDialogMessage::kItemHit, .dialog = dialog, .item = item};
      custom.hook(hit);
    }
  }
  const int16_t copies = NumberOr(TbxGetDialogItemText(dialog, kCopiesItem), 1);
  const int16_t first = NumberOr(TbxGetDialogItemText(dialog, kFromItem), 1);
  const int16_t last = NumberOr(TbxGetDialogItemText(dialog, kToItem), 9999);
  TbxDisposeDialog(dialog);
  if (gPrintDialogCustomizer) gPrintDialogCustomizer(false, custom);
  if (item != kPrintItem) return false;
  if (destination.queue.empty()) {
    const FileReply reply = TbxSFPutFile("Save the pages as:", "Print.pdf");
    if (!reply.good) return false;
    const Result<std::filesystem::path> path = TbxFileSpecToPath(reply.name, reply.volume);
    if (!path) return false;
    destination.file = *path;
  }
  record.job.copies = std::max<int16_t>(copies, 1);
  record.job.firstPage = std::max<int16_t>(first, 1);
  record.job.lastPage = std::max(last, record.job.firstPage);
  record.job.fromUser = 1;
  gJob.destination = std::move(destination);
  return true;
}

void TbxPrSetDestination(PrintDestination destination) {
  gJob.destination = std::move(destination);
}

Port* TbxPrOpenDoc(PrintRecord& record) {
  if (Stopped()) return nullptr;
  gJob.record = &record;
  gJob.port = TbxNewGWorld(record.info.page);
  if (!gJob.port) gJob.error = kPrintFailed;
  return gJob.port.get();
}

void TbxPrCloseDoc(Port* port) {
  if (!port || port != gJob.port.get()) return;
  Idle();
  if (!Stopped() && gJob.record && gJob.record->job.spoolKind == SpoolKind::kDraft)
    TbxPrPicFile(*gJob.record);
}

void TbxPrOpenPage(Port* port, const Rect* frame) {
  if (!port || port != gJob.port.get() || Stopped()) return;
  ++gJob.pageNumber;
  TbxSetPort(port);
  const Rect page = frame ? *frame : gJob.record->info.page;
  gJob.picture = TbxOpenPicture(page);
  TbxClipRect(page);
}

void TbxPrClosePage(Port* port) {
  if (!port || port != gJob.port.get() || !gJob.picture) return;
  TbxClosePicture();
  const PicHandle picture = std::exchange(gJob.picture, {});
  const PrintJob& job = gJob.record->job;
  if (!Stopped() && gJob.pageNumber >= job.firstPage && gJob.pageNumber <= job.lastPage)
    gJob.spooled.emplace_back(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  Idle();
}

void TbxPrPicFile(PrintRecord& record) {
  const std::vector<Bytes> pages = std::exchange(gJob.spooled, {});
  if (Stopped() || pages.empty()) return;
  if (gJob.destination.queue.empty() && gJob.destination.file.empty()) {
    gJob.error = kPrintFailed;
    return;
  }
  if (!OpenFile(record.info.page)) {
    gJob.error = kPrintFailed;
    return;
  }
  for (const Bytes& page : pages) {
    for (int copy = 0; copy < record.job.copies; ++copy) {
      PrintRecord* was = std::exchange(gJob.record, &record);
      Idle();
      gJob.record = was;
      if (Stopped()) return DiscardFile();
      if (!RenderPage(page, record.info.page)) {
        gJob.error = kPrintFailed;
        return DiscardFile();
      }
    }
    gJob.printed.push_back(page);
  }
  gJob.spoolFiles.push_back(pages.size());
}

std::optional<std::string> DefaultPrintQueue() {
  FILE* answer = popen("lpstat -d 2>/dev/null", "r");
  if (!answer) return std::nullopt;
  std::string text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, answer)) text += buffer;
  pclose(answer);
  // "system default destination: NAME"
  const size_t colon = text.find(": ");
  if (colon == std::string::npos) return std::nullopt;
  std::string queue = text.substr(colon + 2);
  while (!queue.empty() && (queue.back() == '\n' || queue.back() == ' ')) queue.pop_back();
  if (queue.empty() || queue.find_first_of(" \t/") != std::string::npos) return std::nullopt;
  return queue;
}

PrintDestination ChoosePrintDestination() {
  PrintDestination destination;
  if (const std::optional<std::string> queue = DefaultPrintQueue()) destination.queue = *queue;
  return destination;
}

const std::vector<Bytes>& PrintedPages() { return gJob.printed; }
const std::vector<size_t>& PrintedSpoolFiles() { return gJob.spoolFiles; }

}  // namespace zq

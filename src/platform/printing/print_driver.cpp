/*
 * Turns recorded drawing into one PDF per job, then hands it to lp or renames it to the chosen
 * file. What is drawn between TbxPrOpenPage and TbxPrClosePage becomes a picture whose bytes wait
 * in a spool list; TbxPrPicFile renders that list through cairo into a part file, and TbxPrClose
 * compacts and delivers it. One global job record carries the error, the destination, the pages
 * and the open surface from call to call. TbxPrOpen empties that record, so the destination and
 * title must be set after it. An error other than kPrintNoError stops the job at the next check,
 * and its part file is then deleted.
 */
#include "platform/printing/print_driver.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/files/paths.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/printing/pdf_compaction.h"
#include "platform/printing/vector_page.h"
#include "platform/text/charset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/file_dialog.h"

extern char** environ;

namespace zq {
namespace {

constexpr int kMargin = 18;  // a quarter of an inch round the printable area
// Upright; landscape turns them. The printable area starts at (0, 0).
constexpr Rect kLetterPaper{-kMargin, -kMargin, 792 - kMargin, 612 - kMargin};
constexpr Rect kA4Paper{-kMargin, -kMargin, 842 - kMargin, 595 - kMargin};
// The largest page that a PDF file may have, in points.
constexpr int kLargestPaper = 14400;

// Swaps width and height but keeps the top left corner, so the margins stay at -18: Letter {-18,
// -18, 774, 594} becomes {-18, -18, 594, 774}. Turning twice gives the first paper back.
Rect Turned(const Rect& paper) {
  return {paper.left, paper.top, paper.left + paper.Width(), paper.top + paper.Height()};
}
bool IsLandscape(const Rect& paper) { return paper.Width() > paper.Height(); }

// The paper that the record's page is printed on, with the page placed on it at its margins. A
// record from a file whose paper does not hold its page prints on paper the size of the page.
Rect PaperOf(const PrintRecord& record) {
  const Rect& page = record.info.page;
  const Rect& paper = record.paper;
  const bool fits =
      paper.Contains(page) && paper.Width() <= kLargestPaper && paper.Height() <= kLargestPaper;
  return fits ? paper : page;
}

// Destroying the last reference to a surface also finishes it, so resetting a Surface is what
// closes the PDF file.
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
  // Borrowed from the caller, whose record must stay alive until TbxPrClose lets go of it.
  PrintRecord* record = nullptr;  // of the open document
  std::unique_ptr<GWorld> port;
  PicHandle picture;
  int pageNumber = 0;              // through the job
  std::vector<Bytes> spooled;      // closed pages that wait for TbxPrPicFile
  std::vector<Bytes> printed;      // every page that was printed
  std::vector<size_t> spoolFiles;  // the pages of each spool file printed
  Surface pdf;
  // Empty when there is no file to clean up.
  std::filesystem::path partFile;  // written, then renamed or queued when the job is complete
  std::string title;               // Mac Roman
  std::string refusal;             // what the queue said when it refused the job, Mac Roman
};

// The functions here share this without a lock, so a job's calls belong on one thread.
PrintJobState gJob;
PrintDialogCustomizer gPrintDialogCustomizer;

// The program's idle procedure may call TbxPrSetError, so callers that go on to do more work test
// Stopped() after this.
void Idle() {
  if (gJob.record && gJob.record->job.idleProc) gJob.record->job.idleProc();
}

bool Stopped() { return gJob.error != kPrintNoError; }

// The surface goes first, because closing it may still write to the file that is then removed. It
// does nothing when no file is open, so it can be called at any stage and more than once.
void DiscardFile() {
  gJob.pdf.reset();
  if (!gJob.partFile.empty()) {
    std::error_code ignored;
    std::filesystem::remove(gJob.partFile, ignored);
    gJob.partFile.clear();
  }
}

// A file for the queue is made anew under a name of its own, which nobody else can have taken.
std::filesystem::path PartFileFor(const PrintDestination& destination) {
  // A queue wins over a file when both are set.
  if (!destination.queue.empty() || destination.file.empty()) {
    std::string name = (std::filesystem::temp_directory_path() / "zq-print-XXXXXX.pdf").string();
    // The 4 is the length of ".pdf", which follows the six X's that mkstemps replaces. It creates
    // the file as well as naming it, and cairo later opens it by that name.
    const int made = mkstemps(name.data(), 4);
    if (made < 0) return {};
    close(made);
    return name;
  }
  // Print.pdf is written as Print.pdf.part in the same folder, so the final rename stays within
  // one file system and an older Print.pdf is untouched until the new one is complete.
  std::filesystem::path part = destination.file;
  part += ".part";
  return part;
}

// Control characters, line ends among them, become spaces.
std::string OnOneLine(std::string_view text) {
  std::string line(text);
  // The cast matters where char is signed: without it, accented letters above 0x7F would count as
  // negative, fall below the space and be blanked.
  std::replace_if(
      line.begin(), line.end(), [](char c) { return uint8_t(c) < ' ' || c == 0x7F; }, ' ');
  return line;
}

// The desktop's character set, on one line.
std::string TitleText(std::string_view title) { return TbxTranslateText(OnOneLine(title)); }

bool OpenFile(const PrintRecord& record) {
  // Later spool files of the job join the PDF that is already open. The part file's name and the
  // PDF's title are therefore settled by the first one.
  if (gJob.pdf) return true;
  gJob.partFile = PartFileFor(gJob.destination);
  if (gJob.partFile.empty()) return false;
  const Rect paper = PaperOf(record);
  gJob.pdf.reset(cairo_pdf_surface_create(gJob.partFile.c_str(), paper.Width(), paper.Height()));
  // cairo returns a surface in an error state rather than null, so the status is what tells of
  // failure.
  if (cairo_surface_status(gJob.pdf.get()) != CAIRO_STATUS_SUCCESS) {
    DiscardFile();
    return false;
  }
  if (!gJob.title.empty()) {
    cairo_pdf_surface_set_metadata(gJob.pdf.get(), CAIRO_PDF_METADATA_TITLE,
                                   TitleText(gJob.title).c_str());
  }
  cairo_pdf_surface_set_metadata(gJob.pdf.get(), CAIRO_PDF_METADATA_CREATOR, "ZQ");
  return true;
}

// The page on its paper, as drawing: the printable area's corner stands at its margins.
bool RenderPage(const Bytes& picture, const PrintRecord& record) {
  const Rect paper = PaperOf(record);
  // The size has to be set before anything is drawn on the page; cairo applies it to the current
  // page and those after it, so records with different paper can share one PDF.
  cairo_pdf_surface_set_size(gJob.pdf.get(), paper.Width(), paper.Height());
  const Context context(cairo_create(gJob.pdf.get()));
  // With paper.left and paper.top at -18, this moves the drawing 18 points right and down.
  cairo_translate(context.get(), -paper.left, -paper.top);
  const bool painted =
      PaintVectorPage(context.get(), picture, record.info.page, kPrintRenderResolution);
  cairo_show_page(context.get());
  // A cairo context keeps its first error, so one check at the end covers the calls before it.
  return painted && cairo_status(context.get()) == CAIRO_STATUS_SUCCESS;
}

// The most of what lp says that is kept: more than an alert's line shows.
constexpr size_t kLongestRefusal = 255;

// What lp wrote on its standard error, on one line, in Mac Roman and without its spaces at either
// end. The pipe is read to its end, so that lp never waits on it.
std::string ReadRefusal(int pipe) {
  std::string words;
  char buffer[512];
  for (ssize_t got; (got = read(pipe, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    // Beyond 1020 bytes the text is read but dropped. The limit leaves room for characters of up
    // to four bytes, since the cut to 255 comes only after conversion.
    if (words.size() < 4 * kLongestRefusal) words.append(buffer, size_t(got));
  }
  close(pipe);
  std::string line = OnOneLine(TbxConvertText(words));
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  line = line.substr(first, line.find_last_not_of(' ') + 1 - first);
  return line.substr(0, kLongestRefusal);
}

// `lp -d QUEUE -t TITLE FILE`, each an argument of its own and no shell between: whatever the
// names hold, they stay names. The file's path is absolute, so it is never taken for an option.
// When lp refuses the file, what it said is kept for the user.
bool SendToQueue(const std::string& queue, const std::string& title,
                 const std::filesystem::path& file) {
  std::vector<std::string> arguments{"lp", "-d" + queue};
  if (!title.empty()) {
    arguments.emplace_back("-t");
    arguments.push_back(TitleText(title));
  }
  arguments.push_back(std::filesystem::absolute(file).string());
  std::vector<char*> argv;
  // The pointers are taken only once the list of strings is complete; a later push_back could move
  // the strings and leave argv dangling.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int errors[2];
  // Both ends close by themselves in lp, which keeps only the copy made as its standard error.
  if (pipe2(errors, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  pid_t child;
  const bool spawned = posix_spawnp(&child, "lp", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or the pipe would never reach its end
  // and ReadRefusal would wait forever.
  close(errors[1]);
  if (!spawned) {
    close(errors[0]);
    return false;
  }
  // Reading comes before waitpid: if lp filled the pipe while nobody read it, it could not exit
  // and both would wait.
  std::string refusal = ReadRefusal(errors[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // An lp that was killed by a signal counts as a refusal, as does a nonzero exit status.
  const bool taken = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!taken) gJob.refusal = std::move(refusal);
  return taken;
}

// The finished file made small (pdf_compaction.h); one that cannot be stays as cairo wrote it.
bool CompactFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const Bytes written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return false;
  // Closed before the same path is opened again and truncated.
  in.close();
  const std::optional<Bytes> compact = CompactPdf(written);
  if (!compact) return true;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(compact->data()), std::streamsize(compact->size()));
  // Closing flushes the last buffered bytes, so a full disk may show only here; the stream is
  // tested afterwards.
  out.close();
  return bool(out);
}

// The file is complete: it goes to its queue, or takes its name.
void DeliverFile() {
  if (!gJob.pdf) return;
  // The idle procedure still runs here because TbxPrClose clears the record only after delivery.
  Idle();
  if (Stopped()) return DiscardFile();
  // Finishing writes the end of the PDF, so the status is read after it, and the surface is
  // released before CompactFile reads the file.
  cairo_surface_finish(gJob.pdf.get());
  bool written = cairo_surface_status(gJob.pdf.get()) == CAIRO_STATUS_SUCCESS;
  gJob.pdf.reset();
  written = written && CompactFile(gJob.partFile);
  std::error_code failed;
  if (written && !gJob.destination.queue.empty()) {
    // The last chance to stop the job before lp gets it. An error set here is kept as it is, and
    // the file is not sent.
    Idle();
    if (!Stopped() && !SendToQueue(gJob.destination.queue, gJob.title, gJob.partFile))
      gJob.error = kPrintFailed;
  } else if (written) {
    std::filesystem::rename(gJob.partFile, gJob.destination.file, failed);
    // Forgetting the path keeps the DiscardFile below from looking for a file that has taken its
    // final name. In the other cases that call deletes the part file, which for a queue happens
    // after lp has exited.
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
  // The values are places in the item list that TbxPrJobDialog builds, counted from 1, so the two
  // must keep the same order. The last is 9, which equals kPrintDialogOwnItems; items from a hook
  // follow it.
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

// Accepts digits only: "12" gives 12, while "", "-1" and " 5" give the fallback. The cap at each
// digit keeps the value within int16_t however long the text is: "123456" reaches 1234, then stays
// at 9999.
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
  // Must come before the reset, which would lose the path and leave the file of an unfinished job
  // behind.
  DiscardFile();
  gJob = {};
}

void TbxPrClose() {
  if (Stopped()) {
    DiscardFile();
  } else {
    DeliverFile();
  }
  // Only what the program drew with is released. The error, the refusal and the printed pages stay
  // readable until the next TbxPrOpen, while pages never passed to TbxPrPicFile are dropped.
  gJob.port.reset();
  gJob.record = nullptr;
  gJob.spooled.clear();
}

int16_t TbxPrError() { return gJob.error; }
// The view points into the job, so it must be copied to outlast the next TbxPrOpen.
std::string_view TbxPrRefusal() { return gJob.refusal; }
void TbxPrSetError(int16_t error) { gJob.error = error; }

// The page setup's items: the paper, and which way up it goes.
enum PageSetupItem { kLetterItem = 3, kA4Item, kPortraitItem, kLandscapeItem };

// Keeps the paper, both page rectangles and the style's size in step. Letter has its bottom at 774
// and right at 594, so the page becomes {0, 0, 756, 576} while the style gets the full 792 by 612.
void SetPaper(PrintRecord& record, const Rect& paper) {
  record.paper = paper;
  record.info.page = record.printed.page = {0, 0, paper.bottom - kMargin, paper.right - kMargin};
  record.style.pageHeight = int16_t(paper.Height());
  record.style.pageWidth = int16_t(paper.Width());
}

void TbxPrintDefault(PrintRecord& record) {
  SetPaper(record, kLetterPaper);
  record.info.verticalResolution = record.info.horizontalResolution = kPrintResolution;
  record.printed.verticalResolution = record.printed.horizontalResolution = kPrintResolution;
  record.job.spoolKind = SpoolKind::kSpooled;
  record.job.copies = 1;
  record.job.firstPage = 1;
  record.job.lastPage = 9999;
}

bool TbxPrStlDialog(PrintRecord& record) {
  Window* dialog = TbxNewWindow({.bounds = Rect::FromSize({200, 150}, 260, 110),
                                 .title = "Page Setup",
                                 .definition = kMovableDialogWindow});
  const bool landscape = IsLandscape(record.paper);
  // The match is exact, so paper that is neither A4 nor Letter is shown as US Letter, and OK then
  // replaces it.
  const bool a4 = record.paper == (landscape ? Turned(kA4Paper) : kA4Paper);
  TbxAttachDialogItems(dialog,
                       {Text({76, 170, 96, 244}, "OK", DialogItemType::kButton),
                        Text({76, 84, 96, 158}, "Cancel", DialogItemType::kButton),
                        Text({16, 16, 34, 120}, "US Letter", DialogItemType::kRadioButton),
                        Text({40, 16, 58, 120}, "A4", DialogItemType::kRadioButton),
                        Text({16, 130, 34, 244}, "Portrait", DialogItemType::kRadioButton),
                        Text({40, 130, 58, 244}, "Landscape", DialogItemType::kRadioButton)},
                       kOkItem, kCancelItem);
  // Sets one radio button of a pair and clears the other, so that exactly one is on.
  const auto choose = [&](int item, int other, bool on) {
    TbxSetControlValue(TbxGetDialogItem(dialog, item).control, on);
    TbxSetControlValue(TbxGetDialogItem(dialog, other).control, !on);
  };
  choose(kA4Item, kLetterItem, a4);
  choose(kLandscapeItem, kPortraitItem, landscape);
  int item = 0;
  while (item != kOkItem && item != kCancelItem) {
    item = TbxModalDialog();
    if (item == kLetterItem || item == kA4Item) choose(kA4Item, kLetterItem, item == kA4Item);
    if (item == kPortraitItem || item == kLandscapeItem)
      choose(kLandscapeItem, kPortraitItem, item == kLandscapeItem);
  }
  // The buttons hold the choice while the dialog is open, so they are read before it is disposed
  // of.
  const auto isOn = [&](int item) {
    return TbxGetControlValue(TbxGetDialogItem(dialog, item).control) == 1;
  };
  const Rect upright = isOn(kA4Item) ? kA4Paper : kLetterPaper;
  const Rect paper = isOn(kLandscapeItem) ? Turned(upright) : upright;
  TbxDisposeDialog(dialog);
  if (item != kOkItem) return false;
  SetPaper(record, paper);
  return true;
}

void TbxSetPrintDialogCustomizer(PrintDialogCustomizer customizer) {
  gPrintDialogCustomizer = std::move(customizer);
}

// The record and the job's destination change only after both the dialog and any file dialog have
// been accepted; a cancel at either leaves them as they were.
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
  // The flag and a callable hook are both needed; either alone leaves the dialog plain.
  const bool hooked = (custom.flags & kPrintDialogHookOn) && custom.hook;
  Point size = kJobDialogSize;
  if (hooked) {
    // The hook runs before the window exists because it may still add items and enlarge the
    // window. Its pointers are to locals: the items are moved into the dialog soon after, so a
    // hook must not keep them.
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
  // Called after a cancel too, so that each enabling call has its closing one.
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
  // A range that runs backwards shrinks to its first page: from 5 to 3 prints page 5 alone. A
  // first page of 0 has already become 1.
  record.job.lastPage = std::max(last, record.job.firstPage);
  record.job.fromUser = 1;
  gJob.destination = std::move(destination);
  return true;
}

void TbxPrSetDestination(PrintDestination destination) {
  gJob.destination = std::move(destination);
}

const PrintDestination& TbxPrDestination() { return gJob.destination; }

void TbxPrSetJobTitle(std::string_view title) { gJob.title = title; }

Port* TbxPrOpenDoc(PrintRecord& record) {
  if (Stopped()) return nullptr;
  gJob.record = &record;
  // Replaces the port of the document before, so a pointer from an earlier TbxPrOpenDoc is no
  // longer valid. The page count carries on.
  gJob.port = TbxNewGWorld(record.info.page);
  if (!gJob.port) gJob.error = kPrintFailed;
  return gJob.port.get();
}

void TbxPrCloseDoc(Port* port) {
  if (!port || port != gJob.port.get()) return;
  Idle();
  // The draft kind is rendered as the document closes. That empties the spool list, so a later
  // TbxPrPicFile by the caller finds no pages and does nothing.
  if (!Stopped() && gJob.record && gJob.record->job.spoolKind == SpoolKind::kDraft)
    TbxPrPicFile(*gJob.record);
}

void TbxPrOpenPage(Port* port, const Rect* frame) {
  // After an error no picture is opened, and TbxPrClosePage then returns early for want of one.
  if (!port || port != gJob.port.get() || Stopped()) return;
  ++gJob.pageNumber;
  TbxSetPort(port);
  const Rect page = frame ? *frame : gJob.record->info.page;
  gJob.picture = TbxOpenPicture(page);
  TbxClipRect(page);
}

void TbxPrClosePage(Port* port) {
  // Stopped() is not tested here: a page that was open when the job stopped must still have its
  // recording ended and its picture freed.
  if (!port || port != gJob.port.get() || !gJob.picture) return;
  TbxClosePicture();
  const PicHandle picture = std::exchange(gJob.picture, {});
  const PrintJob& job = gJob.record->job;
  // With pages 2 to 3 asked for, pages 1 and 4 are recorded and then thrown away. The bytes are
  // copied into the spool list before the picture is killed.
  if (!Stopped() && gJob.pageNumber >= job.firstPage && gJob.pageNumber <= job.lastPage)
    gJob.spooled.emplace_back(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  Idle();
}

void TbxPrPicFile(PrintRecord& record) {
  // Taken out of the job at once, so no page is rendered twice and a failure below leaves none
  // waiting.
  const std::vector<Bytes> pages = std::exchange(gJob.spooled, {});
  if (Stopped() || pages.empty()) return;
  if (gJob.destination.queue.empty() && gJob.destination.file.empty()) {
    gJob.error = kPrintFailed;
    return;
  }
  if (!OpenFile(record)) {
    gJob.error = kPrintFailed;
    return;
  }
  for (const Bytes& page : pages) {
    // Copies of a page follow one another: two copies of two pages come out as 1, 1, 2, 2.
    for (int copy = 0; copy < record.job.copies; ++copy) {
      // Idle() calls the procedure of the job's record, which may be another record than the one
      // passed in, so this one stands in for the call.
      PrintRecord* was = std::exchange(gJob.record, &record);
      Idle();
      gJob.record = was;
      // The whole PDF goes, with any pages that earlier spool files put in it.
      if (Stopped()) return DiscardFile();
      if (!RenderPage(page, record)) {
        gJob.error = kPrintFailed;
        return DiscardFile();
      }
    }
    // Recorded once, whatever the number of copies; the count for the spool file below leaves
    // copies out too.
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
  // Only the ": " is looked for, not the words before it. "system default destination: laser"
  // gives "laser", and an answer without a colon and space means no queue.
  if (colon == std::string::npos) return std::nullopt;
  std::string queue = text.substr(colon + 2);
  while (!queue.empty() && (queue.back() == '\n' || queue.back() == ' ')) queue.pop_back();
  // A name with a space, tab or slash is not taken as a queue, so the job dialog offers a file
  // instead.
  if (queue.empty() || queue.find_first_of(" \t/") != std::string::npos) return std::nullopt;
  return queue;
}

PrintDestination ChoosePrintDestination() {
  PrintDestination destination;
  // With no default queue both fields stay empty, which the job dialog takes as saving to a file
  // and TbxPrPicFile refuses if no file is set by then.
  if (const std::optional<std::string> queue = DefaultPrintQueue()) destination.queue = *queue;
  return destination;
}

const std::vector<Bytes>& PrintedPages() { return gJob.printed; }
const std::vector<size_t>& PrintedSpoolFiles() { return gJob.spoolFiles; }

}  // namespace zq

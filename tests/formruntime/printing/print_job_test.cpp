// Forms printed page by page through the layer's driver, read back from the PDF that it writes.

#include "formruntime/printing/print_job.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "formruntime/dialogs/dialog_record.h"
#include "forms/bound_variable.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/printing_port.h"
#include "forms/drawing/value_display.h"
#include "forms/form_loader.h"
#include "forms/object_queries.h"
#include "foundation/settings/cust_settings.h"
#include "platform/backends/headless_backend.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/printing/print_driver.h"
#include "platform/system/settings.h"
#include "platform/ui/frame.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "shell/desktop/machine.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/process/scheduler_entry.h"
#include "shell/windows/program_window.h"
#include "storage/records/record_load.h"
#include "support/engine/dialog_fixture.h"
#include "support/outside_program.h"
#include "support/scoped_fault.h"
#include "support/screenshot.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

class PrintJobTest : public DialogTest {
 protected:
  // Through the job dialog, to a file.
  bool AskForJob(PrintRecord& record, const fs::path& pdf) {
    TbxPrintDefault(record);
    script.Click("Print").ChooseFile(pdf);
    return PrintJobDialogGuarded(record);
  }
};

// The printable area stands a quarter of an inch in from the paper's corner.
constexpr int kMargin = 18;

// The ink of each page that pdftoppm reads back, at one pixel a point, in the printable area's
// coordinates.
std::vector<Rect> InkOfPages(const fs::path& pdf) {
  const fs::path prefix = pdf.parent_path() / "page";
  const std::string command =
      "pdftoppm -r 72 -gray '" + pdf.string() + "' '" + prefix.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pdf.parent_path()))
    if (entry.path().extension() == ".pgm") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<Rect> inks;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::vector<uint8_t> grey(size_t(width) * height);
    in.read(reinterpret_cast<char*>(grey.data()), std::streamsize(grey.size()));
    Rect ink;
    for (int v = 0; v < height; ++v) {
      for (int h = 0; h < width; ++h) {
        if (grey[size_t(v) * width + h] < 128) ink = ink.Union(Rect::FromSize({h, v}, 1, 1));
      }
    }
    inks.push_back(ink.Moved(-kMargin, -kMargin));
  }
  return inks;
}

PROCESS_TEST(PrintJobTest, ThreeFormPagesBecomeAPdfOfThreePagesAsTheScreenShowsThem) {
  const fs::path pdf = folder / "form.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, pdf));
  EXPECT_TRUE(IsPrintJobOwner());

  auto form = [] {
    const ScopedMember dialog(gCurrentProcess->marks, ProcessMark::kInDialogContext);
    return LoadForm(20002);  // an alert: a text and a button
  }();
  ASSERT_TRUE(form);
  const FormObjectList objects = (*form)->AllObjects();
  for (int page = 0; page < 3; ++page) {
    ASSERT_NE(BeginPrintPageForForm(record), nullptr);
    EXPECT_TRUE(IsPrintPortCurrent() && IsDrawingToPrinter());
    DrawFormObjects(objects);
    EndPreviewPage();
  }
  EndPrintJob();
  EXPECT_EQ(PrintJobError(), kPrintNoError);
  EXPECT_EQ(gPrinterOwner, 0);
  EXPECT_EQ(gPrintingPort, nullptr);

  TestCanvas screen(576, 756);
  const ScopedValue drawing(gCurrentProcess->drawingRect, screen.portRect);
  DrawFormObjects(objects);
  // Paper shows the form's light background as no ink.
  const Rect shown = InkBounds(screen.portBits, screen.At(0, 0));
  const std::vector<Rect> printed = InkOfPages(pdf);
  ASSERT_EQ(printed.size(), 3u);
  for (const Rect& ink : printed) {
    // Text is drawn finer on paper, so its edges may differ by a pixel or two.
    EXPECT_NEAR(ink.left, shown.left, 2);
    EXPECT_NEAR(ink.top, shown.top, 2);
    EXPECT_NEAR(ink.right, shown.right, 2);
    EXPECT_NEAR(ink.bottom, shown.bottom, 2);
  }
}

// Ending a page that is not open, with no job or twice over, changes nothing: the job has the
// pages that were begun, and no error.
PROCESS_TEST(PrintJobTest, EndingAPageThatIsNotOpenChangesNothing) {
  EndPreviewPage();
  EXPECT_EQ(PrintJobError(), kPrintNoError);
  const fs::path pdf = folder / "ended.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, pdf));
  for (int page = 0; page < 2; ++page) {
    ASSERT_NE(BeginPrintPageForForm(record), nullptr);
    TbxPaintRect(Rect::FromSize({72, 72}, 72, 72));
    EndPreviewPage();
    EndPreviewPage();
  }
  EndPrintJob();
  EndPreviewPage();
  EXPECT_EQ(PrintJobError(), kPrintNoError);
  EXPECT_EQ(InkOfPages(pdf).size(), 2u);
}

// The bounds of the ink of a page as the driver keeps it.
Rect InkOfPage(const Bytes& page, const Rect& frame) {
  const std::unique_ptr<GWorld> canvas = TbxNewGWorld(frame);
  const ScopedPort port(canvas.get());
  TbxDrawPicture(page, frame);
  return InkBounds(canvas->portBits);
}

bool HasInkIn(const Bytes& page, const Rect& frame, const Rect& area) {
  const std::unique_ptr<GWorld> canvas = TbxNewGWorld(frame);
  const ScopedPort port(canvas.get());
  TbxDrawPicture(page, frame);
  return CountPixels(canvas->portBits, area, kWhitePixel) < area.Width() * area.Height();
}

// The job draws its forms within the page, whatever the process drew before: on each page there is
// ink where each field stands, moved by the structure's page offsets, and in either way of printing
// that the settings choose. The process's drawing rectangle is its own again afterwards.
PROCESS_TEST(PrintJobTest, EachPageHasInkWhereTheFormsFieldsStand) {
  OpenSample({{"People",
               {SampleField("Number", FieldType::kLongint), SampleField("Name", FieldType::kAlpha),
                SampleField("Weight", FieldType::kReal)},
               1,
               [](int32_t, SampleRow row) {
                 row.Set(1, FieldValue::Longint(12345678));
                 row.Set(2, FieldValue::Alpha("Ada Lovelace of London"));
                 row.Set(3, FieldValue::Real(61.5));
               }}});
  ASSERT_EQ(LoadCurrentRecord(0, 1), kNoErr);
  auto form = [] {
    const ScopedMember dialog(gCurrentProcess->marks, ProcessMark::kInDialogContext);
    return LoadForm(20110);
  }();
  ASSERT_TRUE(form);
  const FormObjectList objects = (*form)->AllObjects();
  const ScopedValue mode(gPrintMode, gPrintMode);

  struct Case {
    const char* method;
    Point offset;
  };
  std::vector<Rect> inks;
  for (const Case& test : {Case{"0", {}}, Case{"2", {30, 20}}}) {
    SCOPED_TRACE(test.method);
    ASSERT_EQ(TbxWriteProfileString("ZQDEBUG.INI", "PRINTING", "Method", test.method), kNoErr);
    ReadPrintingSettings(/*readIni=*/true);
    EXPECT_EQ(gPrintMode, std::atoi(test.method));
    const ScopedValue h(gCust.pageOffsetH, int16_t(test.offset.h));
    const ScopedValue v(gCust.pageOffsetV, int16_t(test.offset.v));
    const Rect before = gCurrentProcess->drawingRect;

    PrintRecord record;
    ASSERT_TRUE(AskForJob(record, folder / (std::string(test.method) + ".pdf")));
    for (int page = 0; page < 2; ++page) {
      ASSERT_NE(BeginPrintPageForForm(record), nullptr);
      DrawFormObjects(
          objects, {.fields = TableFields(1), .record = TableState(1).currentRecordBuffer.get()});
      EndPreviewPage();
    }
    EndPrintJob();
    EXPECT_EQ(PrintJobError(), kPrintNoError);
    EXPECT_EQ(gCurrentProcess->drawingRect, before);

    const std::vector<Bytes>& pages = PrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    for (const Bytes& page : pages) {
      for (const FormObjectRecord* object : objects) {
        if (object->AsField()) {
          EXPECT_TRUE(HasInkIn(page, record.info.page, object->rect.Moved(test.offset)))
              << object->AsField()->fieldNumber;
        }
      }
    }
    inks.push_back(InkOfPage(pages[0], record.info.page).Moved(-test.offset));
  }
  EXPECT_EQ(inks[0], inks[1]);
  EXPECT_EQ(TbxWriteProfileString("ZQDEBUG.INI", "PRINTING", "Method", "0"), kNoErr);
}

// Five records through a form, one a page, on the paper of the page setup: the PDF's pages are
// that paper, and pdftotext reads each record's fields back from its own page, in the form's
// order. The job is named after the form and the database. A cancelled job leaves no file.
PROCESS_TEST(PrintJobTest, FiveRecordsPrintedThroughAFormAreTextOnThePaperChosen) {
  const char* const names[] = {"Ada Lovelace", "Grace Hopper", "Alan Turing", "Emmy Noether",
                               "Sofia Kovalevskaya"};
  OpenSample({{"People",
               {SampleField("Number", FieldType::kLongint), SampleField("Name", FieldType::kAlpha),
                SampleField("Weight", FieldType::kReal)},
               5,
               [&](int32_t index, SampleRow row) {
                 row.Set(1, FieldValue::Longint(1000 + index));
                 row.Set(2, FieldValue::Alpha(names[index]));
                 row.Set(3, FieldValue::Real(60.5 + index));
               }}});
  auto form = [] {
    const ScopedMember dialog(gCurrentProcess->marks, ProcessMark::kInDialogContext);
    return LoadForm(20110);
  }();
  ASSERT_TRUE(form);
  const FormObjectList objects = (*form)->AllObjects();
  SetPrintJobForm("PersonPage");

  struct Case {
    const char* paper;
    const char* orientation;
    const char* size;  // as pdfinfo gives it
    bool weightShown;  // the field near the form's foot lies below a landscape page
  };
  for (const Case& test : {Case{"US Letter", "Portrait", "612 x 792 pts (letter)", true},
                           Case{"A4", "Portrait", "595 x 842 pts (A4)", true},
                           Case{"US Letter", "Landscape", "792 x 612 pts", false}}) {
    SCOPED_TRACE(std::string(test.paper) + " " + test.orientation);
    PrintRecord record;
    TbxPrintDefault(record);
    script.Click(test.paper).Click(test.orientation).Click("OK");
    ASSERT_TRUE(PageSetupDialogGuarded(record));
    const fs::path pdf = folder / (std::string(test.paper) + test.orientation + ".pdf");
    script.Click("Print").ChooseFile(pdf);
    ASSERT_TRUE(PrintJobDialogGuarded(record));
    for (int32_t index = 0; index < 5; ++index) {
      ASSERT_EQ(LoadCurrentRecord(index, 1), kNoErr);
      ASSERT_NE(BeginPrintPageForForm(record), nullptr);
      DrawFormObjects(
          objects, {.fields = TableFields(1), .record = TableState(1).currentRecordBuffer.get()});
      EndPreviewPage();
    }
    EndPrintJob();
    ASSERT_EQ(PrintJobError(), kPrintNoError);

    const std::string info = test::OutputOf("pdfinfo '" + pdf.string() + "'");
    EXPECT_THAT(info, testing::HasSubstr(test.size));
    EXPECT_THAT(info, testing::HasSubstr("Pages:           5"));
    EXPECT_THAT(info, testing::MatchesRegex("(.|\n)*Title: +PersonPage - [^\n]+(.|\n)*"));
    const std::string text = test::OutputOf("pdftotext -layout '" + pdf.string() + "' -");
    std::vector<std::string> pages;
    std::stringstream split(text);
    for (std::string page; std::getline(split, page, '\f');) pages.push_back(page);
    ASSERT_GE(pages.size(), 5u);
    for (int index = 0; index < 5; ++index) {
      const std::string& page = pages[index];
      const size_t label = page.find("Person");
      const size_t number = page.find(std::to_string(1000 + index));
      const size_t name = page.find(names[index]);
      const size_t weight = page.find(std::to_string(60 + index) + ".5");
      EXPECT_TRUE(label < number && number < name && name != std::string::npos) << page;
      EXPECT_EQ(weight != std::string::npos, test.weightShown) << page;
      if (test.weightShown) {
        EXPECT_LT(name, weight) << page;
      }
    }
  }

  // Cancelled after two pages.
  const fs::path cancelled = folder / "cancelled.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, cancelled));
  for (int page = 0; page < 2; ++page) {
    ASSERT_NE(BeginPrintPageForForm(record), nullptr);
    DrawFormObjects(objects);
    EndPreviewPage();
  }
  CancelPrintJob();
  EXPECT_FALSE(fs::exists(cancelled));
  EXPECT_FALSE(fs::exists(folder / "cancelled.pdf.part"));
  SetPrintJobForm("");
}

PROCESS_TEST(PrintJobTest, AStoppedProcessStopsItsJobAndLeavesNoFile) {
  const fs::path pdf = folder / "stopped.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, pdf));
  ASSERT_NE(BeginPrintPageForForm(record), nullptr);
  EndPreviewPage();
  gCurrentProcess->marks.Add(ProcessMark::kAbortRequested);
  EXPECT_EQ(BeginPrintPageForForm(record), nullptr);
  EndPrintJob();
  gCurrentProcess->marks.Remove(ProcessMark::kAbortRequested);
  EXPECT_EQ(PrintJobError(), kPrintAborted);
  EXPECT_EQ(gPrinterOwner, 0);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(folder / "stopped.pdf.part"));
}

// The tool's resource file cannot be read while the job starts, so that its dialog cannot open.
test::ScopedFault UnreadableToolResources() {
  return test::ScopedFault({.calls = {SystemCall::kRead},
                            .times = test::kForever,
                            .pathHolds = TbxApplicationResFilePath().filename().string()});
}

// A job whose progress dialog cannot open prints all the same; one whose preview cannot open
// begins no page, prints nothing and leaves no window and no file.
PROCESS_TEST(PrintJobTest, AJobGoesOnWithoutItsProgressDialogButNotWithoutItsPreview) {
  const fs::path pdf = folder / "unfollowed.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, pdf));
  {
    const test::ScopedFault fault = UnreadableToolResources();
    ASSERT_NE(BeginPrintPageForForm(record), nullptr);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(TbxFrontWindow(), nullptr) << "no progress dialog";
  TbxPaintRect(Rect::FromSize({72, 72}, 72, 72));
  EndPreviewPage();
  EndPrintJob();
  EXPECT_EQ(PrintJobError(), kPrintNoError);
  EXPECT_THAT(InkOfPages(pdf), testing::ElementsAre(Rect::FromSize({72, 72}, 72, 72)));

  const fs::path unseen = folder / "unseen.pdf";
  ASSERT_TRUE(AskForJob(record, unseen));
  SetPrintPreview(true);
  {
    const test::ScopedFault fault = UnreadableToolResources();
    EXPECT_EQ(BeginPrintPageForForm(record), nullptr);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(BeginPrintPageForForm(record), nullptr) << "the job stays stopped";
  EndPrintJob();
  SetPrintPreview(false);
  EXPECT_EQ(gPrinterOwner, 0);
  EXPECT_EQ(TbxFrontWindow(), nullptr);
  EXPECT_FALSE(fs::exists(unseen));
}

// Whether the front dialog's button shows that it can be pressed: its title is black.
bool IsEnabled(std::string_view button) {
  Window* front = TbxFrontWindow();
  const std::optional<Rect> rect = FindFormObjectRect(front, button);
  if (!rect) return false;
  return CountPixels(front->portBits, front->ToLocal(*rect).Inset(4, 4), kBlackPixel) > 20;
}

// Outside the preview, a dialog follows the job while it prints; its Stop button stops the job,
// and no file is left.
PROCESS_TEST(PrintJobTest, TheProgressDialogFollowsTheJobAndItsStopButtonStopsIt) {
  const fs::path pdf = folder / "progress.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, pdf));
  ASSERT_NE(BeginPrintPageForForm(record), nullptr);
  EndPreviewPage();
  Window* dialog = TbxFrontWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title, "Printing");
  const std::optional<Rect> bar = FindFormObjectRect(dialog, "variable1");
  ASSERT_TRUE(bar);
  const Rect inside = dialog->ToLocal(*bar).Inset(2, 2);
  EXPECT_LT(CountPixels(dialog->portBits, inside, kWhitePixel), inside.Width() * inside.Height());

  if (std::getenv("ZQ_SCREENSHOTS")) SaveScreenshot(ComposedFrame(), "print_progress");

  // The click comes while the driver works on the next page, which it does without waiting.
  const std::optional<Rect> stop = FindFormObjectRect(dialog, "b2");
  ASSERT_TRUE(stop);
  const Point middle{(stop->left + stop->right) / 2, (stop->top + stop->bottom) / 2};
  script.Desktop().Send({.kind = Input::Kind::kMouseDown, .where = middle});
  script.Desktop().Send({.kind = Input::Kind::kMouseUp, .where = middle});
  int pages = 1;
  while (pages < 20 && BeginPrintPageForForm(record)) {
    EndPreviewPage();
    ++pages;
  }
  EXPECT_LT(pages, 20);
  EndPrintJob();
  EXPECT_EQ(PrintJobError(), kPrintAborted);
  EXPECT_EQ(gPrinterOwner, 0);
  EXPECT_EQ(TbxFrontWindow() ? TbxFrontWindow()->title : "", "");
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(folder / "progress.pdf.part"));
}

Window* FindWindowTitled(std::string_view title) {
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow)
    if (window->visible && window->title == title) return window;
  return nullptr;
}

std::vector<MenuChoice> gHelpChoices;

// A caller that follows its job itself gets the start, the events of its window while the driver
// works and the end; no progress dialog opens. The help menu stays usable when the structure says
// so. Emptying an event stops the job, and leaves no file.
PROCESS_TEST(PrintJobTest, HooksFollowTheJobInPlaceOfTheProgressDialogAndMayStopIt) {
  Window* own = NewProgramWindow({.bounds = Rect::FromSize({300, 300}, 200, 100), .title = "Own"});
  ASSERT_NE(own, nullptr);
  std::vector<int> seen;
  std::string typed;
  bool progressShown = false;
  bool portAtStart = true;
  std::optional<FontSpec> idleText;  // what the hooks draw in while the driver works
  SetPrintCallback(
      [&](PrintHookCall& call) {
        seen.push_back(call.event.what);
        if (call.event.what == kPrintJobStarts) portAtStart = call.port != nullptr;
        if (call.event.what == kUpdateEvent) idleText = TbxGetPort()->text;
        if (call.event.IsKey()) typed += char(call.event.message & 0xFF);
        if (call.event.what == kUpdateEvent && call.event.window) {
          TbxBeginUpdate(call.event.window);
          TbxEndUpdate(call.event.window);
        }
        progressShown |= FindWindowTitled("Printing") != nullptr;
      },
      own);
  const ScopedValue menus(gCust.menusWhilePrinting, int16_t{1});
  const ScopedValue help(
      gRunHelpMenuItem, +[](MenuChoice choice) { gHelpChoices.push_back(choice); });

  const fs::path pdf = folder / "hooked.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, pdf));
  for (int page = 0; page < 2; ++page) {
    ASSERT_NE(BeginPrintPageForForm(record), nullptr);
    if (page == 0) {
      script.Desktop().Send({.kind = Input::Kind::kKey, .character = 'k'});
      TbxPostMenuCommand({kHelpMenuId, 2});
      SleepTicks(2);  // the events wait in the process's queue for the driver's next look
    }
    TbxPaintRect(Rect::FromSize({72 + 144 * page, 72}, 72, 72));
    EndPreviewPage();
  }
  EndPrintJob();
  EXPECT_EQ(PrintJobError(), kPrintNoError);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), kPrintJobStarts);
  EXPECT_EQ(seen.back(), kPrintJobEnds);
  EXPECT_THAT(seen, testing::Contains(kUpdateEvent));
  EXPECT_FALSE(portAtStart);
  EXPECT_EQ(idleText, (FontSpec{.font = kApplicationFont, .size = 12, .face = kFacePlain}));
  EXPECT_EQ(typed, "k");
  EXPECT_THAT(gHelpChoices, testing::ElementsAre(MenuChoice{kHelpMenuId, 2}));
  EXPECT_FALSE(progressShown);
  EXPECT_EQ(InkOfPages(pdf).size(), 2u);

  const fs::path stopped = folder / "stopped.pdf";
  SetPrintCallback(
      [](PrintHookCall& call) {
        if (call.event.what == kUpdateEvent) call.event.what = kNullEvent;
      },
      own);
  ASSERT_TRUE(AskForJob(record, stopped));
  int pages = 0;
  while (pages < 20 && BeginPrintPageForForm(record)) {
    EndPreviewPage();
    ++pages;
  }
  EXPECT_LT(pages, 20);
  EndPrintJob();
  SetPrintCallback({}, nullptr);
  EXPECT_EQ(PrintJobError(), kPrintAborted);
  EXPECT_FALSE(fs::exists(stopped));
  EXPECT_FALSE(fs::exists(folder / "stopped.pdf.part"));
  TbxCloseWindow(own);
}

PROCESS_TEST(PrintJobTest, APreviewOfTwoPagesIsBrowsedAndPrintsThePageShown) {
  const fs::path pdf = folder / "shown.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, pdf));
  SetPrintPreview(true);

  std::vector<bool> previous;
  const auto notePrevious = [&] { previous.push_back(IsEnabled("b3")); };
  // The page is shown within its outline: black runs down most of the picture's height.
  int outlined = 0;
  const auto noteOutline = [&] {
    Window* front = TbxFrontWindow();
    const std::optional<Rect> shown = FindFormObjectRect(front, "vPict");
    if (!shown) return;
    const Rect area = front->ToLocal(*shown);
    for (int v = area.top; v < area.bottom; ++v) {
      outlined += CountPixels(front->portBits, {v, area.left, v + 1, area.right}, kBlackPixel) > 0;
    }
    outlined = outlined * 100 / area.Height();
  };
  script.WaitForWindow("Preview").Do(notePrevious).Do(noteOutline).Click("b4");  // page 1, then 2
  script.Do(notePrevious).Screenshot("print_preview").Click("b3").Do(notePrevious);
  // Zooming in and out stays on page 1, which is then printed; then page 2, and past it.
  script.Click("b5").Click("b5").Click("b1").Click("b4").Click("b4");
  for (int page = 0; page < 2; ++page) {
    ASSERT_NE(BeginPrintPageForForm(record), nullptr);
    TbxPaintRect(Rect::FromSize({72 + 144 * page, 72}, 72, 72));
    EndPreviewPage();
  }
  EndPrintJob();
  SetPrintPreview(false);
  EXPECT_THAT(previous, testing::ElementsAre(false, true, false));
  EXPECT_GT(outlined, 80) << "percent of the picture's rows";
  EXPECT_EQ(PrintJobError(), kPrintNoError);
  EXPECT_EQ(TbxFrontWindow(), nullptr);

  const std::vector<Rect> printed = InkOfPages(pdf);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0], Rect::FromSize({72, 72}, 72, 72));
}

// The zoom button shows the whole page at its size and then fitted again; the stop button ends the
// preview and the job with it: no later page begins, no page is printed and nothing failed.
PROCESS_TEST(PrintJobTest, ThePreviewZoomsAndItsStopButtonEndsTheJob) {
  const fs::path pdf = folder / "previewed.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, pdf));
  SetPrintPreview(true);
  std::string displays;
  const auto noteDisplay = [&] {
    const DialogRecord* dialog = GetWindowDialog(TbxFrontWindow());
    const FormObjectRecord* picture = FindObjectByName(*dialog->formRecord, "vPict");
    displays += picture->AsData()->text;
  };
  script.WaitForWindow("Preview").Click("b5").Do(noteDisplay).Click("b5").Do(noteDisplay);
  script.Click("b2");
  ASSERT_NE(BeginPrintPageForForm(record), nullptr);
  TbxPaintRect(Rect::FromSize({72, 72}, 72, 72));
  EndPreviewPage();
  EXPECT_EQ(BeginPrintPageForForm(record), nullptr) << "stopped in the preview";
  EndPrintJob();
  SetPrintPreview(false);
  EXPECT_EQ(displays, (std::string{char(PictureDisplay::kTopLeft),
                                   char(PictureDisplay::kProportionalCentred)}));
  EXPECT_EQ(TbxFrontWindow(), nullptr);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_EQ(PrintJobError(), kPrintNoError) << "a stop in the preview is no failure";
}

PROCESS_TEST(PrintJobTest, ASecondProcessWaitsForThePrinterInAWindowOfItsOwn) {
  const fs::path pdf = folder / "first.pdf";
  PrintRecord record;
  ASSERT_TRUE(AskForJob(record, pdf));
  const int owner = gCurrentProcess->processNumber;

  bool waiterPrinted = false;
  int ownerSeen = 0;
  const Result<int> waiter = CreateProcess(
      [&] {
        gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
        PrintRecord own;
        TbxPrintDefault(own);
        waiterPrinted = BeginPrintPageForForm(own) != nullptr;
        ownerSeen = gPrinterOwner;
        EndPreviewPage();
        CancelPrintJob();
      },
      {.name = "Waiter"});
  ASSERT_TRUE(waiter.Ok());
  SleepTicks(600);
  // It looks again every 300 ticks, asleep in between: half-way, its next look is still ahead.
  SleepTicks(150);
  const SchedulerEntry* entry = FindSchedulerEntry(*waiter);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->wakeTick.has_value());
  EXPECT_GT(*entry->wakeTick, TbxPeekTickCount());
  EXPECT_LE(*entry->wakeTick, TbxPeekTickCount() + 301);
  // A window 300 pixels wide, centred across the screen, that tells who holds the printer.
  Window* busy = FindWindowTitled("Printer Busy");
  ASSERT_NE(busy, nullptr);
  const Rect content = busy->ContentRect();
  EXPECT_EQ(content.Width(), 300);
  EXPECT_EQ(content.left, (gScreenBits.bounds.Width() - 300) / 2);
  EXPECT_GT(CountPixels(busy->portBits, busy->portRect, kBlackPixel), 0);
  EXPECT_FALSE(waiterPrinted);
  EXPECT_EQ(std::abs(gPrinterOwner), owner);  // negated until its first page

  ASSERT_NE(BeginPrintPageForForm(record), nullptr);
  EndPreviewPage();
  EndPrintJob();
  SleepTicks(600);
  EXPECT_TRUE(waiterPrinted);
  EXPECT_NE(ownerSeen, owner);
  EXPECT_EQ(gPrinterOwner, 0);
  EXPECT_EQ(FindWindowTitled("Printer Busy"), nullptr);
  EXPECT_EQ(InkOfPages(pdf).size(), 1u);
}

}  // namespace
}  // namespace zq

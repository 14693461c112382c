/*
 * Prints chart areas to PDF files in a temporary folder and counts the pages that come out,
 * against a fake host that supplies tables and records its calls. SixPages holds the area, the
 * host and the folder; Ask stores the page range and copies in the area as an encoded print
 * record, which PrintArea then works from. The tests go from the page grid alone to ranges, merges
 * over records, refusal by the host, spool files and the progress dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "chart/documents/area_printing.h"
#include "chart/objects/draw_object.h"
#include "platform/printing/print_driver.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/windows.h"
#include "support/chart/chart_test_host.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

constexpr int32_t kPage = 100 * kDocUnitsPerPixel;

// Six pages of 100 x 100 pixels, three across and two down, with a small square in the middle of
// each page that `filled` names (1-based, counted row by row).
struct SixPages {
  explicit SixPages(std::vector<int> filled = {1, 2, 3, 4, 5, 6}) {
    area.settings.pageWidth = area.settings.pageHeight = kPage;
    area.settings.pagesAcrossFirst = true;
    // Vertical coordinates grow upwards, so top is the larger: 200 pixels high and 300 wide about
    // the origin.
    area.settings.documentRect = {kPage, -3 * kPage / 2, -kPage, 3 * kPage / 2};
    for (const int page : filled) {
      // The square takes pixels 40 to 60 of its page both ways. Page 5 has column 4 % 3 = 1 and
      // row 4 / 3 = 1, so its left is -150 + 100 + 40 = -10 pixels and its top 100 - 100 - 40 =
      // -40.
      const int32_t left = area.settings.documentRect.left + ((page - 1) % 3) * kPage + 40 * 1024;
      const int32_t top = area.settings.documentRect.top - ((page - 1) / 3) * kPage - 40 * 1024;
      area.objects.push_back(
          NewShapeObjectRecord({top, left, top - 20 * 1024, left + 20 * 1024}, 0));
    }
  }
  void Ask(int16_t first, int16_t last, SpoolKind spool = SpoolKind::kSpooled, int16_t copies = 1) {
    PrintRecord record;
    TbxPrintDefault(record);
    record.job.firstPage = first;
    record.job.lastPage = last;
    record.job.spoolKind = spool;
    record.job.copies = copies;
    const Bytes bytes = EncodePrintRecord(record, kNativeOrder);
    ChartPrintRecord stored{};
    std::copy(bytes.begin(), bytes.end(), stored.begin());
    area.printRecord = stored;
  }
  int16_t Print(int16_t table = 0) {
    return PrintArea(area, false, table, PrintDestination{.file = folder / "chart.pdf"});
  }

  test::ChartTestHost host;
  test::TempFolder folder;
  ChartArea area;
};

TEST(AreaPrinting, PagesAreCountedAcrossOrDownAndPlacedWhenSmallerThanThePage) {
  SixPages six;
  AreaDocumentSettings& s = six.area.settings;
  const PageGrid grid = ComputePageGrid(s);
  EXPECT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.rows, 2);
  // Page 5 across first is row 1, column 1; down first it is row 0, column 2.
  PageLayout page = ComputePageRect(s, grid, 5);
  // The rectangle starts one pixel outside the page's corner, hence 1024 less on the left and 1024
  // more at the top.
  EXPECT_EQ(page.rect.left, s.documentRect.left + kPage - 1024);
  EXPECT_EQ(page.rect.top, s.documentRect.top - kPage + 1024);
  s.pagesAcrossFirst = false;
  page = ComputePageRect(s, grid, 5);
  EXPECT_EQ(page.rect.left, s.documentRect.left + 2 * kPage - 1024);
  EXPECT_EQ(page.rect.top, s.documentRect.top + 1024);
  EXPECT_EQ(page.placement, (Rect{}));

  // A document of 60 x 40 pixels on the page of 100: one page, centred, one pixel more.
  s.documentRect = {20 * 1024, -30 * 1024, -20 * 1024, 30 * 1024};
  EXPECT_EQ(ComputePageGrid(s).columns, 1);
  page = ComputePageRect(s, ComputePageGrid(s), 1);
  EXPECT_EQ(page.rect, s.documentRect);
  // Top, left, bottom, right: (100 - 40) / 2 = 30 and (100 - 60) / 2 = 20, then 40 + 1 down to 71
  // and 60 + 1 across to 81.
  EXPECT_EQ(page.placement, (Rect{30, 20, 71, 81}));
  // 250 pixels across on pages of 100 take three.
  s.documentRect = {kPage / 2, -125 * 1024, -kPage / 2, 125 * 1024};
  EXPECT_EQ(ComputePageGrid(s).columns, 3);
}

TEST(AreaPrinting, TheRangeIsClampedOrderedAndSkipsEmptyPages) {
  struct Case {
    int16_t first, last;
    std::vector<int> filled;
    SpoolKind spool;
    int16_t copies;
    size_t pages;
  };
  // The first case shows the clamp, 0 to 20 becoming 1 to 6; in the fourth, pages 2, 4 and 5 have
  // no square and are left out. The draft of pages 2 and 3 in two copies gives 2 x 2 = 4, while
  // the spooled one leaves the copies out of the count.
  for (const Case& c : std::vector<Case>{
           {0, 20, {1, 2, 3, 4, 5, 6}, SpoolKind::kSpooled, 1, 6},
           {2, 5, {1, 2, 3, 4, 5, 6}, SpoolKind::kSpooled, 1, 4},
           {5, 2, {1, 2, 3, 4, 5, 6}, SpoolKind::kSpooled, 1, 4},  // given backwards
           {1, 6, {1, 3, 6}, SpoolKind::kSpooled, 1, 3},
           {2, 3, {1, 2, 3, 4, 5, 6}, SpoolKind::kDraft, 2, 4},  // copies only when not spooled
           {2, 3, {1, 2, 3, 4, 5, 6}, SpoolKind::kSpooled, 2, 2},
       }) {
    SixPages six(c.filled);
    six.Ask(c.first, c.last, c.spool, c.copies);
    EXPECT_EQ(six.Print(), kNoErr) << c.first << ".." << c.last;
    EXPECT_EQ(PrintedPages().size(), c.pages) << c.first << ".." << c.last;
    EXPECT_EQ(six.host.Count(-104), 1);
    EXPECT_EQ(six.host.Count(-105), 1);
  }
}

TEST(AreaPrinting, AMergeRunsOncePerRecordAndACancelStopsIt) {
  // With a square on page 1 alone the other five are skipped, so a record gives one page and the
  // page count equals the count of records.
  SixPages six({1});
  six.Ask(1, 6);
  six.host.tables.push_back({.name = "People", .records = 10, .current = 5});
  EXPECT_EQ(six.Print(1), kNoErr);
  EXPECT_EQ(PrintedPages().size(), 10u);
  EXPECT_EQ(six.host.tables[0].current, 5);  // back on the record it started from

  six.host.afterCall = [&](int16_t selector, HostCallBlock&) {
    // Raises the abort in the middle of the merge, after the call that made record 3 current; the
    // job must still put the host back on record 5.
    if (selector == -3 && six.host.tables[0].current == 3) TbxPrSetError(kPrintAborted);
  };
  EXPECT_EQ(six.Print(1), kPrintCancelled);
  EXPECT_EQ(six.host.tables[0].current, 5);
  EXPECT_FALSE(std::filesystem::exists(six.folder / "chart.pdf") &&
               std::filesystem::file_size(six.folder / "chart.pdf") == 0);
}

TEST(AreaPrinting, AHostThatCannotPrintPrintsNothing) {
  SixPages six;
  six.host.afterCall = [](int16_t selector, HostCallBlock& block) {
    // The host's own error comes back from PrintArea, and call -105 is not made for a job that
    // never began.
    if (selector == -104) block.error = -1;
  };
  EXPECT_EQ(PrintArea(six.area, false), -1);
  EXPECT_EQ(six.host.Count(-105), 0);
}

// A print document holds at most 128 pages: 128 pages spool as one file, 129 as two, 200 as 128
// and 72. Pages of 20 points keep the rendering quick.
TEST(AreaPrinting, PagesSpoolInFilesOfAtMost128) {
  constexpr int kPoints = 20;
  constexpr int32_t kSmallPage = kPoints * kDocUnitsPerPixel;
  struct Case {
    int pages;
    std::vector<size_t> files;
  };
  for (const Case& c : {Case{128, {128}}, Case{129, {128, 1}}, Case{200, {128, 72}}}) {
    // Starts empty, because the constructor's squares are laid out for pages of 100 pixels.
    SixPages one(std::vector<int>{});
    ChartArea& area = one.area;
    area.settings.pageWidth = area.settings.pageHeight = kSmallPage;
    // One row of pages centred on the origin: 129 pages of 20 pixels run from -1290 to 1290.
    area.settings.documentRect = {kSmallPage / 2, -c.pages * kSmallPage / 2, -kSmallPage / 2,
                                  c.pages * kSmallPage / 2};
    // A page needs something on it, or it would be skipped and the counts would fall short.
    for (int page = 0; page < c.pages; ++page) {
      const int32_t left = area.settings.documentRect.left + page * kSmallPage + 5 * 1024;
      const int32_t top = area.settings.documentRect.top - 5 * 1024;
      area.objects.push_back(NewShapeObjectRecord({top, left, top - 5 * 1024, left + 5 * 1024}, 0));
    }
    PrintRecord record;
    TbxPrintDefault(record);
    record.paper = {-2, -2, kPoints + 2, kPoints + 2};
    record.info.page = record.printed.page = {0, 0, kPoints, kPoints};
    record.job.firstPage = 1;
    // Far past the end; the clamp brings it down to the number of pages.
    record.job.lastPage = 9999;
    const Bytes bytes = EncodePrintRecord(record, kNativeOrder);
    ChartPrintRecord stored{};
    std::copy(bytes.begin(), bytes.end(), stored.begin());
    area.printRecord = stored;
    ASSERT_EQ(ComputePageGrid(area.settings).columns, c.pages);

    EXPECT_EQ(one.Print(), kNoErr) << c.pages;
    EXPECT_EQ(PrintedSpoolFiles(), c.files) << c.pages;
    EXPECT_EQ(PrintedPages().size(), size_t(c.pages));
  }
}

// The progress dialog names the record that prints, and its Stop button stops the job; without
// the flag no dialog shows, though the dialog's resource is there.
TEST(AreaPrinting, TheProgressDialogFollowsTheRecordsAndStopsTheJob) {
  const test::ToolResources resources;
  test::ScriptedUser user{{640, 480}};
  SixPages six({1});
  six.Ask(1, 6);
  six.area.name = "Sales";
  six.host.tables.push_back({.name = "People", .records = 10, .current = 1});
  int windowsSeen = 0;
  // Looks for a window after every call the host gets, since a dialog that had closed again would
  // not show at the end.
  six.host.afterCall = [&](int16_t, HostCallBlock&) { windowsSeen += TbxFrontWindow() != nullptr; };
  EXPECT_EQ(PrintArea(six.area, false, 1, PrintDestination{.file = six.folder / "quiet.pdf"}),
            kNoErr);
  EXPECT_EQ(PrintedPages().size(), 10u);
  EXPECT_EQ(windowsSeen, 0) << "no progress dialog unless asked for";

  std::string shown, title;
  // Moving on to the third record: the dialog still says the second, and the user stops.
  six.host.afterCall = [&](int16_t selector, HostCallBlock&) {
    Window* dialog = TbxFrontWindow();
    if (selector != -3 || six.host.tables[0].current != 3 || !dialog) return;
    shown = TbxGetDialogItemText(dialog, 1);
    title = dialog->title;
    SaveScreenshot(dialog->portBits, "chart_print_progress");
    // The item's rectangle is in the dialog's own coordinates, while the input is sent in those of
    // the screen.
    const Point stop = dialog->ToGlobal(TbxGetDialogItem(dialog, 2).rect.Centre());
    user.Desktop().Send({.kind = Input::Kind::kMouseDown, .where = stop});
    user.Desktop().Send({.kind = Input::Kind::kMouseUp, .where = stop});
  };
  EXPECT_EQ(PrintArea(six.area, true, 1, PrintDestination{.file = six.folder / "chart.pdf"}),
            kPrintCancelled);
  EXPECT_EQ(shown, "Printing record 2 of 10");
  EXPECT_EQ(title, "Sales");
  EXPECT_TRUE(PrintedPages().empty()) << "a stopped job prints nothing";
  EXPECT_FALSE(std::filesystem::exists(six.folder / "chart.pdf"));
  EXPECT_EQ(six.host.tables[0].current, 1) << "back on the record it started from";
  EXPECT_EQ(TbxFrontWindow(), nullptr) << "the dialog is closed";
}

}  // namespace
}  // namespace zq

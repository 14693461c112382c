#include "platform/printing/print_driver.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/graphics/copy_bits.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "support/hex.h"
#include "support/outside_program.h"
#include "support/refusing_print_queue.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// The printable area stands a quarter of an inch in from the paper's corner.
constexpr int kMargin = 18;

// A page as pdftoppm gives it: 72 dots an inch, so one pixel a point.
struct PageImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  bool IsDark(int h, int v) const {
    const size_t at = (size_t(v) * width + h) * 3;
    return rgb[at] < 64 && rgb[at + 1] < 64 && rgb[at + 2] < 64;
  }
  int Grey(int h, int v) const {
    const size_t at = (size_t(v) * width + h) * 3;
    return (rgb[at] + rgb[at + 1] + rgb[at + 2]) / 3;
  }

  // How many pixels of the printable area differ from the screen's by more than smoothing makes
  // them: a pixel agrees when one of the screen's pixels round it has nearly its grey, since the
  // screen fits text to whole pixels and paper does not.
  int CountDifferences(const BitMap& screen, Point corner = {kMargin, kMargin}) const {
    const auto shownGrey = [&](Point point) {
      const Pixel shown = screen.GetPixel(point);
      return int((shown >> 16 & 0xFF) + (shown >> 8 & 0xFF) + (shown & 0xFF)) / 3;
    };
    int differences = 0;
    ForEachPoint(screen.bounds, [&](Point point) {
      const int printed = Grey(point.h + corner.h, point.v + corner.v);
      bool agrees = false;
      ForEachPoint(Rect{-1, -1, 2, 2}.Moved(point).Intersection(screen.bounds),
                   [&](Point near) { agrees |= std::abs(printed - shownGrey(near)) <= 96; });
      differences += !agrees;
    });
    return differences;
  }

  // For a look at it with ZQ_SCREENSHOTS.
  void Save(std::string_view name) const {
    PixelBuffer pixels({0, 0, height, width}, Depth::kColour);
    const BitMap bits = pixels.Bits();
    for (int v = 0; v < height; ++v) {
      for (int h = 0; h < width; ++h) {
        const size_t at = (size_t(v) * width + h) * 3;
        bits.SetPixel({h, v}, Pixel(rgb[at]) << 16 | Pixel(rgb[at + 1]) << 8 | rgb[at + 2]);
      }
    }
    SaveScreenshot(bits, name);
  }
};

PageImage ReadPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  PageImage image;
  int maximum = 0;
  in >> magic >> image.width >> image.height >> maximum;
  in.get();
  image.rgb.resize(size_t(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size()));
  return image;
}

// Each page of the file, read back by an outside program.
std::vector<PageImage> ReadPdf(const fs::path& pdf) {
  const fs::path prefix = pdf.parent_path() / "page";
  const std::string command = "pdftoppm -r 72 '" + pdf.string() + "' '" + prefix.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pdf.parent_path())) {
    if (entry.path().extension() == ".ppm") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<PageImage> pages;
  for (const fs::path& file : files) pages.push_back(ReadPpm(file));
  return pages;
}

class PrintDriverTest : public testing::Test {
 protected:
  PrintDriverTest() { TbxPrintDefault(record); }

  // Page n has a black inch square, n inches from the left.
  static void DrawPages(Port* port, int count, int first = 1) {
    for (int page = first; page < first + count; ++page) {
      TbxPrOpenPage(port);
      TbxPaintRect(Rect::FromSize({72 * page, 72}, 72, 72));
      TbxPrClosePage(port);
    }
  }

  // Through the job dialog, with what the user types into its fields.
  bool AskForJob(std::string_view typed = {}) {
    user.Type(typed).Screenshot("print_job_dialog").Click("Print").ChooseFile(pdf);
    return TbxPrJobDialog(record);
  }

  void PrintJob(int pages) {
    Port* port = TbxPrOpenDoc(record);
    ASSERT_NE(port, nullptr);
    DrawPages(port, pages);
    TbxPrCloseDoc(port);
    TbxPrPicFile(record);
  }

  void ExpectNoFile() {
    EXPECT_FALSE(fs::exists(pdf));
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      ADD_FAILURE() << "left behind: " << entry.path();
  }

  test::TempFolder folder;
  fs::path pdf = folder / "job.pdf";
  test::ScriptedUser user{{800, 600}};
  PrintRecord record;
};

TEST_F(PrintDriverTest, AJobOfThreePagesGivesAPdfOfThreePagesAsTheyWereDrawn) {
  TbxPrOpen();
  ASSERT_TRUE(AskForJob());
  PrintJob(3);
  TbxPrClose();
  ASSERT_EQ(TbxPrError(), kPrintNoError);

  const std::vector<PageImage> pages = ReadPdf(pdf);
  ASSERT_EQ(pages.size(), 3u);
  ASSERT_EQ(PrintedPages().size(), 3u);
  pages[1].Save("printed_page");
  for (int page = 0; page < 3; ++page) {
    // US Letter, with the printable area at its margins.
    EXPECT_EQ(pages[page].width, 612);
    EXPECT_EQ(pages[page].height, 792);
    // The picture that was kept, drawn on screen, and the page that came back agree.
    TestCanvas screen(576, 756);
    TbxDrawPicture(PrintedPages()[page], {0, 0, 756, 576});
    EXPECT_EQ(pages[page].CountDifferences(screen.portBits), 0) << "page " << page + 1;
    EXPECT_TRUE(pages[page].IsDark(72 * (page + 1) + 36 + kMargin, 108 + kMargin));
  }
}

// A blank page stays paper white, and what is drawn in the printable area's far corner stands
// there on the paper.
TEST_F(PrintDriverTest, ABlankPageAndTheInkOfACornerComeBackInPlace) {
  TbxPrOpen();
  ASSERT_TRUE(AskForJob());
  Port* port = TbxPrOpenDoc(record);
  TbxPrOpenPage(port);
  TbxPrClosePage(port);
  TbxPrOpenPage(port);
  TbxPaintRect({740, 560, 756, 576});  // the page's lower right corner
  TbxPrClosePage(port);
  TbxPrCloseDoc(port);
  TbxPrPicFile(record);
  TbxPrClose();
  const std::vector<PageImage> pages = ReadPdf(pdf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(std::count(pages[0].rgb.begin(), pages[0].rgb.end(), 255),
            ptrdiff_t(pages[0].rgb.size()));
  for (const Point dark : {Point{561, 741}, Point{575, 755}})
    EXPECT_TRUE(pages[1].IsDark(dark.h + kMargin, dark.v + kMargin));
  for (const Point light : {Point{558, 738}, Point{300, 400}, Point{576, 756}})
    EXPECT_FALSE(pages[1].IsDark(light.h + kMargin, light.v + kMargin));
}

TEST_F(PrintDriverTest, CopiesAndTheRangeOfPagesAreHonoured) {
  TbxPrOpen();
  // The copies field has the focus, with its text selected.
  ASSERT_TRUE(AskForJob("2\t2\t3"));
  EXPECT_EQ(record.job.copies, 2);
  PrintJob(4);
  TbxPrClose();
  const std::vector<PageImage> pages = ReadPdf(pdf);
  ASSERT_EQ(pages.size(), 4u);
  for (const int at : {0, 1}) EXPECT_TRUE(pages[at].IsDark(72 * 2 + 36 + kMargin, 108 + kMargin));
  for (const int at : {2, 3}) EXPECT_TRUE(pages[at].IsDark(72 * 3 + 36 + kMargin, 108 + kMargin));
}

TEST_F(PrintDriverTest, DocumentsSpooledInTurnMakeOnePdf) {
  TbxPrOpen();
  ASSERT_TRUE(AskForJob());
  for (int document = 0; document < 3; ++document) {
    Port* port = TbxPrOpenDoc(record);
    DrawPages(port, 2, 2 * document + 1);
    TbxPrCloseDoc(port);
    TbxPrPicFile(record);
    EXPECT_FALSE(fs::exists(pdf));  // until the job is over
  }
  TbxPrClose();
  EXPECT_EQ(ReadPdf(pdf).size(), 6u);
}

// The text lines of a page: a thousand characters of a monospaced font, and a few words in other
// faces.
std::vector<std::string> MonospacedLines() {
  std::vector<std::string> lines;
  for (int line = 0; line < 25; ++line) {
    std::string text = "Line " + std::to_string(100 + line) + ":";
    for (int letter = 0; text.size() < 40; ++letter) text += char('a' + letter % 26);
    lines.push_back(text);
  }
  return lines;
}

void DrawTextAt(Point place, int font, int size, int face, std::string_view text) {
  TbxTextFont(font);
  TbxTextSize(size);
  TbxTextFace(face);
  TbxMoveTo(place);
  TbxDrawText(text);
}

// Text, lines and shapes of every kind, a pattern, an image, and one thing that has no vector
// form: an inversion.
void DrawMixedPage() {
  DrawTextAt({72, 60}, kSansFont, 12, kFacePlain, "Ada Lovelace");
  DrawTextAt({72, 90}, kSerifFont, 18, kFaceBold, "Invoice 2024");
  DrawTextAt({300, 60}, kSansFont, 12, kFaceItalic | kFaceUnderline, "Caf\x8e au lait");
  const std::vector<std::string> lines = MonospacedLines();
  for (size_t line = 0; line < lines.size(); ++line)
    DrawTextAt({72, 400 + 12 * int(line)}, kMonospaceFont, 10, kFacePlain, lines[line]);
  TbxPenSize(2, 2);
  TbxMoveTo(72, 120);
  TbxLineTo(500, 150);
  TbxPenNormal();
  TbxFrameRect({130, 72, 200, 200});
  TbxPaintOval({130, 220, 200, 300});
  TbxFrameRoundRect({130, 320, 200, 420}, 20, 20);
  TbxFillRect({220, 72, 260, 200}, kGrayPattern);
  TbxPaintArc({220, 220, 300, 300}, 45, 90);
  TbxFramePoly({{{320, 220}, {420, 240}, {360, 300}, {320, 220}}});
  TbxPaintRgn(Region::FromRects(std::vector<Rect>{{220, 440, 240, 500}, {240, 460, 260, 480}}));
  TbxRGBForeColor({0xFFFF, 0, 0});
  TbxPaintRect({320, 72, 340, 200});
  TbxRGBForeColor(kBlackRGB);
  PixelBuffer image({0, 0, 16, 16}, Depth::kColour);
  ForEachPoint(image.Bounds(), [&](Point point) {
    image.Bits().SetPixel(point, point.h < 8 ? 0x0000FF : 0x00FF00);
  });
  TbxCopyBits(image.Bits(), TbxGetPort()->portBits, image.Bounds(), {320, 220, 352, 252},
              TransferMode::kSrcCopy);
  TbxInvertRect({320, 300, 360, 400});
}

// The page is drawing that other programs read: its text, in the faces asked for, and its shapes
// where the screen puts them; only the inversion becomes an image, besides the image itself.
TEST_F(PrintDriverTest, APageOfTextAndShapesIsDrawingThatOtherProgramsRead) {
  TbxPrOpen();
  ASSERT_TRUE(AskForJob());
  Port* port = TbxPrOpenDoc(record);
  TbxPrOpenPage(port);
  DrawMixedPage();
  TbxPrClosePage(port);
  TbxPrCloseDoc(port);
  TbxPrPicFile(record);
  TbxPrClose();
  ASSERT_EQ(TbxPrError(), kPrintNoError);
  // Its objects stand in a compressed object stream, which a strict reader accepts.
  EXPECT_THAT(test::OutputOf("qpdf --show-xref '" + pdf.string() + "'"),
              testing::HasSubstr("compressed; stream ="));
  EXPECT_THAT(test::OutputOf("qpdf --check '" + pdf.string() + "' 2>&1"),
              testing::AllOf(testing::HasSubstr("No syntax or stream encoding errors"),
                             testing::Not(testing::HasSubstr("WARNING"))));

  const std::string text = test::OutputOf("pdftotext -layout '" + pdf.string() + "' -");
  for (const std::string& line : MonospacedLines()) EXPECT_THAT(text, testing::HasSubstr(line));
  for (const char* words : {"Ada Lovelace", "Invoice 2024", "Caf\u00e9 au lait"})
    EXPECT_THAT(text, testing::HasSubstr(words));
  const std::string fonts = test::OutputOf("pdffonts '" + pdf.string() + "'");
  for (const char* face :
       {"LiberationSans ", "LiberationSerif-Bold", "LiberationSans-Italic", "LiberationMono"})
    EXPECT_THAT(fonts, testing::HasSubstr(face));
  const std::string images = test::OutputOf("pdfimages -list '" + pdf.string() + "'");
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2 + 2) << images;

  const std::vector<PageImage> pages = ReadPdf(pdf);
  ASSERT_EQ(pages.size(), 1u);
  pages[0].Save("printed_mixed_page");
  TestCanvas screen(576, 756);
  TbxDrawPicture(PrintedPages()[0], {0, 0, 756, 576});
  SaveScreenshot(screen.portBits, "printed_mixed_page_screen");
  // Fewer than one pixel in a hundred, at the edges of letters.
  EXPECT_LT(pages[0].CountDifferences(screen.portBits), 576 * 756 / 100);
  // The inversion, and the colours.
  EXPECT_TRUE(pages[0].IsDark(350 + kMargin, 330 + kMargin));
  EXPECT_FALSE(pages[0].IsDark(290 + kMargin, 330 + kMargin));
  EXPECT_TRUE(pages[0].Grey(225 + kMargin, 330 + kMargin) < 128);  // the image's blue
}

// Framed arcs in either direction, a framed oval, a filled polygon and a framed region, with a wide
// pen, print as the screen shows them.
TEST_F(PrintDriverTest, FramedArcsFilledPolygonsAndFramedRegionsPrintAsTheScreenShowsThem) {
  TbxPrOpen();
  ASSERT_TRUE(AskForJob());
  Port* port = TbxPrOpenDoc(record);
  TbxPrOpenPage(port);
  TbxPenSize(4, 4);
  TbxFrameArc({72, 72, 200, 200}, 30, 120);
  TbxFrameArc({72, 250, 200, 378}, 300, -150);
  TbxFrameOval({250, 72, 330, 200});
  TbxFrameRgn(Region::FromRects(std::vector<Rect>{{250, 400, 300, 500}, {300, 450, 350, 500}}));
  TbxPenNormal();
  TbxPaintPoly({{{250, 250}, {330, 300}, {250, 378}, {250, 250}}});
  TbxPrClosePage(port);
  TbxPrCloseDoc(port);
  TbxPrPicFile(record);
  TbxPrClose();
  ASSERT_EQ(TbxPrError(), kPrintNoError);

  const std::vector<PageImage> pages = ReadPdf(pdf);
  ASSERT_EQ(pages.size(), 1u);
  pages[0].Save("printed_shapes");
  TestCanvas screen(576, 756);
  TbxDrawPicture(PrintedPages()[0], {0, 0, 756, 576});
  EXPECT_LT(pages[0].CountDifferences(screen.portBits), 576 * 756 / 200);
  // Ink on each shape: the arcs run clockwise from the top, the first from 1 o'clock to 5, the
  // second from 10 back to 5. None elsewhere on the arcs' ovals, nor inside the frames.
  for (const Point point :
       {Point{197, 136}, Point{252, 136}, Point{74, 290}, Point{270, 300}, Point{402, 275}}) {
    EXPECT_TRUE(pages[0].IsDark(point.h + kMargin, point.v + kMargin)) << point.h << "," << point.v;
  }
  for (const Point point :
       {Point{136, 74}, Point{74, 136}, Point{375, 136}, Point{136, 290}, Point{450, 275}}) {
    EXPECT_FALSE(pages[0].IsDark(point.h + kMargin, point.v + kMargin))
        << point.h << "," << point.v;
  }
}

// Pictures from files reach the page through the recording, whatever they hold: damaged ones play
// into the PDF without harm, and the job still completes.
TEST_F(PrintDriverTest, DamagedPicturesDrawnOnPagesPrintWithoutHarm) {
  Bytes picture;
  {
    TestCanvas canvas(576, 756);
    const PicHandle recorded = TbxOpenPicture({0, 0, 756, 576});
    DrawMixedPage();
    TbxClosePicture();
    picture.assign(recorded.Span().begin(), recorded.Span().end());
    TbxKillPicture(recorded);
  }
  TbxPrOpen();
  ASSERT_TRUE(AskForJob());
  Port* port = TbxPrOpenDoc(record);
  uint32_t seed = 38;
  const auto next = [&] { return seed = seed * 1103515245 + 12345; };
  constexpr int kPages = 60;
  for (int page = 0; page < kPages; ++page) {
    Bytes damaged = picture;
    for (int change = 0; change < 8; ++change) {
      const size_t at = kPictureHeaderSize + next() % (damaged.size() - kPictureHeaderSize);
      damaged[at] = uint8_t(next() >> 16);
    }
    TbxPrOpenPage(port);
    TbxDrawPicture(damaged, {0, 0, 756, 576});
    TbxPrClosePage(port);
  }
  TbxPrCloseDoc(port);
  TbxPrPicFile(record);
  TbxPrClose();
  ASSERT_EQ(TbxPrError(), kPrintNoError);
  EXPECT_THAT(test::OutputOf("pdfinfo '" + pdf.string() + "'"),
              testing::ContainsRegex("Pages: +" + std::to_string(kPages)));
}

// A thousand characters make a few kilobytes, fonts and all.
TEST_F(PrintDriverTest, APageOfAThousandCharactersIsAFewKilobytes) {
  TbxPrOpen();
  ASSERT_TRUE(AskForJob());
  Port* port = TbxPrOpenDoc(record);
  TbxPrOpenPage(port);
  const std::vector<std::string> lines = MonospacedLines();
  for (size_t line = 0; line < lines.size(); ++line)
    DrawTextAt({72, 72 + 14 * int(line)}, kSansFont, 12, kFacePlain, lines[line]);
  TbxPrClosePage(port);
  TbxPrCloseDoc(port);
  TbxPrPicFile(record);
  TbxPrClose();
  ASSERT_EQ(TbxPrError(), kPrintNoError);
  EXPECT_LT(fs::file_size(pdf), 16'000u);
}

// The page setup's paper, either way up: the page is the paper, and what is drawn at the printable
// area's corners stands a margin in from the paper's.
TEST_F(PrintDriverTest, PagesAreOnThePaperOfThePageSetup) {
  struct Case {
    const char* paper;
    const char* orientation;
    int width;
    int height;
  };
  for (const Case& test : {Case{"A4", "Portrait", 595, 842}, Case{"A4", "Landscape", 842, 595},
                           Case{"US Letter", "Landscape", 792, 612}}) {
    SCOPED_TRACE(std::string(test.paper) + " " + test.orientation);
    user.Click(test.paper).Click(test.orientation).Click("OK");
    ASSERT_TRUE(TbxPrStlDialog(record));
    const Rect& page = record.info.page;
    EXPECT_EQ(page, (Rect{0, 0, test.height - 2 * kMargin, test.width - 2 * kMargin}));
    TbxPrOpen();
    ASSERT_TRUE(AskForJob());
    Port* port = TbxPrOpenDoc(record);
    TbxPrOpenPage(port);
    TbxPaintRect({0, 0, 10, 10});
    TbxPaintRect({page.bottom - 10, page.right - 10, page.bottom, page.right});
    TbxPrClosePage(port);
    TbxPrCloseDoc(port);
    TbxPrPicFile(record);
    TbxPrClose();
    const std::vector<PageImage> pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, test.width);
    EXPECT_EQ(pages[0].height, test.height);
    for (const Point corner :
         {Point{kMargin, kMargin}, Point{test.width - kMargin - 10, test.height - kMargin - 10}}) {
      EXPECT_TRUE(pages[0].IsDark(corner.h + 1, corner.v + 1));
      EXPECT_TRUE(pages[0].IsDark(corner.h + 8, corner.v + 8));
      EXPECT_FALSE(pages[0].IsDark(corner.h - 2, corner.v - 2));
      EXPECT_FALSE(pages[0].IsDark(corner.h + 12, corner.v + 12));
    }
    fs::remove_all(folder.Path());
    fs::create_directories(folder.Path());
  }
  user.Click("US Letter").Click("Portrait").Click("OK");
  ASSERT_TRUE(TbxPrStlDialog(record));
  EXPECT_EQ(record.info.page, (Rect{0, 0, 756, 576}));
}

// A queue gets the file through lp, here a stand-in on the path that keeps what it was given. The
// job's name stays one argument whatever it holds, in the desktop's character set, and the file
// that went to the queue is gone afterwards.
TEST_F(PrintDriverTest, AJobForAQueueGoesToLpUnderItsName) {
  const fs::path bin = folder / "bin";
  fs::create_directory(bin);
  {
    std::ofstream lp(bin / "lp");
    lp << "#!/bin/sh\n"
       << "for argument in \"$@\"; do printf '%s\\n' \"$argument\" >> '"
       << (folder / "arguments").string() << "'; done\n"
       << "for argument in \"$@\"; do last=$argument; done\n"
       << "cp \"$last\" '" << (folder / "queued.pdf").string() << "'\n";
  }
  fs::permissions(bin / "lp", fs::perms::owner_all);
  const std::string path = std::getenv("PATH");
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

  TbxPrOpen();
  TbxPrSetDestination({.queue = "office"});
  TbxPrSetJobTitle("Invoices; rm -rf ~ $(date) \x8a - Sales");
  PrintJob(2);
  TbxPrClose();
  setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(TbxPrError(), kPrintNoError);

  std::ifstream recorded(folder / "arguments");
  std::vector<std::string> arguments;
  for (std::string line; std::getline(recorded, line);) arguments.push_back(line);
  ASSERT_EQ(arguments.size(), 4u);
  EXPECT_EQ(arguments[0], "-doffice");
  EXPECT_EQ(arguments[1], "-t");
  EXPECT_EQ(arguments[2], "Invoices; rm -rf ~ $(date) \u00e4 - Sales");
  EXPECT_EQ(fs::path(arguments[3]).extension(), ".pdf");
  EXPECT_FALSE(fs::exists(arguments[3]));
  EXPECT_EQ(ReadPdf(folder / "queued.pdf").size(), 2u);
  EXPECT_THAT(test::OutputOf("pdfinfo '" + (folder / "queued.pdf").string() + "'"),
              testing::HasSubstr("Invoices; rm -rf ~ $(date) \u00e4 - Sales"));
}

// A queue that refuses the job: the job fails, leaves no file, and keeps what lp said of it until
// the next job begins.
TEST_F(PrintDriverTest, AQueueThatRefusesTheJobFailsWithLpsWords) {
  const test::RefusingPrintQueue refusing(folder.Path());
  TbxPrOpen();
  user.Click("Print");
  ASSERT_TRUE(TbxPrJobDialog(record));
  EXPECT_EQ(TbxPrDestination().queue, "office");
  PrintJob(1);
  TbxPrClose();
  EXPECT_EQ(TbxPrError(), kPrintFailed);
  EXPECT_EQ(TbxPrRefusal(), test::RefusingPrintQueue::kRefusal);
  TbxPrOpen();
  EXPECT_EQ(TbxPrRefusal(), "");
  TbxPrClose();
}

TEST_F(PrintDriverTest, AnAbortFromTheIdleProcedureLeavesNoFile) {
  for (const int abortAt : {2, 5}) {  // at the close of a page, and while the file is written
    TbxPrOpen();
    ASSERT_TRUE(AskForJob());
    int calls = 0;
    record.job.idleProc = [&] {
      if (++calls == abortAt) TbxPrSetError(kPrintAborted);
    };
    PrintJob(3);
    TbxPrClose();
    EXPECT_EQ(TbxPrError(), kPrintAborted);
    ExpectNoFile();
  }
}

TEST_F(PrintDriverTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  TbxPrOpen();
  pdf = folder / "missing/job.pdf";
  user.Click("Print").ChooseFile(folder / "job.pdf");
  ASSERT_TRUE(TbxPrJobDialog(record));
  fs::create_directory(folder / "job.pdf");  // the name is taken by a folder
  PrintJob(1);
  TbxPrClose();
  EXPECT_EQ(TbxPrError(), kPrintFailed);
  EXPECT_TRUE(fs::is_directory(folder / "job.pdf"));
  EXPECT_FALSE(fs::exists(folder / "job.pdf.part"));
}

TEST_F(PrintDriverTest, ACancelledJobDialogPrintsNothing) {
  TbxPrOpen();
  user.Click("Cancel");
  EXPECT_FALSE(TbxPrJobDialog(record));
  user.Click("A4").Click("OK");
  ASSERT_TRUE(TbxPrStlDialog(record));
  EXPECT_EQ(record.info.page, (Rect{0, 0, 824 - 18, 577 - 18}));
  TbxPrClose();
  ExpectNoFile();
}

TEST(PrintRecordTest, KeepsItsBytesInEitherOrder) {
  PrintRecord record;
  TbxPrintDefault(record);
  record.bands.kept[0] = 0xAB;
  record.kept[37] = 0xCD;
  const Bytes big = EncodePrintRecord(record, ByteOrder::kBig);
  ASSERT_EQ(big.size(), kPrintRecordSize);
  const auto part = [](const Bytes& bytes, size_t from, size_t count) {
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
  };
  // Version, the printer's resolution and page, the paper, and the style.
  EXPECT_EQ(part(big, 0, 32),
            test::Hex("0003 0000 0048 0048 0000 0000 02f4 0240 ffee ffee 0306 0252"
                      "0000 0318 0264 0000"));
  // The job: pages 1 to 9999, one copy, spooled, the idle procedure's slot empty.
  EXPECT_EQ(part(big, 62, 12), test::Hex("0001 270f 0001 0100 0000 0000"));
  EXPECT_EQ(big[54], 0xAB);
  EXPECT_EQ(big[119], 0xCD);
  const Bytes little = EncodePrintRecord(record, ByteOrder::kLittle);
  EXPECT_EQ(part(little, 0, 4), test::Hex("0300 0000"));
  EXPECT_EQ(part(little, 16, 4), test::Hex("eeff eeff"));
  // The style and the job are taken as they are.
  EXPECT_EQ(part(little, 24, 8), part(big, 24, 8));
  EXPECT_EQ(part(little, 62, 58), part(big, 62, 58));

  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    const Result<PrintRecord> back = DecodePrintRecord(EncodePrintRecord(record, order), order);
    ASSERT_TRUE(back);
    EXPECT_EQ(EncodePrintRecord(*back, ByteOrder::kBig), big);
  }
  EXPECT_EQ(DecodePrintRecord(ByteSpan(big).first(119), ByteOrder::kBig).GetError(),
            kErrBadParameter);
}

}  // namespace
}  // namespace zq

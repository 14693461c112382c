#include "platform/printing/print_driver.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include "platform/graphics/picture.h"
#include "platform/graphics/shapes.h"
#include "support/hex.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// A page as pdftoppm gives it: 72 dots an inch, so one pixel a point.
struct PageImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  bool IsDark(int h, int v) const {
    const size_t at = (size_t(v) * width + h) * 3;
    return rgb[at] < 64 && rgb[at + 1] < 64 && rgb[at + 2] < 64;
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
    EXPECT_EQ(pages[page].width, 576);
    EXPECT_EQ(pages[page].height, 756);
    // The picture that was kept, drawn on screen, and the page that came back agree.
    TestCanvas screen(576, 756);
    TbxDrawPicture(PrintedPages()[page], {0, 0, 756, 576});
    for (const Point probe : {Point{72 * (page + 1) + 36, 108}, Point{72 * (page + 2) + 36, 108},
                              Point{300, 400}, Point{72 * (page + 1) + 2, 74}}) {
      EXPECT_EQ(pages[page].IsDark(probe.h, probe.v), screen.At(probe.h, probe.v) == kBlackPixel)
          << "page " << page + 1 << " at " << probe.h << ", " << probe.v;
    }
    EXPECT_TRUE(pages[page].IsDark(72 * (page + 1) + 36, 108));
  }
}

// Only the inked part of a page becomes an image; the rest, and a blank page, stay paper white.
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
    EXPECT_TRUE(pages[1].IsDark(dark.h, dark.v));
  for (const Point light : {Point{558, 738}, Point{300, 400}})
    EXPECT_FALSE(pages[1].IsDark(light.h, light.v));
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
  for (const int at : {0, 1}) EXPECT_TRUE(pages[at].IsDark(72 * 2 + 36, 108));
  for (const int at : {2, 3}) EXPECT_TRUE(pages[at].IsDark(72 * 3 + 36, 108));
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

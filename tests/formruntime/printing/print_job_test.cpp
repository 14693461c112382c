// Forms printed page by page through the layer's driver, read back from the PDF that it writes.

#include "formruntime/printing/print_job.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include "forms/drawing/form_drawing.h"
#include "forms/drawing/printing_port.h"
#include "forms/form_loader.h"
#include "platform/printing/print_driver.h"
#include "shell/process/process.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

using PrintJobTest = DialogTest;

// The ink of each page that pdftoppm reads back, at one pixel a point.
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
    inks.push_back(ink);
  }
  return inks;
}

PROCESS_TEST(PrintJobTest, ThreeFormPagesBecomeAPdfOfThreePagesAsTheScreenShowsThem) {
  const fs::path pdf = folder / "form.pdf";
  PrintRecord record;
  TbxPrintDefault(record);
  script.Click("Print").ChooseFile(pdf);
  ASSERT_TRUE(PrintJobDialogGuarded(record));
  EXPECT_TRUE(IsPrintJobOwner());

  auto form = [] {
    const ScopedValue dialog(gCurrentProcess->inDialogContext, true);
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
  DrawFormObjects(objects);
  const Rect shown = InkBounds(screen.portBits);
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

PROCESS_TEST(PrintJobTest, AStoppedProcessStopsItsJobAndLeavesNoFile) {
  const fs::path pdf = folder / "stopped.pdf";
  PrintRecord record;
  TbxPrintDefault(record);
  script.Click("Print").ChooseFile(pdf);
  ASSERT_TRUE(PrintJobDialogGuarded(record));
  ASSERT_NE(BeginPrintPageForForm(record), nullptr);
  EndPreviewPage();
  gCurrentProcess->abortRequested = true;
  EXPECT_EQ(BeginPrintPageForForm(record), nullptr);
  EndPrintJob();
  gCurrentProcess->abortRequested = false;
  EXPECT_EQ(PrintJobError(), kPrintAborted);
  EXPECT_EQ(gPrinterOwner, 0);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(folder / "stopped.pdf.part"));
}

}  // namespace
}  // namespace zq

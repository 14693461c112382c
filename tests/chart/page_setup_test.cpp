#include <gtest/gtest.h>

#include "chart/documents/file_menu.h"
#include "chart/documents/page_setup.h"
#include "chart/module/chart_globals.h"
#include "chart/module/new_area.h"
#include "chart/objects/chart_objects.h"
#include "chart/view/chart_fitting.h"
#include "chart/view/coordinates.h"
#include "platform/printing/print_driver.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

class ChartPageSetup : public testing::Test {
 protected:
  ChartPageSetup() {
    area = chart.Area(chart.NewArea());
    area->objects.clear();
    area->modified = false;
    area->viewRect = area->contentRect = {0, 0, 300, 400};
    const DocRect& document = area->settings.documentRect;
    // A square 10 pixels in from the document's top-left corner, and a chart placed to fill it.
    corner = NewShapeObjectRecord({document.top - 10 * kPixel, document.left + 10 * kPixel,
                                   document.top - 30 * kPixel, document.left + 30 * kPixel},
                                  0)
                 .release();
    area->objects.emplace_back(corner);
    ChartRecord whole;
    whole.placement = kFitToDocument;
    area->objects.push_back(NewChartObject({0, 0, -50 * kPixel, 50 * kPixel}, whole));
    placed = area->objects.back().get();
  }

  test::ScriptedUser user{{640, 480}};
  test::StartedChart chart;
  const ScopedValue<ChartModuleGlobals*> current{gChart, chart.globals.get()};
  const TestCanvas canvas{400, 300};
  ChartArea* area = nullptr;
  DrawObject* corner = nullptr;
  DrawObject* placed = nullptr;
};

// A new paper size takes the page and the margins from the print record and lays the document
// out on one page of it; objects keep their place from its top-left corner, and the charts
// placed to fill the document fill it again.
TEST_F(ChartPageSetup, ANewPaperLaysTheDocumentOutOnItsPage) {
  user.Screenshot("chart_page_setup").Click("A4").Click("OK");
  DoFileMenuCommand(*area, kFilePageSetupItem);
  ASSERT_TRUE(user.IsDone());
  ASSERT_TRUE(area->printRecord);
  const PrintRecord record = AreaPrintRecord(*area);
  EXPECT_EQ(record.info.page, (Rect{0, 0, 824 - 18, 577 - 18})) << "A4";

  const AreaDocumentSettings& s = area->settings;
  const DocSize page = GetPrintPageSizeDoc(area->printRecord);
  EXPECT_EQ(s.pageWidth, page.width);
  EXPECT_EQ(s.pageHeight, page.height);
  EXPECT_EQ(int64_t(s.documentRect.right) - s.documentRect.left, page.width);
  EXPECT_EQ(int64_t(s.documentRect.top) - s.documentRect.bottom, page.height);
  const PageMargins margins = GetPageMargins(area->printRecord);
  EXPECT_EQ(s.marginLeft, margins.left);
  EXPECT_EQ(s.marginBottom, margins.bottom);
  EXPECT_EQ(corner->bounds.left, s.documentRect.left + 10 * kPixel);
  EXPECT_EQ(corner->bounds.top, s.documentRect.top - 10 * kPixel);
  EXPECT_EQ(DocToScreenRect(*area, placed->bounds), ComputeNewChartRect(*area, kFitToDocument));
  EXPECT_TRUE(area->modified);

  // The same paper again changes nothing more.
  const DocRect document = s.documentRect;
  user.Click("OK");
  DoFileMenuCommand(*area, kFilePageSetupItem);
  EXPECT_EQ(s.documentRect, document);
}

// A page that changes in one direction only moves the objects in that direction alone, so that
// they keep their place from the document's top-left corner.
TEST_F(ChartPageSetup, APageChangedOneWayMovesTheObjectsThatWay) {
  const DocRect before = area->settings.documentRect;
  const int32_t width = before.right - before.left, height = before.top - before.bottom;
  const DocRect square = corner->bounds;
  struct Case {
    const char* what;
    int32_t width, height;
  };
  for (const Case c : {Case{"wider", width + 200 * kPixel, height},
                       Case{"taller", width + 200 * kPixel, height + 100 * kPixel}}) {
    LayoutPrintPages(*area, c.width, c.height);
    const DocRect& document = area->settings.documentRect;
    EXPECT_EQ(document.right - document.left, c.width) << c.what;
    EXPECT_EQ(document.top - document.bottom, c.height) << c.what;
    EXPECT_EQ(corner->bounds.left, document.left + 10 * kPixel) << c.what;
    EXPECT_EQ(corner->bounds.top, document.top - 10 * kPixel) << c.what;
    EXPECT_EQ(corner->bounds.right - corner->bounds.left, square.right - square.left) << c.what;
  }
}

TEST_F(ChartPageSetup, ACancelAndAHostThatCannotPrintChangeNothing) {
  const AreaDocumentSettings before = area->settings;
  user.Click("A4").Click("Cancel");
  DoFileMenuCommand(*area, kFilePageSetupItem);
  EXPECT_TRUE(user.IsDone());
  EXPECT_EQ(area->settings.documentRect, before.documentRect);
  EXPECT_EQ(area->settings.pageWidth, before.pageWidth);
  EXPECT_FALSE(area->modified);

  // No dialog opens: the script has nothing to answer it with.
  chart.host.afterCall = [](int16_t selector, HostCallBlock& block) {
    if (selector == -104) block.error = -1;
  };
  DoFileMenuCommand(*area, kFilePageSetupItem);
  EXPECT_FALSE(area->modified);
}

}  // namespace
}  // namespace zq

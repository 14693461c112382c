#include <gtest/gtest.h>

#include <map>

#include "chart/view/rulers.h"
#include "chart/view/view_layout.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// The length of each tick above the bottom edge of a horizontal ruler, by column.
std::map<int, int> TickLengths(const TestCanvas& canvas, const Rect& band, int from, int to) {
  std::map<int, int> lengths;
  for (int h = from; h < to; ++h) {
    int length = 0;
    while (length < 9 && canvas.At(h, band.bottom - 1 - length) == kBlackPixel) ++length;
    if (length > 1) ++lengths[length];
  }
  return lengths;
}

TEST(Rulers, SubdivideEachIntervalByHalves) {
  const TestCanvas canvas(400, 60);
  ChartArea area;
  area.settings.documentRect = {0, 0, -100000, 1000000};
  area.settings.rulerMajorTick = 73728;  // 72 pixels
  area.settings.rulerLabelIncrement = 1;
  area.settings.rulerSubdivisions = 8;
  area.settings.origin = {0, 0};
  const Rect band{0, 0, 16, 400};
  DrawHorizontalRuler(area, band);
  // Between the labelled ticks at 72 and 144, leaving out the labelled ones.
  EXPECT_EQ(TickLengths(canvas, band, 73, 144), (std::map<int, int>{{2, 4}, {5, 2}, {8, 1}}));
  EXPECT_EQ(canvas.At(72, 1), kBlackPixel) << "a labelled tick crosses the band";

  area.settings.rulerSubdivisions = 5;
  DrawHorizontalRuler(area, band);
  EXPECT_EQ(TickLengths(canvas, band, 73, 144), (std::map<int, int>{{2, 4}}));

  // Both rulers round a laid-out area, for the eye.
  const TestCanvas sheet(300, 200);
  ChartArea shown;
  shown.contentRect = {0, 0, 200, 300};
  shown.scrollBarWidth = 16;
  shown.settings.hRulerShown = shown.settings.vRulerShown = true;
  shown.settings.hScrollBarShown = shown.settings.vScrollBarShown = false;
  shown.settings.documentRect = {0, 0, -200000, 300000};
  shown.settings.rulerSubdivisions = 8;
  ComputeContentRect(shown);
  LayoutRulerRects(shown);
  DrawHorizontalRuler(shown, shown.hRulerRect);
  DrawVerticalRuler(shown, shown.vRulerRect);
  SaveScreenshot(sheet.portBits, "chart_rulers");
  EXPECT_EQ(sheet.At(shown.vRulerRect.right - 1, 100), kBlackPixel) << "the vertical ruler's edge";
}

TEST(Rulers, TheVerticalRulerCountsDownFromTheDocumentsTop) {
  const TestCanvas canvas(24, 400);
  ChartArea area;
  area.settings.documentRect = {1000 * 1024, 0, -100000, 1000000};
  area.settings.position = {0, (1000 + 20) * 1024};  // the top lies 20 pixels down the view
  area.settings.rulerMajorTick = 73728;
  area.settings.rulerSubdivisions = 8;
  const Rect band{0, 0, 400, 24};
  DrawVerticalRuler(area, band);
  // Labelled ticks cross the band at the origin and every 72 pixels from it.
  for (const int v : {20, 92, 164}) EXPECT_EQ(canvas.At(12, v), kBlackPixel) << v;
  EXPECT_EQ(canvas.At(12, 56), kWhitePixel) << "a subdivision tick is short";
  EXPECT_EQ(canvas.At(20, 56), kBlackPixel);
}

}  // namespace
}  // namespace zq

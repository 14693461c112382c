#include <gtest/gtest.h>

#include "chart/view/coordinates.h"
#include "chart/view/scrolling.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

void OverPage(ChartArea& area, int pageWidth, int pageHeight) {
  area.viewRect = {0, 0, 200, 300};
  area.settings.documentRect = {pageHeight * kPixel, 0, 0, pageWidth * kPixel};
  area.settings.position = {0, pageHeight * kPixel};
}

TEST(Scrolling, BarsCountHalfThePagesExcessInSteps) {
  ChartArea area;
  OverPage(area, 400, 200);  // 100 pixels wider than the view
  const AreaScrollState state = ComputeScrollState(area);
  EXPECT_EQ(state.horizontal, (ScrollBarState{-7, 7, -7}));
  EXPECT_EQ(state.vertical, (ScrollBarState{0, 0, 0}));
  ScrollToPosition(area, false, false, {1000 * kPixel, 0});
  EXPECT_EQ(area.settings.position.h, 100 * kPixel) << "kept within the page";
  EXPECT_EQ(ComputeScrollState(area).horizontal.value, 100 / 8 - 7);
}

TEST(Scrolling, EachZoomReturnsToWhereItWasShown) {
  ChartArea area;
  OverPage(area, 2000, 2000);
  ScrollToPosition(area, false, false, {500 * kPixel, 1500 * kPixel});
  RememberZoomPosition(area);
  ZoomToRemembered(area, {0, 2000 * kPixel}, 2 * kFixedOne);
  EXPECT_EQ(area.settings.zoom, 2 * kFixedOne);
  EXPECT_EQ(area.settings.scaleH, 2 * kFixedOne << 6);
  RememberZoomPosition(area);
  const DocPoint at200 = area.settings.position;
  ZoomToRemembered(area, {0, 0}, kFixedOne);
  EXPECT_EQ(area.settings.position, (DocPoint{500 * kPixel, 1500 * kPixel}));
  ZoomToRemembered(area, {0, 0}, 2 * kFixedOne);
  EXPECT_EQ(area.settings.position, at200);
  area.zoomHistory.clear();  // what a scroll does
  ZoomToRemembered(area, {1000 * kPixel, 1000 * kPixel}, kFixedOne / 2);
  EXPECT_EQ(area.settings.zoom, kFixedOne / 2);
}

TEST(Scrolling, ADragOutsideTheViewScrollsByWholeStepsWithinTheRange) {
  ChartArea area;
  OverPage(area, 1000, 1000);  // at the page's top-left corner
  int dh = 0, dv = 0;
  EXPECT_FALSE(GetAutoScrollAmounts(area, {150, 100}, dh, dv)) << "inside the view";
  EXPECT_TRUE(GetAutoScrollAmounts(area, {150, 250}, dh, dv));
  EXPECT_EQ(dv, 32) << "below the view";
  EXPECT_EQ(dh, 0);
  EXPECT_FALSE(GetAutoScrollAmounts(area, {-5, -5}, dh, dv)) << "nothing above or left of the top";
  EXPECT_TRUE(GetAutoScrollAmounts(area, {350, -5}, dh, dv));
  EXPECT_EQ(dh, 32);
  EXPECT_EQ(dv, 0);
  // Near the end of the range only what is left.
  ScrollToPosition(area, true, false, {(1000 - 300 - 20) * kPixel, 1000 * kPixel});
  EXPECT_TRUE(GetAutoScrollAmounts(area, {350, 100}, dh, dv));
  EXPECT_EQ(dh, 24) << "3 steps of 8 left before the bar's end";
}

}  // namespace
}  // namespace zq

/*
 * Checks how a ChartArea's view moves over its page: bar ranges, clamping, the position remembered
 * for a zoom, drag scrolling and the pixel move in a window. settings.position is the document
 * point at the view's top-left corner; scrolling and zooming change it, and the bar values and
 * drag amounts follow from it. RememberZoomPosition has to run before the zoom changes, because it
 * files the position under the current zoom.
 */
#include <gtest/gtest.h>

#include "chart/objects/draw_object.h"
#include "chart/view/coordinates.h"
#include "chart/view/scrolling.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/port.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/windows.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

// Document heights grow upwards, so the page's top edge is pageHeight and its bottom 0. The
// position {0, pageHeight} puts the page's top-left corner at that of a view 300 pixels wide and
// 200 high.
void OverPage(ChartArea& area, int pageWidth, int pageHeight) {
  area.viewRect = {0, 0, 200, 300};
  area.settings.documentRect = {pageHeight * kPixel, 0, 0, pageWidth * kPixel};
  area.settings.position = {0, pageHeight * kPixel};
}

TEST(Scrolling, BarsCountHalfThePagesExcessInSteps) {
  ChartArea area;
  OverPage(area, 400, 200);  // 100 pixels wider than the view
  const AreaScrollState state = ComputeScrollState(area);
  // A step is 8 pixels. The excess of 100 pixels is 12.5 steps, which the 14 steps from -7 to 7
  // take in. The page is just as high as the view, so the vertical bar has no range.
  EXPECT_EQ(state.horizontal, (ScrollBarState{-7, 7, -7}));
  EXPECT_EQ(state.vertical, (ScrollBarState{0, 0, 0}));
  ScrollToPosition(area, false, false, {1000 * kPixel, 0});
  EXPECT_EQ(area.settings.position.h, 100 * kPixel) << "kept within the page";
  // At the page's right edge the value is 12 - 7 = 5: the division drops the half step.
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
  // An entry for the zoom wins over the point passed in, so {0, 0} has no effect here or in the
  // next call.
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
  // Of the 700 pixels of excess 680 are used and 20 remain, yet the amount is 24, because it is
  // counted in whole steps to the bar's end.
  EXPECT_TRUE(GetAutoScrollAmounts(area, {350, 100}, dh, dv));
  EXPECT_EQ(dh, 24) << "3 steps of 8 left before the bar's end";
}

TEST(Scrolling, TheHistoryKeepsOneEntryForEachZoomUpToItsLimit) {
  std::vector<ZoomPosition> history = NewZoomHistory(0);
  // Entries are numbered from 1, so that 0 can mean not found or, when appending, no room.
  EXPECT_EQ(FindZoomEntry(history, kFixedOne), 0u);
  EXPECT_EQ(AppendZoomEntry(history, {kFixedOne, {1, 2}}), 1u);
  EXPECT_EQ(AppendZoomEntry(history, {2 * kFixedOne, {3, 4}}), 2u);
  EXPECT_EQ(FindZoomEntry(history, 2 * kFixedOne), 2u);
  history.resize(kMaxZoomHistory);
  EXPECT_EQ(AppendZoomEntry(history, {3 * kFixedOne, {}}), 0u) << "full";
  EXPECT_EQ(history.size(), kMaxZoomHistory);

  // Remembering at a full history changes the entry of a zoom it has, and adds none.
  ChartArea area;
  area.zoomHistory = std::move(history);
  area.settings.position = {7, 8};
  SetAreaZoom(area, 2 * kFixedOne);
  RememberZoomPosition(area);
  EXPECT_EQ(area.zoomHistory[1].position, (DocPoint{7, 8}));
  SetAreaZoom(area, 3 * kFixedOne);
  RememberZoomPosition(area);
  EXPECT_EQ(FindZoomEntry(area.zoomHistory, 3 * kFixedOne), 0u);
}

// The window's pending update is drawn before its pixels move, so that what scrolls into view
// was drawn; what the move uncovers is drawn at once, and nothing is left to update.
TEST(Scrolling, AWaitingUpdateIsDrawnBeforeThePixelsMove) {
  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = Rect::FromSize({40, 60}, 320, 220), .title = "View"});
  TbxSetPort(window);
  ChartArea area;
  area.contentRect = area.viewRect = {0, 0, 200, 300};
  area.settings.hScrollBarShown = area.settings.vScrollBarShown = false;
  area.settings.chartButtonShown = area.settings.toolButtonsShown = false;
  area.settings.documentRect = {1000 * kPixel, 0, 0, 1000 * kPixel};
  area.settings.position = {0, 1000 * kPixel};
  // A filled square 100 to 140 pixels down the view, 20 to 60 across.
  area.objects.push_back(
      NewShapeObjectRecord({900 * kPixel, 20 * kPixel, 860 * kPixel, 60 * kPixel}, 0));
  std::get<RectangleData>(area.objects.back()->data).fill.kind = 1;
  TbxEraseRect(window->portRect);
  TbxInvalRect({100, 20, 140, 60});  // the square waits to be drawn

  ASSERT_TRUE(TakePendingUpdate(area));
  ScrollContentBy(area, 0, 80);
  EXPECT_FALSE(TakePendingUpdate(area));
  // Scrolling down lowers the height at the view's top: 1000 - 80 = 920. The square's rows 100 to
  // 140 become 20 to 60.
  EXPECT_EQ(area.settings.position.v, 920 * kPixel);
  EXPECT_EQ(PixelAt(window->portBits, {40, 40}), kBlackPixel) << "the square moved up 80";
  EXPECT_EQ(PixelAt(window->portBits, {40, 110}), kWhitePixel) << "and is not where it was";
  TbxDisposeWindow(window);
}

}  // namespace
}  // namespace zq

/*
 * Lays out an area's view and rulers inside its content, draws through that layout onto a test
 * canvas, and snaps points to the grid. Layout comes before drawing, because the view rectangle it
 * computes is both the clip and the place of the document's origin. Document coordinates grow
 * upwards at 1024 units to the pixel here, while screen rectangles grow downwards.
 */
#include <gtest/gtest.h>

#include "chart/objects/object_drawing.h"
#include "chart/view/coordinates.h"
#include "chart/view/grid_snapping.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/shapes.h"
#include "support/screenshot.h"

namespace zq {
namespace {

TEST(ViewLayout, CutsTheContentIntoBandsAndDrawsOnlyInTheView) {
  ChartArea area;
  area.options.inWindow = true;
  area.scrollBarWidth = 16;
  area.contentRect = {0, 0, 300, 400};
  area.settings.hRulerShown = area.settings.vRulerShown = true;
  ComputeContentRect(area);
  LayoutRulerRects(area);
  // Rectangles list top, left, bottom, right. The 16-pixel scroll bars take 15 from each far side,
  // 300 to 285 and 400 to 385, and the view starts where the ruler corner ends.
  EXPECT_EQ(area.viewRect, (Rect{43, 24, 285, 385}));
  EXPECT_EQ(area.settings.origin, (Point{24, 43}));
  EXPECT_EQ(area.rulerCornerRect, (Rect{27, 0, 43, 24}));
  EXPECT_EQ(area.hRulerRect, (Rect{27, 23, 43, 385}));
  EXPECT_EQ(area.vRulerRect, (Rect{42, 0, 285, 24}));

  // A filled rectangle that reaches past the view's top-left corner stops at the view.
  const TestCanvas canvas(400, 300);
  // The shape starts 20 pixels above and left of the view's origin and runs 100 past it, so its
  // last pixel is at 24 + 100 and 43 + 100, that is 124, 143.
  auto rect = NewShapeObjectRecord({20 * 1024, -20 * 1024, -100 * 1024, 100 * 1024}, 0);
  std::get<RectangleData>(rect->data).fill.kind = 1;
  std::get<RectangleData>(rect->data).fill.colour = 0xFF000000;
  area.objects.push_back(std::move(rect));
  DrawAreaContents(area, canvas.portRect);
  EXPECT_EQ(canvas.At(24, 43), 0xFF0000u);
  EXPECT_EQ(canvas.At(23, 43), kBlackPixel) << "the vertical ruler's edge, left of the view";
  EXPECT_EQ(canvas.At(24, 42), kBlackPixel) << "the horizontal ruler's edge, above the view";
  EXPECT_EQ(canvas.At(124, 143), 0xFF0000u);
  EXPECT_EQ(canvas.At(125, 144), kWhitePixel);
  // An update of a part of the view draws in that part only.
  TbxEraseRect(canvas.portRect);
  const Rect part{60, 50, 90, 80};
  DrawAreaContents(area, part);
  // The shape covers the whole part, so the ink must fill it exactly: less means lost drawing,
  // more means a leaking clip.
  EXPECT_EQ(InkBounds(canvas.portBits), part);

  // Compact areas have no bands.
  area.displayMode = AreaDisplayMode::kCompact;
  ComputeContentRect(area);
  EXPECT_EQ(area.viewRect, area.contentRect);
}

TEST(GridSnapping, RoundsToTheNearestStepFromTheGridOrigin) {
  ChartArea area;
  area.settings.documentRect = {};
  area.settings.gridStep = 1024;
  struct Case {
    int32_t h, snapped;
  };
  // Half a step, 1536, goes down to 1024 and one unit more goes up to 2048. Negative values mirror
  // this, so rounding is by distance from the origin.
  for (const Case c : {Case{1535, 1024}, {1536, 1024}, {1537, 2048}, {-1537, -2048}, {0, 0}}) {
    EXPECT_EQ(SnapToGrid(area, {c.h, 0}).h, c.snapped) << c.h;
    EXPECT_EQ(SnapToGrid(area, {0, c.h}).v, c.snapped) << c.h;
  }
  area.settings.documentRect = {10000, 100, 0, 0};
  // The grid now starts at 100 + 4 = 104 across and at the document's top, 10000, down.
  area.settings.rulerOriginH = 4;
  EXPECT_EQ(SnapToGrid(area, {104 + 1537, 10000 - 1537}), (DocPoint{104 + 2048, 10000 - 2048}));
  // A screen point snaps in 16.16 pixels, and only with the grid on.
  area.settings.documentRect = {};
  area.settings.rulerOriginH = 0;
  area.settings.gridStep = 10 * 1024;
  EXPECT_EQ(SnapScreenPoint(area, {14, -16}).h, IntToFixed(14)) << "the grid is off";
  area.settings.gridOn = true;
  // With a step of 10 pixels, 14 goes back to 10 and 16 goes on to 20.
  EXPECT_EQ(SnapScreenPoint(area, {14, 16}).h, IntToFixed(10));
  EXPECT_EQ(SnapScreenPoint(area, {14, 16}).v, IntToFixed(20));
  area.settings.gridOn = false;
  area.settings.gridStep = 0;  // never from a document; nothing divides by it
  EXPECT_EQ(SnapToGrid(area, {1537, 5}), (DocPoint{1537, 5}));
}

}  // namespace
}  // namespace zq

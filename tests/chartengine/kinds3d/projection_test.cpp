/*
 * Checks how a plot rectangle and two angles become a projected box. Compute3DView makes a block
 * with the box's limits, centre, scale and eight corners; CornerOnScreen reads a corner, and
 * Project3DPoint takes any point through the same view. The block is kept in the chart part by
 * StoreProjection, shifted there by OffsetProjection and read back by LoadProjection.
 */
#include "chartengine/kinds3d/projection.h"

#include <gtest/gtest.h>

#include "chart/view/coordinates.h"

namespace zq {
namespace {

ChartRecord Chart3D(Rect plot, Fixed angle, Fixed elevation) {
  ChartRecord chart;
  chart.kind = kChart3DColumn;
  chart.plot = plot;
  Chart3DPart part;
  part.viewAngle = angle;
  part.elevation = elevation;
  chart.part = part;
  return chart;
}

// Box y grows upward and screen v downward, so the point at y 20 shows at 2 * 50 - 20 = 80. Its z
// has no effect while both angles are 0.
TEST(Projection, WithoutAnglesTheFrontFaceIsThePlotInsetByOne) {
  const ProjectionBlock block = Compute3DView(Chart3D({0, 0, 100, 200}, 0, 0));
  EXPECT_EQ(block.xmin, IntToFixed(1));
  EXPECT_EQ(block.xmax, IntToFixed(199));
  EXPECT_EQ(block.ymin, IntToFixed(1));
  EXPECT_EQ(block.ymax, IntToFixed(99));
  EXPECT_EQ(block.zmax, IntToFixed(198)) << "the depth is the larger of width and height";
  EXPECT_EQ(block.centreX, IntToFixed(100));
  EXPECT_EQ(block.centreY, IntToFixed(50));
  EXPECT_EQ(block.scale, kFixedOne);
  EXPECT_EQ(CornerOnScreen(block, kTopLeftFront), (Point{1, 1}));
  EXPECT_EQ(CornerOnScreen(block, kBottomRightFront), (Point{199, 99}));
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(CornerOnScreen(block, BoxCorner(k)), CornerOnScreen(block, BoxCorner(k + 4)))
        << "back corner " << k + 4 << " lies behind its front corner";
  // A point of the box projects to the same place.
  EXPECT_EQ(Project3DPoint({IntToFixed(50), IntToFixed(20), IntToFixed(70)}, block),
            (Point{50, 80}));
}

TEST(Projection, AnglesTurnByTheStoredRadianAndTheBoxFitsThePlot) {
  // 90 degrees becomes 90 / 57.275 radians, a little more than a right angle.
  ProjectionBlock block;
  block.angleA = IntToFixed(-90);
  Compute3DRotation(block);
  // The sine is within about 2e-7 of -1, less than the tolerance below, so only the cosine's sign
  // tells this angle from an exact right angle.
  EXPECT_LT(block.cosA, 0) << "past the right angle";
  EXPECT_NEAR(double(block.sinA) / kFractOne, std::sin(-90 / 57.275), 1e-6);

  for (const Fixed angle : {0, 25 << 16, 90 << 16, -40 << 16}) {
    const Rect plot{0, 0, 150, 300};
    const ProjectionBlock view = Compute3DView(Chart3D(plot, angle, 10 << 16));
    Rect box;
    for (int k = 0; k < 8; ++k) {
      const Point corner = CornerOnScreen(view, BoxCorner(k));
      // Each corner counts as one whole pixel, so the plot must hold the pixel to its right and
      // below as well.
      box = box.Union(Rect{corner.v, corner.h, corner.v + 1, corner.h + 1});
    }
    EXPECT_TRUE(plot.Contains(box)) << "angle " << (angle >> 16);
    // One scale serves both directions, so only the tighter one can fill the plot; four pixels are
    // left for the inset and rounding.
    EXPECT_TRUE(box.Width() >= plot.Width() - 4 || box.Height() >= plot.Height() - 4)
        << "the turned box fills the plot one way, angle " << (angle >> 16);
  }
}

TEST(Projection, TheViewIsStoredAndMovesWithTheChart) {
  ChartRecord chart = Chart3D({0, 0, 100, 200}, 25 << 16, 10 << 16);
  Chart3DPart& part = std::get<Chart3DPart>(chart.part);
  const ProjectionBlock block = Compute3DView(chart);
  StoreProjection(part, block);
  EXPECT_EQ(LoadProjection(part), block);
  EXPECT_EQ(part.projection[0], block.scale);
  EXPECT_EQ(part.projection[12], block.corners[0].y) << "corners are stored Y, then X";

  OffsetProjection(part, 30, -7);
  const ProjectionBlock moved = LoadProjection(part);
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(CornerOnScreen(moved, BoxCorner(k)),
              (CornerOnScreen(block, BoxCorner(k)) + Point{30, -7}));
  // The box's centre moves with the chart, so the point must move equally to keep its distance
  // from it; only then does its projection shift by exactly (30, -7).
  const BoxPoint inside{block.xmin + IntToFixed(10), block.ymin + IntToFixed(5), IntToFixed(40)};
  const BoxPoint movedInside{inside.x + IntToFixed(30), inside.y - IntToFixed(7), inside.z};
  EXPECT_EQ(Project3DPoint(movedInside, moved), (Project3DPoint(inside, block) + Point{30, -7}));
}

}  // namespace
}  // namespace zq

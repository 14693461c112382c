#include <gtest/gtest.h>

#include "chart/objects/object_drawing.h"
#include "chart/view/coordinates.h"
#include "chart/view/view_layout.h"
#include "support/screenshot.h"

namespace zq {
namespace {

TEST(ViewLayout, CutsTheContentIntoBandsAndDrawsOnlyInTheView) {
  ChartArea area;
  area.inWindow = true;
  area.scrollBarWidth = 16;
  area.contentRect = {0, 0, 300, 400};
  area.settings.hRulerShown = area.settings.vRulerShown = true;
  ComputeContentRect(area);
  LayoutRulerRects(area);
  EXPECT_EQ(area.viewRect, (Rect{43, 24, 285, 385}));
  EXPECT_EQ(area.settings.origin, (Point{24, 43}));
  EXPECT_EQ(area.rulerCornerRect, (Rect{27, 0, 43, 24}));
  EXPECT_EQ(area.hRulerRect, (Rect{27, 23, 43, 385}));
  EXPECT_EQ(area.vRulerRect, (Rect{42, 0, 285, 24}));

  // A filled rectangle that reaches past the view's top-left corner stops at the view.
  const TestCanvas canvas(400, 300);
  auto rect = NewShapeObjectRecord({20 * 1024, -20 * 1024, -100 * 1024, 100 * 1024}, 0);
  std::get<RectangleData>(rect->data).fill.kind = 1;
  std::get<RectangleData>(rect->data).fill.colour = 0xFF000000;
  area.objects.push_back(std::move(rect));
  DrawAreaContents(area, canvas.portRect);
  EXPECT_EQ(canvas.At(24, 43), 0xFF0000u);
  EXPECT_EQ(canvas.At(23, 43), kWhitePixel) << "left of the view";
  EXPECT_EQ(canvas.At(24, 42), kWhitePixel) << "above the view";
  EXPECT_EQ(canvas.At(124, 143), 0xFF0000u);
  EXPECT_EQ(canvas.At(125, 144), kWhitePixel);

  // Compact areas have no bands.
  area.displayMode = AreaDisplayMode::kCompact;
  ComputeContentRect(area);
  EXPECT_EQ(area.viewRect, area.contentRect);
}

}  // namespace
}  // namespace zq

#include <gtest/gtest.h>

#include <limits>

#include "chart/chart_area.h"
#include "chart/objects/object_drawing.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;
constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// A stored arc may have any centre and radius of 32 bits. One whose right edge passes the
// coordinates is drawn as reaching their end: its middle, on the screen, is still filled, and the
// edges' sums neither wrap nor overflow.
TEST(ArcExtent, AnArcPastTheCoordinatesReachesTheirEnd) {
  struct Case {
    const char* what;
    DocPoint centre;
    int32_t radiusH;
    int hOnScreen;
  };
  const Case cases[] = {
      {"its right edge passes the largest h", {20 * kPixel, -25 * kPixel}, kLargest, 20},
      {"its left edge passes the smallest h", {-20 * kPixel, -25 * kPixel}, kLargest, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TestCanvas canvas(60, 50);
    ChartArea area;
    auto arc = NewArcObject({0, 0, -10 * kPixel, 10 * kPixel}, 0, 360);
    auto& data = std::get<ArcData>(arc->data);
    data.centre = c.centre;
    data.radiusH = c.radiusH;
    data.radiusV = 20 * kPixel;
    data.fill = FillAttributes{.colour = 0xFF000000};
    DrawObjectByType(area, *arc);
    EXPECT_EQ(canvas.At(c.hOnScreen, 25), 0xFF0000u);
    EXPECT_EQ(canvas.At(c.hOnScreen, 2), kWhitePixel) << "above its vertical radius";
  }
}

}  // namespace
}  // namespace zq

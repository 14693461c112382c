/*
 * Checks the arithmetic between document units and screen pixels: rounding, zoom, clamping, the
 * area transform and the pen. An area's settings hold the origin, position, zoom and transform
 * that the conversions read, so results depend on the setters called before. At 100 % a pixel is
 * 1024 units, and v changes sign on the way. The pen tests also need a canvas, since they read
 * back the current port.
 */
#include <gtest/gtest.h>

#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/shapes.h"
#include "support/screenshot.h"

namespace zq {
namespace {

TEST(ChartFixedPoint, RoundsAsTheStoredChartsExpect) {
  struct Case {
    Fixed x;
    int32_t round, halfUp;
  };
  // The values are 16.16 fixed point: 1.25, 1.5, 1.75, -1.5 and -0.5. FixRound takes halves away
  // from zero. FixRoundHalfUp goes one further whenever the fraction is a half or more, so 1.5
  // gives 3 and -0.5 gives -2.
  for (const Case c : {Case{0x14000, 1, 1}, {0x18000, 2, 3}, {0x1C000, 2, 3}, {-0x18000, -2, -3},
                       {-0x8000, -1, -2}}) {
    EXPECT_EQ(FixRound(c.x), c.round) << c.x;
    EXPECT_EQ(FixRoundHalfUp(c.x), c.halfUp) << c.x;
  }
  // The step to the next pixel comes at three quarters, not at a half: 767 is still 0, 768 is 1,
  // and 1535 has not reached 2.
  for (const auto& [units, pixels] : {std::pair{767, 0}, {768, 1}, {-768, -1}, {1024, 1}, {1535, 1}})
    EXPECT_EQ(ScaleDownBy1024(units), pixels) << units;
}

TEST(ChartCoordinates, TurnTheVerticalAxisOverAndRoundByZoom) {
  ChartArea area;
  ResetAreaCoordinates(area);
  EXPECT_EQ(DocToScreenH(area, 767), 0);
  EXPECT_EQ(DocToScreenH(area, 768), 1);
  EXPECT_EQ(DocToScreenV(area, 1024), -1) << "v grows upward in documents";
  EXPECT_EQ(ScreenToDocV(area, 2), -2048);

  SetAreaZoom(area, 2 * kFixedOne);
  // The scale is pixels per unit as a fraction of 2^32: 2 / 1024 * 2^32 = 0x800000.
  EXPECT_EQ(area.settings.scaleH, 0x800000);
  EXPECT_EQ(DocToScreenH(area, 1024), 2);
  EXPECT_EQ(ScreenToDocH(area, 3), 1536);

  area.settings.origin = {10, 20};
  area.settings.position = {1024, 4096};
  EXPECT_EQ(DocToScreenPoint(area, {1024, 4096}), (Point{10, 20}));
  // The position is shown at the origin. At 200 % the 4096 units of height take 8 pixels, 20 to
  // 28, and the 2048 of width take 4, 10 to 14.
  EXPECT_EQ(DocToScreenRect(area, {4096, 1024, 0, 3072}), (Rect{20, 10, 28, 14}));

  // At 50 % the 100 % forms leave the zoom as it was.
  SetAreaZoom(area, kFixedOne / 2);
  area.settings.origin = {};
  area.settings.position = {};
  // The current zoom would give 5 by 10 pixels; this form divides by 1024 regardless, for 10 by
  // 20.
  EXPECT_EQ(DocToScreenRectAt100(area, {0, 0, -10240, 20480}), (Rect{0, 0, 10, 20}));
  EXPECT_EQ(area.settings.zoom, kFixedOne / 2);
}

TEST(ChartCoordinates, FarPositionsStopAtThePixelRange) {
  ChartArea area;
  // Pixel positions are limited to 16 bits, so 40000 stops at 32767 instead of wrapping to a
  // negative one. The wide length below is not limited.
  EXPECT_EQ(DocToScreenH(area, 40000 * 1024), 32767);
  EXPECT_EQ(DocToScreenH(area, INT32_MIN), -32768);
  EXPECT_EQ(ScreenToDocLengthWide(area, 40000), 40000 * 1024);
  SetAreaZoom(area, 0);  // a zoom of 0 from a damaged document divides by nothing
  EXPECT_EQ(DocToScreenLength(area, 1 << 20), 0);
  (void)ScreenToDocLengthWide(area, 40000);
}

TEST(ChartCoordinates, RectanglesThatTouchOverlap) {
  EXPECT_TRUE(TestRectsOverlap({10, 0, 0, 10}, {20, 10, 10, 20}));
  EXPECT_FALSE(TestRectsOverlap({10, 0, 0, 10}, {20, 11, 10, 20}));
  // The first amount is horizontal and the second vertical. As top is the larger v, it goes down
  // by 3 while bottom goes up by 3.
  EXPECT_EQ(InsetDocRect({10, 0, 0, 10}, 2, 3), (DocRect{7, 2, 3, 8}));
  EXPECT_EQ(ExtendDocRectToPoint({10, 0, 0, 10}, {-5, 30}), (DocRect{30, -5, 0, 10}));
}

TEST(ChartTransform, NinetyDegreesTurnExactlyAndInvertBack) {
  ChartArea area;
  RotateAreaTransform(area, IntToFixed(90));
  const AreaTransform& t = area.settings.transform;
  EXPECT_EQ(t.a, 0);
  EXPECT_EQ(t.b, kFixedOne);
  EXPECT_EQ(t.c, -kFixedOne);
  EXPECT_EQ(t.d, 0);
  EXPECT_FALSE(t.identity);
  EXPECT_EQ(TransformDocPoint(t, {1024, 0}), (DocPoint{0, 1024}));

  const AreaTransform swap{false, 0, kFixedOne, kFixedOne, 0, 0, 0};
  EXPECT_EQ(InvertTransform(swap), swap) << "the rows are exchanged";
  // A transform that flattens everything onto one line is inverted where it can be: the
  // horizontal comes back, and no error or division by zero follows.
  const AreaTransform flat{false, kFixedOne, 0, 0, 0, 2048, 0};
  const DocPoint flattened = TransformDocPoint(flat, {1024, 512});
  EXPECT_EQ(flattened, (DocPoint{3072, 0}));
  EXPECT_EQ(TransformDocPoint(InvertTransform(flat), flattened).h, 1024);

  // Turning about a centre: translate, turn, translate back.
  ChartArea turned;
  // Each call acts after those before it, so the order matters. (4096, 2048) is first moved to
  // (2048, 0), then turned to (0, 2048), then moved back to (2048, 4096).
  TranslateAreaTransform(turned, -2048, -2048);
  RotateAreaTransform(turned, IntToFixed(90));
  TranslateAreaTransform(turned, 2048, 2048);
  EXPECT_EQ(TransformDocPoint(turned.settings.transform, {4096, 2048}), (DocPoint{2048, 4096}));
  const AreaTransform back = InvertTransform(turned.settings.transform);
  EXPECT_EQ(TransformDocPoint(back, {2048, 4096}), (DocPoint{4096, 2048}));
  TranslateAreaTransform(area, 0, 0);
  EXPECT_EQ(RotatePoint({1024, 0}, {}, 90), (DocPoint{0, 1024}));
}

TEST(ChartPen, AppliesTheWidthAtTheZoomAndNestsThinSections) {
  const TestCanvas canvas(10, 10);
  ChartArea area;
  struct Case {
    int16_t width;
    int size, half;
  };
  // Widths are in document units and a pen is at least 1 pixel, as for 100. The half is (size - 1)
  // / 2 in whole numbers, so 2 gives 0 and 3 gives 1.
  for (const Case c : {Case{2048, 2, 0}, {3072, 3, 1}, {100, 1, 0}}) {
    SetAreaPenWidth(area, c.width);
    EXPECT_EQ(TbxGetPenState().size, (Point{c.size, c.size})) << c.width;
    EXPECT_EQ(area.halfPenWidth, c.half) << c.width;
  }
  BeginThinPen(area);
  // Inside the thin section the width is remembered but not applied; EndThinPen then sets the 4
  // pixels.
  SetAreaPenWidth(area, 4096);
  EXPECT_EQ(TbxGetPenState().size, (Point{1, 1}));
  EndThinPen(area);
  EXPECT_EQ(TbxGetPenState().size, (Point{4, 4}));

  EXPECT_EQ(GetScaledPenSize(1536), (PenFraction{3, 2}));
  EXPECT_EQ(GetScaledPenSize(1024), (PenFraction{1, 1}));
}

TEST(ChartPen, DrawsRectanglesAndArcsInDocumentUnits) {
  const TestCanvas canvas(12, 12);
  ChartArea area;
  area.settings.origin = {1, 1};
  FrameDocRectTransformed(area, {0, 0, -8 * 1024, 8 * 1024});
  EXPECT_EQ(PixelsAsText(canvas.portBits, {0, 0, 11, 11}), R"(...........
.#########.
.#.......#.
.#.......#.
.#.......#.
.#.......#.
.#.......#.
.#.......#.
.#.......#.
.#########.
...........
)");
  // A quarter arc leaves the wedge's two lines to the hidden pen.
  TbxEraseRect(canvas.portRect);
  // With the origin at (1, 1) the centre is pixel (1, 9) and the radius 8 pixels, so the arc runs
  // from (9, 9) to (1, 1).
  DrawArcDoc(area, {{0, -8192}, 8192, 8192, 0, 90, 8}, false);
  EXPECT_EQ(canvas.At(1, 9), kWhitePixel) << "the centre stays white";
  EXPECT_EQ(canvas.At(5, 9), kWhitePixel) << "no line to the centre";
  EXPECT_EQ(canvas.At(9, 9), kBlackPixel) << "the end at 0 degrees";
  EXPECT_EQ(canvas.At(1, 1), kBlackPixel) << "the end at 90 degrees, counterclockwise";
}

}  // namespace
}  // namespace zq

#include "chartengine/parts/chart_parts.h"

#include <gtest/gtest.h>

#include "support/chart/chart_test_host.h"
#include "support/screenshot.h"

namespace zq {
namespace {

ChartRecord TwoSeriesChart() {
  ChartRecord chart;
  chart.plot = {20, 20, 120, 300};
  chart.seriesFills.resize(2);
  chart.seriesPens.resize(2);
  chart.legend.entries.resize(2);
  return chart;
}

TEST(ChartParts, CallerCodesAddressParts) {
  const ChartArea area;
  struct Case {
    int16_t partClass;
    int32_t code;
    bool found;
    int16_t index;
  } const cases[] = {{kPartPlot, 77, true, 0},       {kPartAxis, 0, true, 0},
                     {kPartAxis, 2, true, 1},        {kPartMinorGrid, 1, false, 0},
                     {kPartSeries, 250, true, 2},    {kPartDataLabels, -100, false, 0},
                     {kPartNone, 0, false, 0},       {10, 0, false, 0}};
  for (const Case& c : cases) {
    int16_t partClass = 0, index = -1;
    EXPECT_EQ(PartCodeToPart(area, c.partClass, c.code, partClass, index), c.found)
        << c.partClass << " " << c.code;
    if (c.found) {
      EXPECT_EQ(index, c.index) << c.partClass << " " << c.code;
    }
  }
  int16_t partClass = 0;
  int32_t code = 0;
  PartToPartCode(area, MakePartId(kPartMajorGrid, 1), partClass, code);
  EXPECT_EQ(code, 2);
  PartToPartCode(area, MakePartId(kPartSeries, 3), partClass, code);
  EXPECT_EQ(code, 300);
  PartToPartCode(area, MakePartId(kPartDataLabels, 3), partClass, code);
  EXPECT_EQ(code, 3);
}

TEST(ChartParts, ChangesKeepOneLevelOfUndo) {
  ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  FillAttributes red;
  red.colour = 0xFF000000;
  // Series 3 of two: nothing, and the undo record stays as it was.
  EXPECT_EQ(SetPartFillAttributes(area, kPartSeries, 3, kFillChangeColour, red, chart), 0);
  EXPECT_EQ(chart.partUndo.kind, PartChangeKind::kNone);
  FillAttributes out;
  EXPECT_FALSE(GetPartFillAttributes(area, kPartSeries, 3, out, chart));

  // A series' fill colour changes its legend swatch too; undo restores both, a second undo
  // redoes.
  EXPECT_EQ(SetPartFillAttributes(area, kPartSeries, 1, kFillChangeColour, red, chart),
            kFillChangeColour);
  EXPECT_EQ(chart.seriesFills[0].colour, 0xFF000000u);
  EXPECT_EQ(chart.legend.entries[0].fill.colour, 0xFF000000u);
  EXPECT_EQ(chart.seriesFills[0].kind, 1) << "only the colour";
  EXPECT_TRUE(UndoPartAttributeChange(area, chart));
  EXPECT_EQ(chart.seriesFills[0].colour, 0u);
  EXPECT_EQ(chart.legend.entries[0].fill.colour, 0u);
  EXPECT_TRUE(UndoPartAttributeChange(area, chart));
  EXPECT_EQ(chart.seriesFills[0].colour, 0xFF000000u);

  // Pens: undo, then redo.
  PenAttributes wide;
  wide.width = 4096;
  ASSERT_NE(SetPartPenAttributes(area, kPartAxis, 1, kPenChangeWidth, wide, chart), 0);
  const auto& part = std::get<Chart2DPart>(chart.part);
  EXPECT_EQ(part.axes[1].pen.width, 4096);
  EXPECT_TRUE(UndoPartAttributeChange(area, chart));
  EXPECT_EQ(part.axes[1].pen.width, 256);
  EXPECT_TRUE(UndoPartAttributeChange(area, chart));
  EXPECT_EQ(part.axes[1].pen.width, 4096);
}

TEST(ChartParts, TextChangesReplaceOrToggleStyles) {
  ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  auto& labels = std::get<Chart2DPart>(chart.part).labels[0].text;
  labels.style = 0x05;
  ExternalTextAttributes change{.font = 3, .style = 0x103, .size = 14, .red = 0xFFFF};
  ASSERT_NE(SetPartTextAttributes(area, kPartAxisLabels, 0, kTextChangeStyle | kTextToggleStyle,
                                  change, chart),
            0);
  EXPECT_EQ(labels.style, 0x06) << "the low byte toggled";
  SetPartTextAttributes(area, kPartAxisLabels, 0, kTextChangeStyle | kTextChangeColour, change,
                        chart);
  EXPECT_EQ(labels.style, 0x03);
  EXPECT_EQ(labels.colour, 0xFF000000u);
  EXPECT_EQ(labels.size, 9) << "not in the mask";
  ExternalTextAttributes out;
  ASSERT_TRUE(GetPartTextAttributes(area, kPartAxisLabels, 0, out, chart));
  EXPECT_EQ(out.red, 0xFFFF);
  EXPECT_TRUE(UndoPartAttributeChange(area, chart));
  EXPECT_EQ(labels.style, 0x06);
}

TEST(ChartParts, HitTestsAndSegments) {
  const ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  auto& part = std::get<Chart2DPart>(chart.part);
  part.labels[1].rect = {20, 0, 120, 18};
  part.axes[0].hitRect = {117, 20, 123, 300};
  int16_t index = -1;
  EXPECT_TRUE(HitTestLabelBlocks2D(area, index, {5, 50}, chart));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(HitTestAxes2D(area, index, {100, 120}, chart));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(HitTestTitleBlocks2D(area, index, {100, 120}, chart));

  // The segment (0, 0) to (100, 50): at h 40 it is at v 20.
  EXPECT_TRUE(PointNearSegment({40, 22}, 0, 0, 100, 50));
  EXPECT_FALSE(PointNearSegment({40, 23}, 0, 0, 100, 50));
  EXPECT_TRUE(PointNearSegment({40, 17}, 0, 0, 100, 50));
  EXPECT_FALSE(PointNearSegment({120, 50}, 0, 0, 100, 50)) << "outside its h range";
  EXPECT_TRUE(PointNearSegment({30, 10}, 30, 0, 30, 50)) << "vertical";
}

TEST(ChartParts, TheLegendStandsBesideThePlot) {
  const ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  chart.legend.rect = {0, 0, 40, 60};
  chart.legend.horizontalPlace = 3;
  chart.legend.verticalPlace = 3;
  PlaceLegend(area, chart.plot, chart);
  const Rect screen = GetLegendScreenRect(area, chart);
  EXPECT_EQ(screen.left, 305);
  EXPECT_EQ(screen.top, 20 + (100 - 40) / 2);
  EXPECT_EQ(screen.Width(), 60);
  int width = 0, height = 0;
  LegendExtent(area, width, height, chart.legend);
  EXPECT_EQ(width, 60 + 1 + 5);
  EXPECT_EQ(height, 0);
  // A dragged legend (horizontal placement 0) stays where it is.
  chart.legend.horizontalPlace = 0;
  PlaceLegend(area, {0, 0, 10, 10}, chart);
  EXPECT_EQ(GetLegendScreenRect(area, chart), screen);
}

TEST(ChartParts, ShadowsAndMenuMasks) {
  const ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  SetPlotShadow(area, {-150, 20}, chart);
  Point shadow;
  GetPlotShadow(area, shadow, chart);
  EXPECT_EQ(shadow, (Point{0, 20}));
  EXPECT_EQ(PartMenuMask2D(area, chart), 0x2F6D800);
  chart.selectedPart = MakePartId(kPartLegend, 0);
  EXPECT_EQ(PartMenuMask2D(area, chart), 0x2F6DBEF);
  chart.selectedPart = MakePartId(kPartDataLabels, 1);
  EXPECT_EQ(PartMenuMask2D(area, chart), 0x2F6D86F);
  EXPECT_EQ(PartMenuMask3D(area, chart), 0x2BFF800);
}

TEST(ChartParts, ThePlotFitsItsFrame) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  chart.bounds = {0, 0, 200, 400};
  chart.plot = {20, 40, 170, 380};
  auto& part = std::get<Chart2DPart>(chart.part);
  part.labels[1].placement = 1;
  part.labels[1].rect = {20, 10, 170, 35};
  int width = 0, height = 0;
  chart.frame = chart.bounds;
  EXPECT_FALSE(FitPlotToFrame(area, false, width, height, chart)) << "the frame is the bounds";
  chart.frame = {0, 0, 200, 300};
  ASSERT_TRUE(FitPlotToFrame(area, false, width, height, chart));
  int marginWidth = 0, marginHeight = 0;
  ComputeChartMargins(area, false, marginWidth, marginHeight, chart);
  EXPECT_EQ(marginWidth, 380 + 1 - 10 - 340);
  EXPECT_EQ(width, 300 - marginWidth);
  EXPECT_EQ(height, 150) << "the height did not change";
  chart.frame = {0, 0, 200, 20};
  ASSERT_TRUE(FitPlotToFrame(area, false, width, height, chart));
  EXPECT_EQ(width, 10) << "never narrower than 10";

  // The frame parts: the plot grown by its frame pen, and the labels.
  EXPECT_EQ(GetFramePartsRect(area, kFramePlot, chart), (Rect{19, 39, 171, 381}));
  EXPECT_EQ(GetFramePartsRect(area, kFramePlot | kFrameValueLabels, chart),
            (Rect{19, 10, 171, 381}));
  EXPECT_EQ(GetFramePartsRect(area, kFrameSecondTitle, chart), Rect{});

  // A shown title goes 10 pixels outside its axis' labels; a title without text is empty.
  auto& title = part.titles[1];
  title.label.placement = 1;
  title.title = Bytes{'V', 'a', 'l', 'u', 'e'};
  LayoutAxisTitle(area, false, 1, chart);
  EXPECT_EQ(title.label.rect.right, 10 - 10);
  title.title.reset();
  LayoutAxisTitle(area, false, 1, chart);
  EXPECT_TRUE(title.label.rect.IsEmpty());
}

TEST(ChartParts, SelectionMarksAreHandleSquares) {
  const TestCanvas canvas(200, 150);
  ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  chart.plot = {20, 20, 120, 180};
  chart.selectedPart = MakePartId(kPartPlot, 0);
  DrawPartSelectionMarks(area, false, chart);
  // Eight 7 x 7 squares.
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, kBlackPixel), 8 * 49);
  EXPECT_EQ(canvas.At(17, 17), kBlackPixel);
  EXPECT_EQ(canvas.At(16, 17), kWhitePixel);
  EXPECT_EQ(canvas.At(100, 123), kBlackPixel) << "the bottom midpoint";
}

}  // namespace
}  // namespace zq

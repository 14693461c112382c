/*
 * Exercises the functions that address, change, place, hit-test and mark the parts of a chart.
 * Tests that need a record start from a small one with two series and pass it, with a ChartArea,
 * to free functions that read or alter it in place; results come back through reference parameters
 * or are read from the record. A part is named by a class and an index, which MakePartId packs
 * into one value. Rectangles are written top, left, bottom, right, but points h, v. The undo state
 * lives in the record too, so the order of changes and undos within a test matters.
 */
#include "chartengine/parts/chart_parts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/chart/chart_test_host.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// Changing series 1 writes both seriesFills[0] and legend.entries[0], so the vectors are sized
// alike. The 2D part comes with the default record, which is why tests can call
// std::get<Chart2DPart> at once. Its labelFills and labelTexts are not sized here; a test of data
// labels does that itself.
ChartRecord TwoSeriesChart() {
  ChartRecord chart;
  chart.plot = {20, 20, 120, 300};
  chart.seriesFills.resize(2);
  chart.seriesPens.resize(2);
  chart.legend.entries.resize(2);
  return chart;
}

// Caller codes and part indices run on different scales. A series code is its number times 100
// with the remainder dropped: 250 gives 2, and series 3 goes out as 300. The second axis or major
// grid has index 1 but code 2, and code 1 for a minor grid is rejected, not rounded. The plot
// gives index 0 even for 77.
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
    // The index is compared on success only, since nothing is expected of it after a rejected
    // code. Its start value of -1 exposes a successful call that forgets to write it.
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

// Undo works as an exchange of the kept attributes with the current ones, so a second undo brings
// the change back. A refused change must not overwrite what is kept.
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
  // This pen change takes the place of the fill change in the undo record, so the undos below act
  // on the axis pen: 256 becomes 4096, then 256, then 4096 again.
  ASSERT_NE(SetPartPenAttributes(area, kPartAxis, 1, kPenChangeWidth, wide, chart), 0);
  // The reference is read again after each undo, so changes and undos must write into the 2D part
  // that the variant already holds. Switching chart.part to another alternative would leave it
  // dangling.
  const auto& part = std::get<Chart2DPart>(chart.part);
  EXPECT_EQ(part.axes[1].pen.width, 4096);
  EXPECT_TRUE(UndoPartAttributeChange(area, chart));
  EXPECT_EQ(part.axes[1].pen.width, 256);
  EXPECT_TRUE(UndoPartAttributeChange(area, chart));
  EXPECT_EQ(part.axes[1].pen.width, 4096);
}

// The mask names the fields to take from the change, so the size of 14 must stay out. With the
// toggle flag the low byte of the style is exclusive-ored in: 0x05 ^ 0x03 = 0x06. Without the flag
// it replaces the style, giving 0x03. The 0x100 bit is dropped both times.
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
  // The 16-bit red of 0xFFFF is kept as the byte 0xFF at the top of the packed colour, and widened
  // to 0xFFFF again when the attributes are read back.
  EXPECT_EQ(labels.colour, 0xFF000000u);
  EXPECT_EQ(labels.size, 9) << "not in the mask";
  ExternalTextAttributes out;
  ASSERT_TRUE(GetPartTextAttributes(area, kPartAxisLabels, 0, out, chart));
  EXPECT_EQ(out.red, 0xFFFF);
  // Undo goes back one call, to the 0x06 left by the toggle, and not to the 0x05 from before both
  // calls.
  EXPECT_TRUE(UndoPartAttributeChange(area, chart));
  EXPECT_EQ(labels.style, 0x06);
}

TEST(ChartParts, HitTestsAndSegments) {
  const ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  auto& part = std::get<Chart2DPart>(chart.part);
  // These two rectangles are the targets. The point {5, 50} lies in the label block, which spans h
  // 0 to 18 and v 20 to 120; {100, 120} lies in the thin band round the axis, v 117 to 123.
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
  // The tolerance is lopsided. With the line at v 20, three pixels above (17) still hits while
  // three pixels below (23) misses, so a comparison that treats both sides alike breaks one of
  // these checks.
  EXPECT_FALSE(PointNearSegment({40, 23}, 0, 0, 100, 50));
  EXPECT_TRUE(PointNearSegment({40, 17}, 0, 0, 100, 50));
  EXPECT_FALSE(PointNearSegment({120, 50}, 0, 0, 100, 50)) << "outside its h range";
  // Both ends have h 30, so a slope found by dividing by the h difference would divide by zero.
  // The vertical segment needs handling of its own.
  EXPECT_TRUE(PointNearSegment({30, 10}, 30, 0, 30, 50)) << "vertical";
}

TEST(ChartParts, TheLegendStandsBesideThePlot) {
  const ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  chart.legend.rect = {0, 0, 40, 60};
  chart.legend.horizontalPlace = 3;
  chart.legend.verticalPlace = 3;
  // PlaceLegend stores the rectangle relative to the plot's top-left, and GetLegendScreenRect adds
  // the plot's position back. Place 3 in both directions means right of the plot and centred on
  // its height: left is 300 + 5 and top is 20 + 30 = 50.
  PlaceLegend(area, chart.plot, chart);
  const Rect screen = GetLegendScreenRect(area, chart);
  EXPECT_EQ(screen.left, 305);
  EXPECT_EQ(screen.top, 20 + (100 - 40) / 2);
  EXPECT_EQ(screen.Width(), 60);
  int width = 0, height = 0;
  // A legend beside the plot claims room in width only: its own 60 pixels, one more, and the gap
  // of 5 make 66.
  LegendExtent(area, width, height, chart.legend);
  EXPECT_EQ(width, 60 + 1 + 5);
  EXPECT_EQ(height, 0);
  // A dragged legend (horizontal placement 0) stays where it is.
  chart.legend.horizontalPlace = 0;
  // verticalPlace is still 3, so a horizontal place of 0 alone stops the move. The different plot
  // rectangle passed in would shift the legend if it were used.
  PlaceLegend(area, {0, 0, 10, 10}, chart);
  EXPECT_EQ(GetLegendScreenRect(area, chart), screen);
}

TEST(ChartParts, ShadowsAndMenuMasks) {
  const ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  // Negative offsets are raised to 0 one component at a time, so h loses its -150 while v keeps
  // its 20.
  SetPlotShadow(area, {-150, 20}, chart);
  Point shadow;
  GetPlotShadow(area, shadow, chart);
  EXPECT_EQ(shadow, (Point{0, 20}));
  // No part has been selected yet, so this is the bare 2D base. A selection adds low bits to it:
  // 0x3EF for the legend and 0x06F for data labels.
  EXPECT_EQ(PartMenuMask2D(area, chart), 0x2F6D800);
  chart.selectedPart = MakePartId(kPartLegend, 0);
  EXPECT_EQ(PartMenuMask2D(area, chart), 0x2F6DBEF);
  chart.selectedPart = MakePartId(kPartDataLabels, 1);
  EXPECT_EQ(PartMenuMask2D(area, chart), 0x2F6D86F);
  EXPECT_EQ(PartMenuMask3D(area, chart), 0x2BFF800);
}

// FitPlotToFrame takes the margins off the frame's size and hands the new plot size back through
// width and height. It leaves chart.plot alone, so the later checks can still count from a plot
// 340 wide and 150 high.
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
  // The occupied span runs from the labels' left edge at 10 to the plot's right edge with its
  // frame pen, 381. Without the plot's own 340 that leaves 31, so the fitted width is 300 - 31 =
  // 269.
  EXPECT_EQ(marginWidth, 380 + 1 - 10 - 340);
  EXPECT_EQ(width, 300 - marginWidth);
  EXPECT_EQ(height, 150) << "the height did not change";
  // A frame 20 wide less the margin of 31 would give -11, so the lower limit takes over.
  chart.frame = {0, 0, 200, 20};
  ASSERT_TRUE(FitPlotToFrame(area, false, width, height, chart));
  EXPECT_EQ(width, 10) << "never narrower than 10";

  // The frame parts: the plot grown by its frame pen, and the labels.
  EXPECT_EQ(GetFramePartsRect(area, kFramePlot, chart), (Rect{19, 39, 171, 381}));
  // The result is the union of the requested parts. The labels reach further left, to 10, and
  // otherwise stay within the plot's edges.
  EXPECT_EQ(GetFramePartsRect(area, kFramePlot | kFrameValueLabels, chart),
            (Rect{19, 10, 171, 381}));
  EXPECT_EQ(GetFramePartsRect(area, kFrameSecondTitle, chart), Rect{});
  // A shadow offset one way only still widens the plot's part, and the margins, by it; one
  // pixel either way counts.
  int plainWidth = 0, plainHeight = 0;
  // Taken before the loop sets a shadow, as the baseline that each offset is added to.
  ComputeChartMargins(area, false, plainWidth, plainHeight, chart);
  const struct {
    int16_t h, v;
    Rect plot;
  } shadows[] = {{4, 0, {19, 39, 171, 385}},
                 {1, 0, {19, 39, 171, 382}},
                 {0, 6, {19, 39, 177, 381}},
                 {0, 1, {19, 39, 172, 381}}};
  for (const auto& s : shadows) {
    SCOPED_TRACE(std::to_string(s.h) + ", " + std::to_string(s.v));
    part.shadowH = s.h;
    part.shadowV = s.v;
    EXPECT_EQ(GetFramePartsRect(area, kFramePlot, chart), s.plot);
    int shadowWidth = 0, shadowHeight = 0;
    ComputeChartMargins(area, false, shadowWidth, shadowHeight, chart);
    EXPECT_EQ(shadowWidth, plainWidth + s.h);
    EXPECT_EQ(shadowHeight, plainHeight + s.v);
  }
  part.shadowH = part.shadowV = 0;

  // A shown title goes 10 pixels outside its axis' labels; a title without text is empty.
  auto& title = part.titles[1];
  title.label.placement = 1;
  title.title = Bytes{'V', 'a', 'l', 'u', 'e'};
  // The layout measures from the labels' left edge, so labels[1].rect must be set before this
  // call.
  LayoutAxisTitle(area, false, 1, chart);
  EXPECT_EQ(title.label.rect.right, 10 - 10);
  // The placement is still 1 here, so missing text alone is enough to empty the rectangle, and the
  // one from the previous layout must not linger.
  title.title.reset();
  LayoutAxisTitle(area, false, 1, chart);
  EXPECT_TRUE(title.label.rect.IsEmpty());
}

// A label or title block pushes the margin on its own side only: below (1) or above (2) an
// upright chart, left (1) or right (2) of a horizontal one; other placements push nothing.
TEST(ChartParts, ALabelBlockExtendsTheMarginOnItsOwnSide) {
  const ChartArea area;
  const Rect plot{20, 20, 120, 300};
  LabelBlock block;
  // The block sticks out of the plot on all four sides, so a push on a wrong side would show.
  // Placement 1 moves the bottom from 120 to 140 on an upright chart, but the left edge from 20 to
  // 10 on a horizontal one.
  block.rect = {5, 10, 140, 310};
  struct Case {
    bool horizontal;
    uint8_t placement;
    Rect extended;
  } const cases[] = {
      {false, 0, plot},
      {false, 1, {20, 20, 140, 300}},
      {false, 2, {5, 20, 120, 300}},
      {false, 3, plot},
      {true, 0, plot},
      {true, 1, {20, 10, 120, 300}},
      {true, 2, {20, 20, 120, 310}},
      {true, 3, plot},
  };
  for (const Case& c : cases) {
    block.placement = c.placement;
    // The call grows the rectangle in place, so each case needs a new copy of the plot.
    Rect r = plot;
    ExtendMarginsForBlock(area, c.horizontal, block, r);
    EXPECT_EQ(r, c.extended) << c.horizontal << " " << int(c.placement);
  }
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
  // Squares are centred on the corners and edge midpoints. The one at (20, 20) covers 17 to 23
  // both ways, so 17 is black and 16 stays white; the bottom midpoint is (100, 120), with its last
  // row at 123.
  EXPECT_EQ(canvas.At(17, 17), kBlackPixel);
  EXPECT_EQ(canvas.At(16, 17), kWhitePixel);
  EXPECT_EQ(canvas.At(100, 123), kBlackPixel) << "the bottom midpoint";
}

// Each part class finds its own pen, fill and text in the record, by its index; an index that the
// class does not have finds nothing, and the change is refused.
TEST(ChartParts, EachPartClassChangesItsOwnAttributes) {
  ChartArea area;
  using Part = Chart2DPart;
  // An empty function means that the class has no such attribute at this index, and the setter
  // must return 0. Grid pens are interleaved: major 0 and 1 use grids[1] and grids[3], minor 1
  // uses grids[2]. Data labels count series from 1, so index 2 reaches labelFills[1] and 0 is
  // refused, whereas titles, axis labels and grids count from 0.
  struct Case {
    const char* what;
    int16_t partClass, index;
    std::function<PenAttributes*(Part&)> pen;
    std::function<FillAttributes*(Part&)> fill;
    std::function<TextAttributes*(Part&)> text;
  } const cases[] = {
      {"first axis title", kPartAxisTitle, 0, {}, {},
       [](Part& p) { return &p.titles[0].label.text; }},
      {"second axis title", kPartAxisTitle, 1, {}, {},
       [](Part& p) { return &p.titles[1].label.text; }},
      {"a third axis title", kPartAxisTitle, 2, {}, {}, {}},
      {"second axis labels", kPartAxisLabels, 1, {}, {}, [](Part& p) { return &p.labels[1].text; }},
      {"category major grid", kPartMajorGrid, 0, [](Part& p) { return &p.grids[1].pen; }, {}, {}},
      {"value major grid", kPartMajorGrid, 1, [](Part& p) { return &p.grids[3].pen; }, {}, {}},
      {"value minor grid", kPartMinorGrid, 1, [](Part& p) { return &p.grids[2].pen; }, {}, {}},
      {"a third minor grid", kPartMinorGrid, 2, {}, {}, {}},
      {"second series' data labels", kPartDataLabels, 2, {},
       [](Part& p) { return &p.labelFills[1]; }, [](Part& p) { return &p.labelTexts[1]; }},
      {"data labels of series 0", kPartDataLabels, 0, {}, {}, {}},
  };
  PenAttributes wide;
  wide.width = 2048;
  FillAttributes red;
  red.colour = 0xFF000000;
  const ExternalTextAttributes big{.size = 24};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChartRecord chart = TwoSeriesChart();
    Part& part = std::get<Part>(chart.part);
    // Data labels of series 2 need a second row in both vectors to be found. The resizing comes
    // before the copy below, so that it does not count as a change.
    part.labelFills.resize(2);
    part.labelTexts.resize(2);
    const Part before = part;
    // A setter returns the mask bits that it applied, so the return value tells a change from a
    // refusal.
    EXPECT_EQ(SetPartPenAttributes(area, c.partClass, c.index, kPenChangeWidth, wide, chart),
              c.pen ? kPenChangeWidth : 0);
    EXPECT_EQ(SetPartFillAttributes(area, c.partClass, c.index, kFillChangeColour, red, chart),
              c.fill ? kFillChangeColour : 0);
    EXPECT_EQ(SetPartTextAttributes(area, c.partClass, c.index, kTextChangeSize, big, chart),
              c.text ? kTextChangeSize : 0);
    if (c.pen) {
      EXPECT_EQ(c.pen(part)->width, 2048);
    }
    if (c.fill) {
      EXPECT_EQ(c.fill(part)->colour, 0xFF000000u);
    }
    if (c.text) {
      EXPECT_EQ(c.text(part)->size, 24);
    }
    // Comparing the whole part catches a setter that returns 0 but has already written to some
    // other slot.
    if (!c.pen && !c.fill && !c.text) {
      EXPECT_EQ(part, before);
    }
  }
}

// A shade change makes a pen or a fill a shade (kind 1) of the given darkness; a pattern change
// wins over it. With no change kept, there is nothing to undo.
TEST(ChartParts, ShadeChangesMakeShades) {
  ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  EXPECT_FALSE(UndoPartAttributeChange(area, chart)) << "nothing kept";
  Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  // Both start as kind 2 so that the switch to kind 1 is visible.
  part.plotFrame.kind = 2;
  part.plotBackground.kind = 2;
  PenAttributes shadedPen;
  shadedPen.SetShade(7500);
  ASSERT_NE(SetPartPenAttributes(area, kPartPlot, 0, kPenChangeShade, shadedPen, chart), 0);
  EXPECT_EQ(part.plotFrame.kind, 1);
  EXPECT_EQ(part.plotFrame.Shade(), 7500);
  FillAttributes shadedFill;
  // A shade is held in the first two pattern bytes, high byte first: 0x13 and 0x88 make 0x1388,
  // which is 5000. The third byte is there to show that a shade change does not copy it.
  shadedFill.pattern = {0x13, 0x88, 0xAA};
  ASSERT_NE(SetPartFillAttributes(area, kPartPlot, 0, kFillChangeShade, shadedFill, chart), 0);
  EXPECT_EQ(part.plotBackground.kind, 1);
  EXPECT_EQ(part.plotBackground.Shade(), 5000);
  EXPECT_EQ(part.plotBackground.pattern[2], 0) << "only the shade's two bytes";
  // With both flags set, the kind and the whole pattern come from the change, third byte included,
  // and no shade is forced.
  shadedFill.kind = 2;
  ASSERT_NE(SetPartFillAttributes(area, kPartPlot, 0, kFillChangeShade | kFillChangePattern,
                                  shadedFill, chart),
            0);
  EXPECT_EQ(part.plotBackground.kind, 2);
  EXPECT_EQ(part.plotBackground.pattern, shadedFill.pattern);
}

// The marks of a selected part: handle squares round its rectangle, two at the ends of an axis
// (across a wide one, down a tall one), none for a part without marks of its own.
TEST(ChartParts, EachSelectedPartIsMarkedAtItsRectangle) {
  ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  chart.plot = {20, 20, 120, 180};
  chart.legend.shown = 1;
  chart.legend.rect = {10, 10, 40, 60};  // from the plot's top-left
  Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  part.labels[1].rect = {30, 10, 80, 40};
  part.titles[0].label.rect = {120, 60, 150, 140};
  // The rectangle is 160 wide and 6 high, so the axis counts as wide. Its marks sit at the left
  // and right ends at mid-height, (117 + 123) / 2 = 120.
  part.axes[0].hitRect = {117, 20, 123, 180};
  constexpr int kSquare = 7 * 7;
  struct Case {
    const char* what;
    int32_t part;
    int squares;
    Point marked;  // the centre of one square
  } const cases[] = {
      {"the legend", MakePartId(kPartLegend, 0), 8, {30, 30}},
      {"the value labels", MakePartId(kPartAxisLabels, 1), 8, {10, 30}},
      {"the category title", MakePartId(kPartAxisTitle, 0), 8, {140, 150}},
      {"the category axis", MakePartId(kPartAxis, 0), 2, {180, 120}},
      {"a series", MakePartId(kPartSeries, 1), 0, {}},
      {"a third title", MakePartId(kPartAxisTitle, 2), 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The drawing call is not handed a canvas, so this one must exist before it. A new one for
    // each case keeps the previous part's squares out of the count.
    const TestCanvas canvas(200, 160);
    chart.selectedPart = c.part;
    DrawPartSelectionMarks(area, false, chart);
    EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, kBlackPixel), c.squares * kSquare);
    if (c.squares) {
      EXPECT_EQ(canvas.At(c.marked.h, c.marked.v), kBlackPixel);
    }
  }
}

// The legend's places beside the plot, and label blocks on either side of what they label.
TEST(ChartParts, LegendsAndLabelBlocksTakeTheirPlaces) {
  const ChartArea area;
  // The legend is 40 wide and 60 high. Places outside the plot keep a gap of 5, so left is 20 - 40
  // - 5 = -25; a negative position is kept, not pulled back into view. Places inside align with
  // the plot's own edges, as in 120 - 60 for the bottom.
  struct LegendCase {
    uint8_t horizontal, vertical;
    Point topLeft;  // on the screen
  } const legends[] = {
      {1, 1, {20 - 40 - 5, 20 - 60 - 5}},   // left, above
      {2, 2, {20 + (280 - 40) / 2, 20}},   // centred, at the top
      {3, 4, {305, 120 - 60}},             // right, at the bottom
      {1, 5, {-25, 125}},                  // left, below
      {2, 9, {20 + (280 - 40) / 2, 20}},   // an unknown vertical place keeps the top
      {9, 2, {20, 20}},                    // an unknown horizontal place keeps the left
  };
  for (const LegendCase& c : legends) {
    ChartRecord chart = TwoSeriesChart();
    chart.legend.rect = {0, 0, 60, 40};
    chart.legend.horizontalPlace = c.horizontal;
    chart.legend.verticalPlace = c.vertical;
    PlaceLegend(area, chart.plot, chart);
    EXPECT_EQ(GetLegendScreenRect(area, chart).TopLeft(), c.topLeft)
        << int(c.horizontal) << " " << int(c.vertical);
    EXPECT_EQ(GetLegendScreenRect(area, chart).Width(), 40);
  }

  // The gap is 4. The side routine moves only h: placement 1 ends at 100 - 4 = 96, placement 2
  // starts at 300 + 4 = 304. The end routine moves only v: 204 below, or ending at 96 above.
  // Placement 0 folds the moved dimension to zero, and 3 keeps the given rectangle.
  const Rect reference{100, 100, 200, 300}, given{0, 0, 20, 30};
  struct BlockCase {
    uint8_t placement;
    Rect side, end;
  } const blocks[] = {
      {0, {0, 0, 20, 0}, {0, 0, 0, 30}},
      {1, {0, 66, 20, 96}, {204, 0, 224, 30}},
      {2, {0, 304, 20, 334}, {76, 0, 96, 30}},
      {3, given, given},
  };
  for (const BlockCase& c : blocks) {
    LabelBlock block;
    block.placement = c.placement;
    PlaceLabelRectSide(area, 4, block, given, reference);
    EXPECT_EQ(block.rect, c.side) << int(c.placement);
    // The block still holds the side result, but the new rectangle must come from `given` alone.
    PlaceLabelRectEnd(area, 4, block, given, reference);
    EXPECT_EQ(block.rect, c.end) << int(c.placement);
  }
}

// Which items of the part menu a selected part enables, in 2D and in 3D.
TEST(ChartParts, TheMenuMasksFollowTheSelectedPart) {
  const ChartArea area;
  ChartRecord chart = TwoSeriesChart();
  // Without the base, both columns leave the same low bits: 0x3E0 for the plot and a series, 0x3EF
  // for the legend, 0x380 for a minor grid, 0x00F for axis labels and titles, and none without a
  // part.
  struct Case {
    int16_t partClass;
    int32_t mask2D, mask3D;
  } const cases[] = {
      {kPartPlot, 0x2F6DBE0, 0x2BFFBE0},      {kPartSeries, 0x2F6DBE0, 0x2BFFBE0},
      {kPartLegend, 0x2F6DBEF, 0x2BFFBEF},    {kPartMinorGrid, 0x2F6DB80, 0x2BFFB80},
      {kPartAxisLabels, 0x2F6D80F, 0x2BFF80F}, {kPartAxisTitle, 0x2F6D80F, 0x2BFF80F},
      {kPartNone, 0x2F6D800, 0x2BFF800},
  };
  for (const Case& c : cases) {
    // Index 1 is used even for the plot and for no part: the class decides the mask.
    chart.selectedPart = MakePartId(c.partClass, 1);
    EXPECT_EQ(PartMenuMask2D(area, chart), c.mask2D) << c.partClass;
    EXPECT_EQ(PartMenuMask3D(area, chart), c.mask3D) << c.partClass;
  }
}

}  // namespace
}  // namespace zq

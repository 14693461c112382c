/*
 * Checks the frame of a 2D chart: its grids, axes, ticks, labels and titles, and the layout that
 * places them around the plot. Most tests call the frame functions directly on a record filled in
 * by hand, whose round geometry lets each expected pixel be worked out; one goes through the chart
 * commands and reads the lines of the resulting picture. Drawing is judged by runs of ink, bounds
 * of ink or single pixels on a blank canvas, and layout by the positions and rectangles left in
 * the record's Chart2DPart.
 */
#include "chartengine/kinds2d/chart_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart/objects/chart_objects.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/kinds2d/frame_layout.h"
#include "chartengine/parts/chart_parts.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "support/chart/chart_data.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// A column-like record: `categories` categories and `series` series over a 300 x 200 plot,
// values 0..100 in steps of 10 (minor 2), every grid shown.
ChartRecord FrameChart(int categories, int series) {
  ChartRecord chart;
  // The order is top, left, bottom, right, so values run up from 220 and categories run right from
  // 40.
  chart.plot = {20, 40, 220, 340};
  std::vector<double> names;
  for (int k = 1; k <= categories; ++k) names.push_back(k);
  chart.categories = test::Reals(names);
  for (int s = 0; s < series; ++s) {
    ChartSeries one;
    one.values = test::Reals(std::vector<double>(size_t(categories), 50.0 + s));
    chart.series.push_back(one);
  }
  chart.axisMinimum = 0;
  chart.axisMaximum = 100;
  chart.majorStep = 10;
  chart.minorStep = 2;
  // A hundred units at 2 pixels each fill the plot's height of 200; major lines are then 20 pixels
  // apart and minor ones 4.
  chart.pixelsPerUnit = 2;
  auto& part = std::get<Chart2DPart>(chart.part);
  for (GridRecord& grid : part.grids) grid.shown = 1;
  return chart;
}

// The runs of ink along a row (or column) of the canvas.
int InkRuns(const TestCanvas& canvas, bool alongRow, int at, int from, int to) {
  // A run starts where ink follows white, so a line several pixels thick counts once, and lines
  // that touch count as one. The end of the range is not included.
  int runs = 0;
  bool inside = false;
  for (int k = from; k < to; ++k) {
    const bool ink = (alongRow ? canvas.At(k, at) : canvas.At(at, k)) != kWhitePixel;
    if (ink && !inside) ++runs;
    inside = ink;
  }
  return runs;
}

TEST(ChartFrame, GridsWalkTheirSteps) {
  // A linear axis from 0 to 100 has 100 / 10 + 1 = 11 major lines and 100 / 2 + 1 = 51 minor ones.
  // Two decades have 2 x 9 + 1 = 19 minor lines and 3 major ones. Four category slots have 5
  // edges, and split among three series 4 x 3 + 1 = 13. On ticks, each of the four categories has
  // its own line, there is no minor grid, and a single category has no line at all.
  struct Case {
    const char* what;
    int categories, series;
    bool onTicks, valueGrid, logarithmic;
    int grid, lines;
  } const cases[] = {
      {"value major", 4, 3, false, true, false, 1, 11},
      {"value minor", 4, 3, false, true, false, 0, 51},
      {"log minor 0..2", 4, 3, false, true, true, 0, 19},
      {"log major 0..2", 4, 3, false, true, true, 1, 3},
      {"category major", 4, 3, false, false, false, 1, 5},
      {"category minor", 4, 3, false, false, false, 0, 13},
      {"on ticks major", 4, 3, true, false, false, 1, 4},
      {"on ticks minor", 4, 3, true, false, false, 0, 0},
      {"one category on ticks", 1, 1, true, false, false, 1, 0},
  };
  for (const Case& c : cases) {
    const TestCanvas canvas(400, 260);
    ChartArea area;
    ChartRecord chart = FrameChart(c.categories, c.series);
    std::get<Chart2DPart>(chart.part).categoriesOnTicks = c.onTicks;
    if (c.logarithmic) {
      chart.scaleKind = kScaleLogarithmic;
      // On a logarithmic scale the axis limits are powers of ten: 0 to 2 stands for 1 to 100, and
      // 2 units of 100 pixels fill the same height of 200.
      chart.axisMaximum = 2;
      chart.pixelsPerUnit = 100;
    }
    if (c.valueGrid) {
      DrawValueGridV(area, GridMode::kDraw, 0, nullptr, c.grid, chart);
      // Value lines are horizontal and are counted down a column of the canvas; category lines,
      // below, are counted along a row.
      EXPECT_EQ(InkRuns(canvas, false, 190, 0, 260), c.lines) << c.what;
    } else {
      DrawCategoryGridV(area, GridMode::kDraw, 0, nullptr, c.grid, chart);
      EXPECT_EQ(InkRuns(canvas, true, 100, 0, 400), c.lines) << c.what;
    }
  }
}

// The ends of the lines that a picture draws, as a port is asked to draw them; not the returns
// to the port's origin that come between its elements.
struct LineEnds : DrawProcs {
  void LineProc(Point to) override {
    if (to != Point{}) ends.push_back(to);
  }
  std::vector<Point> ends;
};

// A column chart made by the commands, its value axis turned logarithmic: each grid that the
// grid command shows adds the lines of its decades to the chart's picture, before the rest: the
// minor one the factors 1 to 9 of each decade, closer together up the decade, and the major one
// the decades alone.
TEST(ChartFrame, ALogarithmicValueAxisDrawsItsGridsByDecades) {
  test::StartedChart chart;
  const ObjectId area = chart.NewArea();
  DrawObject* object = chart.NewChart(area, kChartColumn);
  ASSERT_NE(object, nullptr);
  ChartRecord& record = *ChartOf(*object);
  // The chart is computed again on its new scale by a label command that changes nothing.
  record.scaleKind = kScaleLogarithmic;
  chart.Command(31,
                {int32_t(area), object->id, 0, int16_t(-1), int16_t(-1), std::monostate{}, 65535});
  ASSERT_EQ(chart.LastError(), 0);
  // The values 1 to 6 span the decade from 1 to 10.
  ASSERT_EQ(record.axisMinimum, 0);
  ASSERT_EQ(record.axisMaximum, 1);
  // Has the commands make the picture, then plays it back into a port whose drawing procedures are
  // replaced, so that the line ends are collected in their drawing order. With no picture the list
  // is empty.
  const auto pictureLines = [&] {
    ChartCommandArguments picture{{int32_t(area), int32_t(-3)}};
    chart.Command(kObjectsPictureSelector, picture);
    EXPECT_EQ(chart.LastError(), 0);
    LineEnds lines;
    Port port;
    const ScopedPort current(&port);
    const ScopedDrawProcs procs(&lines);
    if (picture.resultHandle)
      TbxDrawPicture(*picture.resultHandle, PictureFrame(*picture.resultHandle));
    return lines.ends;
  };
  const auto showGrid = [&](int16_t grid, bool shown) {
    chart.Command(32, {int32_t(area), object->id, 2, grid, int16_t(shown)});
    EXPECT_EQ(chart.LastError(), 0);
  };
  for (const int16_t grid : {0, 1}) showGrid(grid, false);
  // The lines drawn with both grids hidden. What a shown grid adds to this number is its own, and
  // as grids are drawn first, its lines are at the start of the list.
  const size_t bare = pictureLines().size();
  struct Case {
    int16_t grid;
    size_t lines;
  };
  // The minor grid has nine factors and the line that starts the next decade; the major grid has
  // just the two decades.
  for (const Case c : {Case{0, 9 + 1}, Case{1, 1 + 1}}) {
    showGrid(c.grid, true);
    const std::vector<Point> ends = pictureLines();
    ASSERT_EQ(ends.size() - bare, c.lines) << "grid " << c.grid;
    // Each line lies the logarithm of its factor up from the first, the next decade a whole unit.
    const int lastFactor = c.grid == 0 ? 9 : 1;
    for (size_t k = 1; k < c.lines; ++k) {
      // For the minor grid, k = 1 is the factor 2, log10(2) = 0.301 of a decade up, k = 8 is the
      // factor 9 at 0.954, and k = 9 is the next decade at 1. For the major grid k = 1 is already
      // the next decade.
      const double units = k <= size_t(lastFactor) - 1 ? std::log10(double(k + 1)) : 1.0;
      EXPECT_EQ(ends[0].v - ends[k].v, int(std::trunc(record.pixelsPerUnit * units))) << k;
    }
    // Hides the grid again, so that the next case is compared with the same bare count.
    showGrid(c.grid, false);
  }
}

TEST(ChartFrame, HostileStepsEndTheirWalks) {
  // None of these steps can carry a walk to the maximum: 0 stands still, -5 goes the wrong way,
  // 1e-300 is far too small to get there, and a comparison with NaN is false. There is nothing to
  // expect but that each call returns, on the linear scale and on the date scale.
  for (const double step : {0.0, -5.0, 1e-300, std::nan("")}) {
    const TestCanvas canvas(400, 260);
    ChartArea area;
    ChartRecord chart = FrameChart(3, 1);
    chart.majorStep = step;
    DrawValueGridV(area, GridMode::kDraw, 0, nullptr, 1, chart);
    chart.scaleKind = kScaleDate;
    DrawValueGridV(area, GridMode::kDraw, 0, nullptr, 1, chart);
  }
}

TEST(ChartFrame, AReversedValueAxisStartsAtTheTop) {
  const TestCanvas canvas(400, 260);
  ChartArea area;
  ChartRecord chart = FrameChart(3, 1);
  // The line for 50 lies 50 x 2 = 100 pixels below the top edge at 20, which gives the 120 checked
  // below. With a maximum of 100 the lines would reach the bottom edge whichever way the axis ran.
  chart.axisMaximum = 55;  // the last line at 110 pixels from the start
  auto& part = std::get<Chart2DPart>(chart.part);
  part.axes[1].reversed = 1;
  DrawValueGridV(area, GridMode::kDraw, 0, nullptr, 1, chart);
  EXPECT_NE(canvas.At(190, 20), kWhitePixel) << "the minimum at the top";
  EXPECT_NE(canvas.At(190, 120), kWhitePixel);
  EXPECT_EQ(canvas.At(190, 219), kWhitePixel) << "nothing at the bottom";
}

TEST(ChartFrame, AxesStayInsideThePlot) {
  ChartArea area;
  ChartRecord chart = FrameChart(4, 1);
  auto& part = std::get<Chart2DPart>(chart.part);
  // Both crossings are out of range on purpose: each axis must be held at the nearest edge of the
  // plot. The record keeps the crossing as given; only the axis position is limited.
  part.crossingCategory = 9;  // beyond the last of 4
  part.crossingValue = -50;   // below the minimum
  PlaceValueAxisV(area, chart);
  PlaceCategoryAxisV(area, chart);
  EXPECT_EQ(part.axes[1].position, 340) << "the far edge";
  // The axis can be hit 3 pixels to either side of its line at 340, over the whole height of the
  // plot.
  EXPECT_EQ(part.axes[1].hitRect, (Rect{20, 337, 220, 343}));
  EXPECT_EQ(part.axes[0].position, 220) << "the plot's bottom";
  part.crossingCategory = 3;
  part.crossingValue = 50;
  PlaceValueAxisV(area, chart);
  PlaceCategoryAxisV(area, chart);
  // Category 3 has two slots before it, each 300 / 4 = 75 pixels wide, so the axis is at the
  // slot's near edge.
  EXPECT_EQ(part.axes[1].position, 40 + 150);
  // The value 50 at 2 pixels per unit is 100 pixels up from the bottom.
  EXPECT_EQ(part.axes[0].position, 220 - 100);
  // In the lying frame the categories run up the side, where a slot is 200 / 4 = 50 pixels high.
  PlaceValueAxisH(area, chart);
  EXPECT_EQ(part.axes[1].position, 220 - 100) << "two of four slots up the side";
}

TEST(ChartFrame, GridsAreHitWithinTwoPixels) {
  ChartArea area;
  ChartRecord chart = FrameChart(4, 1);
  int16_t partClass = 0, index = -1;
  // Major value lines every 20 pixels up from 220; category edges every 75 from 40.
  EXPECT_TRUE(HitTestChartGridV(area, partClass, index, {100, 202}, chart));
  // The point at 202 is 2 pixels from the major line of the value 10, at 220 - 20 = 200. Index 1
  // is the value axis and 0 the category axis.
  EXPECT_EQ(partClass, kPartMajorGrid);
  EXPECT_EQ(index, 1);
  // 197 is 3 pixels from the major line at 200, just too far, but only 1 from the minor line of
  // the value 12.
  EXPECT_TRUE(HitTestChartGridV(area, partClass, index, {100, 197}, chart));
  EXPECT_EQ(partClass, kPartMinorGrid) << "a minor line at 196";
  // Hides the minor value grid, whose line at 204 would otherwise be hit from 203.
  std::get<Chart2DPart>(chart.part).grids[2].shown = 0;
  EXPECT_TRUE(HitTestChartGridV(area, partClass, index, {117, 203}, chart));
  EXPECT_EQ(partClass, kPartMajorGrid);
  EXPECT_EQ(index, 0) << "the category line at 115";
  // 10 pixels from the category line at 115 and 5 from the value line at 200; the hidden minor
  // line at 196 must not count.
  EXPECT_FALSE(HitTestChartGridV(area, partClass, index, {105, 195}, chart));
  EXPECT_EQ(partClass, kPartMajorGrid) << "a miss leaves the part as it was";
  EXPECT_EQ(index, 0);
  // A grid's own hit test starts from no hit, whatever the flag held.
  bool hit = true;
  // In this mode the number after the mode is the position to test, and the answer goes to the
  // flag; when drawing, both are idle. The flag is true beforehand, so the call has to clear it.
  DrawValueGridV(area, GridMode::kHitTest, 195, &hit, 1, chart);
  EXPECT_FALSE(hit) << "no major line near 195";
  DrawValueGridV(area, GridMode::kHitTest, 201, &hit, 1, chart);
  EXPECT_TRUE(hit) << "the major line at 200";
}

TEST(ChartFrame, MarkingTwiceLeavesNothing) {
  const TestCanvas canvas(400, 260);
  ChartArea area;
  ChartRecord chart = FrameChart(4, 1);
  // Marking is its own undo: a second call with the same grid takes the marks away without the
  // chart being drawn again. The pixel checked is the left end of the line for the value 0.
  MarkChartGridV(area, 1, 1, chart);
  EXPECT_EQ(canvas.At(40, 220), kBlackPixel);
  MarkChartGridV(area, 1, 1, chart);
  EXPECT_EQ(InkBounds(canvas.portBits), Rect{});
}

TEST(ChartFrame, TicksSpanByStyle) {
  const ChartArea area;
  struct Case {
    uint8_t style;
    bool lying;
    int start, end;
  } const cases[] = {{kTicksInside, false, 100, 104},
                     {kTicksOutside, false, 96, 100},
                     {kTicksAcross, false, 97, 103},
                     {kTicksInside, true, 96, 100},
                     {kTicksOutside, true, 100, 104}};
  // The axis is at 100. Inside and outside ticks are 4 pixels long, and a tick across reaches 3 to
  // each side. Inside means to the right of an upright axis but above a lying one, where
  // coordinates get smaller, so the two swap ends.
  for (const Case& c : cases) {
    int start = 0, end = 0;
    GetTickExtent(area, c.style, 100, 1, start, end, c.lying);
    EXPECT_EQ(start, c.start) << int(c.style) << c.lying;
    EXPECT_EQ(end, c.end) << int(c.style) << c.lying;
  }
}

// Category labels of the given widths: "n" repeated.
ChartRecord LabelledChart(int categories, int plotWidth) {
  ChartRecord chart = FrameChart(categories, 1);
  chart.plot = {20, 40, 220, 40 + plotWidth};
  std::vector<std::string> names;
  for (int k = 1; k <= categories; ++k) names.push_back("Category " + std::to_string(k));
  chart.categories = test::Texts(std::vector<std::string_view>(names.begin(), names.end()));
  // Has the label code work out the interval itself; a test that wants a fixed one clears this and
  // sets categoryInterval.
  chart.autoCategoryInterval = 1;
  return chart;
}

TEST(FrameLayout, TheAutomaticIntervalKeepsLabelsApart) {
  test::ChartTestHost host;
  const TestCanvas canvas(400, 260);
  ChartArea area;
  ChartRecord one = LabelledChart(1, 300);
  Rect united;
  // With false the labels are only measured: their common bounds come back in the rectangle, here
  // those of one label.
  DrawCategoryLabelsV(area, false, united, one);
  const int widest = united.Width();  // "Category 1"
  ASSERT_GT(widest, 0);
  // Room for 3 labels among 1000 categories would need an interval of over 300, which is held at
  // 255, the most a uint8_t can take. Room for 7 among 20 gives 20 / 7 + 1 = 3. Five labels in a
  // room for 7 are all drawn.
  struct Case {
    int categories, plotWidth;
    uint8_t interval;
  } const cases[] = {{1000, 3 * widest, 255}, {20, 7 * widest + 5, 20 / 7 + 1}, {5, 7 * widest, 1}};
  for (const Case& c : cases) {
    ChartRecord chart = LabelledChart(c.categories, c.plotWidth);
    // Wider labels than "Category 1" would change the widest: keep every name as wide.
    chart.categories =
        test::Texts(std::vector<std::string_view>(size_t(c.categories), "Category 1"));
    EXPECT_EQ(DrawCategoryLabelsV(area, false, united, chart), c.interval) << c.categories;
  }
}

TEST(FrameLayout, AnIntervalOfThreeOfEightDrawsOneFourAndEight) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = LabelledChart(8, 400);
  chart.autoCategoryInterval = 0;
  chart.categoryInterval = 3;
  chart.categories = test::Texts({"1", "2", "3", "4", "5", "6", "7", "8"});
  auto& labels = std::get<Chart2DPart>(chart.part).labels[0];
  labels.rect = {230, 40, 250, 440};
  // A slot is 50 pixels, and each label is centred in its own.
  const TestCanvas canvas(500, 260);
  Rect united;
  DrawCategoryLabelsV(area, true, united, chart);
  SaveScreenshot(canvas.portBits, "chart_category_interval");
  for (int k = 1; k <= 8; ++k) {
    const Rect slot{230, 40 + (k - 1) * 50, 250, 40 + k * 50};
    // Any pixel that is not white makes the slot count as drawn.
    const bool drawn =
        CountPixels(canvas.portBits, slot, kWhitePixel) < slot.Width() * slot.Height();
    // Steps of three would give 1, 4 and 7, but the last category always has its label, and 7,
    // next to it, gives way to 8.
    EXPECT_EQ(drawn, k == 1 || k == 4 || k == 8) << k;
  }
}

TEST(FrameLayout, StaggeredLabelsAlternateRows) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = LabelledChart(6, 300);
  chart.categories = test::Texts({"a", "b", "c", "d", "e", "f"});
  auto& labels = std::get<Chart2DPart>(chart.part).labels[0];
  // This arrangement staggers the labels over two rows.
  labels.arrangement = 4;
  labels.rect = {230, 40, 250, 340};
  const TestCanvas canvas(400, 280);
  Rect united;
  DrawCategoryLabelsV(area, true, united, chart);
  // The two cut-outs are the first two slots, 300 / 6 = 50 pixels wide, over the same rows, so the
  // tops of their ink can be compared directly.
  const Rect first = InkBounds(PixelBuffer(canvas.portBits, {0, 40, 280, 90}).Bits());
  const Rect second = InkBounds(PixelBuffer(canvas.portBits, {0, 90, 280, 140}).Bits());
  EXPECT_GT(first.top, second.top) << "label 1 a line lower than label 2";
}

TEST(FrameLayout, OverlappingValueLabelsEndTheWalk) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = FrameChart(3, 1);
  // A major step of 10 units is then 10 x 0.5 = 5 pixels, less than a line of text, so the second
  // label already runs into the first.
  chart.pixelsPerUnit = 0.5;  // labels 5 pixels apart
  auto& labels = std::get<Chart2DPart>(chart.part).labels[1];
  labels.rect = chart.plot;
  bool overlap = false;
  Rect united;
  IgnoreError(DrawValueAxisLabelsV(area, 0, &overlap, &united, chart));
  EXPECT_TRUE(overlap);
  // Two labels 5 pixels apart cover one line height and 5 pixels more.
  const int lineHeight = united.Height() - 5;
  EXPECT_LT(united.Height(), 2 * lineHeight) << "two labels only";
}

TEST(FrameLayout, AColumnFrameLaysOutAroundItsPlot) {
  test::ChartTestHost host;
  const TestCanvas canvas(420, 300);
  ChartArea area;
  ChartRecord chart = LabelledChart(4, 300);
  chart.dataMinimum = 0;
  // Layout works out the scale from the data: 87 goes up to the next major step, 90, in place of
  // the 100 that the record started with.
  chart.dataMaximum = 87;
  auto& part = std::get<Chart2DPart>(chart.part);
  part.titles[0].label.placement = 1;
  part.titles[0].title = Bytes{'Q', 'u', 'a', 'r', 't', 'e', 'r'};
  part.titles[1].label.placement = 1;
  part.titles[1].label.arrangement = 3;
  part.titles[1].title = Bytes{'S', 'a', 'l', 'e', 's'};
  // The plot starts further right than in the other tests, which leaves room for the value labels
  // and, outside them, the value title.
  chart.plot = {20, 70, 220, 370};
  LayoutChartFrameV(area, chart);
  EXPECT_EQ(chart.axisMaximum, 90);
  EXPECT_EQ(part.axes[1].position, 70);
  EXPECT_EQ(part.axes[0].position, 220);
  EXPECT_LT(part.labels[1].rect.right, 70 - 3) << "value labels left of the axis";
  EXPECT_GT(part.labels[0].rect.top, 220) << "category labels below";
  EXPECT_GT(part.titles[0].label.rect.top, part.labels[0].rect.bottom);
  EXPECT_LT(part.titles[1].label.rect.right, part.labels[1].rect.left);
  // Drawing comes after layout, and the checks below look for ink in the very rectangles that
  // layout has set.
  DrawChartFrameV(area, chart);
  SaveScreenshot(canvas.portBits, "chart_frame_vertical");
  EXPECT_FALSE(InkBounds(PixelBuffer(canvas.portBits, part.labels[1].rect).Bits()).IsEmpty());
  EXPECT_FALSE(InkBounds(PixelBuffer(canvas.portBits, part.titles[1].label.rect).Bits()).IsEmpty());
}

}  // namespace
}  // namespace zq

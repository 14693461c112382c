#include "forms/graphs/graph_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "platform/graphics/font.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/text_drawing.h"
#include "shell/settings/font_settings.h"
#include "support/screenshot.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

constexpr Rect kGraphRect{0, 0, 300, 460};

GraphRecord Sample(GraphKind kind) {
  GraphRecord record;
  record.kind = kind;
  for (const char* label : {"North", "South", "East", "West"}) record.labels.emplace_back(label);
  record.series = {{PString<21>("Apples"), {3, 7, 12, 5}},
                   {PString<21>("Pears"), {4, -2, 6, 8}},
                   {PString<21>("Plums"), {1, 3, 2, 9}}};
  return record;
}

class GraphTest : public testing::Test {
 protected:
  // The font that graphs measure their labels in.
  static void UseGraphFont() {
    TbxTextFont(ProgramFonts().defaultFont);
    TbxTextSize(ProgramFonts().defaultTextSize);
    TbxTextFace(kFacePlain);
  }
  // The width that the value scale's labels are given.
  static int LabelWidth() {
    UseGraphFont();
    return TbxTextWidth("WWWWWWW");
  }
  // Where the plot of a graph of one series stands in kGraphRect.
  static Rect PlotOfOneSeries(const GraphRecord& record) {
    const int labelWidth = LabelWidth();
    const ValueScale scale = ComputeValueScale(record, kGraphRect, labelWidth,
                                               TbxTextWidth(record.series[0].name.View()) + 30);
    return {25, labelWidth, 25 + scale.plotHeight, labelWidth + scale.plotWidth};
  }

  test::ToolResources resources;
};

TEST_F(GraphTest, TheValueAxisTakesWholeStepsAndNoneForAnEmptyRange) {
  GraphRecord record = Sample(GraphKind::kBars);
  record.series = {{PString<21>("One"), {3, 7, 12}}};
  record.labels.resize(3);
  const ValueScale scale = ComputeValueScale(record, kGraphRect, 60, 60);
  EXPECT_EQ(scale.minimum, 0) << "a minimum above 0 comes down to it";
  EXPECT_EQ(scale.axisRange, 15);
  EXPECT_DOUBLE_EQ(scale.pixelsPerUnit, 225.0 / 15);

  const AxisSteps steps = ComputeAxisSteps(12);
  EXPECT_EQ(steps.steps, 15);
  // Ticks a step apart when that is wide enough, else a fifth of the steps apart.
  for (const auto& [height, spacing] : {std::pair{300, 15}, {280, 70}}) {
    EXPECT_EQ(ComputeValueScale(record, {0, 0, height, 460}, 60, 60).tickSpacing, spacing)
        << height;
  }

  // A fixed range of no width, values that are no numbers, and a plot too low for a step.
  GraphRecord flat = record;
  flat.yAutoScale = false;
  flat.yMin = flat.yMax = 4;
  GraphRecord unnumbered = record;
  unnumbered.series[0].values = {std::nan(""), INFINITY, 1};
  for (const GraphRecord& each : {flat, unnumbered}) {
    EXPECT_EQ(ComputeValueScale(each, kGraphRect, 60, 60).tickSpacing, 0);
  }
  EXPECT_EQ(ComputeValueScale(record, {0, 0, 80, 460}, 60, 60).tickSpacing, 0);
  GraphRecord percent = record;
  percent.kind = GraphKind::kPercentBars;
  EXPECT_EQ(ComputeValueScale(percent, {0, 0, 90, 460}, 60, 60).tickSpacing, 0);
  for (const GraphRecord& each : {flat, unnumbered}) {
    TestCanvas canvas(460, 300);
    DrawChart(each, kGraphRect);  // the cross, and no endless tick loop
    EXPECT_EQ(canvas.At(230, 150), kBlackPixel);
  }
}

TEST_F(GraphTest, APieOfOneOneAndTwoIsAQuarterAQuarterAndAHalf) {
  GraphRecord record = Sample(GraphKind::kPie);
  record.labels.resize(4);
  record.series = {{PString<21>("Share"), {1, 1, -3, 2}}};
  const std::vector<PieSlice> slices = PieSlices(record);
  ASSERT_EQ(slices.size(), 3) << "no slice for a value below 0";
  EXPECT_EQ(slices[0].start, 0);
  EXPECT_EQ(slices[0].arc, 90);
  EXPECT_EQ(slices[1].start, 90);
  EXPECT_EQ(slices[1].arc, 90);
  EXPECT_EQ(slices[2].value, 3);
  EXPECT_EQ(slices[2].start, 180);
  EXPECT_EQ(slices[2].arc, 180);

  record.series[0].values = {0, 0, 0, 0};
  EXPECT_TRUE(PieSlices(record).empty());
  TestCanvas canvas(460, 300);
  DrawChart(record, kGraphRect);
  EXPECT_EQ(record.legendCells.size(), 4) << "the legend lists every value";
}

// Every kind, for the eye; the legend's cells are kept for the clicks of the palette editing.
TEST_F(GraphTest, EachKindIsDrawnWithItsLegend) {
  const std::pair<GraphKind, const char*> kinds[] = {{GraphKind::kBars, "bars"},
                                                     {GraphKind::kPercentBars, "percent_bars"},
                                                     {GraphKind::kStackedBars, "stacked"},
                                                     {GraphKind::kLines, "lines"},
                                                     {GraphKind::kStackedAreas, "areas"},
                                                     {GraphKind::kPoints, "points"},
                                                     {GraphKind::kPie, "pie"},
                                                     {GraphKind::kPictures, "pictures"}};
  for (const auto& [kind, name] : kinds) {
    GraphRecord record = Sample(kind);
    record.horizontalGrid = true;
    if (kind == GraphKind::kPie) record.series[0].values = {1, 1, 2, 4};
    if (kind == GraphKind::kPictures) record.legendCells = {Rect{1, 2, 3, 4}};
    TestCanvas canvas(460, 300);
    DrawChart(record, kGraphRect);
    SaveScreenshot(canvas.portBits, std::string("graph_") + name);
    EXPECT_NE(InkBounds(canvas.portBits), Rect{}) << name;
    if (kind == GraphKind::kPictures) {
      EXPECT_EQ(record.legendCells, std::vector<Rect>{Rect(1, 2, 3, 4)}) << "left alone";
    } else {
      const size_t cells = kind == GraphKind::kPie ? 4 : 3;
      ASSERT_EQ(record.legendCells.size(), cells) << name;
      const Rect& first = record.legendCells[0];
      EXPECT_EQ(first.Width(), 8) << name;
      EXPECT_LT(CountPixels(canvas.portBits, first, kWhitePixel), 64) << name << ": the swatch";
    }
  }
}

// Eight series have markers; a ninth is drawn without one, in the legend as on the plot.
TEST_F(GraphTest, SeriesPastTheEighthHaveNoMarker) {
  GraphRecord record = Sample(GraphKind::kPoints);
  while (record.SeriesCount() < 9) record.series.push_back({PString<21>("More"), {2, 4, 6, 8}});
  TestCanvas canvas(460, 300);
  DrawChart(record, kGraphRect);
  ASSERT_EQ(record.legendCells.size(), 9);
  const auto blank = [&](const Rect& cell) {
    return CountPixels(canvas.portBits, cell, kWhitePixel) == cell.Width() * cell.Height();
  };
  EXPECT_FALSE(blank(record.legendCells[7])) << "the eighth";
  EXPECT_TRUE(blank(record.legendCells[8])) << "the ninth";
}

// A category of the picture graph whose values are none of them positive takes no width: its
// label is not drawn, whatever it says, while the label of a category with values is.
TEST_F(GraphTest, APictureCategoryWithoutPositiveValuesHasNoRoomForItsLabel) {
  const auto inkWithLabel = [](int category, const char* label) {
    GraphRecord record = Sample(GraphKind::kPictures);
    for (auto& series : record.series) series.values[1] = -series.values[1];
    record.series[0].values[1] = 0;
    record.labels[category] = PString<21>(label);
    TestCanvas canvas(460, 300);
    DrawChart(record, kGraphRect);
    return kGraphRect.Width() * kGraphRect.Height() -
           CountPixels(canvas.portBits, kGraphRect, kWhitePixel);
  };
  EXPECT_EQ(inkWithLabel(1, "WWWW"), inkWithLabel(1, "")) << "the empty category";
  EXPECT_NE(inkWithLabel(0, "WWWW"), inkWithLabel(0, "")) << "a category with values";
}

TEST_F(GraphTest, AnXYGraphPlacesItsPointsByTheLabels) {
  GraphRecord record = Sample(GraphKind::kLines);
  record.xScaleAxis = true;
  record.verticalGrid = true;
  record.labelKind = LabelKind::kReal;
  record.labels = {PString<21>("1"), PString<21>("2"), PString<21>("4"), PString<21>("8")};
  const ValueScale scale = ComputeValueScale(record, kGraphRect, 60, 60);
  const XScale x = ComputeXScale(record, scale);
  EXPECT_EQ(x.minimum, 0);
  EXPECT_GT(x.pixelsPerUnit, 0);
  TestCanvas canvas(460, 300);
  DrawChart(record, kGraphRect);
  SaveScreenshot(canvas.portBits, "graph_xy");

  record.labels = {PString<21>("5"), PString<21>("5"), PString<21>("5"), PString<21>("5")};
  record.xAutoScale = false;
  record.xMin = record.xMax = 5;
  EXPECT_EQ(ComputeXScale(record, scale).pixelsPerUnit, 0) << "no width: no x scale";
}

// An x scale's vertical grid is a grey line from the plot's top down to its bottom at each of its
// ticks, and only when the graph asks for it.
TEST_F(GraphTest, AnXScaleDrawsItsVerticalGridOnlyWhenAskedTo) {
  const Pixel grey = RGBColor{0x8000, 0x8000, 0x8000}.ToPixel();
  for (const bool grid : {false, true}) {
    GraphRecord record = Sample(GraphKind::kPoints);
    record.series.resize(1);
    record.xScaleAxis = true;
    record.labelKind = LabelKind::kReal;
    record.labels = {PString<21>("1"), PString<21>("2"), PString<21>("4"), PString<21>("8")};
    record.verticalGrid = grid;
    const Rect plot = PlotOfOneSeries(record);
    TestCanvas canvas(460, 300);
    DrawChart(record, kGraphRect);
    // The tick at 8, the last of the scale, and no other after the one at the plot's left edge.
    std::vector<int> columns;
    for (int h = plot.left + 1; h < plot.right - 1; ++h) {
      if (canvas.At(h, plot.top + 1) == grey) columns.push_back(h);
    }
    if (!grid) {
      EXPECT_TRUE(columns.empty());
      continue;
    }
    ASSERT_EQ(columns.size(), 1u);
    const Rect line{plot.top, columns[0], plot.bottom - 1, columns[0] + 1};
    EXPECT_GE(CountPixels(canvas.portBits, line, grey), line.Height() - 12) << "but for a marker";
  }
}

// The legend of a lines or points graph shows each series' marker in its 8 by 8 cell: an oval,
// a frame, a cross from corner to corner, a plus through the middle, a filled oval, a filled
// square, and the cross and the plus framed.
TEST_F(GraphTest, EachSeriesHasItsOwnMarker) {
  GraphRecord record = Sample(GraphKind::kPoints);
  while (record.SeriesCount() < 8) record.series.push_back({PString<21>("More"), {2, 4, 6, 8}});
  TestCanvas canvas(460, 300);
  DrawChart(record, kGraphRect);
  ASSERT_EQ(record.legendCells.size(), 8);
  // Inked or not: a corner, the middle of the top edge, the middle of the top row but one, and
  // the middle; the cell's last column and row are 7.
  struct Marker {
    bool corner, topMiddle, belowTopMiddle, middle;
  };
  const Marker markers[] = {
      {false, true, false, false}, {true, true, false, false}, {true, false, false, true},
      {false, true, true, true},   {false, true, true, true},  {true, true, true, true},
      {true, true, false, true},   {true, true, true, true},
  };
  for (int series = 1; series <= 8; ++series) {
    const Rect& cell = record.legendCells[series - 1];
    const auto inked = [&](int h, int v) {
      return canvas.At(cell.left + h, cell.top + v) != kWhitePixel;
    };
    const Marker& marker = markers[series - 1];
    const std::string what = "series " + std::to_string(series);
    for (const auto& [h, v] : {std::pair(0, 0), {7, 0}, {0, 7}, {7, 7}})
      EXPECT_EQ(inked(h, v), marker.corner) << what << " at " << h << " " << v;
    EXPECT_EQ(inked(4, 0), marker.topMiddle) << what;
    EXPECT_EQ(inked(4, 1), marker.belowTopMiddle) << what;
    EXPECT_EQ(inked(4, 4), marker.middle) << what;
  }
}

// An x scale counts for lines and points graphs whose labels are numbers or dates; any other
// graph with one is drawn as without it.
TEST_F(GraphTest, OnlyLinesAndPointsOfNumberedLabelsTakeAnXScale) {
  const auto pixels = [](GraphKind kind, LabelKind labels, bool xScale) {
    GraphRecord record = Sample(kind);
    record.labels = {PString<21>("1"), PString<21>("2"), PString<21>("4"), PString<21>("8")};
    record.labelKind = labels;
    record.xScaleAxis = xScale;
    TestCanvas canvas(460, 300);
    DrawChart(record, kGraphRect);
    return PixelsAsText(canvas.portBits, kGraphRect);
  };
  struct Case {
    GraphKind kind;
    LabelKind labels;
    bool takesIt;
  };
  const Case cases[] = {
      {GraphKind::kLines, LabelKind::kReal, true},   {GraphKind::kPoints, LabelKind::kReal, true},
      {GraphKind::kLines, LabelKind::kText, false},  {GraphKind::kBars, LabelKind::kReal, false},
      {GraphKind::kStackedAreas, LabelKind::kReal, false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(pixels(test.kind, test.labels, true) != pixels(test.kind, test.labels, false),
              test.takesIt)
        << int(test.kind) << " " << int(test.labels);
  }
}

// A points graph marks each point of its first eight series on the plot, inside the plot's frame.
TEST_F(GraphTest, ThePointsOfAPointsGraphAreMarkedOnThePlot) {
  GraphRecord record = Sample(GraphKind::kPoints);
  record.series.resize(1);
  TestCanvas canvas(460, 300);
  const Rect plot = PlotOfOneSeries(record);
  DrawChart(record, kGraphRect);
  const Rect inside = plot.Inset(1);
  EXPECT_GT(inside.Width() * inside.Height() - CountPixels(canvas.portBits, inside, kWhitePixel),
            0);
}

// The plot of a picture graph stands 50 pixels from the left and 25 from the top, and under it
// each category has its tick, 4 pixels long.
TEST_F(GraphTest, EachCategoryOfAPictureGraphHasItsTick) {
  GraphRecord record = Sample(GraphKind::kPictures);
  TestCanvas canvas(460, 300);
  DrawChart(record, kGraphRect);
  constexpr int kPlotBottom = 300 - 70 + 25;
  EXPECT_EQ(canvas.At(50, 100), kBlackPixel) << "the plot's frame, 50 pixels from the left";
  EXPECT_EQ(canvas.At(49, 100), kWhitePixel);
  EXPECT_EQ(canvas.At(100, 25), kBlackPixel) << "and 25 from the top";
  EXPECT_EQ(canvas.At(100, 24), kWhitePixel);
  UseGraphFont();
  int widest = 0;
  for (const auto& series : record.series)
    widest = std::max(widest, TbxTextWidth(series.name.View()));
  const int right = 50 + kGraphRect.Width() - (widest + 40) - 50;
  EXPECT_EQ(canvas.At(right - 1, 100), kBlackPixel) << "its width what the legend leaves";
  EXPECT_EQ(canvas.At(right, 100), kWhitePixel);
  for (const int below : {1, 2}) {
    const Rect row{kPlotBottom + below, 0, kPlotBottom + below + 1, 460};
    EXPECT_EQ(460 - CountPixels(canvas.portBits, row, kWhitePixel), record.ValueCount()) << below;
  }
}

// A percent bar shares the category among its positive values alone, whatever their size: tenths
// draw as tens do, and a value of 0 or below draws nothing.
TEST_F(GraphTest, APercentBarIsDrawnFromThePositiveValuesAlone) {
  const auto pixels = [](std::vector<double> north, std::vector<double> south) {
    GraphRecord record = Sample(GraphKind::kPercentBars);
    record.labels.resize(2);
    for (size_t s = 0; s < record.series.size(); ++s)
      record.series[s].values = {north[s], south[s]};
    TestCanvas canvas(460, 300);
    DrawChart(record, kGraphRect);
    return PixelsAsText(canvas.portBits, kGraphRect);
  };
  const std::string drawn = pixels({2.5, 5, 0}, {1, 3, 0});
  EXPECT_NE(drawn, pixels({5, 2.5, 0}, {1, 3, 0})) << "the values show";
  const std::pair<std::vector<double>, std::vector<double>> alike[] = {
      {{0.25, 0.5, 0}, {0.1, 0.3, 0}},
      {{2.5, 5, -3}, {1, 3, -0.5}},
      {{25, 50, -0.25}, {10, 30, 0}},
  };
  for (const auto& [north, south] : alike)
    EXPECT_EQ(pixels(north, south), drawn) << north[0] << " " << north[2];
}

// The pictures of a picture graph fill its plot, at any size of its values.
TEST_F(GraphTest, APictureGraphDrawsItsPicturesInThePlot) {
  UseGraphFont();
  for (const double scale : {1.0, 1000.0}) {
    GraphRecord record = Sample(GraphKind::kPictures);
    int widest = 0;
    for (auto& series : record.series) {
      for (double& value : series.values) value = std::abs(value) * scale;
      widest = std::max(widest, TbxTextWidth(series.name.View()));
    }
    const Rect plot{25, 50, 300 - 70 + 25, 50 + kGraphRect.Width() - (widest + 40) - 50};
    TestCanvas canvas(460, 300);
    DrawChart(record, kGraphRect);
    const Rect inside = plot.Inset(1);
    EXPECT_GT(inside.Width() * inside.Height() - CountPixels(canvas.portBits, inside, kWhitePixel),
              inside.Width() * inside.Height() / 10)
        << scale;
  }
}

// Each slice of a pie takes the colours and the pattern of its value's row in the legend.
TEST_F(GraphTest, EachSliceOfAPieLooksLikeItsLegendSwatch) {
  GraphRecord record = Sample(GraphKind::kPie);
  record.labels.resize(3);
  record.series = {{PString<21>("Share"), {1, 1, 2}}};
  TestCanvas canvas(460, 300);
  const int sample = LabelWidth();
  int widest = 0;
  for (const auto& label : record.labels) widest = std::max(widest, TbxTextWidth(label.View()));
  const int avail = kGraphRect.Width() - 2 * sample - (widest + 30);
  const int radius = std::min(kGraphRect.Height() - 40, avail) / 2;
  const Point centre{sample + avail / 2, (kGraphRect.Height() - 40) / 2 + 20};
  DrawChart(record, kGraphRect);
  ASSERT_EQ(record.legendCells.size(), 3);

  const auto colours = [&](const Rect& area) {
    std::set<Pixel> seen;
    for (int v = area.top; v < area.bottom; ++v)
      for (int h = area.left; h < area.right; ++h) seen.insert(canvas.At(h, v));
    return seen;
  };
  // The middle of each slice, half way out: a quarter, a quarter and a half from the top.
  const double middles[] = {45, 135, 270};
  std::set<std::set<Pixel>> kinds;
  for (int slice = 0; slice < 3; ++slice) {
    const double angle = middles[slice] * std::numbers::pi / 180;
    const Point at{centre.h + int(std::sin(angle) * radius / 2),
                   centre.v - int(std::cos(angle) * radius / 2)};
    const std::set<Pixel> swatch = colours(record.legendCells[slice].Inset(1));
    EXPECT_EQ(colours(Rect::FromSize({at.h - 4, at.v - 4}, 8, 8)), swatch) << slice;
    kinds.insert(swatch);
  }
  EXPECT_EQ(kinds.size(), 3u) << "three swatches that differ";

  // Each value's label stands on its swatch's baseline, 4 pixels right of it.
  UseGraphFont();
  for (int row = 0; row < 3; ++row) {
    const Rect& cell = record.legendCells[row];
    Rect ink{};
    for (int v = cell.top - 3; v < cell.bottom + 3; ++v)
      for (int h = cell.right; h < kGraphRect.right; ++h)
        if (canvas.At(h, v) != kWhitePixel) ink = ink.Union({v, h, v + 1, h + 1});
    ASSERT_FALSE(ink.IsEmpty()) << row;
    EXPECT_NEAR(ink.left, cell.right + 4, 1) << row;
    EXPECT_LE(ink.right, cell.right + 4 + TbxTextWidth(record.labels[row].View()) + 1) << row;
  }
}

// A graph too low for one step of its value axis is a cross over its whole rectangle, from
// corner to corner both ways.
TEST_F(GraphTest, AGraphWithoutRoomForAStepIsACrossFromCornerToCorner) {
  GraphRecord record = Sample(GraphKind::kBars);
  const Rect low{0, 0, 80, 100};
  TestCanvas canvas(100, 80);
  DrawChart(record, low);
  const auto inked = [&](const Rect& area) {
    return area.Width() * area.Height() - CountPixels(canvas.portBits, area, kWhitePixel);
  };
  EXPECT_GT(inked({0, 0, 4, 4}), 0) << "from the upper left";
  EXPECT_GT(inked({0, 96, 4, 100}), 0) << "from the upper right";
  EXPECT_GT(inked({76, 0, 80, 4}), 0) << "to the lower left";
  EXPECT_GT(inked({76, 96, 80, 100}), 0) << "to the lower right";
  EXPECT_EQ(inked({0, 40, 4, 60}), 0) << "and nothing else at the top";
}

// An x scale of no width leaves the plot without points, and the drawing ends.
TEST_F(GraphTest, AnXScaleOfNoWidthDrawsNoPoints) {
  GraphRecord record = Sample(GraphKind::kPoints);
  record.xScaleAxis = true;
  record.labelKind = LabelKind::kReal;
  record.labels = {PString<21>("5"), PString<21>("5"), PString<21>("5"), PString<21>("5")};
  record.xAutoScale = false;
  record.xMin = record.xMax = 5;
  TestCanvas canvas(460, 300);
  DrawChart(record, kGraphRect);
  EXPECT_EQ(record.legendCells.size(), 3) << "the legend is drawn all the same";
}

// A point whose x lies past the x scale's maximum is off the plot and not drawn, an infinite x
// as much as a large one.
TEST_F(GraphTest, APointPastTheXScaleIsNotDrawnEvenAtAnInfiniteX) {
  const auto plotPixels = [](const char* third) {
    GraphRecord record = Sample(GraphKind::kPoints);
    record.series.resize(1);
    record.xScaleAxis = true;
    record.labelKind = LabelKind::kReal;
    record.labels = {PString<21>("2"), PString<21>("4"), PString<21>(third), PString<21>("8")};
    record.xAutoScale = false;
    record.xMin = 0;
    record.xMax = 10;
    TestCanvas canvas(460, 300);
    DrawChart(record, kGraphRect);
    return PixelsAsText(canvas.portBits, PlotOfOneSeries(record).Inset(1));
  };
  const std::string offThePlot = plotPixels("99999");
  EXPECT_TRUE(plotPixels("6") != offThePlot) << "a point on the plot is drawn";
  EXPECT_TRUE(plotPixels("1e400") == offThePlot) << "and one at an infinite x is not";
}

// A stacked bar of one series stands as high as the bar of that series alone: each rises from
// where the one below it ends to its own value.
TEST_F(GraphTest, AStackedBarRisesToTheSumOfItsValues) {
  const auto topOfTheBars = [](GraphKind kind) {
    GraphRecord record = Sample(kind);
    record.series.resize(1);
    TestCanvas canvas(460, 300);
    const Rect inside = PlotOfOneSeries(record).Inset(1);
    DrawChart(record, kGraphRect);
    for (int v = inside.top; v < inside.bottom; ++v) {
      const Rect row{v, inside.left, v + 1, inside.right};
      if (CountPixels(canvas.portBits, row, kWhitePixel) < row.Width()) return inside.bottom - v;
    }
    return 0;
  };
  const int bars = topOfTheBars(GraphKind::kBars);
  EXPECT_GT(bars, 100);
  EXPECT_EQ(topOfTheBars(GraphKind::kStackedBars), bars);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// With +10 and -8 in one category, the stacks reach from -8 to 10: the value axis takes them in,
// the block below 0 is drawn and the one above stops short of the plot's top.
TEST_F(GraphTest, StacksOfMixedSignsStandWithinTheirAxis) {
  for (const GraphKind kind : {GraphKind::kStackedBars, GraphKind::kStackedAreas}) {
    SCOPED_TRACE(int(kind));
    GraphRecord record = Sample(kind);
    record.labels.resize(2);
    record.series = {{PString<21>("Up"), {10, 10}}, {PString<21>("Up"), {-8, -8}}};
    const ValueScale scale = ComputeValueScale(record, kGraphRect, LabelWidth(), 60);
    EXPECT_EQ(scale.minimum, -8);
    EXPECT_EQ(scale.maximum, 10);
    EXPECT_EQ(scale.axisRange, 20);

    TestCanvas canvas(460, 300);
    DrawChart(record, kGraphRect);
    const Rect inside = PlotOfOneSeries(record).Inset(1);
    const int zero = inside.bottom + 1 - int(8 * scale.pixelsPerUnit);
    const auto drawnIn = [&](int top, int bottom) {
      const Rect band{top, inside.left, bottom, inside.right};
      return CountPixels(canvas.portBits, band, kWhitePixel) < band.Width() * band.Height();
    };
    EXPECT_TRUE(drawnIn(zero + 2, inside.bottom - 1)) << "the block below 0";
    EXPECT_FALSE(drawnIn(inside.top, inside.top + 10)) << "the top of the plot";
  }
}

}  // namespace
}  // namespace zq

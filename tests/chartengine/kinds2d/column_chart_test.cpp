#include "chartengine/kinds2d/column_chart.h"

#include <gtest/gtest.h>

#include "chart/documents/chart_document.h"
#include "chart/documents/chart_record_codec.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/object_drawing.h"
#include "chartengine/chart_placement.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/commands/command_table.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/value_scale.h"
#include "support/chart/chart_data.h"
#include "support/chart/chart_test_host.h"
#include "support/screenshot.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

ChartSeries SeriesOf(std::vector<double> values) {
  ChartSeries series;
  series.values = test::Reals(std::move(values));
  return series;
}

// A column chart of the values (one vector a series) on a plot of the given size, its value
// axis fixed to `minimum`..`maximum` at one pixel a unit.
ChartRecord BarChart(std::vector<std::vector<double>> values, int width, double minimum = 0,
                     double maximum = 100) {
  ChartRecord chart;
  chart.plot = {0, 0, int(maximum - minimum), width};
  const size_t categories = values.front().size();
  std::vector<double> names;
  for (size_t k = 1; k <= categories; ++k) names.push_back(double(k));
  chart.categories = test::Reals(names);
  for (auto& series : values) chart.series.push_back(SeriesOf(series));
  chart.axisMinimum = minimum;
  chart.axisMaximum = maximum;
  chart.pixelsPerUnit = 1;
  auto& part = std::get<Chart2DPart>(chart.part);
  part.axes[0].position = int16_t(maximum);  // the category axis at value 0
  return chart;
}

TEST(ColumnChart, BarsShareTheirCategorysSlot) {
  ChartArea area;
  ChartRecord chart = BarChart({{10}, {20}, {30}}, 100);
  ASSERT_EQ(ComputeBarRectsV(area, BarSettings(), chart), 0);
  ASSERT_EQ(chart.barRects.size(), 3u);
  EXPECT_EQ(chart.barRects[0].left, 4);
  EXPECT_EQ(chart.barRects[0].right, 35);
  EXPECT_EQ(chart.barRects[1].left, 35);
  EXPECT_EQ(chart.barRects[1].right, 65);
  EXPECT_EQ(chart.barRects[2].left, 65);
  EXPECT_EQ(chart.barRects[2].right, 96);
  EXPECT_EQ(chart.barRects[2].top, 100 - 30);
  EXPECT_EQ(chart.barRects[2].bottom, 100);
  // Overlap 100 puts every bar of a category in one place.
  IgnoreError(ComputeBarRectsV(area, {.overlap = 100}, chart));
  EXPECT_EQ(chart.barRects[0].left, chart.barRects[2].left);
  // Lying bars: the slot divides the height, upwards from the bottom.
  std::get<Chart2DPart>(chart.part).axes[0].position = 0;
  IgnoreError(ComputeBarRectsH(area, BarSettings(), chart));
  EXPECT_EQ(chart.barRects[0].bottom, 100 - 4);
  EXPECT_EQ(chart.barRects[0].left, 0);
  EXPECT_EQ(chart.barRects[0].right, 10);
}

TEST(ColumnChart, StackedAndProportionalBars) {
  ChartArea area;
  // Values -2..8 over 10 pixels a unit; value 0 lies at v 80.
  ChartRecord chart = BarChart({{3}, {-2}, {4}}, 100, -2, 8);
  chart.plot = {0, 0, 100, 100};
  chart.pixelsPerUnit = 10;
  const auto at = [](double value) { return int(80 - 10 * value); };
  IgnoreError(ComputeBarRectsV(area, {.stacking = kBarsStacked}, chart));
  EXPECT_EQ(chart.barRects[0].top, at(3));
  EXPECT_EQ(chart.barRects[0].bottom, at(0));
  EXPECT_EQ(chart.barRects[1].top, at(0));
  EXPECT_EQ(chart.barRects[1].bottom, at(-2));
  EXPECT_EQ(chart.barRects[2].top, at(7));
  EXPECT_EQ(chart.barRects[2].bottom, at(3));

  ChartRecord percent = BarChart({{1}, {3}}, 100, 0, 100);
  IgnoreError(ComputeBarRectsV(area, {.stacking = kBarsProportional}, percent));
  EXPECT_EQ(percent.barRects[0].top, 100 - 25);
  EXPECT_EQ(percent.barRects[1].top, 0);
  EXPECT_EQ(percent.barRects[1].bottom, 100 - 25);
  // A clustered value at the minimum or below it is a line of one pixel on the axis.
  ChartRecord below = BarChart({{-5}}, 100, 0, 100);
  IgnoreError(ComputeBarRectsV(area, BarSettings(), below));
  EXPECT_EQ(below.barRects[0].top, 97);
  EXPECT_EQ(below.barRects[0].bottom, 100);
}

// A registered column chart built as the module builds one: its default tail, then laid out in
// its frame.
struct ColumnChartFixture : ::testing::Test {
  ColumnChartFixture() {
    RegisterChartKinds();
    chart.kind = kChartColumn;
    chart.categories = test::Texts({"North", "South", "East"});
    chart.seriesNames = test::Texts({"Sales", "Costs"});
    chart.series = {SeriesOf({40, 25, 60}), SeriesOf({30, 45, 20})};
    auto& part = std::get<Chart2DPart>(chart.part);
    for (GridRecord& grid : part.grids) grid.shown = 0;
    part.grids[3].shown = 1;
    EXPECT_EQ(LoadChartRecordTail(area, nullptr, chart), 0);
    chart.legend.shown = 1;
    chart.legend.rect = {0, 0, 10, 10};
    SetChartFrame(area, {0, 0, 240, 400}, chart);
  }
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart;
};

TEST_F(ColumnChartFixture, BarsShowInTheLegendsColoursAndAreHit) {
  const TestCanvas canvas(420, 260);
  ASSERT_EQ(chart.barRects.size(), 6u);
  const Point offset = Point{10, 10} - chart.bounds.TopLeft();
  OffsetChart(area, offset.h, offset.v, chart);
  int32_t result = 0;
  EXPECT_EQ(DispatchChartMessage(area, kChartDraw, int32_t(0), result, chart), 0);
  SaveScreenshot(canvas.portBits, "chart_column");
  EXPECT_EQ(canvas.At(chart.plot.right, chart.plot.top + 5), kBlackPixel) << "the plot's frame";
  const Rect legend = GetLegendScreenRect(area, chart);
  EXPECT_EQ(canvas.At(legend.right, legend.top + 5), kBlackPixel) << "the legend's frame";
  ASSERT_EQ(chart.legend.entries.size(), 2u);
  for (int32_t s = 0; s < 2; ++s) {
    const Rect bar = chart.barRects[size_t(s)];
    EXPECT_EQ(canvas.At(bar.Centre().h, bar.Centre().v),
              PackedRgbToRgbColor(chart.legend.entries[size_t(s)].fill.colour).ToPixel())
        << s;
    int32_t part = 0;
    EXPECT_EQ(DispatchChartMessage(area, kChartHitTest, bar.Centre(), part, chart), 0);
    EXPECT_EQ(part, MakePartId(kPartSeries, int16_t(s + 1)));
  }
  int32_t part = 0;
  IgnoreError(Error(DispatchChartMessage(area, kChartHitTest, GetLegendScreenRect(area, chart).Centre(),
                                         part, chart)));
  EXPECT_EQ(part, MakePartId(kPartLegend, 0));
  IgnoreError(Error(DispatchChartMessage(area, kChartHitTest, Point{-100, -100}, part, chart)));
  EXPECT_EQ(part, 0);
  EXPECT_LE(chart.bounds.right - chart.bounds.left, 400) << "the chart fits its frame";
}

// Every part of a laid-out chart answers the hit test at its middle: the legend, the label blocks,
// the axis titles and the axes before what lies in the plot.
TEST_F(ColumnChartFixture, EachPartIsHitAtItsMiddle) {
  auto& part = std::get<Chart2DPart>(chart.part);
  const std::string titles[] = {"Region", "Amount"};
  for (size_t k = 0; k < 2; ++k) {
    part.titles[k].label.placement = 1;
    part.titles[k].title = Bytes(titles[k].begin(), titles[k].end());
  }
  int32_t result = 0;
  ASSERT_EQ(DispatchChartMessage(area, kChartRecompute, int32_t(0), result, chart), 0);
  struct Case {
    const char* what;
    Rect rect;
    int32_t part;
  } const cases[] = {
      {"the legend", GetLegendScreenRect(area, chart), MakePartId(kPartLegend, 0)},
      {"the category labels", part.labels[0].rect, MakePartId(kPartAxisLabels, 0)},
      {"the value labels", part.labels[1].rect, MakePartId(kPartAxisLabels, 1)},
      {"the category title", part.titles[0].label.rect, MakePartId(kPartAxisTitle, 0)},
      {"the value title", part.titles[1].label.rect, MakePartId(kPartAxisTitle, 1)},
      {"the category axis", part.axes[0].hitRect, MakePartId(kPartAxis, 0)},
      {"the value axis", part.axes[1].hitRect, MakePartId(kPartAxis, 1)},
      {"a bar of the second series", chart.barRects[3], MakePartId(kPartSeries, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.rect.IsEmpty());
    int32_t hit = 0;
    ASSERT_EQ(DispatchChartMessage(area, kChartHitTest, c.rect.Centre(), hit, chart), 0);
    EXPECT_EQ(hit, c.part);
  }
}

// The data's minimum is the value axis's minimum on its step (East's Costs, 20): its bar shows
// as a line at the axis, its series' colour between its frame's lines.
TEST_F(ColumnChartFixture, ABarAtTheAxisMinimumShowsAsALine) {
  const TestCanvas canvas(420, 260);
  ASSERT_EQ(chart.axisMinimum, 20);
  const Rect bar = chart.barRects[5];
  EXPECT_EQ(bar.Height(), 3);
  EXPECT_EQ(bar.bottom, chart.plot.bottom);
  int32_t result = 0;
  EXPECT_EQ(DispatchChartMessage(area, kChartDraw, int32_t(0), result, chart), 0);
  EXPECT_EQ(canvas.At(bar.Centre().h, bar.top + 1),
            PackedRgbToRgbColor(chart.legend.entries[1].fill.colour).ToPixel());
}

TEST_F(ColumnChartFixture, MoreSeriesGrowEveryTable) {
  ChartDataBlock data;
  data.series = {SeriesOf({1, 2, 3}), SeriesOf({4, 5, 6}), SeriesOf({7, 8, 9}), SeriesOf({1, 1, 1})};
  data.categories = test::Reals({1, 2, 3});
  data.seriesNames = test::Texts({"a", "b", "c", "d"});
  ASSERT_EQ(SetChartData(area, data, chart), 0);
  const auto& part = std::get<Chart2DPart>(chart.part);
  EXPECT_EQ(chart.seriesFills.size(), 4u);
  EXPECT_EQ(chart.seriesPens.size(), 4u);
  EXPECT_EQ(part.labelFills.size(), 4u);
  EXPECT_EQ(part.labelTexts.size(), 4u);
  EXPECT_EQ(chart.legend.entries.size(), 4u);
  EXPECT_EQ(chart.barRects.size(), 12u);
  const TestCanvas canvas(420, 260);
  int32_t result = 0;
  EXPECT_EQ(DispatchChartMessage(area, kChartDraw, int32_t(0), result, chart), 0);

  ChartDataBlock none;
  EXPECT_EQ(SetChartData(area, none, chart), kErrTooFewCategories);
  EXPECT_EQ(chart.series.size(), 4u) << "the old data is kept";
}

TEST_F(ColumnChartFixture, OptionsAndTailsKeepTheirRanges) {
  std::vector<int16_t> options;
  ASSERT_EQ(GetChartOptions(area, options, chart), 0);
  EXPECT_EQ(options, (std::vector<int16_t>{0, 0, 0, 25}));
  SetChartOptions(area, {1, 2, 150, 40}, chart);
  ASSERT_EQ(GetChartOptions(area, options, chart), 0);
  EXPECT_EQ(options, (std::vector<int16_t>{1, 2, 0, 40})) << "overlap 150 kept the old value";
  EXPECT_TRUE(IsChartHorizontal(area, chart));
  chart.scaleKind = kScaleDate;
  SetChartOptions(area, {-1, 1, -1, -1}, chart);
  ASSERT_EQ(GetChartOptions(area, options, chart), 0);
  EXPECT_EQ(options[1], 2) << "no stacking on a date scale";

  // The stored tail: the machine's order behind a zero handle; a short or damaged one reads
  // over the defaults.
  RawTailBlock raw;
  int32_t result = 0;
  ASSERT_EQ(DispatchChartMessage(area, kChartGetRawTail, &raw, result, chart), 0);
  EXPECT_EQ(*raw.tail, (Bytes{0, 0, 0, 0, 1, 2, 0, 0, 40, 0}));
  const Bytes damaged{9, 9, 9, 9, 7, 9, 0xFF, 0x7F, 30, 0, 1, 2, 3};
  ASSERT_EQ(LoadChartRecordTail(area, &damaged, chart), 0);
  ASSERT_EQ(GetChartOptions(area, options, chart), 0);
  EXPECT_EQ(options, (std::vector<int16_t>{0, 0, 0, 30}));
  EXPECT_EQ(chart.tail->size(), kBarTailSize);
  // A tail read from a document of the other byte order.
  chart.tailOrder = ByteOrder::kBig;
  const Bytes bigEndian{0, 0, 0, 0, 0, 1, 0, 30, 0, 60};
  ASSERT_EQ(LoadChartRecordTail(area, &bigEndian, chart), 0);
  ASSERT_EQ(GetChartOptions(area, options, chart), 0);
  EXPECT_EQ(options, (std::vector<int16_t>{0, 1, 30, 60}));
  EXPECT_EQ(chart.tailOrder, kNativeOrder) << "kept in the machine's order from then on";
}

TEST_F(ColumnChartFixture, TheOptionsDialogStacksAndCancelsCleanly) {
  host.ExpectDialog("ct_ColumnOptions", {"vOver", "vGap", "vStack", "vProp", "vHoriz", "vOk", "vCancel"},
                    {test::ChartTestHost::Set("vStack", 1), test::ChartTestHost::Hit("vStack"),
                     test::ChartTestHost::Ok()});
  int32_t result = 0;
  ASSERT_EQ(DispatchChartMessage(area, kChartRunOptionsDialog, int32_t(0), result, chart), 0);
  EXPECT_EQ(result, 1);
  std::vector<int16_t> options;
  ASSERT_EQ(GetChartOptions(area, options, chart), 0);
  EXPECT_EQ(options, (std::vector<int16_t>{0, 1, 100, 25})) << "stacking brings overlap 100";

  const ChartRecord before = chart;
  host.ExpectDialog("ct_ColumnOptions", {"vOver", "vGap", "vStack", "vProp", "vHoriz", "vOk", "vCancel"},
                    {test::ChartTestHost::Set("vGap", 90), test::ChartTestHost::Cancel()});
  ASSERT_EQ(DispatchChartMessage(area, kChartRunOptionsDialog, int32_t(0), result, chart), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(chart.tail, before.tail);
}

TEST_F(ColumnChartFixture, PartAttributesGoThroughTheKind) {
  PartFillBlock fill{.mask = kFillChangeColour, .attributes = {.colour = 0xFF000000},
                     .partClass = kPartSeries, .code = 200};
  int32_t result = 0;
  ASSERT_EQ(DispatchChartMessage(area, kChartSetPartFill, &fill, result, chart), 0);
  EXPECT_NE(result, 0);
  EXPECT_EQ(chart.seriesFills[1].colour, 0xFF000000u);
  EXPECT_EQ(chart.legend.entries[1].fill.colour, 0xFF000000u);
  ASSERT_EQ(DispatchChartMessage(area, kChartUndoPartChange, int32_t(0), result, chart), 0);
  EXPECT_NE(chart.seriesFills[1].colour, 0xFF000000u);
  ASSERT_EQ(DispatchChartMessage(area, kChartMenuState, int32_t(0), result, chart), 0);
  EXPECT_EQ(result, 0x2F6D800);
  EXPECT_EQ(DispatchChartMessage(area, kChartGetPartPicture, int32_t(0), result, chart),
            kErrKindAnswersNot);
}

// Either bar kind, after a change of kind, a reload from a document and new data with more
// series, draws without reading past any table.
TEST_F(ColumnChartFixture, SurvivesKindChangesReloadsAndMoreSeries) {
  const TestCanvas canvas(420, 260);
  test::ToolResources resources;
  int32_t result = 0;
  for (const int8_t kind : {kChartPicture, kChartColumn, kChartPicture}) {
    SetChartOptions(area, {1, 1, 10, 30}, chart);
    ASSERT_EQ(ChangeChartKind(area, kind, chart), 0) << int(kind);
    RecomputeChart(area, chart);
    ByteWriter out(kNativeOrder);
    ASSERT_EQ(WriteChartData(out, chart), kNoErr);
    const Bytes bytes = out.Finish();
    ByteReader in(bytes, kNativeOrder);
    ChartRecord loaded;
    ASSERT_EQ(ReadChartData(in, 9, loaded), kNoErr);
    ASSERT_EQ(LoadChartRecordTail(area, &*loaded.tail, loaded), 0);
    EXPECT_EQ(ReadBarSettings(loaded.tail), ReadBarSettings(chart.tail)) << int(kind);
    EXPECT_EQ(DispatchChartMessage(area, kChartDraw, int32_t(0), result, loaded), 0);
    ChartDataBlock data;
    for (int s = 0; s < 5; ++s) data.series.push_back(SeriesOf({1.0 + s, 2, 3}));
    data.categories = test::Reals({1, 2, 3});
    data.seriesNames = test::Texts({"a", "b", "c", "d", "e"});
    ASSERT_EQ(SetChartData(area, data, chart), 0);
    EXPECT_EQ(DispatchChartMessage(area, kChartDraw, int32_t(0), result, chart), 0);
    int32_t part = 0;
    IgnoreError(Error(DispatchChartMessage(area, kChartHitTest, chart.barRects.back().Centre(),
                                           part, chart)));
    EXPECT_EQ(part, MakePartId(kPartSeries, 5)) << int(kind);
  }
}

TEST_F(ColumnChartFixture, AChartObjectDrawsInItsArea) {
  InstallChartEngine();
  const TestCanvas canvas(440, 280);
  const int width = chart.bounds.Width(), height = chart.bounds.Height();
  constexpr int32_t kPixel = kDocUnitsPerPixel;
  const DocRect bounds{-10 * kPixel, 10 * kPixel, -(10 + height) * kPixel, (10 + width) * kPixel};
  area.objects.push_back(NewChartObject(bounds, chart));
  DrawObjectsInRect(area, {0, 0, -280 * kPixel, 440 * kPixel}, area.objects);
  SaveScreenshot(canvas.portBits, "chart_object");
  const Rect bar = chart.barRects[0].Moved(Point{10, 10} - chart.bounds.TopLeft());
  EXPECT_EQ(canvas.At(bar.Centre().h, bar.Centre().v),
            PackedRgbToRgbColor(chart.legend.entries[0].fill.colour).ToPixel());
  EXPECT_EQ(std::get<ChartRecord>(area.objects.back()->data), chart) << "drawn where it was kept";
}

TEST_F(ColumnChartFixture, ALoadedChartIsLaidOutByItsKind) {
  area.objects.push_back(NewChartObject({0, 0, -100 * kDocUnitsPerPixel, 100 * kDocUnitsPerPixel},
                                        chart));
  const Result<Bytes> document = WriteDocumentContents(area, kNativeOrder);
  ASSERT_TRUE(document);
  ChartArea other;
  ASSERT_EQ(LoadChartDocument(other, *document), kNoErr);
  ASSERT_EQ(other.objects.size(), 1u);
  const ChartRecord& loaded = std::get<ChartRecord>(other.objects.front()->data);
  EXPECT_EQ(loaded.barRects, chart.barRects) << "laid out again when loaded: bars are not stored";
  EXPECT_EQ(loaded.tail, chart.tail);
}

TEST_F(ColumnChartFixture, DataLabelsStandAboveTheirBarsAndAreHit) {
  DataLabelBlock labels{.position = 1, .content = 1, .orientation = 0};  // above, the value
  ASSERT_EQ(SetChartDataLabels(area, labels, chart), 0);
  DataLabelBlock read{.format = std::string()};
  ASSERT_EQ(GetChartDataLabels(area, read, chart), 0);
  EXPECT_EQ(read.position, 1);
  EXPECT_EQ(read.content, 1) << "callers count contents from 1";
  const TestCanvas canvas(420, 260);
  const Point offset = Point{10, 10} - chart.bounds.TopLeft();
  DrawChartAt(area, 0, offset.h, offset.v, chart);
  SaveScreenshot(canvas.portBits, "chart_column_labels");
  OffsetChart(area, offset.h, offset.v, chart);
  const Rect bar = chart.barRects[0];  // North, Sales: 40
  const Rect above{bar.top - 20, bar.left, bar.top, bar.right};
  EXPECT_LT(CountPixels(canvas.portBits, above, kWhitePixel), above.Width() * above.Height())
      << "its label";
  int32_t part = 0;
  IgnoreError(Error(DispatchChartMessage(area, kChartHitTest, Point{bar.Centre().h, bar.top - 7},
                                         part, chart)));
  EXPECT_EQ(part, MakePartId(kPartDataLabels, 1));
}

TEST_F(ColumnChartFixture, LyingBarsGrowFromTheLeft) {
  SetChartOptions(area, {1, 0, 0, 25}, chart);
  ASSERT_TRUE(IsChartHorizontal(area, chart));
  const auto& part = std::get<Chart2DPart>(chart.part);
  EXPECT_LT(part.labels[0].rect.right, chart.plot.left) << "category labels left of the plot";
  EXPECT_GT(part.labels[1].rect.top, chart.plot.bottom) << "value labels below it";
  const TestCanvas canvas(420, 260);
  const Point offset = Point{10, 10} - chart.bounds.TopLeft();
  DrawChartAt(area, 0, offset.h, offset.v, chart);
  SaveScreenshot(canvas.portBits, "chart_bars_lying");
  OffsetChart(area, offset.h, offset.v, chart);
  const Rect north = chart.barRects[0];  // the first category is at the bottom
  const Rect east = chart.barRects[4];
  EXPECT_GT(north.top, east.top);
  EXPECT_EQ(north.left, chart.plot.left);
  EXPECT_EQ(canvas.At(north.Centre().h, north.Centre().v),
            PackedRgbToRgbColor(chart.legend.entries[0].fill.colour).ToPixel());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// With a plot shadow the bars stand out in depth: each front face moved by the shadow, joined to
// the bar's own place by its end and side faces in the series' colour; hit tests and the marks
// of a picked series follow the moved faces.
TEST_F(ColumnChartFixture, AShadowGivesTheBarsDepthAndTheMovedFacesAreHitAndMarked) {
  constexpr Point kShadow{8, -8};
  ASSERT_EQ(SetChartShadow(area, int16_t(kShadow.h), int16_t(kShadow.v), chart), 0);
  int32_t result = 0;
  const TestCanvas canvas(420, 260);
  const Point offset = Point{10, 20} - chart.bounds.TopLeft();
  OffsetChart(area, offset.h, offset.v, chart);
  ASSERT_EQ(DispatchChartMessage(area, kChartDraw, int32_t(0), result, chart), 0);
  SaveScreenshot(canvas.portBits, "chart_column_deep");
  const auto colour = [&](int32_t series) {
    return PackedRgbToRgbColor(chart.legend.entries[size_t(series)].fill.colour).ToPixel();
  };
  // Category A's second bar is its last: past its own right edge the moved front face shows,
  // and its left depth face shows under its first bar's.
  const Rect bar = chart.barRects[1];
  const Rect front = bar.Moved(kShadow);
  EXPECT_EQ(canvas.At(front.Centre().h, front.Centre().v), colour(1));
  EXPECT_EQ(canvas.At(bar.right + kShadow.h / 2, bar.top + kShadow.v / 2), colour(1))
      << "the front face, beyond the bar's own place";
  const Rect first = chart.barRects[0];
  EXPECT_EQ(canvas.At(first.left + 2, first.Centre().v), colour(0)) << "the first bar's side face";
  EXPECT_EQ(canvas.At(first.left - 2, first.Centre().v), kWhitePixel);

  int32_t part = 0;
  ASSERT_EQ(DispatchChartMessage(area, kChartHitTest, front.Centre(), part, chart), 0);
  EXPECT_EQ(part, MakePartId(kPartSeries, 2));
  // Between two categories, on the shown value grid: the grid.
  const Rect next = chart.barRects[2];
  const Point between{(bar.right + next.left) / 2 + kShadow.h, chart.plot.top};
  ASSERT_EQ(DispatchChartMessage(area, kChartHitTest, between, part, chart), 0);
  EXPECT_NE(PartClassOf(part), kPartSeries);
  EXPECT_NE(part, 0);

  // Picking the second series marks its moved faces.
  chart.selectedPart = MakePartId(kPartSeries, 2);
  const TestCanvas marks(420, 260);
  ASSERT_EQ(DispatchChartMessage(area, kChartDrawPartOutlines, {}, result, chart), 0);
  EXPECT_EQ(marks.At(front.left, front.top), kBlackPixel);
  EXPECT_EQ(marks.At(bar.left, bar.bottom), kWhitePixel) << "not its unmoved place";
  OffsetChart(area, -offset.h, -offset.v, chart);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Each data label position puts the label at its edge of the bar: inside at its end or at its
// foot, past its end, and across for lying bars; the label is hit where it stands.
TEST_F(ColumnChartFixture, EachDataLabelPositionStandsTheLabelAtItsEdgeOfTheBar) {
  constexpr int kInto = 6;  // pixels into the label from the bar's edge, clear of the axis
  struct Case {
    bool lying;
    int16_t position;
    const char* where;
  } const cases[] = {{false, 3, "inside, at the top"}, {false, 5, "inside, at the foot"},
                     {false, 4, "in the middle"},      {true, 1, "past the end"},
                     {true, 3, "inside, at the end"},  {true, 5, "inside, at the foot"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lying ? "lying, " : "standing, ") + c.where);
    SetChartOptions(area, {int16_t(c.lying), -1, -1, -1}, chart);
    DataLabelBlock labels{.position = c.position, .content = 1, .orientation = 0};
    ASSERT_EQ(SetChartDataLabels(area, labels, chart), 0);
    SetChartFrame(area, {0, 0, 240, 400}, chart);
    const Rect bar = chart.barRects[0];  // North, Sales: 40
    const Point centre = bar.Centre();
    Point at = centre;
    switch (c.position) {
      case 1: at.h = bar.right + kInto; break;
      case 3: c.lying ? at.h = bar.right - kInto : at.v = bar.top + kInto; break;
      case 5: c.lying ? at.h = bar.left + kInto : at.v = bar.bottom - kInto; break;
      default: break;
    }
    int32_t part = 0;
    ASSERT_EQ(DispatchChartMessage(area, kChartHitTest, at, part, chart), 0);
    EXPECT_EQ(part, MakePartId(kPartDataLabels, 1));
    // Across the bar from the label: the bar itself.
    const Point across{2 * centre.h - at.h, 2 * centre.v - at.v};
    if (c.position != 4 && c.position != 1) {
      ASSERT_EQ(DispatchChartMessage(area, kChartHitTest, across, part, chart), 0);
      EXPECT_EQ(part, MakePartId(kPartSeries, 1));
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Lying bars have their value grid upright: a click on one of its lines picks the grid, and the
// picked grid is marked at both ends of each line.
TEST_F(ColumnChartFixture, ALyingChartsValueGridIsHitAndMarkedAcrossThePlot) {
  SetChartOptions(area, {1, -1, -1, -1}, chart);
  SetChartFrame(area, {0, 0, 240, 400}, chart);
  ASSERT_TRUE(IsChartHorizontal(area, chart));
  const int v = chart.plot.top + 2;  // above the last category's bars
  std::optional<int> line;
  int32_t part = 0;
  for (int h = chart.plot.left + 4; h < chart.plot.right - 4 && !line; ++h) {
    ASSERT_EQ(DispatchChartMessage(area, kChartHitTest, Point{h, v}, part, chart), 0);
    if (PartClassOf(part) == kPartMajorGrid) line = h;
  }
  ASSERT_TRUE(line) << "no grid line was hit along the plot's top";
  EXPECT_EQ(part, MakePartId(kPartMajorGrid, 1)) << "the value axis's";

  chart.selectedPart = part;
  const TestCanvas marks(420, 260);
  int32_t result = 0;
  ASSERT_EQ(DispatchChartMessage(area, kChartDrawPartOutlines, {}, result, chart), 0);
  EXPECT_EQ(marks.At(*line, chart.plot.top), kBlackPixel);
  EXPECT_EQ(marks.At(*line, chart.plot.bottom), kBlackPixel);
  EXPECT_EQ(marks.At(*line, chart.plot.Centre().v), kWhitePixel) << "only its ends";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The two series stacked with a depth of (8, 8), drawn with the chart at (10, 10) of a canvas.
struct DeepStackFixture : ColumnChartFixture {
  static constexpr Point kShadow{8, 8};

  void DrawStacked(const std::vector<int16_t>& options, const char* name) {
    SetChartOptions(area, options, chart);
    ASSERT_EQ(SetChartShadow(area, int16_t(kShadow.h), int16_t(kShadow.v), chart), 0);
    SetChartFrame(area, {0, 0, 240, 400}, chart);
    offset = Point{10, 10} - chart.bounds.TopLeft();
    OffsetChart(area, offset.h, offset.v, chart);
    int32_t result = 0;
    ASSERT_EQ(DispatchChartMessage(area, kChartDraw, int32_t(0), result, chart), 0);
    SaveScreenshot(canvas.portBits, name);
  }
  Pixel Colour(int32_t series) const {
    return PackedRgbToRgbColor(chart.legend.entries[size_t(series)].fill.colour).ToPixel();
  }
  ~DeepStackFixture() override { OffsetChart(area, -offset.h, -offset.v, chart); }

  const TestCanvas canvas{420, 260};
  Point offset{};
};

// Stacked bars with depth, drawn from the last series back: only the top bar of each stack gets
// an end face, so the lower bar drawn after it does not paint over the upper bar's front face.
TEST_F(DeepStackFixture, OnlyTheTopBarOfADeepStackHasAnEndFace) {
  ASSERT_NO_FATAL_FAILURE(DrawStacked({0, 1, 100, 25}, "chart_column_deep_stacked"));
  for (int32_t c = 0; c < 3; ++c) {
    const Rect lower = chart.barRects[size_t(2 * c)], upper = chart.barRects[size_t(2 * c + 1)];
    ASSERT_EQ(upper.bottom, lower.top) << "stacked, category " << c;
    EXPECT_EQ(canvas.At(lower.Centre().h + kShadow.h / 2, lower.top + kShadow.v / 2), Colour(1))
        << "the upper bar's front face, category " << c;
    EXPECT_EQ(canvas.At(upper.Centre().h + kShadow.h / 2, upper.top + kShadow.v / 2), Colour(1))
        << "the top bar's own end face, category " << c;
  }
}

// Lying stacked bars with depth, drawn from the first series on: only the leftmost bar of each
// stack gets a side face, so the bar drawn after it does not paint over its front face.
TEST_F(DeepStackFixture, OnlyTheLeftBarOfADeepLyingStackHasASideFace) {
  ASSERT_NO_FATAL_FAILURE(DrawStacked({1, 1, 100, 25}, "chart_column_deep_lying_stacked"));
  for (int32_t c = 0; c < 3; ++c) {
    const Rect left = chart.barRects[size_t(2 * c)], right = chart.barRects[size_t(2 * c + 1)];
    ASSERT_EQ(right.left, left.right) << "stacked, category " << c;
    const int middle = left.Centre().v;
    EXPECT_EQ(canvas.At(left.right + kShadow.h / 2, middle + kShadow.v), Colour(0))
        << "the left bar's front face, category " << c;
    EXPECT_EQ(canvas.At(left.left + kShadow.h / 2, middle + kShadow.v / 2), Colour(0))
        << "the left bar's own side face, category " << c;
  }
}

}  // namespace
}  // namespace zq

#include "chartengine/kinds2d/pie_chart.h"

#include <gtest/gtest.h>

#include "chart/documents/chart_document.h"
#include "chart/objects/chart_objects.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/value_scale.h"
#include "platform/graphics/shapes.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/kind_charts.h"
#include "support/hex.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using test::ChartWithSeries;
using test::Send;

constexpr PackedColour kRed = 0xFF000000, kBlue = 0x0000FF00;

// A pie of the series laid out in a square frame, its first slices red and blue.
ChartRecord PieOf(ChartArea& area, const std::vector<std::vector<double>>& series, int side = 100) {
  ChartRecord chart = ChartWithSeries(kChartPie, series);
  EXPECT_EQ(Send(area, chart, kChartSizeRecord), 0);
  chart.frame = {0, 0, side, side};
  chart.seriesFills[0].colour = kRed;
  if (chart.seriesFills.size() > 1) chart.seriesFills[1].colour = kBlue;
  EXPECT_EQ(Send(area, chart, kChartFrameChanged), 0);
  return chart;
}

std::vector<int> Sweeps(const ChartRecord& chart) {
  std::vector<int> sweeps;
  for (const ChartPieSlice& slice : PieTailOf(chart).slices) sweeps.push_back(slice.sweep);
  return sweeps;
}

TEST(PieChart, SlicesShareTheTurnByTheMagnitudesOfTheirCategories) {
  const struct {
    std::vector<std::vector<double>> series;
    std::vector<int> sweeps;
  } cases[] = {
      {{{1, 2}}, {120, 240}},
      {{{1, 1, 1}}, {120, 120, 120}},
      {{{-10, 10}}, {180, 180}},
      {{{1, 0}, {0, 2}}, {120, 240}},  // over every series
      {{{0, 0, 0}}, {0, 0, 360}},      // nothing to share: the last slice is the whole pie
      {{{5}}, {360}},
  };
  for (const auto& c : cases) {
    const ChartRecord chart = ChartWithSeries(kChartPie, c.series);
    std::vector<int> sweeps;
    int start = 0;
    for (const ChartPieSlice& slice : BuildPieSlices(chart)) {
      EXPECT_EQ(slice.startOffset, start);
      start += slice.sweep;
      sweeps.push_back(slice.sweep);
    }
    EXPECT_EQ(sweeps, c.sweeps);
  }
}

TEST(PieChart, TakesOneFillAndOneLegendEntryACategoryAndRefusesDates) {
  ChartArea area;
  ChartRecord chart = ChartWithSeries(kChartPie, {{1, 2, 3}, {4, 5, 6}});
  chart.tips.contents = 7;
  ASSERT_EQ(Send(area, chart, kChartSizeRecord), 0);
  EXPECT_EQ(chart.seriesFills.size(), 3u);
  EXPECT_EQ(chart.seriesPens.size(), 3u);
  ASSERT_EQ(chart.legend.entries.size(), 3u);
  EXPECT_EQ(chart.legend.entries[2].text, Bytes({'C'}));
  EXPECT_EQ(chart.legend.entries[1].fill, chart.seriesFills[1]);
  EXPECT_NE(chart.seriesFills[0], chart.seriesFills[1]) << "the slices are told apart";
  EXPECT_EQ(chart.tips.contents, 5) << "a pie has no series to name";

  chart.scaleKind = kScaleDate;
  EXPECT_EQ(Send(area, chart, kChartAcceptData), kErrDataUnusable);
  ChartRecord dates = ChartWithSeries(kChartPie, {{1}});
  dates.scaleKind = kScaleDate;
  EXPECT_EQ(Send(area, dates, kChartSizeRecord), kErrDataUnusable);
}

TEST(PieChart, StoresItsTailInEitherOrderAndReadsTheOlderHeader) {
  PieTail tail{.radius = 0x320000, .centreH = 50, .centreV = 40, .startAngle = 90};
  tail.spare = {1, 2, 3, 4, 5, 6};
  tail.slices = {{0x10000, 0, 120}, {0, 120, 240}};
  const Bytes little = WritePieTail(tail, ByteOrder::kLittle);
  EXPECT_EQ(little, test::Hex("00000000 00003200 3200 2800 5A00 010203040506 12000000"
                              "0200 00000100 0000 7800 00000000 7800 F000"));
  const Bytes big = WritePieTail(tail, ByteOrder::kBig);
  PieTail read;
  ASSERT_EQ(ReadPieTail(big, 2, ByteOrder::kBig, read), kNoErr);
  EXPECT_EQ(read, tail);

  // A document of the other order loads through the kind.
  ChartArea area;
  ChartRecord chart = ChartWithSeries(kChartPie, {{1, 2}});
  chart.tailOrder = ByteOrder::kBig;
  ASSERT_EQ(Send(area, chart, kChartSizeRecord, &big), 0);
  EXPECT_EQ(PieTailOf(chart).startAngle, 90);
  EXPECT_EQ(PieTailOf(chart).slices, tail.slices);

  // Version 0: no spare bytes, the length at 14.
  const Bytes older =
      test::Hex("00000000 00003200 3200 2800 0000 0A000000 0100 00000000 0000 6801");
  ASSERT_EQ(ReadPieTail(older, 0, ByteOrder::kLittle, read), kNoErr);
  ASSERT_EQ(read.slices.size(), 1u);
  EXPECT_EQ(read.slices[0].sweep, 360);
}

TEST(PieChart, RefusesATailThatClaimsMoreThanItHolds) {
  PieTail tail;
  tail.slices = {{0, 0, 180}, {0, 180, 180}};
  const Bytes good = WritePieTail(tail, ByteOrder::kLittle);
  PieTail read;
  for (size_t length = 0; length < good.size(); ++length)
    EXPECT_NE(ReadPieTail(ByteSpan(good).first(length), 2, ByteOrder::kLittle, read), kNoErr)
        << length;
  Bytes tooMany = good;
  tooMany[24] = 3;  // three slices in the room of two
  EXPECT_EQ(ReadPieTail(tooMany, 2, ByteOrder::kLittle, read), kErrChartDocumentDamaged);
  Bytes negative = good;
  negative[25] = 0x80;
  EXPECT_EQ(ReadPieTail(negative, 2, ByteOrder::kLittle, read), kErrChartDocumentDamaged);

  // A stored tail of other data gets slices of its chart's categories.
  ChartArea area;
  ChartRecord chart = ChartWithSeries(kChartPie, {{1, 1, 1}});
  ASSERT_EQ(Send(area, chart, kChartSizeRecord, &good), 0);
  EXPECT_EQ(Sweeps(chart), std::vector<int>({120, 120, 120}));
  EXPECT_EQ(chart.formatVersion, 2);
}

// A stored slice's angles are held, as they are read, where the pie's sums of them stay in range:
// the start offset within two turns either way, the sweep within one.
TEST(PieChart, HoldsTheStoredAnglesOfASliceAsItReadsThem) {
  const struct {
    int16_t offset, sweep, heldOffset, heldSweep;
  } cases[] = {
      {720, 360, 720, 360},     {721, 361, 720, 360},   {-720, -360, -720, -360},
      {-721, -361, -720, -360}, {32767, 360, 720, 360}, {-32768, -32768, -720, -360},
      {32767, 32767, 720, 360}, {0, 0, 0, 0},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::to_string(each.offset) + ", " + std::to_string(each.sweep));
    PieTail tail{.radius = 0x320000, .centreH = 50, .centreV = 50};
    tail.slices = {{0x8000, each.offset, each.sweep}};
    const Bytes stored = WritePieTail(tail, ByteOrder::kLittle);
    PieTail read;
    ASSERT_EQ(ReadPieTail(stored, 2, ByteOrder::kLittle, read), kNoErr);
    ASSERT_EQ(read.slices.size(), 1u);
    EXPECT_EQ(read.slices[0].startOffset, each.heldOffset);
    EXPECT_EQ(read.slices[0].sweep, each.heldSweep);

    // Loaded as a document brings it, the pie is laid out, drawn and hit with those angles.
    ChartArea area;
    ChartRecord chart = ChartWithSeries(kChartPie, {{1}});
    ASSERT_EQ(Send(area, chart, kChartSizeRecord, &stored), 0);
    EXPECT_EQ(PieTailOf(chart).slices, read.slices);
    chart.frame = {0, 0, 100, 100};
    TestCanvas canvas(100, 100);
    EXPECT_EQ(Send(area, chart, kChartLayout), 0);
    EXPECT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
    int32_t hit = -1;
    EXPECT_EQ(Send(area, chart, kChartHitTest, Point{50, 20}, &hit), 0);
  }
}

// A pie's fills and pens go by its categories, however many series it sums: one of more series
// than categories is read back from its document as it was written.
TEST(PieChart, ComesBackFromADocumentWithMoreSeriesThanCategories) {
  for (const size_t seriesCount : {2u, 3u, 4u}) {
    SCOPED_TRACE(seriesCount);
    ChartArea area;
    const std::vector<std::vector<double>> series(seriesCount, {1, 2, 3});
    ChartRecord chart = PieOf(area, series);
    area.objects.push_back(NewChartObject(DocRect{}, chart));
    const Result<Bytes> document = WriteDocumentContents(area);
    ASSERT_TRUE(document);
    ChartArea again;
    ASSERT_EQ(LoadChartDocument(again, *document), kNoErr);
    ASSERT_EQ(again.objects.size(), 1u);
    const ChartRecord* back = ChartOf(*again.objects.front());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->series.size(), seriesCount);
    EXPECT_EQ(back->seriesFills.size(), 3u);
    EXPECT_EQ(PieTailOf(*back).slices, PieTailOf(chart).slices);
  }
}

TEST(PieChart, FitsItsFrameAndDrawsEachSliceInItsFill) {
  ChartArea area;
  const ChartRecord chart = PieOf(area, {{1, 2}}, 100);
  const PieTail tail = PieTailOf(chart);
  EXPECT_EQ(chart.plot, Rect({0, 0, 99, 99})) << "inside the plot frame's pen";
  EXPECT_EQ(tail.radius, 99 << 15);
  EXPECT_EQ(Point(tail.centreH, tail.centreV), Point(49, 49));

  TestCanvas canvas(100, 100);
  ChartRecord drawn = chart;
  ASSERT_EQ(Send(area, drawn, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "pie_chart");
  // The first slice runs clockwise from twelve o'clock to four, the second on round.
  EXPECT_EQ(canvas.At(75, 40), kRed >> 8);
  EXPECT_EQ(canvas.At(25, 49), kBlue >> 8);
  EXPECT_EQ(canvas.At(49, 80), kBlue >> 8);
  EXPECT_EQ(canvas.At(2, 2), kWhitePixel) << "outside the pie";

  for (const auto& [point, part] : {std::pair{Point{75, 40}, (8 << 16) | 1},
                                    {Point{25, 49}, (8 << 16) | 2},
                                    {Point{2, 2}, 0}}) {
    int32_t hit = -1;
    ASSERT_EQ(Send(area, drawn, kChartHitTest, point, &hit), 0);
    EXPECT_EQ(hit, part) << point.h << "," << point.v;
  }
}

TEST(PieChart, AnExplosionOfAHundredMovesASliceByOneRadius) {
  ChartArea area;
  ChartRecord chart = PieOf(area, {{1, 1}}, 100);
  const int radius = PieTailOf(chart).radius >> 16;
  // Nothing for a slice outside the pie or a negative percent.
  for (const auto& [slice, percent] : {std::pair{3, 50}, {-1, 50}, {1, -5}}) {
    const ChartRecord before = chart;
    EXPECT_EQ(SetPieExplosion(area, slice, percent, chart), 0);
    EXPECT_EQ(chart, before);
  }
  ChartRecord column = ChartWithSeries(kChartColumn, {{1}});
  EXPECT_EQ(CallPieChartOperation(area, 1, 100, column), kErrKindAnswersNot);
  ASSERT_EQ(CallPieChartOperation(area, 1, 100, chart), 0);
  const PieTail tail = PieTailOf(chart);
  EXPECT_EQ(tail.slices[0].explosion, 0x10000);
  EXPECT_EQ(tail.slices[1].explosion, 0);
  // The first slice's middle points at three o'clock, one radius out.
  EXPECT_GE(chart.bounds.right, tail.centreH + 2 * (tail.radius >> 16) - 1);
  EXPECT_EQ(chart.plot, Rect({0, 0, 99, 99})) << "the plot keeps the frame's size";
  EXPECT_LE(radius, 49);

  TestCanvas canvas(200, 100);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "pie_chart_exploded");
  const int h = tail.centreH + (tail.radius >> 16) + (tail.radius >> 17);
  EXPECT_EQ(canvas.At(h, tail.centreV), kRed >> 8) << "the slice, moved out";
}

// A thin slice's bounds take in its arc's middle as well as its ends: pulled out to twelve
// o'clock, a slice of 14 degrees reaches one radius beyond its moved centre, where its ends
// alone would stop three pixels short.
TEST(PieChart, AThinSlicesBoundsReachTheMiddleOfItsArc) {
  ChartArea area;
  ChartRecord chart = PieOf(area, {{7, 173}}, 800);
  ASSERT_EQ(Sweeps(chart), (std::vector<int>{14, 346}));
  chart.legend.shown = false;
  for (PenAttributes& pen : chart.seriesPens) pen.kind = 0;
  PieTail tail = PieTailOf(chart);
  tail.startAngle = 360 - 7;  // the first slice from 7 degrees before twelve o'clock to 7 after
  chart.tail = WritePieTail(tail, chart.tailOrder);
  ASSERT_EQ(CallPieChartOperation(area, 1, 100, chart), 0);
  tail = PieTailOf(chart);
  const int radius = tail.radius >> 16;
  EXPECT_LE(chart.bounds.top, tail.centreV - 2 * radius);
  EXPECT_GE(chart.bounds.top, tail.centreV - 2 * radius - 2);
}

TEST(PieChart, LabelsItsSlicesWithTheirSharesAndFindsThem) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = ChartWithSeries(kChartPie, {{1, 3}});
  ASSERT_EQ(Send(area, chart, kChartSizeRecord), 0);
  chart.frame = {0, 0, 200, 200};
  DataLabelBlock labels{.position = 1, .content = 2};  // inside, the percentage alone
  ASSERT_EQ(Send(area, chart, kChartSetDataLabels, &labels), 0);
  DataLabelBlock read;
  ASSERT_EQ(Send(area, chart, kChartGetDataLabels, &read), 0);
  EXPECT_EQ(read.position, 1);
  EXPECT_EQ(read.content, 2);
  ASSERT_EQ(Send(area, chart, kChartFrameChanged), 0);
  TestCanvas canvas(220, 220);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "pie_chart_labels");
  // The first slice (a quarter, from twelve to three o'clock) has its label half-way out along
  // its middle, at 45 degrees.
  const PieTail tail = PieTailOf(chart);
  const int reach = (tail.radius >> 16) * 3 / 4;
  const Point label{tail.centreH + reach * 707 / 1000, tail.centreV - reach * 707 / 1000};
  int32_t hit = 0;
  ASSERT_EQ(Send(area, chart, kChartHitTest, label, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPartDataLabels, 1));
  ValueTipRequest tip{.point = {tail.centreH - 10, tail.centreV + 10}};
  ASSERT_EQ(Send(area, chart, kChartValueTip, &tip), 0);
  EXPECT_EQ(tip.category, 2);
  // The label's text is drawn there in black, and only while the labels are shown.
  const Rect around = Rect::FromSize(label - Point{8, 5}, 16, 10);
  EXPECT_GT(CountPixels(canvas.portBits, around, kBlackPixel), 0);
  DataLabelBlock none{.position = 0, .content = 2};
  ASSERT_EQ(Send(area, chart, kChartSetDataLabels, &none), 0);
  TbxEraseRect(canvas.portRect);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  EXPECT_EQ(CountPixels(canvas.portBits, around, kBlackPixel), 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Every content of a label gives the slice a label to find, inside at three quarters of the
// radius or outside at six fifths of it; the position reads back as it was given, and a picked
// label is marked.
TEST(PieChart, EachLabelContentIsFoundInsideOrOutsideAndMarked) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = ChartWithSeries(kChartPie, {{1, 3}});
  ASSERT_EQ(Send(area, chart, kChartSizeRecord), 0);
  chart.frame = {0, 0, 300, 300};
  struct Case {
    int16_t position, content;
    int twentieths;  // the label's distance from the centre in twentieths of the radius
  };
  constexpr int kInside = 15, kOutside = 24;
  constexpr Case kCases[] = {{1, 1, kInside}, {1, 3, kInside}, {1, 4, kInside},
                             {1, 5, kInside}, {2, 1, kOutside}, {2, 3, kOutside}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.content));
    DataLabelBlock labels{.position = c.position, .content = c.content};
    ASSERT_EQ(Send(area, chart, kChartSetDataLabels, &labels), 0);
    DataLabelBlock read;
    ASSERT_EQ(Send(area, chart, kChartGetDataLabels, &read), 0);
    EXPECT_EQ(read.position, c.position);
    EXPECT_EQ(read.content, c.content);
    ASSERT_EQ(Send(area, chart, kChartFrameChanged), 0);
    // The first slice runs from twelve to three o'clock: its label lies at 45 degrees.
    const PieTail tail = PieTailOf(chart);
    const int reach = (tail.radius >> 16) * c.twentieths / 20;
    const Point label{tail.centreH + reach * 707 / 1000, tail.centreV - reach * 707 / 1000};
    int32_t hit = 0;
    ASSERT_EQ(Send(area, chart, kChartHitTest, label, &hit), 0);
    EXPECT_EQ(hit, MakePartId(kPartDataLabels, 1));

    chart.selectedPart = hit;
    TestCanvas marks(320, 320);
    ASSERT_EQ(Send(area, chart, kChartDrawPartOutlines), 0);
    EXPECT_GT(CountPixels(marks.portBits, Rect{label.v - 20, label.h - 40, label.v + 20,
                                              label.h + 40},
                          kBlackPixel),
              0)
        << "its handles";
    chart.selectedPart = 0;
  }
}

// The percentage alone is a label of one line, as deep as the value's; beside the value it goes
// on a line of its own when the labels are not turned.
TEST(PieChart, APercentageAloneTakesOneLine) {
  test::ChartTestHost host;
  ChartArea area;
  // How far below the pie the labels reach; the middle slice's label hangs straight below it.
  const auto depthBelow = [&](int16_t content) {
    ChartRecord chart = ChartWithSeries(kChartPie, {{1, 2, 1}});
    EXPECT_EQ(Send(area, chart, kChartSizeRecord), 0);
    chart.frame = {0, 0, 300, 300};
    DataLabelBlock labels{.position = 2, .content = content, .orientation = 0};
    EXPECT_EQ(Send(area, chart, kChartSetDataLabels, &labels), 0);
    EXPECT_EQ(Send(area, chart, kChartFrameChanged), 0);
    const PieTail tail = PieTailOf(chart);
    return chart.bounds.bottom - (tail.centreV + (tail.radius >> 16));
  };
  const int value = depthBelow(1), percent = depthBelow(2), both = depthBelow(4);
  EXPECT_GT(value, 0) << "the label lies outside the pie";
  EXPECT_EQ(percent, value);
  EXPECT_GT(both, value) << "the value and, under it, the percentage";
}

}  // namespace
}  // namespace zq

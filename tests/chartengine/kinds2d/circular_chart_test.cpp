/*
 * Drives a circular chart through the messages its kind answers and checks the records, pixels and
 * hits that come back. A record is built from literal series, sized, given its frame and colour,
 * recomputed, and then drawn or questioned; later steps rely on the tables and layout left by
 * earlier ones. Expected pixel positions come from PolarToOffset, which has its own check first,
 * so a fault there also shows in the drawing test.
 */
#include "chartengine/kinds2d/circular_chart.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chartengine/kinds2d/polar_point.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/value_scale.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/port_guards.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/kind_charts.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using test::ChartWithSeries;
using test::Send;

// Red is the top byte here; shifted right by 8 it becomes 0x00FF0000, the form in which canvas
// pixels are compared.
constexpr PackedColour kRed = 0xFF000000;

// A circular chart of radius and angle pairs in a square frame, its first pair red.
ChartRecord CircularOf(ChartArea& area, const std::vector<std::vector<double>>& series,
                       int side = 200) {
  ChartRecord chart = ChartWithSeries(kChartCircular, series);
  // Sizing comes before the colour is set, since seriesFills needs its entry for the pair. These
  // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(Send(area, chart, kChartSizeRecord), 0);
  chart.frame = {0, 0, side, side};
  chart.seriesFills[0].colour = kRed;
  EXPECT_EQ(Send(area, chart, kChartRecompute), 0);
  return chart;
}

TEST(CircularChart, PolarOffsetsRunClockwiseFromTwelve) {
  const struct {
    int angle;
    // v grows downwards, so twelve o'clock is -100. The last two cases check that angles outside 0
    // to 359 wrap: 370 to 10 and -30 to 330.
    Point offset;
  } cases[] = {{0, {0, -100}},
               {90, {100, 0}},
               {180, {0, 100}},
               {270, {-100, 0}},
               {370, PolarToOffset(10, 100)},
               {-30, PolarToOffset(330, 100)}};
  for (const auto& c : cases) {
    const Point offset = PolarToOffset(c.angle, 100);
    EXPECT_NEAR(offset.h, c.offset.h, 1) << c.angle;
    EXPECT_NEAR(offset.v, c.offset.v, 1) << c.angle;
  }
}

TEST(CircularChart, TakesItsSeriesInPairsAndRefusesDatesAndASingleSeries) {
  ChartArea area;
  // Radii 1 and 2, angles 0 and 90, then a series without a partner.
  ChartRecord chart = ChartWithSeries(kChartCircular, {{1, 2}, {0, 90}, {5, 5}});
  chart.tips.contents = 7;
  ASSERT_EQ(Send(area, chart, kChartSizeRecord), 0);
  EXPECT_EQ(chart.seriesFills.size(), 1u) << "the third series is left out";
  ASSERT_EQ(chart.legend.entries.size(), 1u);
  EXPECT_EQ(chart.legend.entries[0].text, Bytes({'S', '1', '-', 'S', '2'}));
  // 7 becomes 5: only the bit worth 2 is cleared.
  EXPECT_EQ(chart.tips.contents, 5) << "one pair: no series names in tips";
  // The range comes from the radii alone; neither the angles nor the left-out 5s widen it.
  EXPECT_EQ(chart.dataMinimum, 1);
  EXPECT_EQ(chart.dataMaximum, 2);

  ChartRecord single = ChartWithSeries(kChartCircular, {{1, 2}});
  EXPECT_EQ(Send(area, single, kChartSizeRecord), kErrTooFewSeries);
  chart.scaleKind = kScaleDate;
  EXPECT_EQ(Send(area, chart, kChartAcceptData), kErrDataUnusable);
}

TEST(CircularChart, KeepsItsOptionWordThroughCopiesOptionsAndStorage) {
  ChartArea area;
  ChartRecord chart = CircularOf(area, {{1}, {0}});
  ChartOptionsBlock options{{7}};
  ASSERT_EQ(Send(area, chart, kChartSetOptions, &options), 0);
  ChartOptionsBlock read;
  ASSERT_EQ(Send(area, chart, kChartGetOptions, &read), 0);
  EXPECT_EQ(read.values, std::vector<int16_t>({7}));
  RawTailBlock raw;
  ASSERT_EQ(Send(area, chart, kChartGetRawTail, &raw), 0);
  ASSERT_TRUE(raw.tail);
  // The option word takes two bytes, low byte first.
  EXPECT_EQ(*raw.tail, Bytes({7, 0}));
  ChartRecord copy = ChartWithSeries(kChartCircular, {{1}, {0}});
  // Sizing with a tail restores the stored word into a fresh record.
  ASSERT_EQ(Send(area, copy, kChartSizeRecord, &*raw.tail), 0);
  ASSERT_EQ(Send(area, copy, kChartGetOptions, &read), 0);
  EXPECT_EQ(read.values, std::vector<int16_t>({7}));
  // One byte cannot hold the word, so sizing must report an error.
  const Bytes shortTail{7};
  EXPECT_NE(Send(area, copy, kChartSizeRecord, &shortTail), 0);
  int16_t word = 0;
  ASSERT_EQ(ReadCircularTail(Bytes({0, 7}), ByteOrder::kBig, word), kNoErr);
  EXPECT_EQ(word, 7);
}

TEST(CircularChart, DrawsEachPointAtItsAngleAndDistance) {
  test::ChartTestHost host;
  ChartArea area;
  // 370 degrees is drawn at 10; a radius at the minimum sits at the centre.
  ChartRecord chart = CircularOf(area, {{10, 10, 0}, {90, 370, 0}});
  // With a scale of zero, r below would be 0 and every expected point would fall on the centre.
  ASSERT_GT(chart.pixelsPerUnit, 0);
  TestCanvas canvas(260, 260);
  TbxSetOrigin(-30, -30);  // room for the angles round the circle
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "circular_chart");
  const Rect square =
      Rect::FromSize(chart.plot.TopLeft(), chart.plot.Width() - 1, chart.plot.Height() - 1);
  const Point centre = square.Centre();
  // Distance is measured from the axis minimum, not from zero, so a radius equal to the minimum
  // gives 0 pixels.
  const int r = int((10 - chart.axisMinimum) * chart.pixelsPerUnit);
  for (const int angle : {90, 10}) {
    const Point at = centre + PolarToOffset(angle, r);
    EXPECT_EQ(canvas.At(at.h, at.v), kRed >> 8) << angle;
    int32_t hit = 0;
    ASSERT_EQ(Send(area, chart, kChartHitTest, at, &hit), 0);
    // All points of the pair answer as series 1; the angles are no series of their own.
    EXPECT_EQ(hit, MakePartId(kPartSeries, 1)) << angle;
  }
  EXPECT_EQ(canvas.At(centre.h, centre.v), kRed >> 8) << "the point at the minimum";

  ValueTipRequest tip{.point = centre + PolarToOffset(90, r)};
  ASSERT_EQ(Send(area, chart, kChartValueTip, &tip), 0);
  EXPECT_EQ(tip.category, 1);
  EXPECT_EQ(tip.series, 1);
  EXPECT_NE(tip.text.find("10 / 90"), std::string::npos) << tip.text;
}

TEST(CircularChart, TheRadiusLabelAtTheEdgeGivesWayToTheAngleOf90) {
  test::ChartTestHost host;
  ChartArea area;
  const auto radiusLabels = [&](uint8_t anglesShown) {
    ChartRecord chart = CircularOf(area, {{35, 42, 55, 61}, {10, 20, 30, 40}});
    // CircularOf has already laid the chart out, so the changed placement needs another recompute.
    std::get<Chart2DPart>(chart.part).labels[0].placement = anglesShown;
    EXPECT_EQ(Send(area, chart, kChartRecompute), 0);
    TestCanvas canvas(260, 260);
    EXPECT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
    // The circle's right edge: the shorter side less one, rounded down to an even diameter. A side
    // of 150 gives 149 / 2 * 2 = 148.
    const int edge = chart.plot.left + (std::min(chart.plot.Width(), chart.plot.Height()) - 1) / 2 * 2;
    return std::pair{std::get<Chart2DPart>(chart.part).labels[1].rect, edge};
  };
  const auto [alone, edge] = radiusLabels(0);
  ASSERT_GT(alone.right, edge) << "without angle labels, a label is centred on the edge";
  // The angle labels take room, so the circle is smaller: its own edge counts.
  const auto [beside, besideEdge] = radiusLabels(1);
  ASSERT_LT(besideEdge, edge);
  // An empty rectangle could pass the next comparison without any label being there.
  EXPECT_FALSE(beside.IsEmpty());
  EXPECT_LT(beside.right, besideEdge) << "the label on the edge would meet \"90\"";
}

// The angles round the outside are drawn when the category labels are shown, and only then.
TEST(CircularChart, TheAnglesAreDrawnOnlyWhenTheCategoryLabelsAreShown) {
  test::ChartTestHost host;
  ChartArea area;
  // Notes each text drawn and passes it on, so drawing goes ahead as usual. The set owns its
  // strings, as a string_view may not outlive the call.
  struct TextLog : DrawProcs {
    void TextProc(std::string_view text, const TextScale& scale) override {
      texts.emplace(text);
      DrawProcs::TextProc(text, scale);
    }
    std::set<std::string> texts;
  };
  for (const uint8_t shown : {0, 1}) {
    ChartRecord chart = CircularOf(area, {{35, 42, 55, 61}, {10, 20, 30, 40}});
    std::get<Chart2DPart>(chart.part).labels[0].placement = shown;
    EXPECT_EQ(Send(area, chart, kChartRecompute), 0);
    TestCanvas canvas(260, 260);
    TextLog log;
    // Declared after the canvas and the log, so it is destroyed before either of them.
    const ScopedDrawProcs procs(&log);
    EXPECT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
    for (const char* angle : {"90", "180", "330"})
      EXPECT_EQ(log.texts.contains(angle), shown != 0) << angle << (shown ? " shown" : " hidden");
  }
}

// A radius label stands on its ring, where the ring crosses the horizontal radius: the ring does
// not strike it through.
TEST(CircularChart, TheRingsLeaveTheirRadiusLabelsClear) {
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart = CircularOf(area, {{10, 40, 70, 100}, {0, 90, 180, 270}});
  const Chart2DPart& part = std::get<Chart2DPart>(chart.part);
  ASSERT_TRUE(part.grids[3].shown) << "the value axis's major grid";
  TestCanvas canvas(260, 260);
  ASSERT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0);
  SaveScreenshot(canvas.portBits, "circular_chart_rings");
  const Rect labels = part.labels[1].rect;
  ASSERT_FALSE(labels.IsEmpty());
  // The innermost ring, found just above the labels, right of the centre; in the labels' top row,
  // which no digit reaches, it is gone.
  const Rect square =
      Rect::FromSize(chart.plot.TopLeft(), chart.plot.Width() - 1, chart.plot.Height() - 1);
  // If no black pixel is found, the scan stops at labels.right and the assertion below fails,
  // rather than a white pixel being taken for a ring.
  int ring = square.Centre().h + 2;
  while (ring < labels.right && canvas.At(ring, labels.top - 2) != kBlackPixel) ++ring;
  ASSERT_LT(ring, labels.right) << "a ring crosses the labels";
  EXPECT_EQ(canvas.At(ring, labels.top), kWhitePixel);
  EXPECT_EQ(canvas.At(ring, labels.top + 1), kWhitePixel);
}

// A loop that adds the step until it passes the maximum would not end with these: 0 and -1 never
// get there, 100 + 1e-300 is still 100, and every ordered comparison with NaN is false.
TEST(CircularChart, RingsAndSpokesEndWhateverTheSteps) {
  ChartArea area;
  ChartRecord chart = CircularOf(area, {{0, 100}, {0, 180}});
  for (const double step : {0.0, -1.0, 1e-300, std::nan("")}) {
    // Set after the last recompute, so that drawing meets these steps as they are.
    chart.majorStep = chart.minorStep = step;
    TestCanvas canvas(260, 260);
    EXPECT_EQ(Send(area, chart, kChartDraw, int32_t(0)), 0) << step;
  }
}

}  // namespace
}  // namespace zq

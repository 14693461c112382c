/*
 * Draws pens, fills, plots, labels, legends and bar labels on small canvases and checks the
 * pixels, the returned rectangles and the picture comments. The drawing calls name no canvas: they
 * draw into the current port, so the canvas has to be set up before the first of them. Flags in
 * the area's chartDrawing switch between normal drawing, black and white, thick hit testing and
 * picture recording. Where pixels cannot show the result, a set of drawing hooks logs the comments
 * and texts that pass through the port.
 */
#include "chartengine/drawing/chart_drawing.h"

#include <gtest/gtest.h>

#include "chart/events/area_events.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "chartengine/drawing/label_drawing.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/text_drawing.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// Colours in the pen and fill attributes hold red in their top byte, so 0xFF000000 there reads
// back from the canvas as this value.
constexpr Pixel kRedPixel = 0xFF0000;

// The width is not in pixels: 3072 draws 3 pixels and 5120 draws 5, which is 1024 to a pixel,
// while 256, a quarter of one, still draws a full pixel.
PenAttributes RedPen(int16_t width) {
  PenAttributes pen;
  pen.colour = 0xFF000000;
  pen.width = width;
  return pen;
}

// The pixels that a horizontal line from (10, 20) to (60, 20) covers below and at its place.
int LineThickness(const TestCanvas& canvas) {
  // Column 30 is well inside the line, so its ends do not matter, and rows 10 to 29 leave room for
  // a 5-pixel pen centred on row 20.
  int thick = 0;
  for (int v = 10; v < 30; ++v) thick += canvas.At(30, v) != kWhitePixel;
  return thick;
}

TEST(ChartDrawing, PensAreCentredAndThickenedForHitTests) {
  struct Case {
    int16_t width;
    bool thick;
    int pixels;
  } const cases[] = {{256, false, 1}, {256, true, 3}, {3072, false, 3}, {5120, false, 5}};
  for (const Case& c : cases) {
    // A fresh canvas for each case, or the rows inked by the case before would be counted again.
    const TestCanvas canvas(80, 40);
    ChartArea area;
    // Thick hit testing widens the thin pen from 1 pixel to 3, as the first two cases show.
    area.chartDrawing.thickHitTest = c.thick;
    EXPECT_EQ(ApplyPenAttributes(area, RedPen(c.width)), c.pixels) << c.width;
    ChartMoveTo(area, 10, 20);
    ChartLineTo(area, 60, 20);
    EXPECT_EQ(LineThickness(canvas), c.pixels) << c.width;
    // Centred: as many rows above the line's coordinate as below it.
    EXPECT_NE(canvas.At(30, 20), kWhitePixel);
    // The first row above the line must be clean: for 5 pixels the ink covers rows 18 to 22, and
    // 20 - 2 - 1 is row 17.
    EXPECT_EQ(canvas.At(30, 20 - c.pixels / 2 - 1), kWhitePixel);
  }
  // A 3-pixel pen moves to (9, 9) for (10, 10): the offset (1 - 3) >> 1.
  ChartArea area;
  const TestCanvas canvas(40, 40);
  SetChartPenSize(area, 3, 3);
  ChartMoveTo(area, 10, 10);
  EXPECT_EQ(TbxGetPen(), (Point{9, 9}));
  EXPECT_EQ(area.chartDrawing.penOffsetH, -1);
  // An even pen cannot be centred exactly. (1 - 2) >> 1 rounds down to -1, where a division by 2
  // would give 0 and move the pen by a pixel.
  SetChartPenSize(area, 2, 2);
  EXPECT_EQ(area.chartDrawing.penOffsetH, -1);
}

TEST(ChartDrawing, BlackAndWhiteDrawsEveryPartBlackAndSolid) {
  const TestCanvas canvas(60, 40);
  ChartArea area;
  area.chartDrawing.blackAndWhite = true;
  FillAttributes grey;
  grey.colour = 0x80808000;
  grey.kind = 2;
  grey.pattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  FillWithAttributes(area, {5, 5, 30, 30}, grey);
  FrameWithPen(area, {5, 35, 30, 55}, RedPen(256));
  // The rectangle excludes its bottom and right edges, so it holds 25 x 25 pixels. All of them are
  // black only if both the grey and the pattern were dropped.
  EXPECT_EQ(CountPixels(canvas.portBits, {5, 5, 30, 30}, kBlackPixel), 25 * 25);
  // The top left corner of the frame: a red pen too comes out black.
  EXPECT_EQ(canvas.At(35, 5), kBlackPixel);
  // In colour the same fill keeps its pattern, and kind 0 draws nothing.
  area.chartDrawing.blackAndWhite = false;
  FillWithAttributes(area, {5, 5, 30, 30}, grey);
  // The rectangle was solid black from the fill before, so white here means that the pattern's
  // clear bits are painted over and not skipped.
  EXPECT_EQ(canvas.At(6, 5), kWhitePixel);
  FillAttributes none;
  none.kind = 0;
  Pattern pattern;
  // False tells the caller that there is nothing to paint.
  EXPECT_FALSE(ApplyFillAttributes(area, none, pattern));
}

TEST(ChartDrawing, PlotBackgroundFrameAndShadow) {
  const TestCanvas canvas(120, 100);
  ChartArea area;
  ChartRecord chart;
  // Top 10, left 10, bottom 60, right 80: a plot 70 wide and 50 high.
  chart.plot = {10, 10, 60, 80};
  auto& part = std::get<Chart2DPart>(chart.part);
  part.plotBackground.colour = 0xFF000000;
  part.plotBackground.pattern = {0x27, 0x10};  // solid
  // With an offset of 6 the right band covers columns 80 to 85 and the lower band rows 60 to 65,
  // which is where (83, 40) and (40, 64) are sampled.
  part.shadowH = 6;
  part.shadowV = 6;
  // Values 0..10 over 25 pixels: the frame ends halfway up the plot.
  chart.axisMinimum = 0;
  chart.axisMaximum = 10;
  // 10 units at 2.5 pixels make 25, and 60 - 25 puts the top of the frame on row 35.
  chart.pixelsPerUnit = 2.5;
  // The background has to come first: it fills the whole plot, row 35 included, and would cover
  // the frame.
  DrawPlotBackground(area, chart);
  DrawPlotFrame(area, false, chart);
  SaveScreenshot(canvas.portBits, "chart_plot_shadow");
  EXPECT_EQ(canvas.At(40, 20), kRedPixel) << "inside the plot";
  EXPECT_EQ(canvas.At(83, 40), kRedPixel) << "the right shadow band";
  EXPECT_EQ(canvas.At(40, 64), kRedPixel) << "the lower shadow band";
  EXPECT_EQ(canvas.At(40, 35), kBlackPixel) << "the frame's top at the value axis's end";
  EXPECT_EQ(canvas.At(40, 10), kRedPixel) << "no frame above it";
  EXPECT_EQ(TbxGetPort()->pen.size, (Point{1, 1})) << "the pen is put back";

  // Clipping to the plot lets the shadow bands through and nothing else.
  ClipToPlot(area, Region(canvas.portRect), chart);
  EXPECT_TRUE(TbxGetClip().Contains({83, 40}));
  EXPECT_FALSE(TbxGetClip().Contains({100, 20}));
  EXPECT_FALSE(TbxGetClip().Contains({5, 5}));
}

// The plot's frame is drawn with its own pen, in its colour and at its width.
TEST(ChartDrawing, ThePlotFrameIsDrawnWithItsOwnPen) {
  const TestCanvas canvas(120, 100);
  ChartArea area;
  ChartRecord chart;
  chart.plot = {10, 10, 60, 80};
  // 3072 is a pen 3 pixels wide.
  std::get<Chart2DPart>(chart.part).plotFrame = RedPen(3072);
  chart.axisMinimum = 0;
  chart.axisMaximum = 10;
  chart.pixelsPerUnit = 2.5;
  DrawPlotFrame(area, false, chart);
  int red = 0;
  // Column 40 is far from the frame's sides at 10 and 80, and rows 25 to 44 surround its top at
  // 35, so only the top edge is counted. No background is drawn here that could add red.
  for (int v = 25; v < 45; ++v) red += canvas.At(40, v) == kRedPixel;
  EXPECT_EQ(red, 3) << "the frame's top, three pixels of red";
  EXPECT_EQ(TbxGetPort()->pen.size, (Point{1, 1})) << "the pen is put back";
}

TEST(ChartDrawing, LabelWidthsKeptAFontAtATimeMatchThePortsMeasure) {
  const TestCanvas canvas(10, 10);
  // The last text has bytes above 127, which would turn into negative indexes if a width table
  // were read with a signed char.
  const std::string texts[] = {"Q1", "1,234.50", "Apples & Pears", "WWWiii", "\xA5\xD0"};
  for (const int font : {0, 1, 3, 20}) {
    for (const int size : {9, 12, 24}) {
      for (const int face : {0, int(kFaceBold)}) {
        TbxTextFont(font);
        TbxTextSize(size);
        TbxTextFace(face);
        for (const std::string& text : texts)
          EXPECT_EQ(LabelTextWidth(text), TbxTextWidth(text)) << font << " " << size << " " << text;
      }
    }
  }
}

TEST(ChartDrawing, LabelTextsStandInTheirArrangements) {
  test::ChartTestHost host;
  const TestCanvas canvas(200, 200);
  ChartArea area;
  LabelBlock block;
  const LabelMetrics metrics{10, 13};
  const Rect reference{20, 20, 180, 180};
  const HostFieldValue text{HostFieldType::kAlpha, Str255("Label")};
  // Measured in the port's current font, the one the labels below are expected to use.
  const int width = TbxTextWidth("Label");

  // An empty text takes no room even when it is really drawn and not just measured.
  EXPECT_TRUE(DrawLabelText(area, true, block, reference, kNoWidthLimit, IntToFixed(100),
                            kNoLabelPosition, metrics, HostFieldValue{HostFieldType::kAlpha,
                                                                       Str255("")})
                  .IsEmpty());
  struct Case {
    uint8_t arrangement;
    int width, height;
  } const cases[] = {{kLabelsHorizontal, width, 13},
                     {kLabelsStacked, TbxCharWidth('M'), 5 * 13},
                     {kLabelsReadDown, 13, width},
                     {kLabelsReadUp, 13, width}};
  for (const Case& c : cases) {
    block.arrangement = c.arrangement;
    // Passing false measures without drawing. The ink check at the end of the test depends on
    // that, since it looks at the whole canvas.
    const Rect out = DrawLabelText(area, false, block, reference, kNoWidthLimit,
                                   IntToFixed(100), IntToFixed(100), metrics, text);
    EXPECT_EQ(out.Width(), c.width) << int(c.arrangement);
    EXPECT_EQ(out.Height(), c.height) << int(c.arrangement);
    EXPECT_EQ(out.Centre().h, 100);
  }
  // Without a position: beside the reference's right edge for placement 1, at its top.
  block.arrangement = kLabelsHorizontal;
  block.placement = 1;
  const Rect out = DrawLabelText(area, false, block, reference, kNoWidthLimit, kNoLabelPosition,
                                 kNoLabelPosition, metrics, text);
  // The label ends at the reference's right edge and lies inside it: from 180 - width to 180
  // across, and from 20 to 20 + 13 = 33 down.
  EXPECT_EQ(out, (Rect{20, 180 - width, 33, 180}));

  // Turned text is drawn as a bitmap, upright ink becoming tall.
  block.arrangement = kLabelsReadUp;
  const Rect turned = DrawLabelText(area, true, block, reference, kNoWidthLimit, IntToFixed(100),
                                    IntToFixed(100), metrics, text);
  const Rect ink = InkBounds(canvas.portBits);
  // The ink may be smaller than the returned rectangle but must not leave it.
  EXPECT_TRUE(turned.Contains(ink));
  EXPECT_GT(ink.Height(), 2 * ink.Width());
}

// The picture comments that drawing sends, in order, and the texts drawn as text: each with the
// number of comments sent before it.
struct CommentLog : DrawProcs {
  // Only logs. Kind and size go into parallel lists, so index i of both describes the same
  // comment.
  void CommentProc(int16_t kind, ByteSpan data) override {
    kinds.push_back(kind);
    sizes.push_back(data.size());
  }
  void TextProc(std::string_view text, const TextScale& scale) override {
    // The number of comments so far fixes the text's place among them; the call below then still
    // draws it.
    texts.emplace_back(std::string(text), kinds.size());
    DrawProcs::TextProc(text, scale);
  }
  std::vector<int16_t> kinds;
  std::vector<size_t> sizes;
  std::vector<std::pair<std::string, size_t>> texts;
};

TEST(ChartDrawing, RotatedTextWritesCommentsOnlyWhileRecorded) {
  test::ChartTestHost host;
  const TestCanvas canvas(100, 100);
  CommentLog log;
  const ScopedDrawProcs procs(&log);
  ChartArea area;
  EXPECT_EQ(DrawRotatedText(area, TextTurn::kClockwise, IntToFixed(50), IntToFixed(50), {10, 13},
                            30, "Down"),
            30);
  EXPECT_TRUE(log.kinds.empty()) << "on screen: 96 dpi and no comments";
  EXPECT_TRUE(log.texts.empty()) << "on screen the turned bitmap alone";
  // Neither hook heard anything, yet there is ink, so the text got to the canvas as a bitmap.
  EXPECT_NE(InkBounds(canvas.portBits), Rect{});

  // The log is still empty at this point, so the lists compared below belong to the second call
  // alone.
  area.chartDrawing.recordingPicture = true;
  DrawRotatedText(area, TextTurn::kCounterClockwise, IntToFixed(50), IntToFixed(50), {10, 13}, 30,
                  "Up");
  EXPECT_EQ(log.kinds, (std::vector<int16_t>{kCommentRotatedTextBegin, kCommentRotationCentre,
                                             kCommentRotatedTextEnd}));
  // One size for each comment above, in the same order; the end comment carries no data.
  EXPECT_EQ(log.sizes, (std::vector<size_t>{12, 8, 0}));
  // For a printer that turns text itself, the plain text after the centre, before the end.
  EXPECT_EQ(log.texts, (std::vector<std::pair<std::string, size_t>>{{"Up", 2}}));
}

// A chart drawn into the picture of its area writes the size of each of its pens as a comment,
// for a printer that reads them; drawn on the screen it writes none.
TEST(ChartDrawing, AChartWritesItsPenSizesIntoAPictureAndNotOnTheScreen) {
  test::StartedChart chart;
  ObjectId area = chart.NewArea();
  ASSERT_NE(chart.NewChart(area, kChartColumn), nullptr);
  const auto penSizes = [](const CommentLog& log) {
    return std::ranges::count(log.kinds, kPenSizeComment);
  };
  {
    // The braces end this canvas, log and hook before the picture is made, so the two counts
    // cannot mix.
    const TestCanvas canvas(200, 400);
    CommentLog log;
    const ScopedDrawProcs procs(&log);
    chart.Send({kChartUpdate, 0}, area);
    EXPECT_EQ(penSizes(log), 0) << "on the screen";
  }
  ChartCommandArguments picture{{int32_t(area), int32_t(-3)}};
  chart.Command(kObjectsPictureSelector, picture);
  ASSERT_EQ(chart.LastError(), 0);
  // Asserted, not expected, because the handle is dereferenced below.
  ASSERT_TRUE(picture.resultHandle);
  CommentLog log;
  Port port;
  const ScopedPort current(&port);
  const ScopedDrawProcs procs(&log);
  // Playing the picture back sends its recorded comments through the log's hooks, which is how
  // they can be counted without reading the picture's data.
  TbxDrawPicture(*picture.resultHandle, PictureFrame(*picture.resultHandle));
  EXPECT_GT(penSizes(log), 0) << "in the picture";
}

TEST(ChartDrawing, BitmapsTurnAQuarterEitherWay) {
  TextBitmap bitmap = NewTextBitmap(3, 2);  // row 0: X.. ; row 1: ...
  // Bits are addressed by row, then column. The top left bit goes to the top right, (0, 1), when
  // turned clockwise, and to the bottom left, (2, 0), the other way, in a bitmap now 2 wide and 3
  // high.
  SetBitmapBit(bitmap, 0, 0);
  const TextBitmap clockwise = RotateBitmapClockwise(bitmap);
  EXPECT_EQ(clockwise.width, 2);
  EXPECT_EQ(clockwise.height, 3);
  EXPECT_TRUE(BitIsSet(clockwise, 0, 1));
  const TextBitmap counter = RotateBitmapCounterClockwise(bitmap);
  EXPECT_TRUE(BitIsSet(counter, 2, 0));
}

TEST(ChartDrawing, LegendsMeasureTheirEntries) {
  test::ChartTestHost host;
  const TestCanvas canvas(200, 200);
  ChartArea area;
  ChartRecord chart;
  chart.plot = {20, 20, 120, 120};
  chart.legend.shown = 1;
  // Relative to the plot's top left corner. The size given here is replaced when the legend is
  // measured.
  chart.legend.rect = {0, 110, 10, 150};
  for (const char* name : {"One", "Two", "Three"}) {
    LegendEntry entry;
    entry.text = Bytes(name, name + std::string_view(name).size());
    chart.legend.entries.push_back(entry);
  }
  // Passing false only lays the legend out, writing the measured size into its rect.
  DrawLegend(area, false, chart);
  // The expected widths are measured in the port's font, so the legend's own font and size have to
  // be set first.
  TbxTextFont(chart.legend.text.font);
  TbxTextSize(chart.legend.text.size);
  const int swatch = TbxGetFontInfo().ascent;
  // A margin of 8 above and below, three rows each as high as the font's ascent, and two gaps of 6
  // between them.
  EXPECT_EQ(chart.legend.rect.Height(), 2 * 8 + 3 * swatch + 12);
  // The widest text, "Three", sets the width, together with the margins, one swatch and the gap of
  // 8 beside it.
  EXPECT_EQ(chart.legend.rect.Width(), 2 * 8 + TbxTextWidth("Three") + swatch + 8);
  EXPECT_EQ(chart.legend.rect.TopLeft(), (Point{110, 0})) << "kept relative to the plot";

  chart.legend.entries[1].fill.colour = 0xFF000000;
  DrawLegend(area, true, chart);
  SaveScreenshot(canvas.portBits, "chart_legend");
  const Rect screen = chart.legend.rect.Moved(chart.plot.TopLeft());
  // Down past the margin, the first swatch and one gap of 6, then half a swatch to its middle.
  // Only the second entry is red, so the colour also proves the row.
  const int secondSwatch = screen.top + 8 + swatch + 6 + swatch / 2;
  EXPECT_EQ(canvas.At(screen.left + 8 + swatch / 2, secondSwatch), kRedPixel);
}

// A legend laid out across puts its entries side by side, with the gaps between them only; with
// the text on the left each swatch follows its text.
TEST(ChartDrawing, ALegendAcrossStandsItsEntriesSideBySide) {
  test::ChartTestHost host;
  const TestCanvas canvas(300, 100);
  ChartArea area;
  ChartRecord chart;
  chart.plot = {10, 10, 90, 290};
  chart.legend.shown = 1;
  // With vertical off, the height below is a single row, whatever the number of entries.
  chart.legend.vertical = 0;
  chart.legend.textLeft = 1;
  chart.legend.rect = {0, 0, 10, 10};
  for (const char* name : {"One", "Two"}) {
    LegendEntry entry;
    entry.text = Bytes(name, name + std::string_view(name).size());
    entry.fill.colour = 0xFF000000;
    chart.legend.entries.push_back(entry);
  }
  DrawLegend(area, false, chart);
  TbxTextFont(chart.legend.text.font);
  TbxTextSize(chart.legend.text.size);
  const int swatch = TbxGetFontInfo().ascent;
  const int one = TbxTextWidth("One") + swatch, two = TbxTextWidth("Two") + swatch;
  EXPECT_EQ(chart.legend.rect.Height(), 2 * 8 + swatch);
  // 8 between a text and its swatch, 14 between the entries, none after the last.
  EXPECT_EQ(chart.legend.rect.Width(), 2 * 8 + one + 8 + 14 + two + 8);

  DrawLegend(area, true, chart);
  const Rect screen = chart.legend.rect.Moved(chart.plot.TopLeft());
  const int middle = screen.top + 8 + swatch / 2;
  // Both swatches are red, so red just inside the left margin would mean that a swatch came before
  // its text.
  EXPECT_NE(canvas.At(screen.left + 8 + 1, middle), kRedPixel) << "the text comes first";
  // If no red is found both stay at -1, and the two checks after the loop fail.
  int firstRed = -1, lastRed = -1;
  for (int h = screen.left; h < screen.right; ++h)
    if (canvas.At(h, middle) == kRedPixel) {
      if (firstRed < 0) firstRed = h;
      lastRed = h;
    }
  EXPECT_GT(firstRed, screen.left + 8 + TbxTextWidth("One")) << "its swatch after it";
  // The last column inside the margin is right - 9; the bound of right - 10 allows one pixel less.
  EXPECT_GE(lastRed, screen.right - 8 - 2) << "the last swatch at the right margin";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A label of a bar that runs the other way (a negative value) stands on the other side: positions
// 1 and 2 swap, and 3 and 5; the others stay.
TEST(ChartDrawing, AFlippedBarsDataLabelTakesTheOtherSide) {
  const TestCanvas canvas(200, 200);
  ChartArea area;
  ChartRecord chart;
  // Makes sure that the variant holds the 2D part that labelAt reads with std::get.
  chart.part = Chart2DPart{};
  const Rect bar{60, 40, 140, 70};
  const LabelMetrics metrics{.ascent = 9, .lineHeight = 12};
  const auto labelAt = [&](int position, bool flipped, bool horizontalBars) {
    // Set again on each call, so the order in which the two sides of a comparison are evaluated
    // does not matter.
    std::get<Chart2DPart>(chart.part).dataLabels.position = uint8_t(position);
    return DrawBarDataLabel(area, flipped, horizontalBars, false, "12", metrics, nullptr, bar,
                            chart);
  };
  // Each pair is a position and the one that an unflipped bar needs to put its label in the same
  // place; 4 and 6 map to themselves.
  const std::pair<int, int> sides[] = {{1, 2}, {2, 1}, {3, 5}, {5, 3}, {4, 4}, {6, 6}};
  for (const bool horizontalBars : {false, true}) {
    for (const auto& [position, other] : sides) {
      SCOPED_TRACE(testing::Message() << position << (horizontalBars ? " across" : " upright"));
      EXPECT_EQ(labelAt(position, true, horizontalBars), labelAt(other, false, horizontalBars));
    }
    // Guards the loop above, which would also pass if the label ignored both its position and the
    // flip.
    EXPECT_NE(labelAt(1, true, horizontalBars), labelAt(1, false, horizontalBars));
  }
}

}  // namespace
}  // namespace zq

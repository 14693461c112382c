/*
 * Checks picture charts from the inside out: first the rectangles in which a bar's picture is
 * repeated or stretched, then the bytes of the stored tail, then a whole chart driven by messages.
 * The geometry and tail tests call their functions directly and need no chart. Most chart tests
 * share a fixture of two series and two categories, which registers the kinds and loads a new tail
 * before it sets the frame. Pictures travel as plain bytes, so a picture set through a message can
 * be compared with the one read back. The last test builds its own chart of eight series to see
 * how the default pictures are handed out.
 */
#include "chartengine/kinds2d/picture_chart.h"

#include <gtest/gtest.h>

#include "chart/objects/chart_calls.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/chart_placement.h"
#include "chartengine/parts/chart_parts.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shapes.h"
#include "platform/resources/resources.h"
#include "platform/system/four_cc.h"
#include "support/chart/chart_data.h"
#include "support/chart/chart_test_host.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/screenshot.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

// A picture of the size, painted red.
Bytes RedPicture(int width, int height) {
  // The recording needs a current port, and this one serves only for that; ScopedPort puts the
  // former port back on return.
  Port port;
  const ScopedPort current(&port);
  // A rectangle is given as top, left, bottom, right, so the height comes before the width.
  const PicHandle picture = TbxOpenPicture({0, 0, height, width});
  TbxRGBForeColor({0xFFFF, 0, 0});
  TbxPaintRect({0, 0, height, width});
  TbxClosePicture();
  // The bytes are copied out before the picture is killed, as the handle's memory is gone after
  // that. Tests compare separate calls of this function, so the same size must give the same
  // bytes.
  Bytes bytes(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  return bytes;
}

TEST(PictureChart, CopiesFollowFitAndAlignment) {
  PictureChartTail tail;
  // The defaults: once across, centred; stretched down.
  std::vector<Rect> copies = PictureCopies({0, 100, 120, 150}, {0, 0, 40, 32}, tail);
  ASSERT_EQ(copies.size(), 1u);
  // The 32-pixel picture in the 50-pixel bar leaves 18, half on each side: 100 + 9 = 109 to 141.
  // Down, its 40 pixels are stretched over the bar's 120.
  EXPECT_EQ(copies[0], (Rect{0, 109, 120, 141}));
  // Repeated across, centred: a 20-pixel picture in a 50-pixel bar at -5, 15 and 35.
  tail.horizontalFit = kFitRepeated;
  tail.verticalFit = kFitOnce;
  copies = PictureCopies({0, 0, 120, 50}, {0, 0, 10, 20}, tail);
  // The centred copy starts at (50 - 20) / 2 = 15, and steps of 20 go out from it until both edges
  // are covered. The outer copies reach past the bar, to -5 and 55.
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0].left, -5);
  EXPECT_EQ(copies[1].left, 15);
  EXPECT_EQ(copies[2].left, 35);
  // The vertical alignment is still the default, the end: 120 - 10 = 110.
  EXPECT_EQ(copies[0].top, 110) << "at the bottom";
  // Repeated up from the bottom until the top is passed.
  tail.horizontalFit = kFitOnce;
  tail.verticalFit = kFitRepeated;
  copies = PictureCopies({0, 0, 50, 20}, {0, 0, 20, 20}, tail);
  // In a bar 50 high the 20-pixel copies start at 30, 10 and -10; the third is needed to fill the
  // last 10 pixels and sticks out above the top.
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0].top, 30);
  EXPECT_EQ(copies[2].top, -10);
  // A picture without size draws nothing, and never loops.
  EXPECT_TRUE(PictureCopies({0, 0, 50, 20}, {0, 0, 0, 0}, tail).empty());
}

// A tail written out by hand in each order, every field at a value of its own: the words, the
// sizes and each picture's header are turned, the bytes and the opcodes are not. The writer gives
// the machine's order.
TEST(PictureChart, ATailOfEitherOrderIsReadFieldByField) {
  // Both strings hold the same tail. The fixed part is 18 bytes, then come a two-byte count, a
  // four-byte size for each picture and the pictures themselves. The overlap of 25, for example,
  // is 0019 in the one and 1900 in the other, while the single bytes 01 02 00 01 stand alike in
  // both.
  const struct {
    ByteOrder order;
    const char* stored;
  } cases[] = {
      {ByteOrder::kBig,
       "00000000 01 02 0019 000a 01 02 00 01 00000000 0002 00000000 0000000c "
       "000c 0001 0002 0003 0004 0011"},
      {ByteOrder::kLittle,
       "00000000 01 02 1900 0a00 01 02 00 01 00000000 0200 00000000 0c000000 "
       "0c00 0100 0200 0300 0400 0011"},
  };
  PictureChartTail expected;
  expected.bars = {.horizontal = 1, .stacking = kBarsProportional, .overlap = 25, .gap = 10};
  expected.horizontalAlignment = kAlignCentre;
  expected.verticalAlignment = kAlignEnd;
  expected.horizontalFit = kFitOnce;
  expected.verticalFit = kFitStretched;
  // Written with its header in little-endian order and turned on a big-endian machine, because the
  // reader hands pictures over in the machine's order whichever order the tail had.
  Bytes picture = test::Hex("0c00 0100 0200 0300 0400 0011");
  if (kNativeOrder == ByteOrder::kBig) TurnPictureHeader(picture, ByteOrder::kLittle);
  // A stored size of 0 means a series without a picture, so the first entry is empty and the
  // second takes the 12 bytes that follow.
  expected.pictures = {std::nullopt, picture};
  for (const auto& [order, stored] : cases) {
    const PictureChartTail read = ReadPictureChartTail(test::Hex(stored), order);
    EXPECT_EQ(read.bars, expected.bars) << stored;
    EXPECT_EQ(read, expected) << stored;
    if (order == kNativeOrder) {
      EXPECT_EQ(WritePictureChartTail(expected), test::Hex(stored));
    }
  }
}

TEST(PictureChart, TailsKeepTheirPicturesAndStayInside) {
  PictureChartTail tail;
  tail.bars.gap = 40;
  tail.pictures = {RedPicture(10, 10), std::nullopt, RedPicture(20, 5)};
  const Bytes stored = WritePictureChartTail(tail);
  // An empty entry still costs its four-byte size, hence 3 * 4 for two pictures.
  EXPECT_EQ(stored.size(), 18 + 2 + 3 * 4 + tail.pictures[0]->size() + tail.pictures[2]->size());
  EXPECT_EQ(ReadPictureChartTail(stored, kNativeOrder), tail);
  // Cut anywhere, a tail reads what lies inside it.
  for (size_t size = 0; size < stored.size(); ++size) {
    // Each shorter length is tried, from no bytes at all to one byte short, so the cut falls once
    // inside every field, size and picture.
    const PictureChartTail cut = ReadPictureChartTail(Bytes(stored.begin(), stored.begin() + size),
                                                      kNativeOrder);
    EXPECT_LE(cut.pictures.size(), 3u);
  }
}

// Holds a picture chart with series One and Two over categories A and B, ready for messages. The
// members are built in the order declared, so the resources are open before the constructor's body
// asks for default pictures, and they are closed last.
struct PictureChartFixture : ::testing::Test {
  PictureChartFixture() {
    RegisterChartKinds();
    chart.kind = kChartPicture;
    chart.categories = test::Texts({"A", "B"});
    chart.seriesNames = test::Texts({"One", "Two"});
    for (const auto& values : {std::vector<double>{40, 60}, std::vector<double>{20, 80}}) {
      ChartSeries series;
      series.values = test::Reals(values);
      chart.series.push_back(series);
    }
    // Without a stored tail the kind makes a new one, with a picture for each series. The kind and
    // the series must be in the record by then.
    EXPECT_EQ(LoadChartRecordTail(area, nullptr, chart), 0);
    chart.legend.shown = 1;
    SetChartFrame(area, {0, 0, 240, 320}, chart);
  }
  test::ToolResources resources;
  test::ChartTestHost host;
  ChartArea area;
  ChartRecord chart;
};

TEST_F(PictureChartFixture, BarsShowTheirSeriesPicture) {
  const PictureChartTail tail = ReadPictureChartTail(chart.tail, kNativeOrder);
  ASSERT_EQ(tail.pictures.size(), 2u);
  EXPECT_TRUE(tail.pictures[0]) << "a default picture from the module's resources";
  // Series codes go by hundreds: 200 is the second series, as 100 is the first.
  PartPictureBlock block{.picture = RedPicture(8, 8), .partClass = kPartSeries, .code = 200};
  int32_t result = 0;
  ASSERT_EQ(DispatchChartMessage(area, kChartSetPartPicture, &block, result, chart), 0);
  const TestCanvas canvas(340, 260);
  // Moves the chart's bounds to (10, 10) on the canvas, wherever the layout has put them.
  const Point offset = Point{10, 10} - chart.bounds.TopLeft();
  DrawChartAt(area, 0, offset.h, offset.v, chart);
  SaveScreenshot(canvas.portBits, "chart_picture");
  // The drawing took the offset as an argument, so the record is moved by the same amount to bring
  // barRects into canvas coordinates, and moved back after the pixel is read.
  OffsetChart(area, offset.h, offset.v, chart);
  // The bars run series by series within a category: 1 * 2 + 1 = 3. By default the picture stands
  // centred across and stretched down, so even one 8 pixels wide covers the middle of the bar.
  const Rect bar = chart.barRects[3];  // category B, series two
  EXPECT_EQ(canvas.At(bar.Centre().h, bar.Centre().v), 0xFF0000u);
  OffsetChart(area, -offset.h, -offset.v, chart);

  PartPictureBlock out{.partClass = kPartSeries, .code = 200};
  ASSERT_EQ(DispatchChartMessage(area, kChartGetPartPicture, &out, result, chart), 0);
  EXPECT_EQ(out.picture, RedPicture(8, 8));
  EXPECT_EQ(DispatchChartMessage(area, kChartSetShadow, int32_t(0), result, chart),
            kErrKindAnswersNot);
  ASSERT_EQ(DispatchChartMessage(area, kChartMenuState, int32_t(0), result, chart), 0);
  EXPECT_EQ(result, 0x2D6D800);
}

TEST_F(PictureChartFixture, OptionsTakeTheirRanges) {
  std::vector<int16_t> options;
  ASSERT_EQ(GetChartOptions(area, options, chart), 0);
  EXPECT_EQ(options, (std::vector<int16_t>{0, 0, 0, 25, 1, 2, 0, 1}));
  chart.scaleKind = 2;
  // The options are judged one by one: the 3 is refused and that alignment stays at 1, while the
  // stacking, the other alignment and both fits in the same call are taken.
  SetChartOptions(area, {0, 1, 0, 25, 3, 0, 2, 2}, chart);
  ASSERT_EQ(GetChartOptions(area, options, chart), 0);
  EXPECT_EQ(options, (std::vector<int16_t>{0, 1, 0, 25, 1, 0, 2, 2}))
      << "stacking on a date scale too; alignment 3 refused";
}

TEST_F(PictureChartFixture, DamagedTailsDrawSafely) {
  PictureChartTail tail;
  tail.pictures = {RedPicture(10, 10), std::nullopt, RedPicture(20, 5)};
  const Bytes stored = WritePictureChartTail(tail);
  const TestCanvas canvas(340, 260);
  int32_t result = 0;
  for (size_t at = 0; at < stored.size(); ++at) {
    // Zero, the largest positive signed byte and all bits set: put into a count or a size, they
    // make it empty, very large or negative.
    for (const uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0xFF)}) {
      // Starts from the intact tail each time, so just one byte is wrong at once.
      Bytes damaged = stored;
      damaged[at] = value;
      for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        // The order is set before loading, and each damaged tail is tried in both, so a bad byte
        // serves once as the high and once as the low part of its word.
        chart.tailOrder = order;
        // Damage in this kind's tail is no error: loading must still answer 0, and the chart must
        // still draw.
        ASSERT_EQ(LoadChartRecordTail(area, &damaged, chart), 0);
        EXPECT_LE(ReadPictureChartTail(chart.tail, chart.tailOrder).pictures.size(), 3u);
        EXPECT_EQ(DispatchChartMessage(area, kChartDraw, int32_t(0), result, chart), 0);
      }
    }
  }
}

TEST_F(PictureChartFixture, TheOptionsDialogSetsThePictureFits) {
  const std::vector<std::string> items{"vOver", "vGap", "vStack", "vProp", "vHoriz", "vLiAlign",
                                       "vLiVert", "vLiHoriz", "vOk", "vCancel"};
  // The lists count from 1 and the options from 0: item 3 of vLiHoriz is stored as fit 2, and item
  // 1 of vLiAlign as alignment 0. The other options keep their defaults.
  host.ExpectDialog("ct_PictureChartOptions", items,
                    {test::ChartTestHost::Set("vLiHoriz", 3), test::ChartTestHost::Set("vLiAlign", 1),
                     test::ChartTestHost::Ok()});
  int32_t result = 0;
  ASSERT_EQ(DispatchChartMessage(area, kChartRunOptionsDialog, int32_t(0), result, chart), 0);
  EXPECT_EQ(result, 1);
  std::vector<int16_t> options;
  ASSERT_EQ(GetChartOptions(area, options, chart), 0);
  EXPECT_EQ(options, (std::vector<int16_t>{0, 0, 0, 25, 0, 2, 2, 1}));
  const std::optional<Bytes> before = chart.tail;
  // Item 3 would change the vertical fit from 1 to 2, so the cancel has something to discard; the
  // tail is then compared as a whole.
  host.ExpectDialog("ct_PictureChartOptions", items,
                    {test::ChartTestHost::Set("vLiVert", 3), test::ChartTestHost::Cancel()});
  ASSERT_EQ(DispatchChartMessage(area, kChartRunOptionsDialog, int32_t(0), result, chart), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(chart.tail, before);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The selected series' picture is given and read with the selection's flag in place of a part
// code; the part menu follows the selected part.
TEST_F(PictureChartFixture, TheSelectedSeriesTakesAPictureAndTheMenuFollowsThePart) {
  chart.selectedPart = MakePartId(kPartSeries, 1);
  // No part class or code is given: with the flag set, the picture goes to the series in
  // selectedPart. It is read back below by the codes 100 and 200, which do not depend on the
  // selection.
  PartPictureBlock block{.picture = RedPicture(6, 6), .flag = 1};
  int32_t result = 0;
  ASSERT_EQ(DispatchChartMessage(area, kChartSetPartPicture, &block, result, chart), 0);
  PartPictureBlock first{.partClass = kPartSeries, .code = 100};
  ASSERT_EQ(DispatchChartMessage(area, kChartGetPartPicture, &first, result, chart), 0);
  EXPECT_EQ(first.picture, RedPicture(6, 6));
  PartPictureBlock second{.partClass = kPartSeries, .code = 200};
  ASSERT_EQ(DispatchChartMessage(area, kChartGetPartPicture, &second, result, chart), 0);
  EXPECT_NE(second.picture, RedPicture(6, 6)) << "only the selected series";

  struct Case {
    int16_t partClass;
    int32_t mask;
  } const cases[] = {{kPartPlot, 0x2D6DBE0},       {kPartLegend, 0x2D6DBEF},
                     {kPartSeries, 0x2D6DB80},     {kPartMajorGrid, 0x2D6DB80},
                     {kPartAxisTitle, 0x2D6D80F},  {kPartDataLabels, 0x2D6D86F}};
  // The index stays 1 for each part, so only the part's class can change the answer.
  for (const Case& c : cases) {
    chart.selectedPart = MakePartId(c.partClass, 1);
    ASSERT_EQ(DispatchChartMessage(area, kChartMenuState, int32_t(0), result, chart), 0);
    EXPECT_EQ(result, c.mask) << c.partClass;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A new picture chart's series take the module's pictures in turn and start again after the last
// one there is (the module has six); a picture that cannot be read leaves it and the series after
// it without one, and the kind says why.
TEST(PictureChartPictures, GoRoundAndStopAtAPictureThatCannotBeRead) {
  RegisterChartKinds();
  // Two series more than there are pictures, so the seventh and eighth must start again from the
  // first and second.
  constexpr size_t kPictures = 6, kSeries = kPictures + 2;
  // Makes a new chart of eight series and returns the pictures its tail was given. The tail is
  // read even when loading fails, since the caller also looks at what was handed out before the
  // failure.
  const auto newTail = [](Error& error) {
    ChartArea area;
    ChartRecord chart;
    chart.kind = kChartPicture;
    chart.categories = test::Texts({"A"});
    std::vector<std::string_view> names(kSeries, "S");
    chart.seriesNames = test::Texts(names);
    for (size_t k = 0; k < kSeries; ++k) chart.series.push_back({.values = test::Reals({1})});
    error = LoadChartRecordTail(area, nullptr, chart);
    return ReadPictureChartTail(chart.tail, kNativeOrder).pictures;
  };
  const auto resource = [](int16_t id) {
    const RawHandle handle = TbxGetResource("PICT"_cc, id);
    return handle ? Bytes(handle.Span().begin(), handle.Span().end()) : Bytes();
  };
  {
    const test::ToolResources resources;
    // Starts as a failure, so the kNoErr expected below has to come from the load; the second half
    // starts from kNoErr for the same reason.
    Error error = kErrIo;
    const std::vector<std::optional<Bytes>> pictures = newTail(error);
    // Guards the numbers used here: with a seventh picture in the module, the wrap would come
    // later and the checks below would mislead.
    ASSERT_TRUE(resource(kFirstSeriesPicture + kPictures).empty()) << "the module has six";
    EXPECT_EQ(error, kNoErr);
    ASSERT_EQ(pictures.size(), kSeries);
    EXPECT_EQ(pictures[kPictures - 1], resource(kFirstSeriesPicture + kPictures - 1));
    EXPECT_EQ(pictures[kPictures], resource(kFirstSeriesPicture));
    EXPECT_EQ(pictures[kPictures + 1], resource(kFirstSeriesPicture + 1));
    // If all the pictures were alike, the comparisons above would hold without any turn being
    // taken.
    EXPECT_NE(pictures[0], pictures[1]);
  }
  const test::ToolResources resources;
  constexpr int kReadable = 2;
  Error error = kNoErr;
  std::vector<std::optional<Bytes>> pictures;
  {
    // Lets two reads of the application's resource file through and fails from the third on, so
    // two series get their pictures. The fault ends with the block, before the results are
    // checked.
    const test::ScopedFault unreadable(
        {.calls = {SystemCall::kRead},
         .first = kReadable + 1,
         .times = test::kForever,
         .pathHolds = TbxApplicationResFilePath().filename().string()});
    pictures = newTail(error);
  }
  EXPECT_EQ(error, kErrIo);
  ASSERT_EQ(pictures.size(), kSeries);
  EXPECT_TRUE(pictures[kReadable - 1]);
  // This includes the last two series, whose turn would come back to the first two pictures: after
  // a failure the handing out stops for good and does not just skip one series.
  for (size_t k = kReadable; k < kSeries; ++k) EXPECT_FALSE(pictures[k]) << k;
}

}  // namespace
}  // namespace zq

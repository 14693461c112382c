/*
 * Records small pictures as bytes, replays them on test canvases and reads the pixels back, to
 * check which elements a replay passes on and where the picture lands. The first test also replays
 * while a second recording is open and plays that recording into a logging set of draw procs,
 * because pixels alone cannot tell a fill from a paint or show a comment. The drawing calls act on
 * the current port, which a new canvas becomes, so a canvas must exist before anything is recorded
 * or drawn.
 */
#include <gtest/gtest.h>

#include "chart/objects/object_drawing.h"
#include "chart/view/coordinates.h"
#include "chart/view/picture_replay.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr Rect kFrame{0, 0, 20, 40};
// Even rows are set and odd rows clear, so a filled area shows ink in row 2 and none in row 3.
constexpr Pattern kStripes{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};

// What a port was asked to draw, one word an element.
struct ElementLog : DrawProcs {
  // No comma follows the verb here. "rrect-fill" contains "rect-fill", so one search for the
  // shorter word finds fills of both shapes.
  void RectProc(DrawVerb verb, const Rect&) override { heard += "rect" + Verb(verb); }
  void RoundRectProc(DrawVerb verb, const Rect&, Point oval) override {
    // Just the oval's width is logged: "rrect-paint0," is a painted round rectangle whose corners
    // have no width.
    heard += "rrect" + Verb(verb) + std::to_string(oval.h) + ",";
  }
  void LineProc(Point) override { heard += "line,"; }
  void BitsProc(const BitMap&, const Rect&, const Rect&, TransferMode, const Region*) override {
    heard += "bits,";
  }
  void CommentProc(int16_t kind, ByteSpan) override { heard += std::to_string(kind) + ","; }
  static std::string Verb(DrawVerb verb) {
    return verb == DrawVerb::kFill ? "-fill" : verb == DrawVerb::kPaint ? "-paint" : "-other";
  }
  std::string heard;
};

// A picture of a striped fill, a line, a comment and a bit image.
Bytes MakePicture() {
  const TestCanvas canvas(40, 20);
  const PicHandle picture = TbxOpenPicture(kFrame);
  TbxFillRect({2, 2, 10, 10}, kStripes);
  TbxMoveTo(12, 2);
  TbxLineTo(30, 2);
  // A comment leaves no ink, so only the log can show that it came through.
  TbxPicComment(190);
  // One row of 16 set bits, copied to row 15, columns 20 to 35.
  uint8_t row[2] = {0xFF, 0xFF};
  const BitMap bits{.baseAddr = row, .rowBytes = 2, .bounds = {0, 0, 1, 16}};
  TbxCopyBits(bits, TbxGetPort()->portBits, bits.bounds, {15, 20, 16, 36}, TransferMode::kSrcCopy,
              nullptr);
  TbxClosePicture();
  // The span only views the picture's memory, so the bytes are copied before the picture is
  // killed.
  Bytes bytes(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  return bytes;
}

TEST(PictureReplay, ElementsArriveOneByOneFillsPaintedAndBitImagesDropped) {
  const Bytes picture = MakePicture();
  ChartArea area;
  // Played into a canvas: the fill shows in its stripes, the bit image does not.
  const TestCanvas canvas(40, 20);
  DrawPictureThroughProcs(area, picture, kFrame);
  // At takes the column first, while a Rect starts with its top.
  EXPECT_EQ(canvas.At(4, 2), kBlackPixel);
  EXPECT_EQ(canvas.At(4, 3), kWhitePixel) << "the fill pattern's clear row";
  EXPECT_EQ(canvas.At(20, 2), kBlackPixel) << "the line";
  EXPECT_EQ(canvas.At(25, 15), kWhitePixel) << "no bit image";

  // Recorded meanwhile: what a printer reading the picture gets.
  const PicHandle recorded = TbxOpenPicture(kFrame);
  DrawPictureThroughProcs(area, picture, kFrame);
  TbxClosePicture();
  ElementLog log;
  {
    // The port is declared before its guards, so they are undone first, while it still exists.
    Port port;
    const ScopedPort current(&port);
    const ScopedDrawProcs procs(&log);
    TbxDrawPicture(recorded, kFrame);
  }
  TbxKillPicture(recorded);
  EXPECT_EQ(log.heard.find("rect-fill"), std::string::npos) << log.heard;
  EXPECT_NE(log.heard.find("rrect-paint0,"), std::string::npos) << log.heard;
  EXPECT_NE(log.heard.find("line,"), std::string::npos) << log.heard;
  EXPECT_NE(log.heard.find("190,"), std::string::npos) << log.heard;
}

TEST(PictureReplay, AnUnscaledPictureKeepsItsSizeCentredOrAtTheCorner) {
  Bytes picture;
  {
    const TestCanvas canvas(100, 50);
    const PicHandle recorded = TbxOpenPicture({0, 0, 50, 100});
    TbxPaintRect({0, 0, 50, 100});
    TbxClosePicture();
    picture.assign(recorded.Span().begin(), recorded.Span().end());
    TbxKillPicture(recorded);
  }
  ChartArea area;
  const TestCanvas canvas(300, 200);
  const Rect rect{10, 20, 110, 220};  // 200 x 100
  DrawPictureUnscaled(area, false, true, rect, picture);
  // The picture is 100 x 50 in a space of 200 x 100, so half the rest is 50 across and 25 down:
  // left 20 + 50 = 70, top 10 + 25 = 35.
  EXPECT_EQ(InkBounds(canvas.portBits), (Rect{35, 70, 85, 170})) << "offset (50, 25)";
  TbxEraseRect(canvas.portRect);
  DrawPictureUnscaled(area, false, false, rect, picture);
  EXPECT_EQ(InkBounds(canvas.portBits), (Rect{10, 20, 60, 120}));
  // At 200 % it is twice as large, and cut to the rectangle.
  TbxEraseRect(canvas.portRect);
  SetAreaZoom(area, 2 * kFixedOne);
  DrawPictureUnscaled(area, false, false, rect, picture);
  EXPECT_EQ(InkBounds(canvas.portBits), rect);
}

TEST(PictureReplay, ALinkedPictureShowsItsItemsNameWhileTheAreaShowsNames) {
  Bytes picture;
  {
    const TestCanvas canvas(100, 50);
    const PicHandle recorded = TbxOpenPicture({0, 0, 50, 100});
    TbxPaintRect({0, 0, 50, 100});
    TbxClosePicture();
    picture.assign(recorded.Span().begin(), recorded.Span().end());
    TbxKillPicture(recorded);
  }
  ChartArea area;
  auto object = std::make_unique<DrawObject>();
  object->type = DrawObjectType::kPicture;
  // Document coordinates grow upwards, so the bottom is negative. With 1024 units to a pixel the
  // object covers 100 x 50 pixels.
  object->bounds = {0, 0, -50 * 1024, 100 * 1024};
  object->data = PictureData{.picture = picture};
  object->link = ObjectLinkExtension{.name = "Sales"};
  const TestCanvas canvas(120, 60);
  DrawObjectByType(area, *object);
  EXPECT_EQ(canvas.At(50, 25), kBlackPixel) << "the picture itself";
  TbxEraseRect(canvas.portRect);
  area.settings.fieldsShowNames = true;
  DrawObjectByType(area, *object);
  SaveScreenshot(canvas.portBits, "chart_named_placeholder");
  EXPECT_EQ(canvas.At(0, 25), kBlackPixel) << "the frame";
  EXPECT_EQ(canvas.At(99, 25), kBlackPixel);
  EXPECT_EQ(canvas.At(50, 40), kWhitePixel) << "no picture";
  // Counting ink near the top left corner shows that text is there without depending on the exact
  // shape of its letters.
  EXPECT_GT(CountPixels(canvas.portBits, {2, 5, 14, 60}, kBlackPixel), 10) << "the name";

  // A link without a name has no placeholder to show: neither frame nor picture.
  object->link->name = {};
  TbxEraseRect(canvas.portRect);
  DrawObjectByType(area, *object);
  // Names are still switched on here, so the missing name must not bring the picture back.
  EXPECT_EQ(InkBounds(canvas.portBits), Rect{});
}

}  // namespace
}  // namespace zq

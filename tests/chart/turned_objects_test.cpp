#include <gtest/gtest.h>

#include "chart/chart_area.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/object_drawing.h"
#include "chart/text/text_records.h"
#include "chart/view/area_transform.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;
constexpr Pixel kRedPixel = 0xFF0000;

DocRect Pixels(int top, int left, int bottom, int right) {
  return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

std::unique_ptr<DrawObject> FilledRectangle(DocRect rect, PackedColour colour) {
  auto object = NewShapeObjectRecord(rect, 0);
  auto& data = std::get<RectangleData>(object->data);
  data.pen.kind = 1;
  data.pen.colour = 0;
  data.fill.kind = 1;
  data.fill.colour = colour;
  return object;
}

Bytes RedPicture(int width, int height) {
  PicHandle recorded = TbxOpenPicture({0, 0, int16_t(height), int16_t(width)});
  TbxRGBForeColor({0xFFFF, 0, 0});
  TbxPaintRect({0, 0, int16_t(height), int16_t(width)});
  TbxRGBForeColor(kBlackRGB);
  TbxClosePicture();
  Bytes bytes(recorded.Span().begin(), recorded.Span().end());
  TbxKillPicture(recorded);
  return bytes;
}

std::unique_ptr<DrawObject> TextObject(DocRect rect, std::string_view text) {
  auto object = NewTextObjectRecord(OwnedTextRecord(NewStyledTextRecord({}, {})), rect);
  SetTextRecordText(text, std::get<TextData>(object->data).text.get());
  return object;
}

// The comments that drawing sends, in order, without the pen sizes.
struct CommentLog : DrawProcs {
  void CommentProc(int16_t kind, ByteSpan data) override {
    if (kind != kPenSizeComment) kinds.push_back(kind);
    if (kind == kCommentTurnBegin || kind == kCommentTextBegin || kind == kCommentTextCentre)
      payloads.emplace_back(data.begin(), data.end());
    DrawProcs::CommentProc(kind, data);
  }
  std::vector<int16_t> kinds;
  std::vector<Bytes> payloads;
};

TEST(TurnedObjects, TheCommentAngleRunsTheOtherWay) {
  for (const auto& [angle, comment] :
       {std::pair<int16_t, int16_t>{90, 270}, {-90, 90}, {0, 0}, {360, 0}, {1, 359}})
    EXPECT_EQ(RotationCommentAngle(angle), comment) << angle;
}

// For printers, a turned shape goes first unturned inside the rotation comments, then turned
// between the PostScript comments; the screen and a replay show only the turned one.
TEST(TurnedObjects, TurnedShapesAreRecordedTwiceAndShownOnce) {
  const TestCanvas canvas(100, 100);
  ChartArea area;
  auto bar = FilledRectangle(Pixels(45, 10, 55, 90), 0xFF000000);
  bar->angle = 90;

  CommentLog log;
  PicHandle picture;
  {
    const ScopedDrawProcs procs(&log);
    const ScopedValue recording(area.drawing.recordingComments, true);
    picture = TbxOpenPicture({0, 0, 100, 100});
    DrawObjectByType(area, *bar);
    TbxClosePicture();
  }
  ASSERT_TRUE(picture);
  EXPECT_EQ(log.kinds, (std::vector<int16_t>{kCommentTurnCentre, kCommentTurnBegin, kCommentTurnEnd,
                                             kCommentPostScriptBegin, kCommentPostScriptEnd}));
  ASSERT_EQ(log.payloads.size(), 1u);
  EXPECT_EQ(log.payloads[0], (Bytes{0, 0, 1, 14, 1, 14, 0, 0})) << "no flip, 270 degrees";

  const TestCanvas replay(100, 100);
  TbxDrawPicture(picture, {0, 0, 100, 100});
  TbxKillPicture(picture);
  EXPECT_EQ(replay.At(50, 15), kRedPixel) << "the bar stands upright";
  EXPECT_EQ(replay.At(15, 50), kWhitePixel) << "its unturned drawing does not show";
  EXPECT_GT(CountPixels(replay.portBits, {0, 0, 100, 100}, kBlackPixel), 100) << "its outline";
}

TEST(TurnedObjects, TurnedTextWritesItsCommentsInOrder) {
  const TestCanvas canvas(120, 120);
  ChartArea area;
  auto text = TextObject(Pixels(50, 10, 70, 110), "Turned");
  text->angle = 90;
  CommentLog log;
  {
    const ScopedDrawProcs procs(&log);
    const ScopedValue recording(area.drawing.recordingComments, true);
    DrawObjectByType(area, *text);
  }
  EXPECT_EQ(log.kinds,
            (std::vector<int16_t>{kCommentTextBegin, kCommentTextCentre, kCommentTextEnd}));
  ASSERT_EQ(log.payloads.size(), 2u);
  const Bytes& begin = log.payloads[0];
  ASSERT_EQ(begin.size(), 12u);
  EXPECT_EQ(begin[0], 1) << "left";
  EXPECT_EQ(begin[1], 0);
  EXPECT_EQ((begin[2] << 8) | begin[3], 270);
  EXPECT_EQ(begin[4], 1);
  EXPECT_EQ(Bytes(begin.begin() + 6, begin.begin() + 10), (Bytes{0x01, 0x0E, 0, 0}))
      << "270 degrees in 16.16";
  // The centre of the text's rectangle from its first pen position, y then x in 16.16: half its
  // height less the ascent down, half its width across.
  const Bytes& centre = log.payloads[1];
  ASSERT_EQ(centre.size(), 8u);
  const auto fixedAt = [&](size_t offset) {
    return int32_t(uint32_t(centre[offset]) << 24 | uint32_t(centre[offset + 1]) << 16 |
                   uint32_t(centre[offset + 2]) << 8 | centre[offset + 3]);
  };
  const int ascent = std::get<TextData>(text->data).text->fontAscent;
  EXPECT_EQ(fixedAt(0), (10 - ascent) * kFixedOne);
  EXPECT_EQ(fixedAt(4), 50 * kFixedOne);

  // On the screen the text stands upright: its ink is taller than wide, once.
  const Rect ink = InkBounds(canvas.portBits);
  EXPECT_GT(ink.Height(), 2 * ink.Width()) << ink.left << "," << ink.top;
  EXPECT_LE(ink.Height(), 100);
}

// Texts, pictures and bitmaps are turned as an image made once and kept until the object's angle
// or size changes; one that cannot be made is a framed white box.
TEST(TurnedObjects, TurnedImagesAreMadeOnceAndRemadeForANewSize) {
  const TestCanvas canvas(200, 200);
  ChartArea area;
  auto picture = NewPictureObject(RedPicture(40, 20), Pixels(90, 80, 110, 120));
  picture->angle = 90;
  DrawObjectByType(area, *picture);
  const Rect ink = InkBounds(canvas.portBits);
  EXPECT_NEAR(ink.Width(), 20, 2);
  EXPECT_NEAR(ink.Height(), 40, 2);
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 1) << "centred on the object";
  EXPECT_EQ(canvas.At(100, 100), kRedPixel);

  const TurnedImage& image = std::get<PictureData>(picture->data).turnedImage;
  ASSERT_FALSE(image.pixels.empty());
  const uint8_t* first = image.pixels.data();
  DrawObjectByType(area, *picture);
  EXPECT_EQ(image.pixels.data(), first) << "drawn again from the same image";

  const auto copy = [&] {
    DrawObject copied;
    copied.bounds = picture->bounds;
    copied.angle = picture->angle;
    copied.data = std::get<PictureData>(picture->data);
    return std::get<PictureData>(copied.data).turnedImage.Fits(copied);
  }();
  EXPECT_TRUE(copy) << "a copy of the object keeps an image that fits it";

  picture->bounds = Pixels(90, 70, 110, 130);
  EXPECT_FALSE(image.Fits(*picture));
  const TestCanvas wider(200, 200);
  DrawObjectByType(area, *picture);
  EXPECT_NEAR(InkBounds(wider.portBits).Height(), 60, 2) << "made again for the new size";

  // A picture that will not render is drawn as a framed white box, turned.
  const TestCanvas boxed(200, 200);
  auto empty = NewPictureObject(Bytes{}, Pixels(90, 80, 110, 120));
  std::get<PictureData>(empty->data).picture.reset();
  empty->angle = 45;
  TurnedImage none;
  DrawObjectFromBitmap(area, *empty, none);
  EXPECT_GT(CountPixels(boxed.portBits, {0, 0, 200, 200}, kBlackPixel), 80);
  EXPECT_EQ(boxed.At(100, 100), kWhitePixel);
}

// A contact sheet of turned objects.
TEST(TurnedObjects, ASheetOfTurnedObjects) {
  const TestCanvas canvas(320, 160);
  ChartArea area;
  ObjectList list;
  auto text = TextObject(Pixels(20, 10, 40, 110), "Turned text");
  std::get<TextData>(text->data).frame.kind = 1;
  text->angle = 30;
  list.push_back(std::move(text));
  auto picture = NewPictureObject(RedPicture(60, 30), Pixels(20, 130, 50, 190));
  picture->angle = -45;
  list.push_back(std::move(picture));
  auto rect = FilledRectangle(Pixels(20, 220, 50, 300), 0x3366FF00);
  std::get<RectangleData>(rect->data).corner = 6 * kPixel;
  rect->angle = 20;
  list.push_back(std::move(rect));
  auto arc = NewArcObject(Pixels(90, 20, 140, 110), 0, 120);
  std::get<ArcData>(arc->data).fill = std::get<RectangleData>(list.back()->data).fill;
  std::get<ArcData>(arc->data).pen.kind = 1;
  arc->angle = 60;
  list.push_back(std::move(arc));
  auto polygon = NewPolygonObject(
      {{140 * kPixel, -90 * kPixel}, {200 * kPixel, -100 * kPixel}, {170 * kPixel, -140 * kPixel}},
      true);
  std::get<PolygonData>(polygon->data).pen.kind = 1;
  polygon->angle = 45;
  list.push_back(std::move(polygon));
  auto bitmap = std::make_unique<DrawObject>();
  bitmap->type = DrawObjectType::kBitmap;
  bitmap->bounds = Pixels(100, 240, 116, 272);
  BitmapData bits;
  bits.bitmap.bits = Bytes(64, 0);
  for (int row = 0; row < 16; ++row) bits.bitmap.bits->at(size_t(row) * 4 + size_t(row % 4)) = 0xFF;
  bits.bitmap.rowBytes = 4;
  bits.bitmap.bounds = {0, 0, 16, 32};
  bits.source = bits.bitmap.bounds;
  bits.colour = 0x00AA0000;
  bitmap->data = std::move(bits);
  bitmap->angle = 90;
  list.push_back(std::move(bitmap));
  DrawObjectsInRect(area, Pixels(0, 0, 160, 320), list);
  SaveScreenshot(canvas.portBits, "chart_turned_objects");

  EXPECT_EQ(canvas.At(160, 35), kRedPixel) << "the turned picture's middle";
  EXPECT_GT(CountPixels(canvas.portBits, {90, 240, 130, 280}, 0x00AA00), 16) << "the bitmap";
  EXPECT_GT(CountPixels(canvas.portBits, {0, 0, 60, 120}, kBlackPixel), 40) << "text and frame";
}

// A hit test draws solid black: a turned picture is hit where it stands turned, and its image,
// made in its own colours, is not spoiled by it.
TEST(TurnedObjects, ATurnedPictureIsHitWhereItStands) {
  const TestCanvas canvas(200, 200);
  ChartArea area;
  area.objects.push_back(NewPictureObject(RedPicture(80, 10), Pixels(95, 60, 105, 140)));
  DrawObject* picture = area.objects.back().get();
  picture->angle = 90;
  EXPECT_EQ(PickObjectAtPoint(area, Point{100, 70}, area.objects), picture) << "turned";
  EXPECT_EQ(PickObjectAtPoint(area, Point{70, 100}, area.objects), nullptr) << "not unturned";
  DrawObjectByType(area, *picture);
  EXPECT_EQ(canvas.At(100, 70), kRedPixel) << "the image keeps its colours";
}

TEST(TurnedObjects, ATextThatChangesIsTurnedAgain) {
  ChartArea area;
  auto text = TextObject(Pixels(90, 20, 110, 180), "Ab");
  text->angle = 90;
  int before = 0;
  {
    const TestCanvas canvas(200, 200);
    DrawObjectByType(area, *text);
    before = InkBounds(canvas.portBits).Height();
  }
  SetTextRecordText("Abcdefghijklmn", std::get<TextData>(text->data).text.get());
  const TestCanvas canvas(200, 200);
  DrawObjectByType(area, *text);
  EXPECT_GT(InkBounds(canvas.portBits).Height(), before + 20) << "not the image of the old text";
}

// The left half red, the right half blue.
Bytes RedBluePicture(int width, int height) {
  PicHandle recorded = TbxOpenPicture({0, 0, int16_t(height), int16_t(width)});
  TbxRGBForeColor({0xFFFF, 0, 0});
  TbxPaintRect({0, 0, int16_t(height), int16_t(width / 2)});
  TbxRGBForeColor({0, 0, 0xFFFF});
  TbxPaintRect({0, int16_t(width / 2), int16_t(height), int16_t(width)});
  TbxRGBForeColor(kBlackRGB);
  TbxClosePicture();
  Bytes bytes(recorded.Span().begin(), recorded.Span().end());
  TbxKillPicture(recorded);
  return bytes;
}

// A turned picture, text or bitmap of any size shows what it holds where it is seen: the work
// goes to the part of it that falls in the window, whatever its size. Turned a quarter round, a
// picture's left half comes below its right half; at half the zoom the same.
TEST(TurnedObjects, ATurnedObjectOfAnySizeShowsWhatItHolds) {
  constexpr Pixel kBluePixel = 0x0000FF;
  struct Case {
    int size;    // pixels square, centred on the canvas's (100, 100) at 100 %
    Fixed zoom;  // of the area
    int16_t angle;
  };
  const Case cases[] = {
      {100, kFixedOne, 90},  {1000, kFixedOne, 90},  {1000, kFixedOne / 2, 90},
      {4000, kFixedOne, 90}, {30000, kFixedOne, 90}, {30000, kFixedOne, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " at " + std::to_string(c.zoom) + ", " +
                 std::to_string(c.angle));
    const TestCanvas canvas(200, 200);
    ChartArea area;
    area.settings.zoom = c.zoom;
    area.settings.scaleH = area.settings.scaleV = c.zoom * 64;
    const int half = c.size / 2;
    // Centred on the canvas's middle at every zoom.
    const int middle = int(100 * int64_t(kFixedOne) / c.zoom);
    auto picture = NewPictureObject(
        RedBluePicture(40, 40), Pixels(middle - half, middle - half, middle + half, middle + half));
    picture->angle = c.angle;
    DrawObjectByType(area, *picture);
    if (c.angle == 90) {
      EXPECT_EQ(canvas.At(100, 130), kRedPixel) << "the left half, below";
      EXPECT_EQ(canvas.At(100, 70), kBluePixel) << "the right half, above";
    } else {
      EXPECT_EQ(canvas.At(100, 100) == kRedPixel || canvas.At(100, 100) == kBluePixel, true);
      EXPECT_EQ(CountPixels(canvas.portBits, {0, 0, 200, 200}, kWhitePixel), 0)
          << "it covers the window";
    }
  }

  // A long text turned upright runs down the window; a bitmap turned a half round shows its
  // inked row below.
  const TestCanvas canvas(200, 200);
  ChartArea area;
  auto text = TextObject(Pixels(85, 100 - 750, 115, 100 + 750), std::string(300, 'M'));
  text->angle = 90;
  DrawObjectByType(area, *text);
  EXPECT_GT(CountPixels(canvas.portBits, {0, 80, 200, 120}, kBlackPixel), 400) << "the text";
  EXPECT_EQ(CountPixels(canvas.portBits, {0, 0, 200, 60}, kBlackPixel), 0) << "beside it";

  const TestCanvas bitmapCanvas(200, 200);
  auto bitmap = std::make_unique<DrawObject>();
  bitmap->type = DrawObjectType::kBitmap;
  bitmap->bounds = Pixels(-900, -900, 1100, 1100);
  BitmapData bits;
  bits.bitmap.bits = Bytes{0xFF, 0xFF, 0x00, 0x00};
  bits.bitmap.rowBytes = 2;
  bits.bitmap.bounds = {0, 0, 2, 16};
  bits.source = bits.bitmap.bounds;
  bits.copyPlain = 1;
  bitmap->data = std::move(bits);
  bitmap->angle = 180;
  DrawObjectByType(area, *bitmap);
  EXPECT_EQ(bitmapCanvas.At(100, 150), kBlackPixel) << "the inked top row, turned below";
  EXPECT_EQ(bitmapCanvas.At(100, 50), kWhitePixel);
}

// A turned text, picture or bitmap whose stored bounds are far larger than a page is drawn at
// once: only the part of it in the window is turned, however large it is.
TEST(TurnedObjects, AHugeTurnedObjectIsDrawnAtOnce) {
  const DocRect huge = Pixels(-15000, -15000, 15000, 15000);
  std::vector<std::unique_ptr<DrawObject>> objects;
  objects.push_back(TextObject(huge, "Turned"));
  objects.push_back(NewPictureObject(RedPicture(20, 10), huge));
  auto bitmap = std::make_unique<DrawObject>();
  bitmap->type = DrawObjectType::kBitmap;
  bitmap->bounds = huge;
  BitmapData bits;
  bits.bitmap.bits = Bytes{0xF0, 0x00, 0x0F, 0x00};
  bits.bitmap.rowBytes = 2;
  bits.bitmap.bounds = {0, 0, 2, 16};
  bitmap->data = std::move(bits);
  objects.push_back(std::move(bitmap));
  ChartArea area;
  for (auto& object : objects) {
    object->angle = 30;
    SCOPED_TRACE(int(object->type));
    const TestCanvas canvas(200, 200);
    DrawObjectByType(area, *object);
    TurnedImage image;
    EXPECT_TRUE(RenderTurnedObjectBitmap(area, *object, image));
    EXPECT_LE(int64_t(image.bounds.Width()) * image.bounds.Height(), 300 * 300)
        << "no more than the window and its edges";
  }
}

}  // namespace
}  // namespace zq

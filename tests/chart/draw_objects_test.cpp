/*
 * Builds objects of several types, changes or draws them, and checks the result in their data or
 * in the canvas's pixels. Drawing goes through DrawObjectByType for one object and
 * DrawObjectsInRect for a list, and both paint on the current port, so a TestCanvas must exist
 * first. The areas keep their default coordinates, with document (0, 0) at the top-left pixel and
 * 1024 units to a pixel. Objects own their data, and groups own their members.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/chart_area.h"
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

// A rectangle in pixels, as a document rectangle of an area whose origin shows document (0, 0).
DocRect Pixels(int top, int left, int bottom, int right) {
  return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

PenAttributes SolidPen(PackedColour colour = 0, int16_t width = 256) {
  PenAttributes pen;
  pen.colour = colour;
  pen.width = width;
  return pen;
}

FillAttributes SolidFill(PackedColour colour) {
  FillAttributes fill;
  fill.colour = colour;
  return fill;
}

// A fill of 0 means none here, so this helper cannot make a rectangle filled with the packed black
// 0.
std::unique_ptr<DrawObject> Rectangle(DocRect rect, PackedColour fill, int32_t corner = 0) {
  auto object = NewShapeObjectRecord(rect, corner);
  auto& data = std::get<RectangleData>(object->data);
  data.pen = SolidPen();
  if (fill) data.fill = SolidFill(fill);
  return object;
}

TEST(DrawObjects, FindByIdPrefersTheListThenTheEarlierGroup) {
  ObjectList inner, second;
  inner.push_back(NewLineObject({}, {10, 10}));
  inner.back()->id = 7;
  second.push_back(NewLineObject({}, {10, 10}));
  second.back()->id = 7;
  ObjectList list;
  list.push_back(NewGroupObject(std::move(inner)));
  list.push_back(NewGroupObject(std::move(second)));
  // Without the flag the search stays at the top level, and there the two groups have other ids
  // than 7.
  EXPECT_EQ(FindObjectById(list, false, 7), nullptr);
  EXPECT_EQ(FindObjectById(list, true, 7), (*list[0]->Members())[0].get());
  list.push_back(NewLineObject({}, {1, 1}));
  list.back()->id = 7;
  // The line comes last in the list and is still found first: the whole top level is tried before
  // any group is entered.
  EXPECT_EQ(FindObjectById(list, true, 7), list.back().get());
  ObjectList empty;
  EXPECT_EQ(FindObjectById(empty, true, 7), nullptr);

  SetObjectListVisible(list, false);
  EXPECT_TRUE((*list[1]->Members())[0]->Has(kObjectHidden)) << "into groups";
  SetListSelectedFlag(list, true);
  // The three are the two groups and the line. Selection is kept at the top level, while hiding
  // reaches the members as well.
  EXPECT_EQ(CountSelectedObjects(list), 3);
  EXPECT_FALSE((*list[1]->Members())[0]->Has(kObjectSelected)) << "not into groups";
}

TEST(DrawObjects, ArcsKeepTheirPathAndTurnTheirStartWhenMirrored) {
  auto arc = NewArcObject(Pixels(0, 0, 20, 20), 0, 359);
  std::vector<DocPoint> path;
  AppendArcPoints(std::get<ArcData>(arc->data), true, path);
  EXPECT_EQ(path.size(), 51u);
  EXPECT_FALSE(IsOvalArc(*arc));
  for (const int16_t extent : {360, -360}) {
    auto oval = NewArcObject(Pixels(0, 0, 20, 20), 0, extent);
    // AppendArcPoints adds to the vector, so without clearing it the count would include the
    // points of the arc before.
    path.clear();
    AppendArcPoints(std::get<ArcData>(oval->data), true, path);
    EXPECT_EQ(path.size(), 49u);
    EXPECT_TRUE(IsOvalArc(*oval));
  }
  auto quarter = NewArcObject(Pixels(0, 0, 20, 20), 0, 90);
  // Mirrored left to right, the quarter from 0 to 90 degrees covers 90 to 180. Mirrored top to
  // bottom, as below, it covers 270 to 360. The extent still runs counterclockwise, so it is the
  // start that has to change.
  ScaleArcObject(*quarter, {}, -kFixedOne, kFixedOne);
  EXPECT_EQ(std::get<ArcData>(quarter->data).start, 90);
  quarter = NewArcObject(Pixels(0, 0, 20, 20), 0, 90);
  ScaleArcObject(*quarter, {}, kFixedOne, -kFixedOne);
  EXPECT_EQ(std::get<ArcData>(quarter->data).start, 270);
}

// New bounds move a line to their top-left corner and scale its ends about it, each extent by
// new over old: an extent of 0 stays 0, one made 0 keeps 576/65536 of itself.
TEST(DrawObjects, ALineGivenNewBoundsScalesItsEnds) {
  struct Case {
    const char* what;
    DocPoint start, end;
    DocRect rect;
    DocPoint newStart, newEnd;
  };
  const Case cases[] = {
      {"twice as large, moved", {10 * kPixel, -20 * kPixel}, {30 * kPixel, -10 * kPixel},
       {0, 0, -20 * kPixel, 40 * kPixel}, {0, -20 * kPixel}, {40 * kPixel, 0}},
      {"upright, three times as tall", {5 * kPixel, 0}, {5 * kPixel, -10 * kPixel},
       {0, 5 * kPixel, -30 * kPixel, 5 * kPixel}, {5 * kPixel, 0}, {5 * kPixel, -30 * kPixel}},
      {"made 0 wide", {0, 0}, {20 * kPixel, -10 * kPixel}, {0, 0, -10 * kPixel, 0}, {0, 0},
       {20 * kPixel * 576 / kFixedOne, -10 * kPixel}},
  };
  // In the first case a box of 20 by 10 pixels becomes 40 by 20, so distances from the top-left
  // corner double: the start goes from 10 below the top to 20 below it. In the last, a width of 20
  // pixels made 0 leaves 20480 * 576 / 65536 = 180 units, which keeps the line's direction for a
  // later resize.
  for (const Case& c : cases) {
    auto line = NewLineObject(c.start, c.end);
    SetObjectRect(*line, c.rect);
    const auto& data = std::get<LineData>(line->data);
    EXPECT_EQ(data.start, c.newStart) << c.what;
    EXPECT_EQ(data.end, c.newEnd) << c.what;
    // The bounds follow the scaled ends, not the rectangle asked for. Bottom is the smaller v
    // because v grows upward.
    EXPECT_EQ(line->bounds.bottom, std::min(c.newStart.v, c.newEnd.v)) << c.what;
    EXPECT_EQ(line->bounds.right, std::max(c.newStart.h, c.newEnd.h)) << c.what;
  }

  // A group scales its members about the same corner.
  ObjectList members;
  members.push_back(NewLineObject({0, 0}, {10 * kPixel, -10 * kPixel}));
  members.push_back(NewShapeObjectRecord(Pixels(0, 10, 10, 20), 0));
  auto group = NewGroupObject(std::move(members));
  // The members together cover 20 by 10 pixels, so both directions double. The line's end goes
  // from (10, 10) to (20, 20), and the rectangle's columns 10 to 20 become 20 to 40.
  SetObjectRect(*group, Pixels(0, 0, 20, 40));
  const ObjectList& scaled = *group->Members();
  EXPECT_EQ(std::get<LineData>(scaled[0]->data).end, (DocPoint{20 * kPixel, -20 * kPixel}));
  EXPECT_EQ(scaled[1]->bounds, Pixels(0, 20, 20, 40));
  EXPECT_EQ(group->bounds, Pixels(0, 0, 20, 40));
}

TEST(DrawObjects, TurnedShapesReportTheBoundsOfTheirTurnedPoints) {
  auto polygon = NewPolygonObject(
      {{0, 0}, {40 * kPixel, 0}, {40 * kPixel, 10 * kPixel}, {0, 10 * kPixel}}, true);
  EXPECT_EQ(polygon->bounds, (DocRect{10 * kPixel, 0, 0, 40 * kPixel}));
  // The assignment changes the angle and nothing else, so the stored bounds are still those of the
  // unturned shape. GetObjectBounds has to work out the turned ones.
  polygon->angle = 90;
  const DocRect turned = GetObjectBounds(*polygon);
  // A shape 40 wide and 10 high becomes 10 wide and 40 high. Turning rounds the points, hence the
  // tolerance of 2 units.
  EXPECT_NEAR(turned.right - turned.left, 10 * kPixel, 2);
  EXPECT_NEAR(turned.top - turned.bottom, 40 * kPixel, 2);
  auto line = NewLineObject({0, 0}, {20 * kPixel, 0});
  line->angle = 90;
  EXPECT_NEAR(GetObjectBounds(*line).top - GetObjectBounds(*line).bottom, 20 * kPixel,
              2);
}

TEST(DrawObjects, ShapesDrawTheirPenAndFill) {
  const TestCanvas canvas(60, 40);
  ChartArea area;
  ObjectList list;
  list.push_back(Rectangle(Pixels(2, 2, 20, 30), 0));            // unfilled
  list.push_back(Rectangle(Pixels(22, 2, 38, 30), 0xFF000000));  // red inside
  for (const auto& object : list) DrawObjectByType(area, *object);
  EXPECT_EQ(canvas.At(2, 2), kBlackPixel);
  EXPECT_EQ(canvas.At(30, 20), kBlackPixel) << "grown by a pixel at the bottom right";
  EXPECT_EQ(canvas.At(15, 10), kWhitePixel) << "an unfilled rectangle is only its line";
  EXPECT_EQ(canvas.At(15, 30), kRedPixel);
  EXPECT_EQ(canvas.At(2, 30), kBlackPixel);

  // A hidden group draws nothing; the rectangle walk enters it all the same.
  const TestCanvas again(60, 40);
  ObjectList members;
  members.push_back(Rectangle(Pixels(2, 2, 10, 10), 0xFF000000));
  auto group = NewGroupObject(std::move(members));
  // The flag is set on the group alone and its member stays visible. That is why drawing the group
  // stops at once, while the walk over the list reaches the member and paints it.
  group->Set(kObjectHidden, true);
  DrawObjectByType(area, *group);
  EXPECT_EQ(again.At(5, 5), kWhitePixel);
  ObjectList top;
  top.push_back(std::move(group));
  DrawObjectsInRect(area, Pixels(0, 0, 40, 60), top);
  EXPECT_EQ(again.At(5, 5), kRedPixel);
}

TEST(DrawObjects, AnAreaWithObjects) {
  const TestCanvas canvas(200, 120);
  ChartArea area;
  // The corner of 8 pixels leaves pixel (10, 10) outside the curve, as checked below.
  area.objects.push_back(Rectangle(Pixels(10, 10, 60, 90), 0xFFCC0000, 8 * kPixel));
  auto oval = NewArcObject(Pixels(10, 100, 60, 190), 0, 360);
  std::get<ArcData>(oval->data).pen = SolidPen(0, 2048);
  std::get<ArcData>(oval->data).fill = SolidFill(0x3366FF00);
  area.objects.push_back(std::move(oval));
  // The box spans columns 10 to 60 and rows 65 to 115, so the centre is pixel (35, 90). The
  // quarter lies above and to the right of it: (45, 85) is inside, (25, 100) is not.
  auto pie = NewArcObject(Pixels(65, 10, 115, 60), 0, 90);
  std::get<ArcData>(pie->data).pen = SolidPen();
  std::get<ArcData>(pie->data).fill = SolidFill(0x00AA0000);
  area.objects.push_back(std::move(pie));
  auto polygon = NewPolygonObject(
      {{70 * kPixel, -70 * kPixel}, {110 * kPixel, -70 * kPixel}, {90 * kPixel, -110 * kPixel}},
      true);
  std::get<PolygonData>(polygon->data).pen = SolidPen();
  std::get<PolygonData>(polygon->data).fill = SolidFill(0xFFFF0000);
  area.objects.push_back(std::move(polygon));
  auto turned = Rectangle(Pixels(75, 120, 95, 160), 0x99999900);
  turned->angle = 30;
  area.objects.push_back(std::move(turned));
  auto line = NewLineObject({120 * kPixel, -110 * kPixel}, {190 * kPixel, -70 * kPixel});
  auto& data = std::get<LineData>(line->data);
  data.pen = SolidPen(0, 1024);
  data.arrows = kArrowAtEnd;
  area.objects.push_back(std::move(line));
  DrawObjectsInRect(area, Pixels(0, 0, 120, 200), area.objects);
  SaveScreenshot(canvas.portBits, "chart_objects");

  // A pixel is the packed colour without its lowest byte: 0xFFCC0000 is read back as 0xFFCC00.
  EXPECT_EQ(canvas.At(50, 35), 0xFFCC00u) << "inside the rounded rectangle";
  EXPECT_EQ(canvas.At(10, 10), kWhitePixel) << "its corner is rounded";
  EXPECT_EQ(canvas.At(145, 35), 0x3366FFu) << "inside the oval";
  EXPECT_EQ(canvas.At(45, 85), 0x00AA00u) << "inside the quarter, counterclockwise from 3 o'clock";
  EXPECT_EQ(canvas.At(25, 100), kWhitePixel) << "outside the quarter";
  EXPECT_EQ(canvas.At(90, 85), 0xFFFF00u) << "inside the triangle";
  // The line ends at column 190, and the last pixel inside that edge is 189.
  EXPECT_EQ(canvas.At(189, 70), kBlackPixel) << "the arrow's tip";
}

// Recorded for a printer, an arrowed line goes first as a pen-less line inside the arrow
// comments, then with its pen and its heads; the comment tells which ends carry one.
TEST(DrawObjects, ArrowedLinesAreRecordedAsAPenlessLineInsideTheirComments) {
  // Stands in for the port's drawing procedures. It notes a step, then passes the call on, so the
  // drawing itself goes ahead as usual.
  struct Log : DrawProcs {
    void CommentProc(int16_t kind, ByteSpan data) override {
      // Pen size comments are left out of the log, or they would shift the steps compared by
      // position below.
      if (kind != kPenSizeComment) steps.push_back("comment " + std::to_string(kind));
      DrawProcs::CommentProc(kind, data);
    }
    void LineProc(Point to) override {
      // The size is read at the moment of the call, which tells the pen-less line, 0x0, from the
      // visible one, 3x3.
      const Point size = TbxGetPenState().size;
      steps.push_back("line " + std::to_string(size.h) + "x" + std::to_string(size.v));
      DrawProcs::LineProc(to);
    }
    std::vector<std::string> steps;
  };
  const TestCanvas canvas(100, 100);
  for (const auto& [arrows, comment] : {std::pair<uint8_t, int16_t>{kArrowAtEnd, 170},
                                        {kArrowAtStart, 171},
                                        {kArrowsAtBoth, 172}}) {
    ChartArea area;
    auto line = NewLineObject({10 * kPixel, -50 * kPixel}, {90 * kPixel, -50 * kPixel});
    auto& data = std::get<LineData>(line->data);
    data.pen = SolidPen(0, 3 * kPixel);
    data.arrows = arrows;
    Log log;
    {
      const ScopedDrawProcs procs(&log);
      // Turns the comments on as if a picture were being recorded. The log is installed first, and
      // both settings are put back at the end of the block, before the steps are examined.
      const ScopedValue recording(area.drawing.recordingComments, true);
      DrawObjectByType(area, *line);
    }
    // The comparison takes the first three steps by iterator, so a shorter log has to end the test
    // here.
    ASSERT_GE(log.steps.size(), 4u) << int(arrows);
    EXPECT_EQ(
        std::vector<std::string>(log.steps.begin(), log.steps.begin() + 3),
        (std::vector<std::string>{"comment " + std::to_string(comment), "line 0x0", "comment 173"}))
        << int(arrows);
    // The search begins after the closing comment, since the visible line has to come outside the
    // pair. The heads add further steps, so its exact place is left open.
    EXPECT_NE(std::find(log.steps.begin() + 3, log.steps.end(), "line 3x3"), log.steps.end())
        << "then the line with its pen";
  }
}

// A bitmap is tinted with its colour, its white left alone; a picture is played into the
// object's rectangle; a text is drawn in its rectangle, with its frame.
TEST(DrawObjects, BitmapsPicturesAndTextsDrawInTheirRectangles) {
  const TestCanvas canvas(120, 60);
  ChartArea area;
  // Green is painted under the bitmap to show which pixels it leaves alone; on a white canvas,
  // white bits drawn and white bits skipped would look the same.
  TbxRGBForeColor({0, 0xFFFF, 0});
  TbxPaintRect({0, 0, 2, 8});
  TbxRGBForeColor(kBlackRGB);
  auto bitmap = std::make_unique<DrawObject>();
  bitmap->type = DrawObjectType::kBitmap;
  bitmap->bounds = Pixels(0, 0, 2, 8);
  BitmapData bits;
  // Two rows of two bytes, the leftmost pixel in the highest bit. 0xF0 sets columns 0 to 3 of the
  // first row and 0x0F columns 4 to 7 of the second, so column 5 is clear above and set below. The
  // source rectangle leaves out the second byte of both rows.
  bits.bitmap.bits = Bytes{0xF0, 0x00, 0x0F, 0x00};
  bits.bitmap.rowBytes = 2;
  bits.bitmap.bounds = {0, 0, 2, 16};
  bits.source = {0, 0, 2, 8};
  bits.colour = 0xFF000000;
  bitmap->data = std::move(bits);
  DrawObjectByType(area, *bitmap);
  EXPECT_EQ(canvas.At(1, 0), kRedPixel);
  EXPECT_EQ(canvas.At(5, 0), 0x00FF00u) << "white bits leave what lies below";
  EXPECT_EQ(canvas.At(5, 1), kRedPixel);

  PicHandle recorded = TbxOpenPicture({0, 0, 10, 10});
  TbxRGBForeColor({0xFFFF, 0, 0});
  TbxPaintRect({0, 0, 10, 10});
  TbxRGBForeColor(kBlackRGB);
  TbxClosePicture();
  ASSERT_TRUE(recorded);
  // The object gets its own copy of the bytes, which is why the recording can be released before
  // the object is drawn.
  const auto picture = NewPictureObject(Bytes(recorded.Span().begin(), recorded.Span().end()),
                                        Pixels(10, 20, 30, 60));
  TbxKillPicture(recorded);
  DrawObjectByType(area, *picture);
  EXPECT_EQ(canvas.At(20, 10), kRedPixel);
  // The 10 by 10 picture is stretched to 40 by 20 pixels, columns 20 to 59 and rows 10 to 29, so
  // this is its last pixel.
  EXPECT_EQ(canvas.At(59, 29), kRedPixel) << "scaled to the object";
  EXPECT_EQ(canvas.At(61, 31), kWhitePixel);

  auto text =
      NewTextObjectRecord(OwnedTextRecord(NewStyledTextRecord({}, {})), Pixels(35, 10, 55, 110));
  auto& data = std::get<TextData>(text->data);
  SetTextRecordText("Total", data.text.get());
  DrawObjectByType(area, *text);
  // The counted area lies a pixel inside the object, so a frame would not add to it. The glyphs'
  // shapes are not fixed here; more than 10 black pixels are enough to show that text was drawn.
  EXPECT_GT(CountPixels(canvas.portBits, {36, 11, 54, 109}, kBlackPixel), 10) << "the text";
  EXPECT_EQ(canvas.At(10, 35), kWhitePixel) << "no frame of kind 0";
  // The kind decides whether there is a frame. The same corner pixel, white after the first
  // drawing, has to turn black when the object is drawn again.
  data.frame.kind = 1;
  DrawObjectByType(area, *text);
  EXPECT_EQ(canvas.At(10, 35), kBlackPixel) << "the frame";
  SaveScreenshot(canvas.portBits, "chart_bitmap_picture_text");
}

}  // namespace
}  // namespace zq

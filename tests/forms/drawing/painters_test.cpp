/*
 * Draws form objects on small test canvases and checks the pixels that result, with a few checks
 * of text, geometry and trailer results that need no drawing. Most tests put records on a page,
 * set a look, a setting or a printing port through globals, hand the page to the form drawing
 * functions and then read single pixels, ink bounds or the picture as text. Because the look, the
 * process's drawing rectangle and the offset are globals, they have to be set before the drawing
 * call. A second group lays labelled objects out on one large sheet per look, which can be saved
 * for viewing, and a last test draws subform titles against a sample database.
 */
#include <gmock/gmock.h>

#include <random>

#include "forms/drawing/editing_painters.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/drawing/pixel_effects.h"
#include "forms/drawing/printing_port.h"
#include "forms/drawing/static_painters.h"
#include "forms/drawing/value_display.h"
#include "forms/drawing/value_painters.h"
#include "forms/drawing/wrapped_text.h"
#include "forms/form_builder.h"
#include "forms/form_loader.h"
#include "forms/form_samples.h"
#include "forms/lists/list_samples.h"
#include "forms/lists/tab_control.h"
#include "foundation/settings/cust_settings.h"
#include "language/values/arrays.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/picture_trailer.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/controls.h"
#include "platform/ui/look_colours.h"
#include "shell/appearance/appearance.h"
#include "shell/desktop/machine.h"
#include "shell/process/process.h"
#include "storage/records/record_buffer.h"
#include "storage/structure/field_array.h"
#include "storage/structure/structure.h"
#include "support/engine/database_fixture.h"
#include "support/hex.h"
#include "support/screenshot.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

using Kind = VariableObjectKind;
using Type = FormObjectType;

constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kGreen = 0x00A000;
constexpr Pixel kBlue = 0x0000FF;

// Googletest builds this fixture anew for each test, so the page starts empty and the canvas is
// fresh. Rectangles are written top, left, bottom, right, while pixels are read with the
// horizontal coordinate first.
class Painters : public testing::Test {
 protected:
  // Members are built before this body runs, so the canvas already exists when its rectangle is
  // handed to the process. Font and look are fixed here because several tests measure text or
  // expect exact frame pixels.
  Painters() {
    gCurrentProcess->drawingRect = canvas.portRect;
    gCurrentLookProc = &kFlatLook;
    TbxSetFont({kApplicationFont, 12});
  }

  // Several tests draw twice without clearing in between, so they also depend on the drawing
  // repainting the form's background.
  void Draw(const FormDrawing& drawing = {}) { DrawFormObjects(page.Objects(), drawing); }
  Rect Ink() const { return InkBounds(canvas.portBits); }
  // The pixels that drawing leaves on white.
  template <class Drawer>
  std::string Picture(const Rect& area, Drawer draw) {
    // Wiping first makes two calls comparable: each picture holds what its own drawer left and
    // nothing from the one before.
    TbxFillRect(canvas.portRect, kWhitePattern);
    draw();
    return PixelsAsText(canvas.portBits, area);
  }

  // Members are built in this order and destroyed in reverse, so the resources are there before
  // the canvas and outlive it.
  ToolResources resources;
  TestCanvas canvas{120, 100};
  PageBuilder page;
};

// With the offset of -5 the rectangle runs from 5 - 5 = 0 to 105 - 5 = 100, so its last column is
// 99, and the two inner lines of three columns fall at 33 and 66.
TEST_F(Painters, GridLinesDivideWhatIsLeftAndFollowTheOffset) {
  ShapeRecord& grid = *page.Add(Type::kGrid, {10, 5, 50, 105}).AsShape();
  grid.gridColumns = 3;
  const ScopedValue offset(gFormOffsetH, -5);
  Draw();
  std::vector<int> columns;
  for (int h = 0; h < 120; ++h) {
    // Row 15 lies below the top edge at 10 and above the row line, so that it meets vertical lines
    // alone.
    if (canvas.At(h, 15) == kBlackPixel) columns.push_back(h);
  }
  EXPECT_THAT(columns, testing::ElementsAre(0, 33, 66, 99));
  // The height of 40 is halved by the row line, which gives 10 + 20 = 30.
  EXPECT_EQ(canvas.At(10, 30), kBlackPixel);
}

// A grid framed through the look has its frame in its own colour; the frame leaves the port black
// on white, so the inner lines that follow are black.
TEST_F(Painters, AGridFramedThroughTheLookDrawsItsInnerLinesInBlack) {
  ShapeRecord& grid = *page.Add(Type::kGrid, {10, 10, 50, 110}).AsShape();
  grid.gridColumns = 3;
  grid.gridRows = 2;
  grid.foreColor = kRed;
  grid.lookFrameKind = static_cast<int16_t>(LookVariation::kPlain);
  Draw();
  EXPECT_EQ(canvas.At(9, 20), kRed) << "the frame, a pixel out";
  EXPECT_EQ(canvas.At(110, 20), kRed) << "the frame, a pixel out";
  std::vector<int> columns;
  // The scan runs from 11 to 108 and so leaves out the edges of the rectangle and the red frame
  // around it.
  for (int h = 11; h < 109; ++h) {
    if (canvas.At(h, 20) != kWhitePixel) columns.push_back(h);
  }
  EXPECT_THAT(columns, testing::ElementsAre(43, 76));
  EXPECT_EQ(canvas.At(43, 20), kBlackPixel);
  EXPECT_EQ(canvas.At(76, 20), kBlackPixel);
  // The strip is one pixel high at 10 + 40 / 2 = 30 and 109 - 11 = 98 pixels wide. All 98 are
  // black, as the column lines cross it in the same colour.
  EXPECT_EQ(CountPixels(canvas.portBits, {30, 11, 31, 109}, kBlackPixel), 98) << "the row line";
}

// The line runs from (80, 50) back up to (20, 10). A pen 3 pixels wide and high must not hang past
// either point, so the ink ends exactly at 50 and 80. The oval would stretch the ink to the top
// left corner if its hidden mark were ignored.
TEST_F(Painters, AReversedLineStaysBetweenItsPointsAndAHiddenObjectIsNotDrawn) {
  ShapePen& pen = page.Add(Type::kLine, {50, 80, 10, 20}).AsShape()->pen;
  pen.width = pen.height = 3;
  page.Add(Type::kOval, {0, 0, 90, 90}).hidden = true;
  Draw();
  EXPECT_EQ(Ink(), Rect(10, 20, 50, 80));
}

// The solid pattern is painted in the foreground colour, so blue fills the rectangle and the
// letters have to come out in the other colour to be seen.
TEST_F(Painters, TextOnASolidBackgroundTakesTheBackgroundColour) {
  TextRecord& text = *page.Add(Type::kText, {0, 0, 20, 100}).AsText();
  text.text = "IIII";
  text.backPattern = kBlackPattern;
  text.foreColor = kBlue;
  text.backColor = kRed;
  Draw();
  // This point lies well to the right of the four narrow letters, so it shows the fill. Of the 20
  // * 100 = 2000 pixels more than 20 must not be blue, which proves that the letters did not
  // vanish into it.
  EXPECT_EQ(canvas.At(90, 10), kBlue);
  EXPECT_LT(CountPixels(canvas.portBits, text.rect, kBlue), 20 * 100 - 20);
}

// Ten by twenty pixels: white on the left half, red on the right.
Bytes HalfRedPicture() {
  Port recorder;
  // The picture is recorded in a port of its own, which keeps the recording off the canvas of the
  // calling test.
  const ScopedPort port(&recorder);
  const PicHandle recorded = TbxOpenPicture({0, 0, 10, 20});
  PixelBuffer image({0, 0, 10, 20}, Depth::kColour);
  ForEachPoint(image.Bounds(), [&](Point point) {
    image.Bits().SetPixel(point, point.h < 10 ? kWhitePixel : kRed);
  });
  // Copying into the current port while a picture is open is what records the image. The picture
  // has to be closed before its bytes are read.
  TbxCopyBits(image.Bits(), TbxGetPort()->portBits, image.Bounds(), image.Bounds(),
              TransferMode::kSrcCopy);
  TbxClosePicture();
  // The bytes are copied out of the handle before the picture is killed, since its memory is gone
  // afterwards.
  Bytes picture(recorded.Span().begin(), recorded.Span().end());
  TbxKillPicture(recorded);
  return picture;
}

// A transparent picture lets what lies under it show through its white; another covers it.
TEST_F(Painters, ATransparentPictureLetsTheBackgroundThroughItsWhite) {
  const Bytes picture = HalfRedPicture();
  for (const bool transparent : {false, true}) {
    PageBuilder pictures;
    ShapeRecord& under = *pictures.Add(Type::kRectangle, {5, 5, 25, 35}).AsShape();
    under.pen.filled = true;
    under.foreColor = kBlue;
    PictureRecord& object = *pictures.Add(Type::kPicture, {10, 10, 20, 30}).AsPicture();
    object.picture = picture;
    object.transparent = transparent;
    DrawFormObjects(pictures.Objects(), {});
    // The picture spans columns 10 to 29, with white up to 19 and red from 20. The three points
    // thus test the rectangle outside the picture, the white half and the red half.
    EXPECT_EQ(canvas.At(7, 7), kBlue);
    EXPECT_EQ(canvas.At(14, 15), transparent ? kBlue : kWhitePixel) << transparent;
    EXPECT_EQ(canvas.At(25, 15), kRed) << transparent;
  }
}

// A picture object whose picture is missing shows a gray frame round its place, erased white
// inside unless it lets the background through or the settings keep it; the arms of the cross at
// its top left corner are kept inside the frame by the clip, so the blue ('+') beside the corner
// stays. The clip is given back.
TEST_F(Painters, APictureObjectWithoutItsPictureShowsItsPlaceholder) {
  // The text covers rows 7 to 17 and columns 5 to 22 of the canvas, so the object at (10, 10)
  // begins at the sixth character of the fourth line. The frame is a checkerboard fixed to the
  // canvas: black ('#') where the two coordinates add up to an even number, as at (10, 10), and
  // white ('.') at (11, 10).
  const std::string erased =
      "++++++++++++++++++\n"
      "++++++++++++++++++\n"
      "++++++++++++++++++\n"
      "+++++#.#.#.#.#.+++\n"
      "+++++.........#+++\n"
      "+++++#.........+++\n"
      "+++++.........#+++\n"
      "+++++#.........+++\n"
      "+++++.#.#.#.#.#+++\n"
      "++++++++++++++++++\n"
      "++++++++++++++++++\n";
  const std::string seeThrough =
      "++++++++++++++++++\n"
      "++++++++++++++++++\n"
      "++++++++++++++++++\n"
      "+++++#.#.#.#.#.+++\n"
      "+++++.++++++++#+++\n"
      "+++++#++++++++.+++\n"
      "+++++.++++++++#+++\n"
      "+++++#++++++++.+++\n"
      "+++++.#.#.#.#.#+++\n"
      "++++++++++++++++++\n"
      "++++++++++++++++++\n";
  // The expected picture is held by reference, so both strings must be declared before the table
  // and outlive it.
  const struct {
    Type type;
    bool transparent;
    bool keepsBackground;
    const std::string& drawn;
  } cases[] = {
      {Type::kPicture, false, false, erased},
      {Type::kLibraryPicture, false, false, erased},
      {Type::kPicture, true, false, seeThrough},
      {Type::kPicture, false, true, seeThrough},
  };
  for (const auto& [type, transparent, keepsBackground, drawn] : cases) {
    const ScopedValue keeps(gCust.keepsPictureBackground, keepsBackground);
    PageBuilder pictures;
    ShapeRecord& under = *pictures.Add(Type::kRectangle, {5, 5, 25, 35}).AsShape();
    under.pen.filled = true;
    under.foreColor = kBlue;
    PictureRecord& object = *pictures.Add(type, {10, 10, 16, 20}).AsPicture();
    object.transparent = transparent;
    // The placeholder narrows the clip while it draws. One that was not restored would cut off
    // whatever is drawn next.
    const Rect clipBefore = TbxGetClip().Bounds();
    DrawFormObjects(pictures.Objects(), {});
    EXPECT_EQ(TbxGetClip().Bounds(), clipBefore);
    EXPECT_EQ(PixelsAsText(canvas.portBits, {7, 5, 18, 23}), drawn)
        << int(type) << transparent << keepsBackground;
    EXPECT_EQ(object.rect, Rect(10, 10, 16, 20)) << "the record is left as it was";
  }
}

TEST_F(Painters, TheDefaultRingGoesToTheButtonWithTheFocus) {
  // This reference is used after the second button is added, so the page must not move its records
  // when it grows.
  const auto& accept = page.Add(Kind::kDefaultButton, {10, 10, 30, 90}, "", {});
  const auto& other = page.Add(Kind::kButton, {60, 10, 80, 90}, "", {});
  Draw();
  // The ring lies outside the button's rectangle, so ink above 10 shows that the default button
  // has it while nothing has the focus.
  EXPECT_LT(Ink().top, accept.rect.top);
  EXPECT_LE(Ink().bottom, other.rect.bottom);
  // Naming the other button as the current object moves the ring. The ink now starts exactly at
  // the first button's own top, which also shows that the old ring was painted over.
  Draw({.currentObject = &other});
  EXPECT_EQ(Ink().top, accept.rect.top);
  EXPECT_GT(Ink().bottom, other.rect.bottom);
}

// The first row counts the rows scrolled away: with 8 of 10 gone, the ninth and tenth are shown.
// The selected tenth is therefore the second line, and the ink ends at two line heights although
// the area is 90 pixels high.
TEST_F(Painters, AnAreaShowsTheRowsFromItsFirstAndInvertsTheSelectedOne) {
  TypedValue rows = NewTextArray();
  for (int i = 0; i < 10; ++i) AppendTextElement(rows, "row");
  rows.AsArray()->current = 10;
  page.Add(Kind::kScrollableArea, {0, 0, 90, 100}, "", rows).firstRow = 8;
  Draw();
  const int lineHeight = MeasureFont({kApplicationFont, 12}).LineHeight();
  // Column 90 lies to the right of the short text, so it shows the background of each row: the
  // last pixel line of the first row is white and the first pixel line of the second is inverted.
  EXPECT_EQ(canvas.At(90, lineHeight - 1), kWhitePixel);
  EXPECT_EQ(canvas.At(90, lineHeight), kBlackPixel);
  EXPECT_EQ(Ink().bottom, 2 * lineHeight);
  EXPECT_LT(Ink().top, lineHeight);
}

// Fields are numbered from 1. The format "000" turns the value 7 into "007", and the picture must
// match that text drawn flush right in the same rectangle.
TEST_F(Painters, AFieldShowsItsValueAndOneThatIsNotThereNothing) {
  FieldArray fields;
  fields.Add({.name = "Count", .type = FieldType::kLongint});
  const RecordPtr record = NewRecordBuffer(fields);
  SetFieldValue(&fields, *record, 1, FieldValue::Longint(7));
  FieldObjectRecord& field = *page.Add(Type::kField, {0, 0, 17, 100}).AsField();
  field.fieldNumber = 1;
  field.text = "000";
  EXPECT_EQ(
      Picture(field.rect,
              [&] {
                Draw({&fields, record.get()});
              }),
      Picture(field.rect, [&] { DrawWrappedText("007", field.rect, Justification::kRight); }));

  // Each pair is a table number and a field number: field 2 where there is one field, a negative
  // field, and two tables that do not fit the record. The canvas still shows "007" when the loop
  // starts, so an empty result also depends on the background being repainted.
  for (const auto [table, number] : {Point{0, 2}, {0, -1}, {200, 1}, {-3, 1}}) {
    field.tableNumber = table;
    field.fieldNumber = number;
    Draw({&fields, record.get()});
    EXPECT_TRUE(Ink().IsEmpty());
  }
}

// A push button is clipped to its rectangle and the room round it for the default ring on the
// screen, whatever the printing setting; on the page it is clipped unless the "Clipping" setting
// is 0.
TEST_F(Painters, AButtonsTitleIsClippedUnlessThePrinterMayNotBeClipped) {
  // The button is 20 pixels square and the ten wide letters are far wider. Ink within 5 pixels of
  // the rectangle therefore means that the clip was at work, with the ring's room included.
  const Rect rect{20, 50, 40, 70};
  page.Add(Kind::kButton, rect, "WWWWWWWWWW", TypedValue::Real(0));
  // The process is marked as printing in all four cases, so the two on the screen show that this
  // mark alone does not switch the clipping off.
  const ScopedMember printing(gCurrentProcess->marks, ProcessMark::kPrinting);
  struct Case {
    bool onThePage;
    int clipping;
    bool clipped;
  };
  for (const Case c : {Case{false, 0, true}, {false, 3, true}, {true, 0, false}, {true, 3, true}}) {
    SCOPED_TRACE(testing::Message() << c.onThePage << " " << c.clipping);
    const ScopedValue setting(gPrintClipping, c.clipping);
    // Drawing counts as printing when the printing port is the current one. The local name hides
    // the fixture's page here, but Draw is a member function and still draws the page with the
    // button.
    const ScopedValue page(gPrintingPort, c.onThePage ? TbxGetPort() : nullptr);
    ASSERT_EQ(IsDrawingToPrinter(), c.onThePage);
    TbxFillRect(canvas.portRect, kWhitePattern);
    Draw();
    EXPECT_EQ(rect.Inset(-5).Contains(Ink()), c.clipped) << "the title runs out at both sides";
  }
}

// Printed, the form's background is the current look's, like on the screen.
TEST_F(Painters, APrintedFormHasTheBackgroundOfTheCurrentLook) {
  gCurrentLookProc = &kGreyRampLook;
  // The canvas starts black and the page has no objects, so the pixel in the middle can get the
  // look's colour from the background alone.
  TbxFillRect(canvas.portRect, kBlackPattern);
  PrintFormObjects(page.Objects(), nullptr, {}, false);
  EXPECT_EQ(canvas.At(50, 50), GetLookColour(kLookBackColour, &kGreyRampLook).ToPixel());
}

// A numbered pop-up erases its whole rectangle, then draws a box 2 pixels short of the right and
// the bottom, with its shadow a pixel below and to the right.
TEST_F(Painters, ANumberedPopupIsABoxWithAShadowOnItsErasedRectangle) {
  // The right edge is 60, so the box ends in column 57, the shadow takes column 58 and column 59
  // stays erased. In the top row column 58 is erased too, because the shadow starts a pixel lower
  // than the box.
  const Rect rect{10, 10, 30, 60};
  VariableObjectRecord& popup = page.Add(Kind::kPopupMenu, rect, "", TypedValue::Real(0));
  TbxFillRect(canvas.portRect, kBlackPattern);
  DrawVariableObjectValue(popup, nullptr);
  const Pixel erased = canvas.At(rect.right - 1, rect.top);
  EXPECT_NE(erased, kBlackPixel) << "the corner above the shadow";
  EXPECT_EQ(canvas.At(rect.left, rect.bottom - 1), erased) << "the corner left of the shadow";
  EXPECT_EQ(canvas.At(rect.right - 2, rect.bottom - 2), kBlackPixel) << "the shadow";
  EXPECT_EQ(canvas.At(rect.right - 3, rect.top), kBlackPixel) << "the box";
  EXPECT_EQ(canvas.At(rect.right - 2, rect.top), erased);
}

// The frame of an enterable variable takes in its scroll bar, 16 pixels to the right.
TEST_F(Painters, AnEnterablesFrameTakesInItsScrollBar) {
  constexpr int16_t kPlainFrame = static_cast<int16_t>(LookVariation::kPlain);
  for (const bool scrollBar : {false, true}) {
    SCOPED_TRACE(scrollBar);
    PageBuilder one;
    VariableObjectRecord& object =
        one.Add(Kind::kEnterable, {10, 10, 40, 60}, "", TypedValue::Text(""), kPlainFrame);
    object.EnsureDisplayRecord().hasScrollBar = scrollBar;
    TbxFillRect(canvas.portRect, kWhitePattern);
    DrawFormObjects(one.Objects(), {});
    // A plain frame lies a pixel out.
    const int right = scrollBar ? 60 + 16 : 60;
    // The rectangle's last column is 59, so the frame stands in column 60, or in 76 with the
    // scroll bar. The right side of the ink bounds is exclusive and comes to 61 or 77.
    EXPECT_EQ(canvas.At(right, 25), kBlackPixel);
    EXPECT_EQ(Ink().right, right + 1);
  }
}

// In the editing style a dial is the upper half of an oval twice its height, filled from the left
// as far as the value; a value past either end fills nothing. A ruler's pointer stands at the
// minimum too.
TEST_F(Painters, AnEditingDialFillsAsFarAsItsValueWithinTheScale) {
  // The dial is 60 pixels wide with its centre at column 40, so the points at 25 and 55 lie 15
  // pixels to either side of it. The value 5 of 10 fills the left half alone, 10 fills both, and
  // 10.5 is not pulled back to 10 but fills nothing.
  const Rect rect{10, 10, 40, 70};
  const IndicatorValues scale{.minimum = 0, .maximum = 10};
  struct Case {
    std::optional<double> value;
    bool leftFilled, rightFilled;
  };
  for (const Case c : {Case{std::nullopt, false, false},
                       {5, true, false},
                       {10, true, true},
                       {10.5, false, false},
                       {-0.5, false, false}}) {
    // The -1 stands for the missing value in the trace and takes no part in the drawing.
    SCOPED_TRACE(c.value.value_or(-1));
    TbxFillRect(canvas.portRect, kWhitePattern);
    DrawDialIndicator(rect, scale, c.value);
    EXPECT_EQ(canvas.At(40, 10), kBlackPixel) << "the top of the arc";
    EXPECT_EQ(canvas.At(12, 39), kBlackPixel) << "the base line";
    EXPECT_EQ(canvas.At(25, 32) == kBlackPixel, c.leftFilled);
    EXPECT_EQ(canvas.At(55, 32) == kBlackPixel, c.rightFilled);
  }

  const Rect ruler{10, 10, 30, 90};
  // At the minimum the pointer stands at the left end of the ruler, which puts this point at (11,
  // 22). A value below the minimum draws no pointer at all, rather than one at the end.
  const Point pointer{ruler.left + 1, ruler.bottom - 8};
  for (const auto& [value, shown] : {std::pair{0.0, true}, {-0.5, false}}) {
    TbxFillRect(canvas.portRect, kWhitePattern);
    DrawBarIndicator(ruler, Kind::kRuler, scale, value);
    EXPECT_EQ(canvas.At(pointer.h, pointer.v) == kBlackPixel, shown) << value;
  }
}

// A grid with the thick-line mark tells a printer of its line width before it draws anything, and
// puts the width back after its last line; one without the mark says nothing.
TEST_F(Painters, AGridMarkedForThickLinesIsDrawnBetweenTheLineWidthComments) {
  // Notes the order of the drawing calls as words that each begin with a space. Lines and
  // rectangles are passed on to the standard procedures and so still reach the canvas, while
  // comments are just noted.
  struct Spy : DrawProcs {
    void CommentProc(int16_t kind, ByteSpan data) override {
      heard += " " + std::to_string(kind) + ":";
      for (const uint8_t byte : data) {
        // Two hex digits for a byte and the closing zero need three characters, so four bytes of
        // data add eight digits.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        heard += digits;
      }
    }
    void LineProc(Point to) override {
      // Lines that follow each other are noted once, so the expected text does not depend on how
      // many the grid draws. A comment in between starts a new run.
      if (!heard.ends_with(" line")) heard += " line";
      TbxStdLine(to);
    }
    void RectProc(DrawVerb verb, const Rect& rect) override {
      heard += " rect";
      TbxStdRect(verb, rect);
    }
    std::string heard;
  };
  for (const bool thick : {false, true}) {
    SCOPED_TRACE(thick);
    PageBuilder one;
    ShapeRecord& grid = *one.Add(Type::kGrid, {10, 10, 50, 110}).AsShape();
    grid.gridColumns = 3;
    grid.pen.thickLineComment = thick;
    Spy spy;
    {
      // The guard's block ends before the spy is destroyed, so the port is not left with
      // procedures that no longer exist.
      const ScopedDrawProcs procs(&spy);
      DrawFormObjects(one.Objects(), {});
    }
    const std::string drawn = thick ? " 182:00010004 rect line 182:00010001 line" : " rect line";
    // The comparison takes in the end of the notes alone, as painting the form may be heard before
    // the grid. The search that follows makes sure that an unmarked grid sends no such comment
    // earlier on either.
    EXPECT_THAT(spy.heard, testing::EndsWith(drawn));
    EXPECT_EQ(spy.heard.find(" 182") == std::string::npos, !thick);
  }
}

// In the editing style a boolean field of a single label is a check box with the label beside it:
// the look's own check box from its colour icons in the 3D look, a plain black framed box, empty
// while there is no value, in the flat look.
TEST_F(Painters, ABooleanFieldOfOneLabelIsACheckBoxOfTheLookInUse) {
  constexpr int kBox = 12;
  constexpr uint8_t kFlatPreference = 0;
  constexpr uint8_t k3DPreference = 3;
  FieldArray fields;
  fields.Add({.name = "Paid", .type = FieldType::kBoolean});
  FieldObjectRecord& field = *page.Add(Type::kField, {10, 10, 30, 110}).AsField();
  field.fieldNumber = 1;
  field.text = "Paid";
  // The box takes columns 10 to 21, and the label begins 2 pixels after it, at column 24.
  const Rect box = Rect::FromSize({10, 11}, kBox, kBox);
  const Rect label{10, box.right + 2, 30, 110};
  // The preference is read while drawing, so it is set around the call. The list drawer gets the
  // fields but no record, which is why the field has no value.
  const auto draw = [&](uint8_t preference) {
    const ScopedValue stored(gLookPreference, preference);
    TbxFillRect(canvas.portRect, kWhitePattern);
    DrawObjectList(page.Objects(), canvas.portRect, &fields);
  };
  // Counts the pixels that are neither black nor white, which a plain box must not have and a
  // shaded icon must.
  const auto others = [&](const Rect& area) {
    return area.Width() * area.Height() - CountPixels(canvas.portBits, area, kBlackPixel) -
           CountPixels(canvas.portBits, area, kWhitePixel);
  };

  draw(kFlatPreference);
  // A frame one pixel thick around 12 by 12 has 4 * 11 = 44 black pixels and encloses 10 * 10 =
  // 100 white ones. Together they make 144, the whole box.
  EXPECT_EQ(CountPixels(canvas.portBits, box, kBlackPixel), 4 * (kBox - 1));
  EXPECT_EQ(CountPixels(canvas.portBits, box.Inset(1), kWhitePixel), (kBox - 2) * (kBox - 2));
  EXPECT_EQ(others(box), 0);
  EXPECT_GT(CountPixels(canvas.portBits, label, kBlackPixel), 0) << "the label";

  draw(k3DPreference);
  EXPECT_GT(others(box), 0) << "the icon's shading";
  EXPECT_LT(CountPixels(canvas.portBits, box.Inset(1), kWhitePixel), (kBox - 2) * (kBox - 2));
  EXPECT_GT(CountPixels(canvas.portBits, label, kBlackPixel), 0) << "the label";
}

// Spaces at a break are dropped and each return ends a line, so two returns in a row leave an
// empty one. In a height of one line the text after the first return is not drawn.
TEST_F(Painters, TextWrapsAtWordsAndReturnsUnlessThereIsRoomForOneLineOnly) {
  const int width = TbxTextWidth("alpha beta") + 2;
  const int pitch = MeasureWrappedText({}, width).lineHeight;
  const Rect area{0, 0, 100, width};
  const auto wrapped = [&](std::string_view text, int height) {
    return Picture(area, [&] {
      DrawWrappedText(text, {0, 0, height, width}, Justification::kLeft);
    });
  };
  const auto lines = [&](std::initializer_list<std::string_view> texts) {
    return Picture(area, [&] {
      // Starting one line above the first baseline lets the loop add the pitch before each text,
      // the first included.
      int baseline = TbxGetFontInfo().ascent - pitch;
      for (const std::string_view text : texts) TbxMoveTo(0, baseline += pitch), TbxDrawText(text);
    });
  };
  EXPECT_EQ(wrapped("alpha beta   gamma ray\r\rend", 100),
            lines({"alpha beta", "gamma", "ray", "", "end"}));
  EXPECT_EQ(wrapped("one\rtwo", pitch), lines({"one"}));
  // A word too long for the width is split: nine letters at the width of four take three lines. A
  // line takes at least one letter even where none fits, so two letters at a width of 1 take two
  // lines.
  EXPECT_EQ(MeasureWrappedText("mmmmmmmmm", TbxTextWidth("mmmm")).height, 3 * pitch);
  EXPECT_EQ(MeasureWrappedText("mm", 1).height, 2 * pitch);
}

// A path that fits is returned unchanged. Otherwise the dots and the name are returned if they
// fit, and at 9 pixels, where they do not, the dots, a colon and the whole name, which is then
// wider than asked for. A bare name has nothing to drop and stays as it is.
TEST_F(Painters, ALongPathKeepsOnlyItsName) {
  const std::string path = "C:\\data\\archive\\big.ZQS";
  EXPECT_EQ(TruncateWithEllipsis(path, 999), path);
  EXPECT_EQ(TruncateWithEllipsis(path, TbxTextWidth("...big.ZQS")), "...big.ZQS");
  EXPECT_EQ(TruncateWithEllipsis("/home/me/big.ZQS", 9), "...:big.ZQS");
  EXPECT_EQ(TruncateWithEllipsis("big.ZQS", 9), "big.ZQS");
  // A path longer than a stored text is cut to 255 first, so that its name is what remains of it.
  const std::string deep = "C:\\" + std::string(300, 'd') + "\\big.ZQS";
  // The width is large enough to play no part here, so the cut comes from the length alone. The
  // 255 characters are "C:\" and 252 letters, and as the last backslash is now the third
  // character, those 252 letters count as the name.
  EXPECT_EQ(TruncateWithEllipsis(deep, 1 << 20), deep.substr(0, 255));
  EXPECT_EQ(TruncateWithEllipsis(deep, 9), "...:" + std::string(252, 'd'));
}

// Four pixels in the top row hold the button face, the button text and red twice. The rectangle
// starts outside the canvas and ends before column 3. The face is kept, the text becomes the mean
// of face and shadow, any other colour turns into the highlight text colour, and the last red
// pixel is untouched.
TEST_F(Painters, GrayingOutKeepsTheFaceAndDimsText) {
  const Pixel before[] = {LookColours().buttonFace.ToPixel(), LookColours().buttonText.ToPixel(),
                          kRed, kRed};
  for (int h = 0; h < 4; ++h) canvas.portBits.SetPixel({h, 0}, before[h]);
  GrayOutRect({-5, -5, 1, 3});
  EXPECT_EQ(canvas.At(0, 0), before[0]);
  EXPECT_EQ(canvas.At(1, 0),
            AverageRGB(LookColours().buttonFace, LookColours().buttonShadow).ToPixel());
  EXPECT_EQ(canvas.At(2, 0), LookColours().highlightText.ToPixel());
  EXPECT_EQ(canvas.At(3, 0), kRed);
}

// A placed picture that is not copied goes through an off-screen world of the object's size; where
// no such world can be made, the picture is left undrawn.
TEST_F(Painters, APlacedPictureWithoutItsOffscreenWorldIsNotDrawn) {
  Bytes picture = HalfRedPicture();
  // A transfer mode other than copying is what sends the picture through the off-screen world.
  AppendPictureTrailer(picture, {.mode = TransferMode::kSrcOr});
  constexpr Rect kFits{0, 0, 40, 60}, kBeyondAnyWorld{0, 0, 10000, 10000};
  for (const Rect& rect : {kFits, kBeyondAnyWorld}) {
    TbxEraseRect(canvas.portRect);
    DrawPictureValue(picture, rect, PictureDisplay::kPlaced);
    // The point lies in the red half of the picture at its own size of 20 by 10. White there means
    // that nothing was drawn, which is expected for the huge rectangle alone.
    EXPECT_EQ(canvas.At(15, 5) == kWhitePixel, rect == kBeyondAnyWorld) << rect.Width();
  }
}

TEST(PictureValues, TargetsAndTrailers) {
  using enum PictureDisplay;
  const Rect rect{0, 0, 50, 100};
  // The rectangle is 50 high and 100 wide. A picture of 10 by 20 fits and is just centred, at (50
  // - 10) / 2 = 20 and (100 - 20) / 2 = 40. One of 200 by 200 is shrunk to 50 by 50, and one of 20
  // by 400 to 5 by 100. A frame without height gives an empty target. Odd margins round up: (50 -
  // 11) / 2 = 19.5 becomes 20.
  const std::tuple<Rect, PictureDisplay, Rect> cases[] = {
      {{5, 5, 15, 25}, kProportionalCentred, {20, 40, 30, 60}},
      {{0, 0, 200, 200}, kProportionalCentred, {0, 25, 50, 75}},
      {{0, 0, 20, 400}, kProportional, {0, 0, 5, 100}},
      {{0, 0, 0, 400}, kProportional, {}},
      {{0, 0, 11, 11}, PictureDisplayOf("x"), {20, 45, 31, 56}},
      {{0, 0, 11, 11}, PictureDisplayOf("\x12"), rect},
  };
  for (const auto& [frame, display, target] : cases)
    EXPECT_EQ(PictureTargetRect(frame, rect, display), target);

  // Both trailers give the same place, 3 across and 2 down, though their bytes are arranged
  // differently. The five bytes tested after them give the default point.
  for (const char* trailer : {"00 02 00 03 00 04", "ff 02 00 03 00 04 00"})
    EXPECT_EQ(ReadHandleTrailer(Hex(trailer)).place, Point(3, 2));
  EXPECT_EQ(ReadHandleTrailer(Hex("01 02 03 04 05")).place, Point());
}

// The bar remembers how far it has been drawn, so the order of these calls matters. At 100 pixels
// for 1000 a pixel is worth 10: from 100 to 104 is 0.4 of a pixel and draws nothing, while 106
// does. A step back draws nothing, nor does a maximum of 0, which gives no scale to measure
// against.
TEST_F(Painters, TheThermometerIsRedrawnOnlyForAVisibleStepForward) {
  ThermometerBar bar = InitLookDrawBlock({10, 10, 30, 110});
  const auto draws = [&](double value, double maximum = 1000) {
    // The picture text is not used. The call is made for its wiping, so that the ink comes from
    // this one step.
    Picture({}, [&] { DrawThermometerBar(bar, {.maximum = maximum}, value); });
    return !Ink().IsEmpty();
  };
  EXPECT_TRUE(draws(100));
  EXPECT_FALSE(draws(104));
  EXPECT_TRUE(draws(106));
  EXPECT_FALSE(draws(50));
  EXPECT_FALSE(draws(200, 0));
}

TEST_F(Painters, MutatedFormsDrawWithoutHarm) {
  // The fixed seed gives the same mutations in each run, so a failing round can be repeated.
  std::mt19937 random(2);
  for (int round = 0; round < 200; ++round) {
    Bytes mutated = FlatSampleForm();
    // The first four bytes are left alone and up to twelve others are overwritten. Forms that the
    // loader then refuses are skipped.
    for (int i = 0; i < 12; ++i) mutated[4 + random() % (mutated.size() - 4)] = random();
    const auto form = ReadFlatForm(mutated);
    if (!form) continue;
    DrawFormObjectsExact((*form)->AllObjects(), {});
    DrawObjectList((*form)->AllObjects(), canvas.portRect, nullptr);
    // A clip left behind by a damaged object would hide the drawing of later rounds, so it has to
    // be wide open again after each one.
    EXPECT_EQ(TbxGetClip(), Region(kWideOpenRect));
  }
}

// Every kind of object, for looking at: set ZQ_SCREENSHOTS.
class ContactSheet : public testing::TestWithParam<int16_t> {
 protected:
  // Labels the next place on the sheet and gives a rectangle in it.
  Rect Place(std::string_view label, int height = 22, int width = 110) {
    // Places run seven to a row, 135 pixels apart, with 92 pixels from row to row. The ninth, with
    // index 8, is at 12 + 135 = 147 and 8 + 92 = 100. The sheet of 960 by 660 has room for seven
    // such rows, or 49 places, so it must grow if more objects are added than that.
    const Point corner{12 + places_ % 7 * 135, 8 + places_ / 7 * 92};
    ++places_;
    TextRecord& text = *page.Add(Type::kText, Rect::FromSize(corner, 130, 14)).AsText();
    text.text = label;
    text.style.size = 9;
    return Rect::FromSize(corner + Point{0, 20}, width, height);
  }
  void AddStaticObjects();
  void AddVariableObjects();
  void AddListObjects();

  ToolResources resources;
  PageBuilder page;
  Control scrollBar;
  // The page's objects refer to these lists by number, so the lists are members and stay alive
  // until the test has drawn the page.
  ListObject tree, menu;
  const Bytes stripes = StripePicture({kRed, kGreen, kBlue});

 private:
  int places_ = 0;
};

void ContactSheet::AddStaticObjects() {
  for (int16_t frame = 0; frame <= 5; ++frame) {
    const Rect rect = Place("shapes, frame " + std::to_string(frame), 40, 34);
    // The number of the type sets the column, 40 pixels apart, so the layout depends on the
    // numeric values of these types. Rectangles with frames 3 to 5 have the pen's own frame
    // switched off.
    for (const Type type : {Type::kRectangle, Type::kRoundRect, Type::kOval}) {
      page.Add(type, rect.Moved((int(type) - 2) * 40, 0), frame).AsShape()->pen.framed =
          type != Type::kRectangle || frame < 3;
    }
    // The line is 114 pixels long, as wide as the three shapes above it: 2 * 40 + 34.
    page.Add(Type::kLine, {rect.bottom + 10, rect.left, rect.bottom + 10, rect.left + 114}, frame);
  }
  // Pen widths of -1 to -4 select the four 3D pens.
  const Rect edges = Place("3D pens", 50, 24);
  for (int16_t i = 0; i < 4; ++i)
    page.Add(Type::kRectangle, edges.Moved(30 * i, 0)).AsShape()->pen.width = int16_t(-1 - i);
  page.Add(Type::kGrid, Place("grid", 50)).AsShape()->gridColumns = 3;
  page.Add(Type::kGrid, Place("grid, sunken", 50), 4);
  TextRecord& text = *page.Add(Type::kText, Place("text, centred", 54), 1).AsText();
  text.text = "Some words that wrap round and round";
  text.style.justification = ObjectJustification::kCentre;
  page.Add(Type::kGroupBox, Place("group box", 56)).AsText()->text = "Caption";
  page.Add(Type::kGroup, Place("group", 50), 3);
  page.Add(Type::kPicture, Place("picture", 40)).AsPicture()->picture = stripes;
  // No picture is set here, so the object shows its placeholder.
  page.Add(Type::kLibraryPicture, Place("missing picture", 40));
  page.Add(Type::kSubform, Place("subform", 50, 96), 4).AsSubform()->subtableRef = 1;
  // The numbers 1 and 2 refer to the order in which the test adds its fields: the text first, then
  // the boolean.
  page.Add(Type::kField, Place("field", 17), 4).AsField()->fieldNumber = 1;
  page.Add(Type::kField, Place("boolean field")).AsField()->fieldNumber = 2;
}

void ContactSheet::AddVariableObjects() {
  const TypedValue one = TypedValue::Real(1);
  TypedValue items = NewTextArray();
  for (const char* item : {"One", "Two", "Three"}) AppendTextElement(items, item);
  items.AsArray()->current = 2;
  // The picture buttons and pop-ups below name their picture in the format text, as in
  // "3;1;stripes", so it has to be a variable of the process before they are drawn.
  SetVariableInProcess("stripes", TypedValue::Picture(stripes));

  page.Add(Kind::kEnterable, Place("entry", 17), "", TypedValue::Text("Text"), 4).backColor =
      kWhiteObjectColour;
  page.Add(Kind::kDisplayOnly, Place("number", 17), "#,##0.00", TypedValue::Real(1234.5));
  page.Add(Kind::kDisplayOnly, Place("date", 17), "\x04", TypedValue::Date({24, 12, 1999}), 1);
  page.Add(Kind::kDisplayOnly, Place("picture value", 40), "\x06", TypedValue::Picture(stripes), 1);
  page.Add(Kind::kButton, Place("button", 26), "Cancel", {});
  page.Add(Kind::kDefaultButton, Place("default button", 26), "OK", {});
  Disable(page.Add(Kind::kButton, Place("disabled", 26), "Delete", {}));
  page.Add(Kind::kRadioButton, Place("radio button", 18), "On", one).hasFocus = true;
  page.Add(Kind::kCheckBox, Place("check box", 18), "Checked", one);
  page.Add(Kind::kCheckBox, Place("three states", 18), "Mixed", TypedValue::Real(5))
      .controlOptions = kControlThreeState;
  page.Add(Kind::kPopupMenu, Place("pop-up"), "", items);
  Disable(page.Add(Kind::kPopupMenu, Place("disabled pop-up"), "", items));
  page.Add(Kind::kScrollableArea, Place("area", 50), "", items, 4).backColor = kWhiteObjectColour;
  page.Add(Kind::kPictureToggle, Place("picture toggle"), "", one);
  page.Add(Kind::kThermometer, Place("thermometer", 44), "0;100;50;1;2", TypedValue::Real(40));
  page.Add(Kind::kRuler, Place("ruler", 24), "0;100;20;1;0", TypedValue::Real(40));
  page.Add(Kind::kDial, Place("dial", 50), "0;100;20;1;0", TypedValue::Real(40));
  page.Add(Kind::kBevelButton, Place("bevel button", 30, 30), "", one);
  page.Add(Kind::kBevelToggle, Place("bevel toggle, on", 30, 30), "", one);
  page.Add(Kind::kGridPalette, Place("grid palette", 44), "4;2", TypedValue::Real(6));
  page.Add(Kind::kPicturePopup, Place("picture pop-up", 30, 30), "3;1;stripes",
           TypedValue::Real(3));
  Disable(page.Add(Kind::kPictureButton, Place("picture button, off", 30, 30), "3;1;stripes", one));
}

void ContactSheet::AddListObjects() {
  TypedValue items = NewTextArray();
  for (const char* item : {"One", "Two", "Three"}) AppendTextElement(items, item);
  items.AsArray()->current = 2;
  // Element 0 holds a text that differs from the selected "Two", so the sheet shows which of the
  // two each kind displays.
  items.AsArray()->Set(0, TypedValue::Text("Typed"));
  UpdateArrayListObject(page.Add(Kind::kTabControl, Place("tabs", 60, 128), "", items));
  // The same three tabs get 100 pixels here instead of 128, too few to show them whole.
  UpdateArrayListObject(page.Add(Kind::kTabControl, Place("cut tabs", 60, 100), "", items));
  page.Add(Kind::kDropDownList, Place("drop-down list", 21), "", items);
  Disable(page.Add(Kind::kDropDownList, Place("disabled drop-down", 21), "", items));
  page.Add(Kind::kComboBox, Place("combo box", 21), "", items);

  // The list is filled and its item selected before the object is added, and the object carries
  // the list's number as its value. The list in turn takes over the object's rectangle, which
  // setup and layout need afterwards.
  const auto show = [&](ListObject& list, Kind kind, const Rect& rect, int16_t frame) {
    FillList(list, "ash .bark .leaf beech");
    SelectListItemByText(list, "bark");
    list.objectRect = page.Add(kind, rect, "", TypedValue::Longint(list.id), frame).rect;
  };
  show(tree, Kind::kHierarchicalList, Place("list", 66), 4);
  // A canvas is no window, so it cannot hold a scroll bar.
  tree.scrollBar = &scrollBar;
  // The scroll bar has to be attached before this call, so that setup finds one.
  SetupListObject(tree);
  show(menu, Kind::kHierarchicalPopup, Place("pop-up list"), 0);
  LayoutListObject(menu);
}

TEST_P(ContactSheet, ShowsEveryKindOfObject) {
  TestCanvas canvas(960, 660);
  gCurrentProcess->drawingRect = canvas.portRect;
  // The look is chosen before any objects are added, as the list objects are already laid out
  // while the page is being built.
  gCurrentLookProc = LookProcForNumber(GetParam());
  FieldArray fields;
  fields.Add({.name = "Name", .type = FieldType::kText});
  fields.Add({.name = "Paid", .type = FieldType::kBoolean});
  const RecordPtr record = NewRecordBuffer(fields);
  SetFieldValue(&fields, *record, 1, FieldValue::Text("A value"));
  AddStaticObjects();
  AddVariableObjects();
  AddListObjects();

  DrawFormObjects(page.Objects(), {&fields, record.get(), true, true});
  SaveScreenshot(canvas.portBits, "objects_look" + std::to_string(GetParam()));
  const Pixel background = GetLookColour(kLookBackColour).ToPixel();
  EXPECT_EQ(canvas.At(0, 0), background);
  for (const FormObjectRecord* object : page.Objects()) {
    // The margin of 3 pixels takes in frames that lie outside the rectangle. It also gives the
    // horizontal lines, whose rectangles have no height, an area to count in. One pixel that is
    // not background is enough to pass.
    const Rect around = object->rect.Inset(-3);
    EXPECT_LT(CountPixels(canvas.portBits, around, background), around.Width() * around.Height())
        << Describe(*object);
  }

  // The editing style is drawn for one look alone, so a single picture of it is saved.
  if (GetParam() != 3) return;
  DrawLookFrame(canvas.portRect);
  DrawObjectList(page.Objects(), canvas.portRect, &fields);
  SaveScreenshot(canvas.portBits, "objects_editing");
}

// The end of the range is exclusive, so the looks are 1 to 4.
INSTANTIATE_TEST_SUITE_P(Looks, ContactSheet, testing::Range<int16_t>(1, 5));

using SubformTitles = DatabaseTest;

// Named, a subform of a related table shows the table's name in brackets, one of a subtable the
// name of its field.
PROCESS_TEST(SubformTitles, ARelatedTablesSubformShowsTheTableNameInBrackets) {
  OpenSample(1);
  // An empty name would leave bare brackets to compare, and the test would show little.
  ASSERT_FALSE(TableName(1).empty());
  FieldArray fields;
  // The field's name is the table's name already in brackets. The title taken from the field and
  // the one built from the table must therefore give the same pixels.
  fields.Add({.name = "[" + TableName(1).ToString() + "]", .type = FieldType::kSubtable});
  TestCanvas canvas(120, 40);
  PageBuilder page;
  SubformRecord& subform = *page.Add(Type::kSubform, {5, 5, 35, 115}).AsSubform();
  // A negative reference names a related table, so -1 is table 1, while a positive one is the
  // number of a field.
  const auto drawn = [&](int16_t reference) {
    subform.subtableRef = reference;
    TbxFillRect(canvas.portRect, kWhitePattern);
    DrawSubformObject(subform, &fields, true);
    return PixelsAsText(canvas.portBits, canvas.portRect);
  };
  const std::string related = drawn(-1);
  EXPECT_EQ(related, drawn(1));
  // There is one field, so reference 2 finds no name. The difference shows that the two equal
  // pictures above did contain a title.
  EXPECT_NE(related, drawn(2)) << "no such field: no title";
}

}  // namespace
}  // namespace zq::test

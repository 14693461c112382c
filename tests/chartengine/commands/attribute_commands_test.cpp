/*
 * Runs chart commands by selector through a started chart and checks what they return, the error
 * they leave and the objects they change. Most tests follow one path: a command makes objects in
 * an area, a set command changes them, and a get command or a direct look at the object's data
 * confirms it. Get commands write their answers back into the argument list they were given, so
 * those calls need a named ChartCommandArguments. LastError belongs to the latest command and has
 * to be read before the next one runs. The later tests cover colours, the palette, the clipboard
 * and fonts, and need no area.
 */
#include <gtest/gtest.h>

#include "chart/documents/chart_blob.h"
#include "chart/objects/object_drawing.h"
#include "chartengine/commands/command_objects.h"
#include "platform/graphics/font.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/scrap.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// Gives each test a chart with one empty area. Commands name the area by number, while the helpers
// reach into the same area's objects, so a test can compare what a command reports with what is
// stored.
class AttributeCommands : public testing::Test {
 protected:
  // Returns the new object's id, which the tests then pass as the reference. The coordinates are
  // doubles because the argument list takes each value with its type.
  int32_t Rect(double left, double top, double right, double bottom) {
    return chart.Command(kNewRectSelector, {ref, left, top, right, bottom, 0.0});
  }
  DrawObject* Object(int32_t id) { return FindObjectById(Area().objects, true, id); }
  ChartArea& Area() { return *chart.Area(area); }
  // Works for rectangles only: std::get throws if the object holds other data, and an unknown id
  // is not caught here.
  PenAttributes& PenOf(int32_t id) { return std::get<RectangleData>(Object(id)->data).pen; }
  // Item, colour and width as selector 71 reads them.
  std::tuple<int32_t, int32_t, double> Pen(int32_t reference) {
    // The three values after the reference are placeholders of the right types, which the command
    // overwrites. When it fails, the tuple means little and the tests look at LastError instead.
    ChartCommandArguments args{{ref, reference, int16_t(0), int32_t(0), 0.0}};
    chart.Command(kGetPenSelector, args);
    return {args.Long(2), args.Long(3), args.Real(4)};
  }

  // Members are initialised in the order they are declared: the area is made by the chart, and ref
  // is taken from the area, so these three lines must keep their order.
  test::StartedChart chart;
  ObjectId area = chart.NewArea();
  int32_t ref = int32_t(area);
};

// A red fill set through the command interface (0x00BBGGRR) is what the object draws.
TEST_F(AttributeCommands, ASolidRedFillDrawsRed) {
  const int32_t id = Rect(2, 2, 40, 30);
  // Item 3 is the solid fill. Red sits in the low byte here but in the top byte of the stored
  // colour, so 0x0000FF becomes 0xFF000000.
  chart.Command(kSetFillSelector, {ref, id, int16_t(3), int32_t(0x0000FF)});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(std::get<RectangleData>(Object(id)->data).fill.colour, 0xFF000000u);
  // The drawing calls below name no target and land on this canvas, so it has to exist before they
  // run.
  const TestCanvas canvas(60, 40);
  ChartArea view;  // the same object, shown from the document's top-left
  // With the view placed at the document's corner, document and canvas coordinates match, and (20,
  // 15) falls inside the rectangle from (2, 2) to (40, 30).
  view.settings.position = {Area().settings.documentRect.left, Area().settings.documentRect.top};
  DrawObjectByType(view, *Object(id));
  EXPECT_EQ(canvas.At(20, 15), 0xFF0000u);
  // Its picture, played back, is red inside too.
  const Result<Bytes> picture = MakePictureOfObjects(Area(), Area().objects);
  ASSERT_TRUE(picture.Ok());
  // Wipes the red drawn above; without this the next check could pass even if the picture drew
  // nothing.
  TbxEraseRect(canvas.portRect);
  TbxDrawPicture(*picture, canvas.portRect);
  EXPECT_EQ(canvas.At(30, 20), 0xFF0000u);
  ChartCommandArguments fill{{ref, id, int16_t(0), int32_t(0)}};
  chart.Command(kGetFillSelector, fill);
  EXPECT_EQ(fill.Long(2), 3);
  EXPECT_EQ(fill.Long(3), 0x0000FF);
}

TEST_F(AttributeCommands, PensAreSetOnlyWhereGivenAndReadWhereTheyAgree) {
  const int32_t a = Rect(0, 0, 10, 10);
  const int32_t b = Rect(20, 0, 30, 10);
  // Reference -1 means all objects of the area. The unusable item 37 is skipped while the colour
  // and width still go through, so the command succeeds.
  chart.Command(kSetPenSelector, {ref, int32_t(-1), int16_t(37), int32_t(0x00FF00), 16.0});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(PenOf(a).kind, Area().settings.defaultPen.kind) << "item 37 leaves the paint";
  EXPECT_EQ(PenOf(a).colour, 0x00FF0000u);
  // Widths are stored in 1024ths: 16.0 * 1024 = 16384.
  EXPECT_EQ(PenOf(b).width, 16384);
  // Here none of the three values is usable: the item, the colour -1, and 16.5, which is over the
  // limit although 16.0 was taken. Only then is there an error.
  chart.Command(kSetPenSelector, {ref, a, int16_t(-32000), int32_t(-1), 16.5});
  EXPECT_EQ(chart.LastError(), kCmdNothingToChange);
  chart.Command(kSetPenSelector, {ref, a, int16_t(1), int32_t(-1), -1.0});
  // Item 1 is stored as kind 0, which leaves a and b with different paints for the shared read
  // below.
  EXPECT_EQ(PenOf(a).kind, 0);
  EXPECT_EQ(PenOf(a).width, 16384) << "width -1 leaves it";

  EXPECT_EQ(Pen(b), std::make_tuple(3, 0x00FF00, 16.0));
  // Each part is compared on its own: a has item 1 and b item 3, so only the item comes back as
  // kNoValue. Unlike kinds and tags, a disagreement here is no error.
  EXPECT_EQ(Pen(int32_t(-1)), std::make_tuple(kNoValue, 0x00FF00, 16.0)) << "the paints disagree";
  EXPECT_EQ(chart.LastError(), 0);

  // The defaults: item 4 is the first pattern of the fill palette.
  chart.Command(kSetFillSelector, {ref, int32_t(-2), int16_t(4), int32_t(-1)});
  // Reference -2 addresses the area's defaults rather than an object. Item 4 is stored as kind 2
  // plus a pattern copied from the palette.
  EXPECT_EQ(Area().settings.defaultFill.kind, 2);
  EXPECT_EQ(Area().settings.defaultFill.pattern, Area().settings.fillPatterns[0]);
  const int32_t c = Rect(40, 0, 50, 10);
  EXPECT_EQ(std::get<RectangleData>(Object(c)->data).fill.kind, 2)
      << "new objects take the defaults";

  // Pictures have no pen.
  const int32_t text =
      chart.Command(kNewTextSelector, {ref, 0.0, 50.0, 40.0, 60.0, std::string("T")});
  std::get<TextData>(Object(text)->data).frame.kind = 0;
  Area().objects.push_back(NewPictureObject({}, Object(a)->bounds));
  // The picture is added directly and not by a command, so it needs an id by hand before a
  // reference can find it.
  Area().objects.back()->id = 99;
  Pen(99);
  EXPECT_EQ(chart.LastError(), kCmdNoAttribute);
}

TEST_F(AttributeCommands, KindsAndTags) {
  const int32_t rect = Rect(0, 0, 10, 10);
  const int32_t line = chart.Command(kNewLineSelector, {ref, 0.0, 0.0, 5.0, 5.0, int16_t(0)});
  const int32_t text =
      chart.Command(kNewTextSelector, {ref, 0.0, 20.0, 40.0, 30.0, std::string("T")});
  EXPECT_EQ(chart.Command(kObjectsKindSelector, {ref, line}), 10);
  EXPECT_EQ(chart.Command(kObjectsKindSelector, {ref, text}), 1);
  Object(rect)->link = ObjectLinkExtension{1, 0, "Shared"};
  EXPECT_EQ(chart.Command(kObjectsKindSelector, {ref, rect}), 2) << "a linked object";
  // The kinds are now 10, 1 and 2, so there is no common answer, and the error says why.
  EXPECT_EQ(chart.Command(kObjectsKindSelector, {ref, int32_t(-1)}), kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdObjectsDisagree);

  chart.Command(kSetTagSelector, {ref, int32_t(-1), int32_t(77)});
  EXPECT_EQ(chart.Command(kGetTagSelector, {ref, int32_t(-1)}), 77);
  chart.Command(kSetTagSelector, {ref, line, int32_t(5)});
  // One object has tag 5 and the others 77.
  EXPECT_EQ(chart.Command(kGetTagSelector, {ref, int32_t(-1)}), kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdObjectsDisagree);
  // kNoValue is refused as a tag; it is also what reading gives when tags differ, so a stored one
  // could not be told from that.
  chart.Command(kSetTagSelector, {ref, int32_t(-2), int32_t(kNoValue)});
  EXPECT_EQ(chart.LastError(), kCmdNothingToChange);

  // The defaults (-2) keep a tag of their own, and the objects keep theirs.
  chart.Command(kSetTagSelector, {ref, int32_t(-2), int32_t(42)});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(chart.Command(kGetTagSelector, {ref, int32_t(-2)}), 42);
  EXPECT_EQ(Object(line)->tag, 5);

  const DrawObject* made = chart.NewChart(area, kChartColumn);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(chart.Command(kObjectsKindSelector, {ref, made->id}), 5) << "a chart";
}

// Texts report what all their characters share; setting changes the whole of every text.
TEST_F(AttributeCommands, TextAttributesOfTextsAndDefaults) {
  Area().settings.defaultText = {.font = kSerifFont, .size = 12};
  const int32_t first =
      chart.Command(kNewTextSelector, {ref, 0.0, 0.0, 80.0, 20.0, std::string("One")});
  // Changing the default after the first text is made leaves that text at 12, which the first read
  // below confirms, and gives the second 14.
  Area().settings.defaultText.size = 14;
  const int32_t second =
      chart.Command(kNewTextSelector, {ref, 0.0, 30.0, 80.0, 50.0, std::string("Two")});
  ASSERT_EQ(chart.LastError(), 0);
  // Reads the five text attributes in argument order. It does not check for errors, so callers
  // after a failure ignore the result and read LastError.
  const auto get = [&](int32_t reference) {
    ChartCommandArguments args{
        {ref, reference, int16_t(0), int16_t(0), int16_t(0), int32_t(0), int16_t(0)}};
    chart.Command(kGetTextSelector, args);
    return std::vector<int32_t>{args.Long(2), args.Long(3), args.Long(4), args.Long(5),
                                args.Long(6)};
  };
  EXPECT_EQ(get(first), (std::vector<int32_t>{kSerifFont, 12, 0, 0, 0}));
  EXPECT_EQ(get(int32_t(-1)), (std::vector<int32_t>{kSerifFont, kNoValue, 0, 0, 0}))
      << "sizes 12 and 14";

  chart.Command(kSetTextSelector, {ref, int32_t(-1), int16_t(kSansFont), int16_t(18), int16_t(1),
                                   int32_t(0x0000FF), int16_t(2)});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(get(second), (std::vector<int32_t>{kSansFont, 18, 1, 0x0000FF, 2}));
  // None of the five values is acceptable, not even font 0 or size 3, so nothing changes and the
  // command says so.
  chart.Command(kSetTextSelector,
                {ref, int32_t(-1), int16_t(0), int16_t(3), int16_t(40), int32_t(-1), int16_t(7)});
  EXPECT_EQ(chart.LastError(), kCmdNothingToChange);
  chart.Command(kSetTextSelector,
                {ref, int32_t(-2), int16_t(-1), int16_t(10), int16_t(-1), int32_t(-1), int16_t(1)});
  // The -1 values leave their attributes alone. The serif font also shows that the earlier change
  // to all texts did not reach the defaults, and the size goes from 14 to 10.
  EXPECT_EQ(get(int32_t(-2)), (std::vector<int32_t>{kSerifFont, 10, 0, 0, 1}));
  get(int32_t(-3));
  // Reference -3 means the text being edited, and none is.
  EXPECT_EQ(chart.LastError(), kCmdNoEditedText);
  const int32_t rect = Rect(0, 60, 10, 70);
  get(rect);
  EXPECT_EQ(chart.LastError(), kCmdNoAttribute) << "a rectangle has no text";
}

// A reference that names nothing gives the reason and changes no object's tag.
TEST_F(AttributeCommands, AReferenceToNothingSaysWhyAndChangesNothing) {
  // This has to come before the rectangle is made, since -1 fails only while the area is empty.
  chart.Command(kSetTagSelector, {ref, int32_t(-1), int32_t(5)});
  EXPECT_EQ(chart.LastError(), kCmdNoObjects) << "an area without objects";
  const int32_t rect = Rect(0, 0, 10, 10);
  chart.Command(kSetTagSelector, {ref, rect, int32_t(3)});
  ASSERT_EQ(chart.LastError(), 0);
  struct Case {
    const char* what;
    int32_t reference;
    Error error;
  };
  // Each reference fails for a different reason. The attempted tag 7 differs from the stored 3, so
  // a wrongly applied change would show.
  const Case cases[] = {
      {"the selection, with nothing selected", kReferSelection, kCmdNothingSelected},
      {"an id that no object has", rect + 100, kCmdNoSuchObject},
      {"a reference below the special ones", -9, kCmdBadReference},
  };
  for (const Case& c : cases) {
    chart.Command(kSetTagSelector, {ref, c.reference, int32_t(7)});
    EXPECT_EQ(chart.LastError(), c.error) << c.what;
    EXPECT_EQ(Object(rect)->tag, 3) << c.what;
  }
}

// The batch forms check every array before changing anything, carry on past an element that
// fails, and give the first error rather than the last.
TEST_F(AttributeCommands, BatchesCheckTheirArraysAndGiveTheFirstError) {
  const int32_t a = Rect(0, 0, 10, 10);
  const int32_t b = Rect(20, 0, 30, 10);
  // The unknown id 999 stands between two real ones, so the test can see both that a is changed
  // before the failure and that b is changed after it.
  const auto ids = HostArray::OfLongints({a, 999, b});
  // The last array has two elements against three in the others. Item 1 would turn a's kind to 0,
  // so a kind other than 0 shows that the first element was not applied either.
  chart.Command(kSetPensOfObjectsSelector,
                {ref, ids, HostArray::OfReals({1, 1, 1}), HostArray::OfReals({-1, -1, -1}),
                 HostArray::OfReals({2, 2})});
  EXPECT_EQ(chart.LastError(), kCmdBadArrays);
  EXPECT_NE(PenOf(a).kind, 0) << "nothing changed";
  chart.Command(kSetPensOfObjectsSelector,
                {ref, HostArray::OfTexts({"a", "b", "c"}), HostArray::OfReals({1, 1, 1}),
                 HostArray::OfReals({-1, -1, -1}), HostArray::OfReals({2, 2, 2})});
  EXPECT_EQ(chart.LastError(), kCmdBadArrays) << "ids in texts";
  EXPECT_NE(PenOf(a).kind, 0) << "nothing changed";
  chart.Command(kSetPensOfObjectsSelector,
                {ref, ids, HostArray::OfReals({1, 1, 1}), HostArray::OfReals({-1, -1, -1}),
                 HostArray::OfReals({2, 2, 2})});
  // The success of b afterwards does not clear the error kept from 999.
  EXPECT_EQ(chart.LastError(), kCmdNoSuchObject) << "the second element's";
  EXPECT_EQ(PenOf(a).kind, 0);
  EXPECT_EQ(PenOf(b).kind, 0) << "the elements after it ran";
  // The width 2 is stored as 2 * 1024 = 2048.
  EXPECT_EQ(PenOf(b).width, 2048);
  // Empty arrays of equal length are valid: there is nothing to do and no error.
  chart.Command(kSetFillsOfObjectsSelector,
                {ref, HostArray::OfLongints({}), HostArray::OfReals({}), HostArray::OfReals({})});
  EXPECT_EQ(chart.LastError(), 0);
  // Built by hand because it gives 1 while its list of elements is empty. That has an error of its
  // own, distinct from the one for mismatched arrays.
  chart.Command(kSetFillsOfObjectsSelector, {ref, HostArray{kHostArrayLongint, 1, {}},
                                             HostArray::OfReals({1}), HostArray::OfReals({1})});
  EXPECT_EQ(chart.LastError(), kCmdNoElements);
}

TEST(ColourCommands, ComponentsAndTheInterfaceForm) {
  test::StartedChart chart;
  EXPECT_EQ(chart.Command(kMakeColourSelector, {int32_t(65535), int32_t(0), int32_t(0)}), 0xFF);
  // Components run from 0 to 65535 and only the high byte is kept: 0x8000 gives green 0x80, 0x1234
  // gives blue 0x12, and red is 0, making 0x128000.
  EXPECT_EQ(chart.Command(kMakeColourSelector, {int32_t(0), int32_t(0x8000), int32_t(0x1234)}),
            0x128000);
  chart.Command(kMakeColourSelector, {int32_t(70000), int32_t(0), int32_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdBadComponent);
  ChartCommandArguments split{{int32_t(0x0000FF), int32_t(0), int32_t(0), int32_t(0)}};
  chart.Command(kSplitColourSelector, split);
  // Splitting widens a byte to the full range, so 0xFF gives 65535 and not 0xFF00.
  EXPECT_EQ(split.Long(1), 65535);
  EXPECT_EQ(split.Long(2), 0);
  split.values[0] = int32_t(-1);
  chart.Command(kSplitColourSelector, split);
  EXPECT_EQ(chart.LastError(), kCmdNegativeColour);
  // The list is reused and held 65535 here, so kNoValue must have been written by the failing
  // call.
  EXPECT_EQ(split.Long(1), kNoValue);
}

// Palette entries by number, and the first nearest entry of a colour.
TEST(GlobalCommands, PaletteColours) {
  test::StartedChart chart;
  const Palette palette = TbxGetNewPalette(2000);
  // Entry 3 is read directly below, so a shorter palette has to stop the test.
  ASSERT_GE(palette.size(), 3u);
  // Entries are numbered from 1, so entry 3 is palette[2]; 0 and size + 1 are the first numbers
  // outside the range on either side.
  const int32_t third = chart.Command(kPaletteColourSelector, {int16_t(3)});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(third & 0xFF, palette[2].red >> 8) << "red in the low byte";
  EXPECT_EQ(chart.Command(kFindPaletteColourSelector, {third}), 3);
  EXPECT_EQ(chart.Command(kPaletteColourSelector, {int16_t(0)}), kNoValue);
  EXPECT_EQ(chart.LastError(), 43);
  EXPECT_EQ(chart.Command(kPaletteColourSelector, {int16_t(palette.size() + 1)}), kNoValue);
  EXPECT_EQ(chart.LastError(), 43);
  // Flipping the lowest bit of red moves it by exactly one and stays within the byte: 0xFF becomes
  // 0xFE, where adding 1 would carry into green.
  const int32_t nearly = (third & 0xFFFF00) | ((third & 0xFF) ^ 1);
  EXPECT_EQ(chart.Command(kFindPaletteColourSelector, {nearly}), 3) << "one step away";
}

// Pictures go to the clipboard without their field trailer and come back with a zero one; fonts
// are found by name and number.
TEST(GlobalCommands, PicturesOnTheClipboardAndFontsByName) {
  test::StartedChart chart;
  const TestCanvas canvas(40, 40);
  const PicHandle recorded = TbxOpenPicture({0, 0, 10, 10});
  TbxPaintRect({0, 0, 10, 10});
  TbxClosePicture();
  // The bytes are copied out before the recorded picture is disposed of, since the handle cannot
  // be used after that.
  Bytes value(recorded.Span().begin(), recorded.Span().end());
  TbxKillPicture(recorded);
  const Bytes picture = value;
  // The field form of a picture is the picture followed by six more bytes. The put command drops
  // them, so the scrap equals the copy taken before they were added.
  value.insert(value.end(), 6, 0);
  chart.Command(kPutPictureSelector, {value});
  EXPECT_EQ(ReadScrap("PICT"_cc), picture);
  ChartCommandArguments get{{}};
  chart.Command(kGetPictureSelector, get);
  ASSERT_TRUE(get.resultHandle);
  EXPECT_EQ(*get.resultHandle, value) << "with a zero trailer";
  chart.Command(kPutPictureSelector, {Bytes(15)});
  EXPECT_FALSE(ReadScrap("PICT"_cc)) << "too short: the clipboard is only emptied";
  // The clipboard is empty after the short value, so getting a picture fails with 44.
  chart.Command(kGetPictureSelector, get);
  EXPECT_EQ(chart.LastError(), 44);

  ChartCommandArguments name{{Str255(), int16_t(kSansFont)}};
  chart.Command(kFontNameSelector, name);
  ASSERT_EQ(chart.LastError(), 0);
  // The name written by the previous command is looked up again and must lead back to the same
  // number.
  EXPECT_EQ(chart.Command(kFontNumberSelector, {Str255(name.Text(0))}), kSansFont);
  ChartCommandArguments system{{Str255(), int16_t(0)}};
  chart.Command(kFontNameSelector, system);
  EXPECT_EQ(chart.Command(kFontNumberSelector, {Str255(system.Text(0))}), 0)
      << "font 0 by its own name";
  // An unknown name and, below, a negative number both give error 64.
  EXPECT_EQ(chart.Command(kFontNumberSelector, {Str255("No such face")}), kNoValue);
  EXPECT_EQ(chart.LastError(), 64);
  ChartCommandArguments negative{{Str255(), int16_t(-1)}};
  chart.Command(kFontNameSelector, negative);
  EXPECT_EQ(chart.LastError(), 64);
}

}  // namespace
}  // namespace zq

/*
 * Copies, cuts and pastes chart objects and typed text, then checks what arrives and what can be
 * undone. A copy fills two stores: the module's own ChartClipboard, and the desktop scrap with a
 * picture or plain text. A paste uses the module's copies while they match the scrap and otherwise
 * falls back on what the scrap holds. Which objects are copied depends on the area's selection;
 * text goes by editedText and the selection in its record, so tests set these before the call.
 */
#include <gtest/gtest.h>

#include "chart/module/new_area.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/scrap.h"
#include "support/chart/chart_test_host.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

// Rows are negated because document v grows upward. The result's top is therefore the larger
// number: rows 10 to 30 become -10 and -30 pixels' worth of units.
DocRect Pixels(int top, int left, int bottom, int right) {
  return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

// The content is 300 wide and 200 high, so its centre is pixel (150, 100). The expected places of
// centred pastes are worked out from that point.
std::unique_ptr<ChartArea> NewTestArea() {
  auto area = std::make_unique<ChartArea>();
  ResetAreaCoordinates(*area);
  area->contentRect = {0, 0, 200, 300};
  return area;
}

// Lists the top level alone, in list order; the ids of a group's members do not show up here.
std::vector<int32_t> Ids(const ChartArea& area) {
  std::vector<int32_t> ids;
  for (const auto& object : area.objects) ids.push_back(object->id);
  return ids;
}

TEST(Clipboard, CopyAndPasteBetweenAreas) {
  const TestCanvas canvas(300, 200);
  ChartClipboard clipboard;
  auto from = NewTestArea();
  auto rectangle = NewShapeObjectRecord(Pixels(10, 10, 30, 50), 0);
  std::get<RectangleData>(rectangle->data).pen.kind = 1;
  EXPECT_EQ(AddObjectToArea(*from, std::move(rectangle)), kNoErr);
  ObjectList members;
  members.push_back(NewLineObject({0, 0}, {20 * kPixel, -20 * kPixel}));
  std::get<LineData>(members.back()->data).pen.kind = 1;
  members.push_back(NewArcObject(Pixels(0, 0, 10, 10), 0, 360));
  EXPECT_EQ(AddObjectToArea(*from, NewGroupObject(std::move(members))), kNoErr);
  SelectAllObjects(*from);
  CopySelectionToClipboard(clipboard, *from);

  // The desktop clipboard has their picture, framed round their ink.
  const std::optional<Bytes> picture = ReadScrap("PICT"_cc);
  ASSERT_TRUE(picture);
  const Rect frame = PictureFrame(*picture);
  // The ink begins with the line at pixel (0, 0) and ends with the rectangle's own lines in column
  // 50 and row 30. Counting both ends gives 51 by 31.
  EXPECT_EQ(frame.Width(), 51) << "the rectangle's right line is a pixel more";
  EXPECT_EQ(frame.Height(), 31);

  auto into = NewTestArea();
  ASSERT_EQ(PasteFromClipboard(clipboard, *into), kNoErr);
  ASSERT_EQ(into->objects.size(), 2u);
  EXPECT_EQ(Ids(*into), (std::vector<int32_t>{1, 2}));
  const auto& group = std::get<GroupData>(into->objects[1]->data);
  ASSERT_EQ(group.members.size(), 2u) << "the group came with its members";
  // Ids run on past the top level: the two pasted objects took 1 and 2, so the group's first
  // member gets 3.
  EXPECT_EQ(group.members[0]->id, 3);
  // Centred on the empty area's content, selected, one undoable action.
  ASSERT_TRUE(into->selection);
  EXPECT_EQ(into->selection->members.size(), 2u);
  // The rectangle and the group together cover 50 by 30 pixels. Centred on (150, 100) that is
  // columns 125 to 175 and rows 85 to 115.
  EXPECT_EQ(DocToScreenRect(*into, into->selection->bounds), (Rect{85, 125, 115, 175}));
  EXPECT_EQ(into->eventCode, AreaEventCode::kObjectsAdded);
  EXPECT_TRUE(into->modified);
  // One undo must take away both pasted objects, members included, or the list would not be empty.
  ASSERT_TRUE(UndoLastAction(*into));
  EXPECT_TRUE(into->objects.empty());

  // The source is untouched; the clipboard still has its own copies.
  EXPECT_EQ(from->objects[0]->bounds, Pixels(10, 10, 30, 50));
  // Pasting a second time works because the first paste left the clipboard its objects; handing
  // them over to the area would have emptied it.
  ASSERT_EQ(PasteFromClipboard(clipboard, *into), kNoErr);
  EXPECT_EQ(into->objects.size(), 2u);
}

TEST(Clipboard, PastingTheSelectionsSizeStepsOffIt) {
  const TestCanvas canvas(300, 200);
  ChartClipboard clipboard;
  auto area = NewTestArea();
  // The step is set to a value that is easy to tell apart, so the offset of the paste can be
  // traced to the grid.
  area->settings.gridStep = 8 * kPixel;
  EXPECT_EQ(AddObjectToArea(*area, NewShapeObjectRecord(Pixels(10, 10, 30, 50), 0)), kNoErr);
  SelectAllObjects(*area);
  CopySelectionToClipboard(clipboard, *area);
  ASSERT_EQ(PasteFromClipboard(clipboard, *area), kNoErr);
  ASSERT_EQ(area->objects.size(), 2u);
  // Centred, the 40 by 20 object would lie in rows 90 to 110 and columns 130 to 170. As the
  // selection has the same size, the paste is placed from it instead: 10 + 8 = 18 for top and
  // left, 30 + 8 = 38 and 50 + 8 = 58.
  EXPECT_EQ(area->objects[1]->bounds, Pixels(18, 18, 38, 58)) << "one grid step right and down";
  EXPECT_FALSE(area->objects[0]->Has(kObjectSelected)) << "only what was pasted is selected";
  EXPECT_TRUE(area->objects[1]->Has(kObjectSelected));
}

TEST(Clipboard, CutThenUndoRestoresTheObjects) {
  const TestCanvas canvas(300, 200);
  ChartClipboard clipboard;
  auto area = NewTestArea();
  CutSelection(clipboard, *area);  // nothing selected: nothing happens
  EXPECT_TRUE(clipboard.objects.empty());
  for (int top : {10, 60, 110})
    EXPECT_EQ(AddObjectToArea(*area, NewShapeObjectRecord(Pixels(top, 10, top + 20, 40), 0)), kNoErr);
  // Setting the flag by hand changes the object but not the area's selection, which is what a cut
  // works from, so the selection is rebuilt from the flags.
  area->objects[1]->Set(kObjectSelected, true);
  RebuildSelection(*area);
  CutSelection(clipboard, *area);
  EXPECT_EQ(Ids(*area), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(area->eventCode, AreaEventCode::kObjectsRemoved);
  ASSERT_TRUE(UndoLastAction(*area));
  // The object returns between its neighbours with its old id. Appending it would give 1, 3, 2 and
  // change what is drawn on top.
  EXPECT_EQ(Ids(*area), (std::vector<int32_t>{1, 2, 3}));
  // Undoing a cut restores the area but does not take the object back off the clipboard.
  EXPECT_EQ(clipboard.objects.size(), 1u);
}

// Without the module's own copies, the blob behind the desktop's picture brings the objects
// themselves; a picture without one becomes a picture object.
TEST(Clipboard, PastingFromTheDesktopPictureTakesItsBlob) {
  const TestCanvas canvas(300, 200);
  ChartClipboard clipboard;
  auto from = NewTestArea();
  EXPECT_EQ(AddObjectToArea(*from, NewShapeObjectRecord(Pixels(10, 10, 30, 50), 0)), kNoErr);
  EXPECT_EQ(AddObjectToArea(*from, NewLineObject({0, 0}, {20 * kPixel, -20 * kPixel})), kNoErr);
  SelectAllObjects(*from);
  CopySelectionToClipboard(clipboard, *from);
  // Only the private list is emptied. The scrap still holds the picture written by the copy, so
  // the paste has to get a rectangle and a line out of that.
  clipboard.objects.clear();  // as in another program that holds the same desktop clipboard
  auto into = NewTestArea();
  ASSERT_EQ(PasteFromClipboard(clipboard, *into), kNoErr);
  ASSERT_EQ(into->objects.size(), 2u);
  EXPECT_EQ(into->objects[0]->type, DrawObjectType::kRectangle);
  EXPECT_EQ(into->objects[1]->type, DrawObjectType::kLine);

  TbxZeroScrap();
  // This picture is recorded directly, without the module's copy, so it carries no objects. It is
  // 40 wide and 20 high.
  const PicHandle recorded = TbxOpenPicture({0, 0, 20, 40});
  TbxPaintRect({0, 0, 20, 40});
  TbxClosePicture();
  ASSERT_EQ(TbxPutScrap("PICT"_cc, recorded.Span()), kNoErr);
  // The scrap was filled from the bytes of this picture, so it may be released only after
  // TbxPutScrap has run.
  TbxKillPicture(recorded);
  auto pictured = NewTestArea();
  ASSERT_EQ(PasteFromClipboard(clipboard, *pictured), kNoErr);
  ASSERT_EQ(pictured->objects.size(), 1u);
  EXPECT_EQ(pictured->objects[0]->type, DrawObjectType::kPicture);
  // At 100 % the picture object keeps the 40 pixel width of the recorded frame.
  EXPECT_EQ(DocToScreenRect(*pictured, pictured->objects[0]->bounds).Width(), 40);
}

TEST(Clipboard, AChangedDesktopClipboardDropsTheModulesObjects) {
  const TestCanvas canvas(300, 200);
  ChartClipboard clipboard;
  auto area = NewTestArea();
  EXPECT_EQ(AddObjectToArea(*area, NewShapeObjectRecord(Pixels(10, 10, 30, 50), 0)), kNoErr);
  SelectAllObjects(*area);
  CopySelectionToClipboard(clipboard, *area);
  // The scrap is changed directly and not through the module, so the paste itself has to find out
  // that the rectangle in the private clipboard is out of date.
  TbxZeroScrap();
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, AsBytes(std::string_view("from elsewhere"))), kNoErr);
  // The desktop's text is pasted, not the module's old objects.
  EXPECT_EQ(PasteFromClipboard(clipboard, *area), kNoErr);
  EXPECT_TRUE(clipboard.objects.empty());
  ASSERT_EQ(area->objects.size(), 2u);
  EXPECT_EQ(area->objects.back()->type, DrawObjectType::kText);
  TbxZeroScrap();
  // The private objects went with the previous paste and the scrap is now empty, so neither store
  // has anything to give and the caller gets an error.
  EXPECT_EQ(PasteFromClipboard(clipboard, *area), kErrNoScrapOfType);
  EXPECT_EQ(area->objects.size(), 2u) << "a failed paste leaves the area as it was";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Returns a copy, so the result stays valid when the record is edited or replaced afterwards. An
// object that is not a text makes std::get throw.
std::string TextOf(const DrawObject& object) {
  return std::string(std::get<TextData>(object.data).text.get()->text);
}

// Text cut from the text being typed goes to both clipboards; pasting it into the text puts it
// back, and pasting it with no text being typed makes a text object of it.
TEST(Clipboard, TextMovesThroughTheClipboards) {
  const TestCanvas canvas(300, 200);
  ChartClipboard clipboard;
  auto area = NewTestArea();
  // The raw pointer is kept for the calls below, but OwnedTextRecord hands the record to the
  // object. It is good only as long as that object keeps this record.
  TextEdit* record = NewStyledTextRecord({10, 10, 40, 200}, {10, 10, 40, 200});
  SetTextRecordText("Hello World", record);
  EXPECT_EQ(AddObjectToArea(*area, NewTextObjectRecord(OwnedTextRecord(record), Pixels(10, 10, 40, 200))), kNoErr);
  area->editedText = area->objects.back().get();
  // Offsets count from 0 and the end is exclusive: 6 to 11 is "World", and the space before it
  // stays.
  TbxTESetSelect(6, 11, record);

  CutEditedText(clipboard, *area);
  EXPECT_EQ(TextOf(*area->editedText), "Hello ");
  ASSERT_TRUE(clipboard.text);
  EXPECT_EQ(clipboard.text->text, "World");
  const std::optional<Bytes> scrap = ReadScrap("TEXT"_cc);
  ASSERT_TRUE(scrap);
  EXPECT_EQ(std::string(scrap->begin(), scrap->end()), "World");
  ASSERT_TRUE(UndoLastAction(*area));
  EXPECT_EQ(TextOf(*area->objects.back()), "Hello World");
  // The undo selects what the cut took; the redo leaves the caret where the cut left it.
  TextEdit* restored = std::get<TextData>(area->objects.back()->data).text.get();
  EXPECT_EQ(restored->selStart, 6);
  EXPECT_EQ(restored->selEnd, 11);
  // Undo works as a toggle: this second call does the cut again, and the third one below takes it
  // back, so that the pastes start from the whole "Hello World".
  ASSERT_TRUE(UndoLastAction(*area));
  restored = std::get<TextData>(area->objects.back()->data).text.get();
  EXPECT_EQ(TextOf(*area->objects.back()), "Hello ");
  EXPECT_EQ(restored->selStart, 6);
  EXPECT_EQ(restored->selEnd, 6);
  ASSERT_TRUE(UndoLastAction(*area));

  // The undo steps may have put another object in the list, so the edited text and its record are
  // looked up again instead of using the earlier pointers.
  area->editedText = area->objects.back().get();
  TbxTESetSelect(11, 11, std::get<TextData>(area->editedText->data).text.get());
  ASSERT_EQ(PasteIntoEditedText(clipboard, *area), kNoErr);
  EXPECT_EQ(TextOf(*area->editedText), "Hello WorldWorld");

  // With no text being typed the same clipboard text takes the other path, and becomes an object
  // of its own at the end of the list.
  area->editedText = nullptr;
  ASSERT_EQ(PasteFromClipboard(clipboard, *area), kNoErr);
  ASSERT_EQ(area->objects.size(), 2u);
  EXPECT_EQ(TextOf(*area->objects.back()), "World");

  // Another program's text replaces the module's own.
  TbxZeroScrap();
  // The length is given as 5 to leave out the literal's closing zero byte.
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, ByteSpan(reinterpret_cast<const uint8_t*>("Other"), 5)),
            kNoErr);
  ASSERT_EQ(PasteFromClipboard(clipboard, *area), kNoErr);
  ASSERT_EQ(area->objects.size(), 3u);
  EXPECT_EQ(TextOf(*area->objects.back()), "Other");
}

// A copied text keeps the field links that lie wholly inside it, into another text and as a
// new text object.
TEST(Clipboard, CopiedTextKeepsItsFieldLinks) {
  const TestCanvas canvas(300, 200);
  ChartClipboard clipboard;
  auto area = NewTestArea();
  const auto addText = [&](std::string_view text) {
    TextEdit* record = NewStyledTextRecord({10, 10, 40, 200}, {10, 10, 40, 200});
    SetTextRecordText(text, record);
    EXPECT_EQ(AddObjectToArea(
                  *area, NewTextObjectRecord(OwnedTextRecord(record), Pixels(10, 10, 40, 200))),
              kNoErr);
    // The list holds pointers to its objects, so the returned address stays valid when a later
    // call adds another text and the list grows.
    return area->objects.back().get();
  };
  DrawObject* source = addText("Sum: 42 and 7");
  auto& sourceLinks = std::get<TextData>(source->data).links;
  // Link starts count characters from 1, unlike the selection offsets: in "Sum: 42 and 7" the "42"
  // is characters 6 and 7, and the "7" is character 13.
  sourceLinks = {{.start = 6, .length = 2, .table = 1, .field = 1},
                 {.start = 13, .length = 1, .table = 1, .field = 2}};
  area->editedText = source;
  // "42 and 7" holds both links; "Sum: 4" holds none whole.
  TbxTESetSelect(5, 13, std::get<TextData>(source->data).text.get());
  CopyEditedText(clipboard, *area);
  ASSERT_TRUE(clipboard.text);
  ASSERT_EQ(clipboard.text->links.size(), 2u);
  // Copied links are counted from the start of the copied text. The selection began at offset 5,
  // so 6 becomes 1 and 13 becomes 8.
  EXPECT_EQ(clipboard.text->links[0].start, 1);
  EXPECT_EQ(clipboard.text->links[1].start, 8);

  DrawObject* target = addText("[] x");
  area->editedText = target;
  // The target's link covers the "x", which is character 4 of "[] x".
  std::get<TextData>(target->data).links = {{.start = 4, .length = 1, .table = 2, .field = 1}};
  TbxTESetSelect(1, 1, std::get<TextData>(target->data).text.get());
  ASSERT_EQ(PasteIntoEditedText(clipboard, *area), kNoErr);
  EXPECT_EQ(TextOf(*target), "[42 and 7] x");
  const auto& links = std::get<TextData>(target->data).links;
  ASSERT_EQ(links.size(), 3u);
  // Eight characters went in at offset 1. The pasted links move by 1, from 1 to 2 and from 8 to 9;
  // the target's link lay behind the caret and moves by 8, from 4 to 12.
  EXPECT_EQ(links[0].start, 2);
  EXPECT_EQ(links[0].field, 1);
  EXPECT_EQ(links[1].start, 9);
  EXPECT_EQ(links[1].field, 2);
  EXPECT_EQ(links[2].start, 12) << "the target's own link moved past the pasted text";
  EXPECT_EQ(links[2].table, 2);

  area->editedText = nullptr;
  ASSERT_EQ(PasteFromClipboard(clipboard, *area), kNoErr);
  EXPECT_EQ(std::get<TextData>(area->objects.back()->data).links, clipboard.text->links);
  // Offsets 0 to 6 take "Sum: 4". The first link covers characters 6 and 7 and is split by that
  // end, and the second lies beyond it.
  TbxTESetSelect(0, 6, std::get<TextData>(source->data).text.get());
  area->editedText = source;
  CopyTextToPrivateClipboard(clipboard, *area);
  EXPECT_TRUE(clipboard.text->links.empty()) << "a link cut in two is not copied";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A paste that would take the area past its most objects adds none and says why; one that fits
// is pasted.
TEST(Clipboard, APastePastTheMostObjectsAddsNone) {
  // The host collects the alerts that the paste raises, so it has to exist before the paste.
  test::ChartTestHost host;
  const TestCanvas canvas(300, 200);
  ChartClipboard clipboard;
  auto from = NewTestArea();
  for (const int left : {10, 50})
    EXPECT_EQ(AddObjectToArea(*from, NewShapeObjectRecord(Pixels(10, left, 30, left + 30), 0)),
              kNoErr);
  SelectAllObjects(*from);
  CopySelectionToClipboard(clipboard, *from);

  auto into = NewTestArea();
  // Fills the list to one below the limit. Two more objects would exceed it by one, while a single
  // one fits exactly.
  for (size_t i = 0; i + 1 < kMaxListObjects; ++i)
    into->objects.push_back(NewShapeObjectRecord(Pixels(0, 0, 1, 1), 0));
  // The refusal is reported by an alert and not by the result, so a caller cannot tell from kNoErr
  // that anything was added.
  EXPECT_EQ(PasteFromClipboard(clipboard, *into), kNoErr);
  EXPECT_EQ(into->objects.size(), kMaxListObjects - 1) << "two do not fit";
  ASSERT_EQ(host.alerts.size(), 1u);

  from->objects.pop_back();
  // Selecting again after the removal makes the selection from the one object left, so it cannot
  // still refer to the one just destroyed.
  SelectAllObjects(*from);
  CopySelectionToClipboard(clipboard, *from);
  EXPECT_EQ(PasteFromClipboard(clipboard, *into), kNoErr);
  EXPECT_EQ(into->objects.size(), kMaxListObjects) << "one does";
  // The count is still that of the refused paste: the one that fits raises no alert.
  EXPECT_EQ(host.alerts.size(), 1u);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Another program's text on the desktop clipboard is pasted into the text being typed in; a paste
// that would make the text longer than a text object holds changes nothing.
TEST(Clipboard, DesktopTextIsPastedIntoTheTypedTextUnlessItWouldBeTooLong) {
  const TestCanvas canvas(300, 200);
  ChartClipboard clipboard;
  auto area = NewTestArea();
  TextEdit* record = NewStyledTextRecord({10, 10, 40, 200}, {10, 10, 40, 200});
  SetTextRecordText("Hello", record);
  ASSERT_EQ(AddObjectToArea(*area, NewTextObjectRecord(OwnedTextRecord(record),
                                                       Pixels(10, 10, 40, 200))),
            kNoErr);
  area->editedText = area->objects.back().get();
  TbxTESetSelect(5, 5, record);
  const std::string world = " World";
  TbxZeroScrap();
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, {reinterpret_cast<const uint8_t*>(world.data()), world.size()}),
            kNoErr);
  ASSERT_EQ(PasteIntoEditedText(clipboard, *area), kNoErr);
  EXPECT_EQ(TextOf(*area->editedText), "Hello World");

  // This text is as long as the limit by itself. Together with the 11 characters already typed it
  // goes over.
  const std::string huge(kLongestObjectText, 'x');
  TbxZeroScrap();
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, {reinterpret_cast<const uint8_t*>(huge.data()), huge.size()}),
            kNoErr);
  // Here too a refused paste returns kNoErr, so the unchanged text is the sign that it was turned
  // down.
  ASSERT_EQ(PasteIntoEditedText(clipboard, *area), kNoErr);
  EXPECT_EQ(TextOf(*area->editedText), "Hello World") << "too long: refused";
}

}  // namespace
}  // namespace zq

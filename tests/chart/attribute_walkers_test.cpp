/*
 * Checks the code that sets, compares and removes attributes across a list of chart objects. Each
 * test builds its own WalkerScene, whose area owns the objects while the test holds plain pointers
 * to them. List setters return bits for what they changed and note them in the area's changeMask;
 * selection setters go through the selected objects with undo, or change the area's defaults when
 * nothing is selected. Getters reduce several objects to a shared, mixed or absent value. Flags,
 * mask and undo state carry over from step to step, so the tests reset them before measuring the
 * next call.
 */
#include <gtest/gtest.h>

#include "chart/editor/common_attributes.h"
#include "chart/editor/selection_setters.h"
#include "chart/module/new_area.h"
#include "chart/objects/attribute_walkers.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_records.h"

namespace zq {
namespace {

// The sides are top, left, bottom, right. Document heights grow upwards, so a box below the origin
// has a negative bottom.
constexpr DocRect kBox{0, 0, -40960, 40960};

// An area holding a text, a picture, a rectangle and a group of a line and an oval.
struct WalkerScene {
  ChartArea area;
  // Borrowed from the area, which owns the objects. They stay valid as the list grows because the
  // list holds owning pointers, but removing an object would leave its pointer dangling.
  DrawObject *text, *picture, *rect, *group;
  WalkerScene() {
    TextEdit* record = NewStyledTextRecord({0, 0, 40, 40}, {0, 0, 40, 40});
    SetTextRecordText("Title", record);
    EXPECT_EQ(AddObjectToArea(area, NewTextObjectRecord(OwnedTextRecord(record), kBox)), kNoErr);
    EXPECT_EQ(AddObjectToArea(area, NewPictureObject(Bytes(12, 0), kBox)), kNoErr);
    EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord(kBox, 0)), kNoErr);
    ObjectList members;
    members.push_back(NewLineObject({0, 0}, {10240, -10240}));
    members.push_back(NewArcObject(kBox, 0, 360));
    // The members move into the group, so from here on they are reached through Member: 0 is the
    // line, 1 the oval.
    EXPECT_EQ(AddObjectToArea(area, NewGroupObject(std::move(members))), kNoErr);
    // These indexes rely on the order of the additions above; an object inserted between them
    // would shift the later ones.
    text = area.objects[0].get();
    picture = area.objects[1].get();
    rect = area.objects[2].get();
    group = area.objects[3].get();
    // Starts the mask from zero so that building the scene cannot show up in a test's result.
    area.changeMask = 0;
  }
  DrawObject& Member(size_t i) { return *group->Members()->at(i); }
  // Adds to whatever is selected already, since it only ever sets the flag. A test that wants a
  // different selection has to clear the old one first. The rebuild brings the area's selection in
  // line with the flags.
  void Select(std::initializer_list<DrawObject*> objects) {
    for (DrawObject* object : objects) object->Set(kObjectSelected, true);
    RebuildSelection(area);
  }
  void ClearChangedFlags() { SetListChangedFlag(area.objects, false); }
};

TEST(AttributeWalkers, ChangeOnlyWhatCarriesTheAttributeAndSayWhat) {
  WalkerScene scene;
  ChartArea& area = scene.area;
  scene.ClearChangedFlags();

  // A width reaches the text's frame; a picture has no pen.
  const std::vector<DrawObject*> textAndPicture{scene.text, scene.picture};
  EXPECT_EQ(SetListPenWidth(area, 2048, textAndPicture), kChangedPenWidth);
  EXPECT_EQ(std::get<TextData>(scene.text->data).frame.width, 2048);
  EXPECT_TRUE(scene.text->Has(kObjectChanged));
  EXPECT_FALSE(scene.picture->Has(kObjectChanged));
  // The width change above left its bit here; without the reset, the check for an empty mask would
  // fail.
  area.changeMask = 0;
  EXPECT_EQ(SetListPenWidth(area, 1024, std::vector<DrawObject*>{scene.picture}), 0u);
  EXPECT_EQ(area.changeMask, 0u) << "nothing changed, nothing noted";

  // A pen colour on a group changes every member and marks the group.
  const std::vector<DrawObject*> group{scene.group};
  EXPECT_EQ(SetListPenColour(area, 0xFF000000, group), kChangedPenColour);
  EXPECT_EQ(std::get<LineData>(scene.Member(0).data).pen.colour, 0xFF000000u);
  EXPECT_EQ(std::get<ArcData>(scene.Member(1).data).pen.colour, 0xFF000000u);
  EXPECT_TRUE(scene.group->Has(kObjectChanged));
  // An exact comparison works because the mask was zero and the call on the picture alone added
  // nothing.
  EXPECT_EQ(area.changeMask, kChangedPenColour);

  // A shade sets kind 1 and reports pattern and shade together.
  EXPECT_EQ(SetListFillShade(area, 5000, group), kChangedFillPattern | kChangedFillShade);
  const FillAttributes& fill = std::get<ArcData>(scene.Member(1).data).fill;
  EXPECT_EQ(fill.kind, 1);
  EXPECT_EQ(fill.Shade(), 5000);

  // Corners are the rectangles', arrowheads the lines'.
  const std::vector<DrawObject*> all{scene.text, scene.picture, scene.rect, scene.group};
  // The whole list is passed, yet only the corner bit comes back: objects without corners are
  // passed over and are no error.
  EXPECT_EQ(SetListCornerValue(area, 4096, all), kChangedCorner);
  EXPECT_EQ(std::get<RectangleData>(scene.rect->data).corner, 4096);
  EXPECT_EQ(SetListArrowEnds(area, kArrowsAtBoth, all), kChangedArrows);
  EXPECT_EQ(std::get<LineData>(scene.Member(0).data).arrows, kArrowsAtBoth);

  EXPECT_EQ(GetObjectAttributeField(*scene.picture), nullptr);
  EXPECT_EQ(GetObjectAttributeField(*scene.text), &std::get<TextData>(scene.text->data).frame);
  EXPECT_EQ(TextMaskToChangeMask(kStyleFont | kStyleSize), kChangedFont | kChangedTextSize);
}

// Fills and pens are the same look when their kinds are: kind 1 with the same shade, kind 2 with
// the same pattern, kind 0 whatever the rest; colours and widths are not compared.
TEST(AttributeWalkers, FillsAndPensCompareByKindThenShadeOrPattern) {
  // One appearance, given to both the fill and the pen of an object. The pattern bytes serve two
  // purposes: kind 1 reads a shade from them, kind 2 a pattern. A colour left out is 0, so only
  // the first case differs in colour.
  struct Look {
    uint8_t kind;
    std::array<uint8_t, 8> pattern;
    PackedColour colour = 0;
  };
  struct Case {
    const char* what;
    Look a, b;
    CommonValue common;
  };
  const std::array<uint8_t, 8> grey{0x13, 0x88}, darker{0x17, 0x70}, stripes{0xF0, 0xF0, 0xF0};
  for (const Case& c : {
           Case{"one shade, two colours",
                {1, grey, 0xFF000000},
                {1, grey, 0x00FF0000},
                CommonValue::kShared},
           Case{"two shades", {1, grey}, {1, darker}, CommonValue::kMixed},
           Case{"one pattern", {2, stripes}, {2, stripes}, CommonValue::kShared},
           Case{"two patterns", {2, stripes}, {2, grey}, CommonValue::kMixed},
           Case{"nothing drawn, whatever the shade", {0, grey}, {0, darker}, CommonValue::kShared},
           Case{"two kinds", {1, grey}, {2, grey}, CommonValue::kMixed},
       }) {
    // A fresh scene for each case, so no look is left over from the one before.
    WalkerScene scene;
    DrawObject& arc = scene.Member(1);
    const std::vector<DrawObject*> both{scene.rect, &arc};
    for (const auto& [object, look] : {std::pair{scene.rect, c.a}, std::pair{&arc, c.b}}) {
      FillAttributes& fill = *ObjectFill(*object);
      PenAttributes& pen = *ObjectPen(*object);
      fill.kind = pen.kind = look.kind;
      fill.pattern = pen.pattern = look.pattern;
      fill.colour = pen.colour = look.colour;
      // The widths differ in every case, 1024 against 256, so a shared result also proves that
      // width is left out of the comparison.
      pen.width = object == &arc ? 1024 : 256;
    }
    FillAttributes fill;
    EXPECT_EQ(GetSelectionCommonAttributes(both, fill), c.common) << c.what;
    // When the looks are mixed, the kind comes back as 255, which is none of the kinds used here.
    EXPECT_EQ(fill.kind, c.common == CommonValue::kShared ? c.a.kind : 255) << c.what;
    PenAttributes pen;
    EXPECT_EQ(GetSelectionCommonAttributesC(both, pen), c.common) << c.what;
  }
}

TEST(AttributeWalkers, SettersWorkOnTheSelectionWithUndoOrElseOnTheDefaults) {
  WalkerScene scene;
  ChartArea& area = scene.area;

  // Nothing selected: the default alone, the area modified.
  area.modified = false;
  SetSelectionLineWidth(area, 3072);
  EXPECT_EQ(area.settings.defaultPen.width, 3072);
  EXPECT_TRUE(area.modified);
  // The rectangle keeps its width of 256 because it was not selected: changing a default does not
  // reach existing objects.
  EXPECT_EQ(std::get<RectangleData>(scene.rect->data).pen.width, 256);
  EXPECT_EQ(area.undo.kind, UndoKind::kNone);

  // A selection: its objects, one undo that gives every old value back.
  scene.Select({scene.rect, scene.group});
  // Cleared so that the colour bit tested below can only come from this setter.
  area.changeMask = 0;
  SetSelectionFillColour(area, 0x00FF0000);
  EXPECT_EQ(std::get<RectangleData>(scene.rect->data).fill.colour, 0x00FF0000u);
  EXPECT_EQ(std::get<ArcData>(scene.Member(1).data).fill.colour, 0x00FF0000u);
  EXPECT_TRUE(area.changeMask & kChangedFillColour);
  EXPECT_EQ(area.undo.kind, UndoKind::kAttributeChange);
  ASSERT_TRUE(UndoLastAction(area));
  EXPECT_EQ(std::get<RectangleData>(scene.rect->data).fill.colour, 0u);
  EXPECT_EQ(std::get<ArcData>(scene.Member(1).data).fill.colour, 0u);
  // Undoing twice restores the change: the first call swaps the old values in and leaves the new
  // ones to be brought back by the second.
  ASSERT_TRUE(UndoLastAction(area)) << "redo";
  EXPECT_EQ(std::get<ArcData>(scene.Member(1).data).fill.colour, 0x00FF0000u);

  // A selection without anything that takes the attribute records no undo.
  CommitUndoState(area);
  // Select never clears flags, so without this the rectangle and group would stay selected and the
  // rectangle would take the corner.
  SetListSelectedFlag(area.objects, false);
  scene.Select({scene.picture});
  SetSelectionCornerRadius(area, 2048);
  EXPECT_EQ(area.undo.kind, UndoKind::kNone);
  // What counts is whether anything is selected, not whether it can take the attribute: the
  // picture has no corner, and still the default is not used instead.
  EXPECT_EQ(area.settings.defaultCorner, 20480) << "a selection keeps the default";
}

TEST(AttributeWalkers, LinkNamesAreCommonOrMixedAndTheSelectionsLinksCanBeCancelled) {
  WalkerScene scene;
  ChartArea& area = scene.area;
  // A reference into the text object itself, so links assigned here are seen by the getter, and
  // the cancelling below is seen through it.
  auto& links = std::get<TextData>(scene.text->data).links;
  // The links differ only in their name. They share one position in the text, which does not
  // matter to a comparison of names.
  const auto link = [](std::string part) {
    return FieldTextRecord{.start = 1, .length = 2, .table = 1, .field = 1, .firstPart = part};
  };
  // Starts with old content to show that the getter empties the name when there is no link, rather
  // than leaving it alone.
  Str255 name("stale");
  EXPECT_EQ(GetSelectionCommonLinkName({scene.text, scene.rect}, name), CommonValue::kAbsent);
  EXPECT_EQ(name.View(), "");
  links = {link("[Sales]Amount"), link("[Sales]Amount")};
  // The rectangle has no links and is skipped; it does not turn the answer into a mixed one.
  EXPECT_EQ(GetSelectionCommonLinkName({scene.rect, scene.text}, name), CommonValue::kShared);
  EXPECT_EQ(name.View(), "[Sales]Amount");
  // Longer by a single letter, so comparing only the length of the shorter name would wrongly find
  // them equal.
  links.push_back(link("[Sales]Amounts"));
  EXPECT_EQ(GetSelectionCommonLinkName({scene.text}, name), CommonValue::kMixed);
  EXPECT_EQ(name.View(), "");

  // Cancelling takes the field links and the published-item link off the selected objects only.
  scene.picture->link = ObjectLinkExtension{.dataKind = 0x50494354, .name = "Edition"};
  // The control: it has a link too, but stays unselected and must keep it.
  scene.rect->link = ObjectLinkExtension{.dataKind = 0x50494354, .name = "Other"};
  scene.Select({scene.text, scene.picture});
  area.modified = false;
  CancelSelectionLinks(area);
  EXPECT_TRUE(links.empty());
  EXPECT_FALSE(scene.picture->link);
  EXPECT_TRUE(scene.rect->link) << "not selected";
  EXPECT_TRUE(area.modified);
}

}  // namespace
}  // namespace zq

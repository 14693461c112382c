/*
 * Checks which objects of a ChartArea get selected, and that the two records of it agree: the
 * kObjectSelected flag on an object and area.selection, which lists the flagged objects with their
 * common bounds. The selection calls take screen pixels, set the flags and bring area.selection
 * into line with them; with nothing selected it is empty altogether. Its members are plain
 * pointers into area.objects, so replacing or removing objects has to end the selection as well.
 */
#include <gtest/gtest.h>

#include "chart/documents/chart_document.h"
#include "chart/host/host_services.h"
#include "chart/module/new_area.h"
#include "chart/objects/selection.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

// Takes pixels counted downwards from the origin and negates the vertical ones, since document
// heights grow upwards: a top of 10 becomes -10 * kPixel.
DocRect Pixels(int top, int left, int bottom, int right) {
  return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

// Three boxes side by side at 100 % and a horizontal line under them.
struct Scene {
  // The coordinates are reset first, so that document pixels and screen pixels coincide and the
  // tests can use the same numbers for both. The boxes are objects 0 to 2, the line is object 3.
  // The checks are EXPECT because a constructor cannot use ASSERT.
  Scene() {
    ResetAreaCoordinates(area);
    for (int left : {10, 60, 110}) {
      EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord(Pixels(10, left, 40, left + 30), 0)), kNoErr);
    }
    EXPECT_EQ(AddObjectToArea(area, NewLineObject({10 * kPixel, -60 * kPixel}, {140 * kPixel, -60 * kPixel})), kNoErr);
  }
  std::vector<bool> Selected() const {
    std::vector<bool> flags;
    for (const auto& object : area.objects) flags.push_back(object->Has(kObjectSelected));
    return flags;
  }
  ChartArea area;
};

using Flags = std::vector<bool>;

TEST(Selection, TheMarqueeSelectsInBothDirections) {
  Scene scene;
  ASSERT_EQ(DocToScreenRect(scene.area, scene.area.objects[0]->bounds), (Rect{10, 10, 40, 40}));
  // Dragged down and right, then up and left: the same two boxes, the edges included.
  EXPECT_TRUE(SelectObjectsBetween(scene.area, false, true, SelectionChange::kSelect, {5, 5},
                                   {90, 40}));
  EXPECT_EQ(scene.Selected(), (Flags{true, true, false, false}));
  ASSERT_TRUE(scene.area.selection);
  EXPECT_EQ(scene.area.selection->members.size(), 2u);
  EXPECT_EQ(scene.area.selection->bounds, Pixels(10, 10, 40, 90));

  // The corners come in reverse order and have to be sorted into 55 to 145 across and 5 to 45
  // down. That holds the second and third boxes; the line at 60 stays outside.
  SelectObjectsBetween(scene.area, false, true, SelectionChange::kSelect, {145, 45}, {55, 5});
  EXPECT_EQ(scene.Selected(), (Flags{false, true, true, false}));
  EXPECT_EQ(scene.area.selection->bounds, Pixels(10, 60, 40, 140));
}

TEST(Selection, RectanglesChangeTheSelectionAsAsked) {
  struct Case {
    const char* what;
    bool touching, deselectOthers;
    SelectionChange change;
    Rect rect;
    Flags expected;  // from {true, false, true, false}
  };
  // The boxes span 10 to 40, 60 to 90 and 110 to 140 across, so a rectangle from 50 to 125 holds
  // the second and cuts the third. Without deselectOthers, objects outside the rectangle keep
  // their state. The empty rectangle lies inside the first box and still hits nothing, which
  // leaves only the deselecting.
  const Case cases[] = {
      {"inside only: a box cut by the rectangle is not hit", false, false,
       SelectionChange::kSelect, {0, 50, 50, 125}, {true, true, true, false}},
      {"touching: a box cut by the rectangle is hit", true, true, SelectionChange::kSelect,
       {0, 50, 50, 125}, {false, true, true, false}},
      {"a line without height is touched", true, false, SelectionChange::kSelect,
       {55, 0, 65, 20}, {true, false, true, true}},
      {"toggling", false, false, SelectionChange::kToggle, {0, 0, 50, 100}, {false, true, true, false}},
      {"deselecting", false, false, SelectionChange::kDeselect, {0, 100, 50, 150},
       {true, false, false, false}},
      {"an empty rectangle with deselect-others deselects all", true, true,
       SelectionChange::kSelect, {20, 20, 20, 20}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    Scene scene;
    // The flags are set directly, without building area.selection; the call under test has to do
    // that from the flags, old and new.
    scene.area.objects[0]->Set(kObjectSelected, true);
    scene.area.objects[2]->Set(kObjectSelected, true);
    SelectObjectsInRect(scene.area, c.touching, c.deselectOthers, c.change, c.rect);
    EXPECT_EQ(scene.Selected(), c.expected) << c.what;
    EXPECT_EQ(bool(scene.area.selection), std::count(c.expected.begin(), c.expected.end(), true) > 0)
        << c.what;
  }
}

TEST(Selection, HiddenObjectsAreNeverSelected) {
  Scene scene;
  scene.area.objects[1]->Set(kObjectHidden, true);
  SelectAllObjects(scene.area);
  EXPECT_EQ(scene.Selected(), (Flags{true, false, true, true}));
  ASSERT_TRUE(scene.area.selection);
  EXPECT_EQ(scene.area.selection->members,
            (std::vector<DrawObject*>{scene.area.objects[0].get(), scene.area.objects[2].get(),
                                      scene.area.objects[3].get()}));
  // The line has no height but still counts: it moves the bottom from the boxes' 40 to 60.
  EXPECT_EQ(scene.area.selection->bounds, Pixels(10, 10, 60, 140));

  // A hidden object that somehow carries the flag loses it when a rectangle passes over it.
  scene.area.objects[1]->Set(kObjectSelected, true);
  EXPECT_TRUE(SelectObjectsInRect(scene.area, false, false, SelectionChange::kSelect,
                                  {0, 0, 100, 200}));
  EXPECT_FALSE(scene.area.objects[1]->Has(kObjectSelected));

  // Nothing selected: no selection at all.
  SelectObjectsInRect(scene.area, false, true, SelectionChange::kDeselect, {0, 0, 100, 200});
  EXPECT_FALSE(scene.area.selection);
}

TEST(Selection, ALoadedDocumentStartsWithNothingSelected) {
  Scene scene;
  const Result<Bytes> saved = WriteDocumentContents(scene.area);
  ASSERT_TRUE(saved);
  SelectAllObjects(scene.area);
  // The load puts new objects in place of the old ones, so members kept from SelectAllObjects
  // would point at objects that no longer exist.
  ASSERT_EQ(LoadChartDocument(scene.area, *saved), kNoErr);
  EXPECT_FALSE(scene.area.selection) << "it named the objects that the load replaced";
  EXPECT_EQ(scene.Selected(), (Flags{false, false, false, false}));
}

// Selecting anew ends the typing in a text (an emptied one goes) and deselects everything.
TEST(Selection, ThePendingSelectionEndsTheTypingAndDeselects) {
  ChartArea area;
  ResetAreaCoordinates(area);
  EXPECT_EQ(
      AddObjectToArea(area, NewShapeObjectRecord({0, 0, -kDocUnitsPerPixel, kDocUnitsPerPixel}, 0)),
      kNoErr);
  area.objects.back()->Set(kObjectSelected, true);
  TextEdit* record = NewStyledTextRecord({0, 0, 100, 200}, {0, 0, 100, 200});
  EXPECT_EQ(
      AddObjectToArea(area, NewTextObjectRecord(OwnedTextRecord(record), {0, 0, -40960, 204800})),
      kNoErr);
  // Brings area.selection into line with the flag set by hand above, so that there is a selection
  // to end as well as an edited text.
  RebuildSelection(area);
  StartEditingTextObject(area, *area.objects.back());
  ApplyPendingSelection(area);
  EXPECT_EQ(area.editedText, nullptr);
  EXPECT_EQ(area.objects.size(), 1u) << "the empty text went";
  EXPECT_FALSE(area.objects.front()->Has(kObjectSelected));
  EXPECT_FALSE(area.selection);
}

// A link needs a name, which a stored link holds in 31 characters at most.
TEST(Selection, AnObjectsLinkHasANameOfAtMost31Characters) {
  auto object = NewShapeObjectRecord({}, 0);
  // The string type has room for all 40 characters, so the cut to 31 is made by the call itself.
  SetObjectLinkExtension(*object, {7, kLinkPictureKind, PString<255>(std::string(40, 'n'))});
  ASSERT_TRUE(object->link);
  EXPECT_EQ(object->link->name.size(), kLinkNameLength);
  EXPECT_EQ(object->link->changeStamp, 7u);
  SetObjectLinkExtension(*object, {7, kLinkPictureKind, {}});
  EXPECT_FALSE(object->link) << "an empty name is no link";
}

}  // namespace
}  // namespace zq

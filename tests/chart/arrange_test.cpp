/*
 * Checks how drawing objects are reordered, grouped, taken apart, aligned, turned and resized,
 * first on bare object lists and then on whole areas, where published items and undo must follow.
 * Position in a list is depth: the first object is at the back and the last at the front.
 * ArrangeScene builds an area, selects objects by index and reads back their ids. CommitUndoState
 * between two actions ends the first, so that the next starts with no action pending.
 */
#include <gtest/gtest.h>

#include "chart/objects/arrange.h"
#include "chart/module/new_area.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/attribute_walkers.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"

namespace zq {
namespace {

// A list of lines named by their tags 'P', 'Q'...; the upper-case ones of `selected` selected.
ObjectList Named(std::string_view names, std::string_view selected) {
  // The tag carries the letter, so Names can read the order back after a move.
  ObjectList list;
  for (const char name : names) {
    list.push_back(NewLineObject({}, {1, 1}, name));
    list.back()->Set(kObjectSelected, selected.find(name) != selected.npos);
  }
  return list;
}

std::string Names(const ObjectList& list) {
  std::string names;
  for (const auto& object : list) names += char(object->tag);
  return names;
}

TEST(Arrange, MovesTheSelectionALayerOrToAnEnd) {
  struct Case {
    const char* what;
    std::string_view selected;
    bool (*move)(ObjectList&);
    const char* result;
    bool moved;
  };
  // The selected objects keep their order among themselves: one layer forward takes Q and R past
  // S, and to the front takes P and R, which are not neighbours, to the end together. The result
  // is false when the order stays as it was.
  const Case cases[] = {
      {"one layer forward", "QR", [](ObjectList& l) { return StepSelectedForward(l); }, "PSQR", true},
      {"one layer backward", "QR", [](ObjectList& l) { return StepSelectedBackward(l); }, "QRPS", true},
      {"to the front", "PR", [](ObjectList& l) { return MoveSelectedToEnd(l, true); }, "QSPR", true},
      {"to the back", "QS", [](ObjectList& l) { return MoveSelectedToEnd(l, false); }, "QSPR", true},
      {"already at the front", "RS", [](ObjectList& l) { return MoveSelectedToEnd(l, true); }, "PQRS", false},
      {"already at the back", "P", [](ObjectList& l) { return StepSelectedBackward(l); }, "PQRS", false},
      {"nothing selected", "", [](ObjectList& l) { return StepSelectedForward(l); }, "PQRS", false},
  };
  for (const Case& c : cases) {
    ObjectList list = Named("PQRS", c.selected);
    EXPECT_EQ(c.move(list), c.moved) << c.what;
    EXPECT_EQ(Names(list), c.result) << c.what;
  }
  ObjectList list = Named("PQRS", "Q");
  EXPECT_TRUE(StepSelectedForward(list, true));
  EXPECT_EQ(Names(list), "PQRS") << "a test changes nothing";
}

constexpr int32_t kPx = kDocUnitsPerPixel;

// An area of rectangles 10 pixels square, their left edges at the given pixels, ids from 1.
struct ArrangeScene {
  ChartArea area;
  explicit ArrangeScene(std::initializer_list<int> lefts) {
    // The page runs from 0 to 600 pixels across and, with negative values, down; this is what puts
    // a point at -100 off the page in the alignment test.
    area.settings.documentRect = {0, 0, -600 * kPx, 600 * kPx};
    for (const int left : lefts)
      EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord({-10 * kPx, left * kPx, -20 * kPx, (left + 10) * kPx}, 0)), kNoErr);
  }
  DrawObject& At(size_t i) { return *area.objects[i]; }
  // Takes indexes in the list, from 0, not ids, so in a fresh scene index 1 is object 2. Flags
  // alone are not enough: the area keeps its own selection, which has to be rebuilt after they
  // change.
  void Select(std::initializer_list<size_t> indexes) {
    SetListSelectedFlag(area.objects, false);
    for (const size_t i : indexes) At(i).Set(kObjectSelected, true);
    RebuildSelection(area);
  }
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const auto& object : area.objects) ids.push_back(object->id);
    return ids;
  }
};

TEST(ArrangeArea, OrdersReachThePublishedItemsAndUndoTogether) {
  ArrangeScene scene({0, 20, 40, 60});
  ChartArea& area = scene.area;
  area.publishedItems.push_back({.id = 1, .name = "Shown", .objectIds = {2, 3, 4}});
  area.publishedItems.push_back({.id = 2, .name = "One", .objectIds = {2}});

  scene.Select({2, 3});
  EXPECT_FALSE(MoveSelectionToFrontOrBack(area, true)) << "already at the front";
  EXPECT_EQ(area.undo.kind, UndoKind::kNone);

  // Object 2 goes from second to last in the area; in the first item, which does not hold object
  // 1, it goes from first to last.
  scene.Select({1});
  ASSERT_TRUE(MoveSelectionToFrontOrBack(area, true));
  EXPECT_EQ(scene.Ids(), (std::vector<int32_t>{1, 3, 4, 2}));
  EXPECT_EQ(area.publishedItems[0].objectIds, (std::vector<int32_t>{3, 4, 2}));
  EXPECT_TRUE(area.publishedItems[0].changed);
  EXPECT_FALSE(area.publishedItems[1].changed) << "a single object has no order";
  ASSERT_TRUE(UndoLastAction(area));
  EXPECT_EQ(scene.Ids(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(area.publishedItems[0].objectIds, (std::vector<int32_t>{2, 3, 4}));

  // One layer back, and the item's order with it.
  CommitUndoState(area);
  scene.Select({2});
  ASSERT_TRUE(MoveSelectionOneLayer(area, false));
  EXPECT_EQ(scene.Ids(), (std::vector<int32_t>{1, 3, 2, 4}));
  EXPECT_EQ(area.publishedItems[0].objectIds, (std::vector<int32_t>{3, 2, 4}));
}

TEST(ArrangeArea, GroupsTakeTheBackPlaceAndUngroupingReachesThePublishedItems) {
  ArrangeScene scene({0, 20, 40});
  ChartArea& area = scene.area;
  scene.Select({0, 2});
  // Objects 1 and 3 become group 4, which takes the place of object 1, the rearmost member.
  ASSERT_TRUE(GroupSelection(area));
  EXPECT_EQ(scene.Ids(), (std::vector<int32_t>{4, 2}));

  CommitUndoState(area);
  // Group 4 stands second here, so its members take that slot in their own order: 2, 4 becomes 2,
  // 1, 3.
  area.publishedItems.push_back({.id = 1, .name = "Group", .objectIds = {2, 4}});
  scene.Select({0});
  ASSERT_TRUE(UngroupSelection(area));
  EXPECT_EQ(scene.Ids(), (std::vector<int32_t>{1, 3, 2}));
  EXPECT_EQ(area.publishedItems[0].objectIds, (std::vector<int32_t>{2, 1, 3}));
  ASSERT_TRUE(UndoLastAction(area));
  EXPECT_EQ(area.publishedItems[0].objectIds, (std::vector<int32_t>{2, 4}));
}

// Every selected group is taken apart at once, as one action that undoes and redoes; a picked
// group that is not selected gives its members deselected.
TEST(ArrangeArea, UngroupingTakesEverySelectedGroupApartAtOnce) {
  ArrangeScene scene({0, 20, 40, 60, 80});
  ChartArea& area = scene.area;
  scene.Select({0, 1});
  ASSERT_TRUE(GroupSelection(area));  // 6 = (1 2), 3, 4, 5
  CommitUndoState(area);
  scene.Select({2, 3});
  ASSERT_TRUE(GroupSelection(area));  // 6, 7 = (4 5) in the place of 4... after 3
  CommitUndoState(area);
  ASSERT_EQ(scene.Ids(), (std::vector<int32_t>{6, 3, 7}));
  // The item lists the groups against their order in the area, and its own order has to survive: 7
  // gives way to 4 and 5, then 6 to 1 and 2.
  area.publishedItems.push_back({.id = 1, .name = "Both", .objectIds = {7, 6}});

  scene.Select({0, 1, 2});
  PickSelectedObjects(area);
  const SelectionGroupState state = GetSelectionGroupState(area);
  EXPECT_TRUE(state.anyPickedGroup);
  EXPECT_TRUE(state.anyOther);
  // Groups count by their members: 2 of group 6, object 3, and 2 of group 7.
  EXPECT_EQ(state.count, 5u);
  SetObjectListFlagRecursive(area.objects, false);

  ASSERT_TRUE(UngroupSelection(area));
  EXPECT_EQ(scene.Ids(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  ASSERT_TRUE(area.selection);
  EXPECT_EQ(area.selection->members.size(), 5u) << "the members are selected";
  EXPECT_EQ(area.publishedItems[0].objectIds, (std::vector<int32_t>{4, 5, 1, 2}));
  EXPECT_EQ(CountPickedObjects(area.objects), 0) << "no mark is left";

  // Undo has to bring back the groups with their members inside; the same call made again swaps
  // back to the ungrouped state.
  ASSERT_TRUE(UndoLastAction(area));
  EXPECT_EQ(scene.Ids(), (std::vector<int32_t>{6, 3, 7}));
  EXPECT_EQ(area.objects[0]->Members()->size(), 2u);
  EXPECT_EQ(area.publishedItems[0].objectIds, (std::vector<int32_t>{7, 6}));
  ASSERT_TRUE(UndoLastAction(area));  // redone
  EXPECT_EQ(scene.Ids(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  CommitUndoState(area);  // the emptied group records go, their members stay
  EXPECT_EQ(area.objects.size(), 5u);

  // Nothing to take apart: no action.
  scene.Select({0});
  EXPECT_FALSE(UngroupSelection(area));
  EXPECT_EQ(area.undo.kind, UndoKind::kNone);

  // A picked group that is not selected.
  scene.Select({0, 1});
  ASSERT_TRUE(GroupSelection(area));
  CommitUndoState(area);
  // The group is marked by hand as picked but not selected, and its members as selected, so that
  // the final count of 0 shows that ungrouping cleared them.
  DrawObject& group = scene.At(0);
  group.Set(kObjectSelected, false);
  for (const auto& member : *group.Members()) member->Set(kObjectSelected, true);
  group.Set(kObjectPicked, true);
  EXPECT_TRUE(RegroupSelection(area, true, false).empty());
  EXPECT_EQ(scene.Ids(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(CountSelectedObjects(area.objects), 0);
}

TEST(ArrangeArea, AligningTurningAndResizing) {
  ArrangeScene scene({10, 20, 30});
  ChartArea& area = scene.area;
  const std::vector<DrawObject*> all{&scene.At(0), &scene.At(1), &scene.At(2)};

  // Left edges to the leftmost.
  EXPECT_EQ(GetAlignmentPoint(1, 0, scene.At(0).bounds).h, 10 * kPx);
  EXPECT_TRUE(FindAlignmentReference(area, 1, 0, {10 * kPx, 0}, all));
  EXPECT_FALSE(FindAlignmentReference(area, 1, 0, {-100 * kPx, 0}, all)) << "off the page";
  // The result names the kind of change and is 0 when nothing moved, so a repeated alignment can
  // be told from a real one.
  EXPECT_EQ(AlignObjectsToPoint(area, 1, 0, {10 * kPx, 0}, all), kChangedPosition);
  for (DrawObject* object : all) EXPECT_EQ(object->bounds.left, 10 * kPx);
  EXPECT_EQ(scene.At(2).bounds.top, -10 * kPx) << "no vertical code, no vertical move";
  EXPECT_EQ(AlignObjectsToPoint(area, 1, 0, {10 * kPx, 0}, all), 0u) << "nothing moves twice";

  // -90 relative on 30 degrees is 300; an absolute angle replaces it.
  DrawObject& turned = scene.At(0);
  turned.angle = 30;
  RotateObject(area, turned, -90, false, false, {});
  EXPECT_EQ(turned.angle, 300);
  EXPECT_EQ(RotateObjectList(area, true, 45, std::vector<DrawObject*>{&turned}), kChangedRotation);
  EXPECT_EQ(turned.angle, 45);
  EXPECT_EQ(RotateObjectList(area, true, 45, {}), 0u);

  // Anchor 2 keeps the centre; a width below a pixel is raised to one.
  DrawObject& wide = scene.At(1);
  wide.bounds = {0, 0, -10 * kPx, 50 * kPx};
  // From 0 to 50 the centre is 25; a width of 100 about it runs from 25 - 50 = -25 to 25 + 50 =
  // 75.
  EXPECT_EQ(ResizeObject(area, true, 2, 0, 100 * kPx, 0, wide), kChangedSize);
  EXPECT_EQ(wide.bounds.left, -25 * kPx);
  EXPECT_EQ(wide.bounds.right, 75 * kPx);
  EXPECT_EQ(wide.bounds.top - wide.bounds.bottom, 10 * kPx) << "height untouched";
  ResizeObject(area, true, 1, 0, 5, 0, wide);
  EXPECT_EQ(wide.bounds.right - wide.bounds.left, kPx);
  // The height asked for is the 10 pixels it already has, so a result of 0 shows that the width of
  // -1 was passed over too.
  EXPECT_EQ(ResizeObject(area, true, 1, 1, -1, 10 * kPx, wide), 0u) << "a negative width stays";
}

TEST(ArrangeArea, AGroupTurnedUnevenlyKeepsItsProportions) {
  ObjectList members;
  members.push_back(NewShapeObjectRecord({0, 0, -50 * kPx, 100 * kPx}, 0));
  members.push_back(NewShapeObjectRecord({0, 0, -50 * kPx, 100 * kPx}, 0));
  // One member is turned and the other not, and a turned rectangle stretched in one direction
  // would no longer be a rectangle. So doubling the width alone doubles the height as well, within
  // 2 units for rounding.
  members.back()->angle = 30;
  std::unique_ptr<DrawObject> group = NewGroupObject(std::move(members));
  ChartArea area;
  const int32_t height = group->bounds.top - group->bounds.bottom;
  const int32_t width = group->bounds.right - group->bounds.left;
  ASSERT_GT(width, 0);
  ResizeObject(area, true, 1, 0, width * 2, 0, *group);
  EXPECT_EQ(group->bounds.right - group->bounds.left, width * 2);
  EXPECT_NEAR(group->bounds.top - group->bounds.bottom, height * 2, 2);
}

TEST(ArrangeArea, PlacedChartsTakeTheRectangleOfTheirCodeAndSizesScale) {
  ChartArea area;
  ChartRecord left, right;
  // The code by which a chart is looked up. Both charts sit inside a group, so the search has to
  // go into its members.
  left.placement = 1;
  right.placement = 2;
  ObjectList members;
  members.push_back(NewChartObject({0, 0, -100 * kPx, 100 * kPx}, left));
  members.push_back(NewChartObject({0, 200 * kPx, -100 * kPx, 300 * kPx}, right));
  std::unique_ptr<DrawObject> group = NewGroupObject(std::move(members));
  const DocRect placed{-10 * kPx, 400 * kPx, -60 * kPx, 480 * kPx};
  // Code 2 finds the second chart and leaves the first alone, and the group is marked as changed
  // with its member. Code 3 belongs to no chart, so the last call reports false.
  EXPECT_TRUE(SetPlacedChartsRect(area, 2, placed, std::vector<DrawObject*>{group.get()}));
  EXPECT_EQ(group->Members()->at(1)->bounds, placed);
  EXPECT_EQ(group->Members()->at(0)->bounds, (DocRect{0, 0, -100 * kPx, 100 * kPx}));
  EXPECT_TRUE(group->Has(kObjectChanged));
  EXPECT_EQ(group->bounds.right, 480 * kPx) << "the group's bounds follow";
  EXPECT_FALSE(SetPlacedChartsRect(area, 3, placed, std::vector<DrawObject*>{group.get()}));

  // Halving the width about the right edge.
  std::unique_ptr<DrawObject> shape = NewShapeObjectRecord({0, 0, -40 * kPx, 100 * kPx}, 0);
  // Anchor 3 holds the right edge at 100 pixels; half the width of 100 puts the left at 100 - 50 =
  // 50. The vertical factor of one leaves the height at 40.
  ScaleObjectSize(area, 3, 1, kFixedOne / 2, kFixedOne, *shape);
  EXPECT_EQ(shape->bounds, (DocRect{0, 50 * kPx, -40 * kPx, 100 * kPx}));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Ungrouping that would leave the area more objects than a list holds does nothing; a published
// item that cannot take a group's members in its place loses the group's slot and takes none.
TEST(ArrangeArea, UngroupingStopsAtTheMostObjectsAListHolds) {
  ArrangeScene scene({0, 20, 40});
  ChartArea& area = scene.area;
  scene.Select({0, 1});
  ASSERT_TRUE(GroupSelection(area));
  CommitUndoState(area);
  const int32_t group = scene.At(0).id;
  ASSERT_EQ(area.objects.size(), 2u);

  // With the others, the members would make 32701.
  while (area.objects.size() < kMaxListObjects)
    area.objects.push_back(NewShapeObjectRecord({-10 * kPx, 0, -20 * kPx, 10 * kPx}, 0));
  // The list is full at 32700: taking out the group and putting in its two members would give
  // 32700 - 1 + 2 = 32701, so ungrouping is refused and no undo is recorded.
  scene.Select({0});
  EXPECT_FALSE(UngroupSelection(area));
  EXPECT_EQ(area.objects.size(), kMaxListObjects);
  EXPECT_EQ(scene.At(0).id, group);
  EXPECT_EQ(area.undo.kind, UndoKind::kNone);

  // 32700 objects fit: the group goes, and the full item lets go of its slot.
  area.objects.pop_back();
  // The item holds the group and 32699 filler ids, negative so that none equals the group's. Here
  // too the swap would give 32701, but a full item does not hold up the ungrouping: it is left
  // with the 32699 fillers.
  std::vector<int32_t> ids{group};
  for (int32_t id = 1; ids.size() < kMaxListObjects; ++id) ids.push_back(-id);
  area.publishedItems.push_back({.id = 1, .name = "Full", .objectIds = ids});
  scene.Select({0});
  ASSERT_TRUE(UngroupSelection(area));
  EXPECT_EQ(area.objects.size(), kMaxListObjects);
  const std::vector<int32_t>& kept = area.publishedItems[0].objectIds;
  EXPECT_EQ(kept.size(), kMaxListObjects - 1);
  EXPECT_EQ(std::ranges::count(kept, group), 0);
  EXPECT_TRUE(area.publishedItems[0].changed);
}

}  // namespace
}  // namespace zq

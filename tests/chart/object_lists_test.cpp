#include <gtest/gtest.h>

#include "chart/chart_area.h"
#include "chart/documents/chart_blob.h"
#include "chart/documents/chart_document.h"
#include "chart/module/new_area.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/object_drawing.h"
#include "platform/graphics/picture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

DocRect Pixels(int top, int left, int bottom, int right) {
  return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

ObjectList ListOf(size_t count) {
  ObjectList list;
  list.reserve(count);
  for (size_t n = 0; n < count; ++n) list.push_back(NewShapeObjectRecord(Pixels(0, 0, 1, 1), 0));
  return list;
}

// A list's count is stored in 16 bits: no list takes more than 32700 objects, and a document
// whose list would pass that is refused rather than written with a count that wraps.
TEST(ObjectLists, NoListPassesItsLimit) {
  ObjectList full = ListOf(kMaxListObjects);
  EXPECT_EQ(AppendObjectToList(NewLineObject({}, {1, 1}), full), kErrTooManyObjects);
  EXPECT_EQ(full.size(), kMaxListObjects) << "left as it was";
  ObjectList two = ListOf(2);
  ObjectList almost = ListOf(kMaxListObjects - 1);
  EXPECT_EQ(AppendObjectList(std::move(two), almost), kErrTooManyObjects);
  EXPECT_EQ(almost.size(), kMaxListObjects - 1);
  EXPECT_EQ(two.size(), 2u) << "the source keeps its objects";
  ObjectList one = ListOf(1);
  EXPECT_EQ(AppendObjectList(std::move(one), almost), kNoErr);
  EXPECT_EQ(almost.size(), kMaxListObjects);

  ChartArea area;
  area.objects = std::move(full);
  EXPECT_EQ(AddObjectToArea(area, NewLineObject({}, {1, 1})), kErrTooManyObjects);
  EXPECT_EQ(area.settings.objectIdCounter, 0) << "no id was given";

  ObjectList members = ListOf(1);
  ObjectList overfull = ListOf(kMaxListObjects);
  overfull.push_back(NewGroupObject(std::move(members)));
  EXPECT_EQ(WriteObjectSection(overfull).GetError(), kErrTooManyObjects);
  overfull.pop_back();
  EXPECT_TRUE(WriteObjectSection(overfull)) << "32700 are written";
}

// A group covers what its members cover, turned members as they stand; an empty one keeps its
// stored bounds.
TEST(ObjectLists, BoundsUniteTheMembersAsTheyStand) {
  ObjectList members;
  members.push_back(NewShapeObjectRecord(Pixels(0, 0, 10, 10), 0));
  members.push_back(NewShapeObjectRecord(Pixels(20, 30, 40, 40), 0));
  members.back()->angle = 90;  // 10 wide, 20 high, turned: 20 wide, 10 high about (35, 30)
  auto group = NewGroupObject(std::move(members));
  EXPECT_EQ(GetObjectBounds(*group), Pixels(0, 0, 35, 45));
  auto empty = NewGroupObject({});
  empty->bounds = Pixels(1, 2, 3, 4);
  EXPECT_EQ(GetObjectBounds(*empty), Pixels(1, 2, 3, 4));

  auto line = NewLineObject({0, 0}, {5 * kPixel, -50 * kPixel});
  std::vector<DrawObject*> list{group.get(), line.get()};
  EXPECT_EQ(GetObjectListBounds(list), Pixels(0, 0, 50, 45));
  EXPECT_EQ(GetObjectListBounds({}), DocRect{});

  // (0, 0) moves nothing; a move reaches the members.
  OffsetObjectList(0, 0, list);
  EXPECT_EQ(GetObjectListBounds(list), Pixels(0, 0, 50, 45));
  OffsetObjectList(kPixel, -kPixel, list);
  EXPECT_EQ(GetObjectListBounds(list), Pixels(1, 1, 51, 46));
  EXPECT_EQ(group->Members()->front()->bounds, Pixels(1, 1, 11, 11));
}

TEST(ObjectLists, ScalingARectKeepsItsOrder) {
  const DocRect rect = Pixels(10, 10, 20, 30);
  EXPECT_EQ(ScaleRectFromPoint({0, 0}, 2 * kFixedOne, kFixedOne, rect), Pixels(10, 20, 20, 60));
  // Mirrored both ways, the larger vertical value is still first and the smaller horizontal
  // second.
  EXPECT_EQ(ScaleRectFromPoint({0, 0}, -kFixedOne, -kFixedOne, rect), Pixels(-20, -30, -10, -10));
}

TEST(ObjectLists, MarkedObjectsAreRemovedOrHandedBack) {
  ObjectList list = ListOf(4);
  DrawObject* second = list[1].get();
  DrawObject* last = list[3].get();
  list[0]->Set(kObjectDoomed, true);
  list[2]->Set(kObjectDoomed, true);
  EXPECT_TRUE(RemoveMarkedObjects(true, list).empty());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].get(), second);
  EXPECT_EQ(list[1].get(), last);
  last->Set(kObjectDoomed, true);
  ObjectList removed = RemoveMarkedObjects(false, list);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].get(), last);
  EXPECT_EQ(list.size(), 1u);
}

// An object meets the page when it overlaps it; a group only when each member does.
TEST(ObjectLists, OverlapTestsTakeGroupsMemberByMember) {
  ChartArea area;
  area.settings.documentRect = Pixels(0, 0, 100, 100);
  auto inside = NewShapeObjectRecord(Pixels(90, 90, 110, 110), 0);
  ObjectList members;
  members.push_back(NewShapeObjectRecord(Pixels(10, 10, 20, 20), 0));
  members.push_back(NewShapeObjectRecord(Pixels(200, 200, 210, 210), 0));
  auto straddling = NewGroupObject(std::move(members));
  EXPECT_TRUE(ObjectOverlapsPage(area, *inside));
  EXPECT_FALSE(ObjectOverlapsPage(area, *straddling)) << "its second member is off the page";
  std::vector<DrawObject*> one{inside.get()};
  EXPECT_TRUE(ListOverlapsPage(area, one));
  EXPECT_FALSE(ListOverlapsRectWhenMoved(20 * kPixel, 0, one, GetAreaPageRect(area)));
  EXPECT_TRUE(ListOverlapsRectWhenMoved(10 * kPixel, 0, one, GetAreaPageRect(area)))
      << "edges touching count";
  std::vector<DrawObject*> both{inside.get(), straddling.get()};
  EXPECT_FALSE(ListOverlapsPage(area, both));
}

// What an object inks beyond its bounds: the pen, the arrowheads, a text's frame.
TEST(ObjectLists, InkRectsHoldThePenAndTheHandles) {
  const TestCanvas canvas(200, 200);
  ChartArea area;
  auto rectangle = NewShapeObjectRecord(Pixels(20, 20, 40, 60), 0);
  std::get<RectangleData>(rectangle->data).pen.width = 4 * kPixel;
  EXPECT_EQ(GetObjectInkRect(area, *rectangle), (Rect{18, 18, 42, 62}));
  EXPECT_EQ(GetObjectScreenRect(area, *rectangle), (Rect{13, 13, 47, 67}));

  auto line = NewLineObject({20 * kPixel, -100 * kPixel}, {120 * kPixel, -100 * kPixel});
  auto& data = std::get<LineData>(line->data);
  data.pen.width = kPixel;
  EXPECT_EQ(GetObjectInkRect(area, *line), (Rect{100, 20, 100, 120}));
  data.arrows = kArrowsAtBoth;
  EXPECT_EQ(GetObjectInkRect(area, *line), (Rect{90, 10, 110, 130})) << "2 pens and 8 pixels";

  ObjectList members;
  members.push_back(std::move(rectangle));
  members.push_back(std::move(line));
  auto group = NewGroupObject(std::move(members));
  EXPECT_EQ(GetObjectInkRect(area, *group), (Rect{18, 10, 110, 130}));
  ObjectList empty;
  EXPECT_TRUE(GetListScreenRect(area, empty).IsEmpty());
}

// The picture of objects is framed by what they ink: a thick line's arrowheads are inside it,
// and the margins left for the handles are trimmed away.
TEST(ObjectLists, APictureOfObjectsIsFramedByTheirInk) {
  const TestCanvas canvas(200, 200);
  ChartArea area;
  ObjectList list;
  auto line = NewLineObject({20 * kPixel, -50 * kPixel}, {120 * kPixel, -50 * kPixel});
  auto& data = std::get<LineData>(line->data);
  data.pen.kind = 1;
  data.pen.width = 3 * kPixel;
  data.arrows = kArrowAtEnd;
  list.push_back(std::move(line));
  Result<Bytes> picture = MakePictureOfObjects(area, list);
  ASSERT_TRUE(picture);
  const Rect frame = PictureFrame(*picture);
  EXPECT_NEAR(frame.Width(), 101, 2) << "from the line's start to the arrow's tip";
  EXPECT_GT(frame.Height(), 8) << "the arrowhead's base is inside";
  EXPECT_LT(frame.Height(), 2 * kHandleMargin + 16) << "the margins are trimmed";

  const TestCanvas played(200, 200);
  TbxDrawPicture(ByteSpan(*picture), frame.Moved(-frame.left, -frame.top));
  EXPECT_EQ(InkBounds(played.portBits).Width(), frame.Width()) << "nothing cut off";
}

}  // namespace
}  // namespace zq

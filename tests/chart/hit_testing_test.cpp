#include <gtest/gtest.h>

#include "chart/module/new_area.h"
#include "chart/editor/selection_handles.h"
#include "chart/editor/tracking.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/port_guards.h"
#include "support/chart/chart_test_host.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

DocRect Pixels(int top, int left, int bottom, int right) {
  return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

std::unique_ptr<DrawObject> Framed(DocRect rect, bool filled) {
  auto object = NewShapeObjectRecord(rect, 0);
  auto& data = std::get<RectangleData>(object->data);
  data.pen.kind = 1;
  data.fill.kind = filled ? 1 : 0;
  return object;
}

TEST(HitTesting, FindsTheInkUnderTheClick) {
  ChartArea area;
  area.objects.push_back(Framed(Pixels(10, 10, 50, 50), false));
  area.objects.push_back(Framed(Pixels(100, 100, 120, 140), true));
  DrawObject* outline = area.objects[0].get();
  DrawObject* filled = area.objects[1].get();
  EXPECT_EQ(PickObjectAtPoint(area, {30, 30}, area.objects), nullptr) << "inside an unfilled frame";
  EXPECT_EQ(PickObjectAtPoint(area, {10, 30}, area.objects), outline) << "on its line";
  EXPECT_EQ(PickObjectAtPoint(area, {11, 30}, area.objects), outline) << "hairlines hit two pixels wide";
  EXPECT_EQ(PickObjectAtPoint(area, {120, 110}, area.objects), filled);
  EXPECT_EQ(PickObjectAtPoint(area, {300, 300}, area.objects), nullptr);

  // The topmost wins; a hidden one is passed over; a member gives its group.
  area.objects.push_back(Framed(Pixels(105, 105, 115, 135), true));
  EXPECT_EQ(PickObjectAtPoint(area, {120, 110}, area.objects), area.objects[2].get());
  area.objects[2]->Set(kObjectHidden, true);
  EXPECT_EQ(PickObjectAtPoint(area, {120, 110}, area.objects), filled);
  ObjectList members;
  members.push_back(std::move(area.objects[1]));
  area.objects[1] = NewGroupObject(std::move(members));
  EXPECT_EQ(PickObjectAtPoint(area, {120, 110}, area.objects), area.objects[1].get());
}

TEST(NewArea, NumbersObjectsAndGroupMembersInOrder) {
  ChartArea area;
  ObjectList members;
  for (int i = 0; i < 3; ++i) members.push_back(NewLineObject({}, {1, 1}));
  EXPECT_EQ(AddObjectToArea(area, NewGroupObject(std::move(members))), kNoErr);
  const DrawObject& group = *area.objects[0];
  EXPECT_EQ(group.id, 1);
  std::vector<int32_t> ids;
  for (const auto& member : std::get<GroupData>(group.data).members) ids.push_back(member->id);
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(AddObjectToArea(area, NewLineObject({}, {1, 1})), kNoErr);
  EXPECT_EQ(area.objects[1]->id, 5);

  // A list goes in whole, numbered after what is there, or not at all and using no ids.
  ObjectList list;
  list.push_back(NewLineObject({}, {1, 1}));
  list.push_back(NewGroupObject(ObjectList()));
  std::get<GroupData>(list.back()->data).members.push_back(NewLineObject({}, {1, 1}));
  EXPECT_EQ(AddObjectListToArea(area, std::move(list)), kNoErr);
  ASSERT_EQ(area.objects.size(), 4u);
  EXPECT_EQ(area.objects[2]->id, 6);
  EXPECT_EQ(area.objects[3]->id, 7);
  EXPECT_EQ(std::get<GroupData>(area.objects[3]->data).members[0]->id, 8);
  ObjectList tooMany;
  for (size_t i = 0; i + area.objects.size() <= kMaxListObjects; ++i)
    tooMany.push_back(NewLineObject({}, {1, 1}));
  EXPECT_EQ(AddObjectListToArea(area, std::move(tooMany)), kErrTooManyObjects);
  EXPECT_EQ(area.objects.size(), 4u);
  EXPECT_EQ(area.settings.objectIdCounter, 8);
}

// Clearing the selection is one undoable removal that the host hears of as event 6.
TEST(NewArea, ClearingTheSelectionRemovesItUndoably) {
  ChartArea area;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AddObjectToArea(area, NewLineObject({}, {1, 1})), kNoErr);
  area.objects[0]->Set(kObjectSelected, true);
  area.objects[2]->Set(kObjectSelected, true);
  RebuildSelection(area);
  ClearSelection(area);
  ASSERT_EQ(area.objects.size(), 1u);
  EXPECT_EQ(area.objects[0]->id, 2);
  EXPECT_EQ(area.eventCode, AreaEventCode::kObjectsRemoved);
  EXPECT_TRUE(UndoLastAction(area));
  EXPECT_EQ(area.objects.size(), 3u);
  area.eventCode = AreaEventCode::kNone;
  area.selection.reset();
  ClearSelection(area);
  EXPECT_EQ(area.eventCode, AreaEventCode::kNone) << "nothing selected";
}

TEST(NewArea, TakesItsPageFromThePrintRecord) {
  test::ChartTestHost host;
  ChartArea area;
  const PatternBytes kept{1, 2, 3, 4, 5, 6, 7, 8};
  area.settings.fillPatterns.fill(kept);
  area.settings.penPatterns.fill(kept);
  InitNewArea(area);
  for (const PatternBytes& pattern : area.settings.fillPatterns)
    EXPECT_EQ(pattern, kept) << "no pattern list: the slots stay";
  EXPECT_EQ(area.settings.penPatterns.back(), kept);
  EXPECT_FALSE(area.printRecord) << "the host gave none";
  EXPECT_EQ(area.settings.pageWidth, 576 * kPixel);
  EXPECT_EQ(area.settings.marginLeft, 18);
  EXPECT_EQ(area.settings.documentRect, (DocRect{756 * kPixel, 5 * 576 * kPixel, -756 * kPixel, 8 * 576 * kPixel}));

  // 300 dots an inch: a page of 2400 by 3000 dots is 576 by 720 points.
  ChartPrintRecord record{};
  const auto put = [&](size_t offset, int16_t value) { std::memcpy(&record[offset], &value, 2); };
  put(4, 300), put(6, 300), put(12, 3000), put(14, 2400);
  put(16, -75), put(18, -75), put(20, 3075), put(22, 2475);
  host.printRecord = record;
  InitNewArea(area);
  EXPECT_EQ(area.settings.pageHeight, 720 * kPixel);
  EXPECT_EQ(area.settings.marginTop, 18);

  put(4, 0);  // no resolution: nothing divides by it
  host.printRecord = record;
  InitNewArea(area);
  EXPECT_EQ(area.settings.pageHeight, 756 * kPixel);

  // The page's size is not rounded to whole points: 2879 dots at 360 an inch are 575.8 points.
  put(4, 300), put(6, 300), put(8, 0), put(10, 0), put(12, 3150), put(14, 2400);
  EXPECT_EQ(GetPrintPageSize(record).width, IntToFixed(576));
  EXPECT_EQ(GetPrintPageSize(record).height, IntToFixed(756));
  put(6, 360), put(14, 2879);
  EXPECT_EQ(GetPrintPageSizeDoc(record).width, int32_t(575.8 * kPixel + 0.5));
  EXPECT_EQ(GetPrintPageRect72(record).right, 575);

  // A pattern list that is not there leaves the slots as they were.
  std::array<PatternBytes, kPalettePatterns> table;
  table.fill(PatternBytes{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
  const auto before = table;
  LoadPatternList(31999, table);
  EXPECT_EQ(table, before);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A selected rectangle at pixels (10, 10) to (90, 50) and a polygon with points at (100, 10),
// (140, 60) and (110, 70).
void SelectRectangleAndPolygon(ChartArea& area) {
  area.objects.push_back(NewShapeObjectRecord(Pixels(10, 10, 50, 90), 0));
  area.objects.push_back(
      NewPolygonObject({{100 * kPixel, -10 * kPixel}, {140 * kPixel, -60 * kPixel},
                        {110 * kPixel, -70 * kPixel}},
                       true));
  for (auto& object : area.objects) object->Set(kObjectSelected, true);
  RebuildSelection(area);
}

TEST(HandleHits, FrameHandlesVerticesAndTheReshapeMode) {
  ChartArea area;
  SelectRectangleAndPolygon(area);
  DrawObject* rect = area.objects[0].get();
  DrawObject* polygon = area.objects[1].get();

  // Normal handles: the frame's corners and middles, 2 pixels either way.
  HandleHit hit = FindHandleAtPoint(area, {92, 52});
  EXPECT_EQ(hit.object, rect);
  EXPECT_EQ(hit.kind, HitKind::kFrameHandle);
  EXPECT_EQ(hit.horizontalEdge, kEdgeRight);
  EXPECT_EQ(hit.verticalEdge, kEdgeBottom);
  EXPECT_EQ(hit.grabbed, (DocPoint{90 * kPixel, -50 * kPixel}));
  EXPECT_EQ(FindHandleAtPoint(area, {93, 50}).kind, HitKind::kNone) << "3 pixels off";
  EXPECT_EQ(FindHandleAtPoint(area, {50, 10}).verticalEdge, kEdgeTop) << "the top middle";
  EXPECT_EQ(FindHandleAtPoint(area, {140, 70}).kind, HitKind::kFrameHandle)
      << "a polygon's frame corner";
  EXPECT_EQ(FindHandleAtPoint(area, {140, 60}).kind, HitKind::kNone) << "not its point";

  // Reshape handles: the polygon's points; the rectangle's frame handles count as vertices.
  area.handleMode = 3;
  hit = FindHandleAtPoint(area, {140, 60});
  EXPECT_EQ(hit.object, polygon);
  EXPECT_EQ(hit.kind, HitKind::kVertex);
  EXPECT_EQ(hit.vertex, 1);
  EXPECT_EQ(FindHandleAtPoint(area, {140, 70}).kind, HitKind::kNone) << "no frame corner now";
  EXPECT_EQ(FindHandleAtPoint(area, {90, 50}).kind, HitKind::kVertex);

  // A turned rectangle's handle sits on its turned corner but grabs the unturned one.
  area.handleMode = 2;
  rect->angle = 90;
  const DocPoint turned = RotatePoint({90 * kPixel, -50 * kPixel}, {50 * kPixel, -30 * kPixel}, 90);
  hit = FindHandleAtPoint(area, DocToScreenPoint(area, turned));
  EXPECT_EQ(hit.object, rect);
  EXPECT_EQ(hit.grabbed, (DocPoint{90 * kPixel, -50 * kPixel}));

  // The coarse test: 8 pixels round the bounds pass, 9 do not.
  rect->angle = 0;
  EXPECT_TRUE(PointNearObject(*rect, {98 * kPixel, -30 * kPixel}));
  EXPECT_FALSE(PointNearObject(*rect, {99 * kPixel, -30 * kPixel}));
}

// Which of the probe points are black after drawing the handles of the selection.
std::string Inked(const GWorld& world, std::initializer_list<Point> points) {
  std::string ink;
  for (Point p : points)
    ink += !world.portRect.Contains(p) ? '?' : world.portBits.GetPixel(p) == kBlackPixel ? '#' : '.';
  return ink;
}

TEST(HandleDrawing, SquaresOnTheFrameInXorOnlyWhereTheRectangleReaches) {
  ChartArea area;
  SelectRectangleAndPolygon(area);
  DrawObject* rect = area.objects[0].get();
  const std::vector<DrawObject*>& members = area.selection->members;
  std::unique_ptr<GWorld> world(TbxNewGWorld(Rect{-100, -100, 200, 200}, Depth::kMono));
  ASSERT_TRUE(world);
  const ScopedPort port(world.get());
  const DocRect everything = Pixels(0, 0, 100, 160);

  // A handle covers 2 pixels above and left of its point to 3 below and right, exclusive.
  DrawSelectionHandlesInRect(area, everything, 2, members);
  EXPECT_EQ(Inked(*world, {{7, 7}, {8, 8}, {12, 12}, {13, 13}}), ".##.") << "top-left corner";
  EXPECT_EQ(Inked(*world, {{50, 10}, {90, 30}, {90, 50}, {10, 30}, {50, 30}}), "####.")
      << "edge middles and corners, nothing inside";
  EXPECT_EQ(Inked(*world, {{140, 70}, {140, 60}}), "#.") << "a polygon shows its frame";
  DrawSelectionHandlesInRect(area, everything, 2, members);
  EXPECT_EQ(Inked(*world, {{10, 10}, {90, 30}, {140, 70}}), "...") << "a second drawing erases";

  // Only objects that meet the rectangle; in the reshape mode a polygon shows its points.
  DrawSelectionHandlesInRect(area, Pixels(0, 95, 100, 160), 3, members);
  EXPECT_EQ(Inked(*world, {{10, 10}, {140, 60}, {140, 70}}), ".#.");
  TbxEraseRect(world->portRect);

  // A turned frame: handles on the turned corners and the middles between them.
  rect->angle = 90;
  DrawObjectSelectionHandles(area, 2, *rect);
  const Point corner = DocToScreenPoint(
      area, RotatePoint({90 * kPixel, -50 * kPixel}, {50 * kPixel, -30 * kPixel}, 90));
  const Point next = DocToScreenPoint(
      area, RotatePoint({10 * kPixel, -50 * kPixel}, {50 * kPixel, -30 * kPixel}, 90));
  EXPECT_EQ(Inked(*world, {corner, next, {(corner.h + next.h) / 2, (corner.v + next.v) / 2}}),
            "###");
  EXPECT_EQ(Inked(*world, {{10, 10}}), ".") << "not the unturned corner";

  // The vertex test counts from 1 and gives the handle's screen point.
  Point at;
  EXPECT_EQ(HitTestVertexHandles(area, 2, {141, 62}, 3, *members[1], &at), 2);
  EXPECT_EQ(at, (Point{140, 60}));
  EXPECT_EQ(HitTestVertexHandles(area, 2, {141, 62}, 2, *members[1], &at), 0)
      << "no points outside the reshape mode";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// An arc's ends: at its start angle and at start + extent, counter-clockwise from 3 o'clock; its
// end handle is tried first, where it shows once turned; an oval has none.
TEST(HitTesting, ArcEndsAreFoundWhereTheyShow) {
  ChartArea area;
  auto arc = NewArcObject(Pixels(60, 60, 140, 140), 0, 90);  // centre (100, 100), radius 40
  const ArcEnds ends = GetArcEndPoints(std::get<ArcData>(arc->data));
  // Degrees become radians by 57.275, a little short of 180 / pi: 90 degrees lands a few units
  // short of the vertical.
  EXPECT_NEAR(ends.start.h, 140 * kPixel, 2);
  EXPECT_NEAR(ends.start.v, -100 * kPixel, 2);
  EXPECT_NEAR(ends.end.h, 100 * kPixel, 32);
  EXPECT_NEAR(ends.end.v, -60 * kPixel, 2);

  Point at;
  EXPECT_EQ(HitTestArcEnds(area, 2, {140, 100}, *arc, &at), 1);
  EXPECT_EQ(at, (Point{140, 100}));
  EXPECT_EQ(HitTestArcEnds(area, 2, {102, 58}, *arc), 2);
  EXPECT_EQ(HitTestArcEnds(area, 2, {103, 60}, *arc), 0) << "3 pixels off";

  // Ends within the tolerance of each other: the end wins.
  auto tiny = NewArcObject(Pixels(99, 99, 101, 101), 0, 90);
  EXPECT_EQ(HitTestArcEnds(area, 2, {100, 100}, *tiny), 2);

  // Turned a quarter counter-clockwise about the centre of its bounds (120, 80), the start
  // shows at the top right and the end at the arc's centre.
  arc->angle = 90;
  EXPECT_EQ(HitTestArcEnds(area, 2, {140, 60}, *arc), 1);
  EXPECT_EQ(HitTestArcEnds(area, 2, {100, 100}, *arc), 2);
  EXPECT_EQ(HitTestArcEnds(area, 2, {140, 100}, *arc), 0);

  std::get<ArcData>(arc->data).extent = -360;
  EXPECT_EQ(HitTestArcEnds(area, 40, {100, 100}, *arc), 0) << "an oval";

  // The editor's reshape handles find the arc's ends the same way.
  auto selected = NewArcObject(Pixels(60, 60, 140, 140), 0, 90);
  selected->Set(kObjectSelected, true);
  area.objects.push_back(std::move(selected));
  RebuildSelection(area);
  area.handleMode = 3;
  const HandleHit hit = FindHandleAtPoint(area, {100, 59});
  EXPECT_EQ(hit.kind, HitKind::kVertex);
  EXPECT_EQ(hit.vertex, 1) << "the end";
}

}  // namespace
}  // namespace zq

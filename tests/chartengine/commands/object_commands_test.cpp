/*
 * Runs the object commands of a chart by selector and checks the value returned, the error left
 * behind and the objects in the area. A call passes the area's reference first and then the
 * command's own arguments; chart.LastError() afterwards tells how that call went, so it is read
 * before the next command. Commands that answer with several values write them back into the
 * argument list. Coordinates go in as pixels with y downwards, while the objects hold document
 * units with y upwards, and the tests look at both sides. The chart and group tests also call the
 * object, undo and attribute functions directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/editor/tracking.h"
#include "chart/module/new_area.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chartengine/commands/command_objects.h"
#include "platform/memory/byte_writer.h"
#include "support/chart/started_chart.h"

namespace zq {
namespace {

// The fields are initialised in the order they are declared: the chart has to be started before it
// can make an area, and ref is the area's id as the plain number that commands take. Reordering
// them would read a field before it has its value.
class ObjectCommands : public testing::Test {
 protected:
  // Gives back whatever the command returns: the new object's id, or kNoValue when the rectangle
  // is refused. The error is left for the test to read.
  int32_t Rect(double left, double top, double right, double bottom, double corner = 0) {
    return chart.Command(kNewRectSelector, {ref, left, top, right, bottom, corner});
  }
  // The argument list has a name here because the command writes left, top, right and bottom into
  // slots 2 to 5, over the four zeros. Slot 0 is the area and slot 1 the object asked about.
  std::vector<double> Bounds(int32_t reference) {
    ChartCommandArguments args{{ref, reference, 0.0, 0.0, 0.0, 0.0}};
    chart.Command(kObjectsBoundsSelector, args);
    return {args.Real(2), args.Real(3), args.Real(4), args.Real(5)};
  }
  // Searches the area's list again at each call, so a test sees the object's present state and not
  // a copy.
  DrawObject* Object(int32_t id) { return FindObjectById(Area().objects, true, id); }
  ChartArea& Area() { return *chart.Area(area); }

  test::StartedChart chart;
  ObjectId area = chart.NewArea();
  int32_t ref = int32_t(area);
};

TEST_F(ObjectCommands, ARectangleKeepsItsCommandCoordinates) {
  const int32_t id = Rect(10, 20, 110, 70);
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Bounds(id), (std::vector<double>{10, 20, 110, 70}));
  EXPECT_EQ(chart.Command(kObjectsKindSelector, {ref, id}), 6);
  // 70 - 20 = 50 pixels of height. In document units the top is the larger number, so top minus
  // bottom is positive.
  EXPECT_EQ(Object(id)->bounds.top - Object(id)->bounds.bottom, 50 * kDocUnitsPerPixel)
      << "y grows up";
  EXPECT_TRUE(Area().modified);

  struct Case {
    const char* what;
    std::vector<double> rect;  // left, top, right, bottom, corner
    int16_t error;
  };
  // The corner may run from 0 to 100, with 100 itself allowed: the first case passes and 100.5 and
  // -0.5 do not. The last three cases keep the corner at 0, so that the rectangle alone is what
  // gets refused.
  const Case cases[] = {
      {"a corner of 100 pixels", {0, 0, 10, 10, 100}, 0},
      {"a corner of 100.5 pixels", {0, 0, 10, 10, 100.5}, kCmdBadCorner},
      {"a corner below 0", {0, 0, 10, 10, -0.5}, kCmdBadCorner},
      {"off the page", {-9000, -5000, -8000, -4000, 0}, kCmdBadRect},
      {"under a pixel wide", {0, 0, 0.5, 10, 0}, kCmdBadRect},
      {"over 7776 pixels", {0, 0, 7777, 10, 0}, kCmdBadRect},
  };
  for (const Case& c : cases) {
    const int32_t made = Rect(c.rect[0], c.rect[1], c.rect[2], c.rect[3], c.rect[4]);
    EXPECT_EQ(chart.LastError(), c.error) << c.what;
    // A refused command must return kNoValue as well as set the error, so that a caller cannot
    // take the result for an id.
    if (c.error) {
      EXPECT_EQ(made, kNoValue) << c.what;
    }
  }
}

TEST_F(ObjectCommands, LinesOvalsPolygonsTextsAndPictures) {
  const int32_t line =
      chart.Command(kNewLineSelector, {ref, 0.0, 0.0, 30.0, 40.0, int16_t(kArrowAtEnd)});
  ASSERT_EQ(chart.LastError(), 0);
  const auto& data = std::get<LineData>(Object(line)->data);
  // The arrow argument is passed as a 16-bit number and is stored in the line unchanged.
  EXPECT_EQ(data.arrows, kArrowAtEnd);
  EXPECT_EQ(data.end.h - data.start.h, 30 * kDocUnitsPerPixel);
  // The line goes from (0, 0) to (30, 40) in pixels. Going down 40 pixels lowers v, hence the
  // minus sign, while h keeps its direction.
  EXPECT_EQ(data.end.v - data.start.v, -40 * kDocUnitsPerPixel) << "y downwards at the interface";
  EXPECT_EQ(chart.Command(kObjectsKindSelector,
                          {ref, chart.Command(kNewOvalSelector, {ref, 0.0, 0.0, 9.0, 9.0})}),
            8);

  // Polygons: the closing point is dropped and the polygon closed.
  const int32_t closed = chart.Command(kNewPolygonSelector, {ref, HostArray::OfReals({0, 50, 0}),
                                                             HostArray::OfLongints({0, 20, 0})});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_TRUE(Object(closed)->Has(kObjectClosed));
  // The points given are (0, 0), (50, 20) and (0, 0). The third repeats the first, so two are kept
  // and the closed flag stands for the way back. The x values came as reals and the y values as
  // long integers, so the two arrays need not be of one kind.
  EXPECT_EQ(std::get<PolygonData>(Object(closed)->data).points.size(), 2u);
  struct Case {
    const char* what;
    HostArray xs, ys;
    int16_t error;
  };
  // Each case differs from a good polygon in one respect, which ties the error to its cause. Three
  // equal points pass the count and the point checks but span no area, so the error is the one for
  // a bad rectangle. An array that claims 3 elements and carries no data fails as a bad point, not
  // as a bad count.
  const Case cases[] = {
      {"two points", HostArray::OfReals({0, 1}), HostArray::OfReals({0, 1}), kCmdBadPointCount},
      {"counts apart", HostArray::OfReals({0, 1, 2}), HostArray::OfReals({0, 1, 2, 3}),
       kCmdBadPointCount},
      {"an x of 8000 pixels", HostArray::OfReals({0, 8000, 5}), HostArray::OfReals({0, 1, 9}),
       kCmdBadPoint},
      {"an x that is no number", HostArray::OfReals({0, std::nan(""), 5}),
       HostArray::OfReals({0, 1, 9}), kCmdBadPoint},
      {"an infinite y", HostArray::OfReals({0, 8, 5}),
       HostArray::OfReals({0, 1, std::numeric_limits<double>::infinity()}), kCmdBadPoint},
      {"a point, not a polygon", HostArray::OfReals({3, 3, 3}), HostArray::OfReals({3, 3, 3}),
       kCmdBadRect},
      {"booleans", HostArray{kHostArrayBoolean, 3, Bytes(4)}, HostArray::OfReals({0, 1, 2}),
       kCmdBadArrays},
      {"no elements", HostArray{kHostArrayReal, 3, {}}, HostArray::OfReals({0, 1, 2}),
       kCmdBadPoint},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chart.Command(kNewPolygonSelector, {ref, c.xs, c.ys}), kNoValue) << c.what;
    EXPECT_EQ(chart.LastError(), c.error) << c.what;
  }

  // A text of no width gets 216 pixels; an empty one is refused.
  const int32_t text =
      chart.Command(kNewTextSelector, {ref, 5.0, 5.0, 5.0, 5.0, std::string("Hello")});
  ASSERT_EQ(chart.LastError(), 0);
  // Left and right were both 5, so the width of 216 comes from the command and not from the
  // arguments.
  EXPECT_EQ(Bounds(text)[2] - Bounds(text)[0], 216);
  EXPECT_EQ(std::get<TextData>(Object(text)->data).text->text, "Hello");
  EXPECT_GT(Bounds(text)[3], Bounds(text)[1]) << "as high as its line";
  chart.Command(kNewTextSelector, {ref, 5.0, 5.0, 50.0, 50.0, std::string()});
  EXPECT_EQ(chart.LastError(), kCmdEmptyText);
  // More than a text object holds is not cut short: no object is made.
  const size_t objects = Area().objects.size();
  constexpr size_t kOverLongestText = 32761;
  EXPECT_EQ(chart.Command(kNewTextSelector,
                          {ref, 5.0, 5.0, 50.0, 50.0, std::string(kOverLongestText, 'a')}),
            kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdTextNotStored);
  EXPECT_EQ(Area().objects.size(), objects);

  // A picture with its field trailer goes at its own size to the point.
  ByteWriter out(kNativeOrder);
  // Five 16-bit values make 10 bytes and the two bytes after them bring the picture to 12. The six
  // zeros are the trailer, so 18 bytes are given and 12 are kept. The 30 and the 40 turn up as the
  // height and width of the placed object: 200 to 230 down and 100 to 140 across.
  for (const int16_t value : {12, 0, 0, 30, 40}) out.I16(value);
  out.U8(0), out.U8(0xFF);
  out.Zeros(6);
  const Bytes picture = out.Finish();
  const int32_t placed = chart.Command(kNewPictureSelector, {ref, picture, 100.0, 200.0});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Bounds(placed), (std::vector<double>{100, 200, 140, 230}));
  EXPECT_EQ(std::get<PictureData>(Object(placed)->data).picture->size(), 12u)
      << "without the trailer";
  // Bytes that hold no picture are refused with an error of their own, even though the argument is
  // not empty.
  chart.Command(kNewPictureSelector, {ref, Bytes(16), 0.0, 0.0});
  EXPECT_EQ(chart.LastError(), kCmdNoPictureGiven);
}

TEST_F(ObjectCommands, MembersCountsSelectionMovesAndSizes) {
  const int32_t a = Rect(0, 0, 10, 10);
  const int32_t b = Rect(20, 0, 30, 10);
  const int32_t line = chart.Command(kNewLineSelector, {ref, 0.0, 20.0, 10.0, 30.0, int16_t(0)});
  // Reference 0 means the selected objects, -1 all objects of the area, and an id that one object.
  // The three objects just made are not selected, so making an object leaves the selection alone.
  EXPECT_EQ(chart.Command(kCountObjectsSelector, {ref, int32_t(0)}), 0);
  EXPECT_EQ(chart.LastError(), 0) << "nothing selected is no error here";
  EXPECT_EQ(chart.Command(kCountObjectsSelector, {ref, int32_t(-1)}), 3);
  EXPECT_EQ(chart.Command(kCountObjectsSelector, {ref, line}), 1);
  chart.Command(kCountObjectsSelector, {ref, int32_t(-5)});
  EXPECT_EQ(chart.LastError(), kCmdBadReference);
  // A line has no members to list, so the error is about the type of the object and not about the
  // member number.
  chart.Command(kListMemberSelector, {ref, line, int16_t(1)});
  EXPECT_EQ(chart.LastError(), kCmdWrongObjectType);
  // Members count from 1 in the order in which they were made, so the second is b and number 0
  // does not exist.
  EXPECT_EQ(chart.Command(kListMemberSelector, {ref, int32_t(-1), int16_t(2)}), b);
  chart.Command(kListMemberSelector, {ref, int32_t(-1), int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdNoSuchMember);

  // Toggling a mixed list.
  chart.Command(kSelectObjectsSelector, {ref, a, int16_t(1)});
  // Mode 1 selected a; mode 2 turns each object's own state round. So a goes off while b and the
  // line go on, which makes the count of 2 below.
  chart.Command(kSelectObjectsSelector, {ref, int32_t(-1), int16_t(2)});
  EXPECT_FALSE(Object(a)->Has(kObjectSelected));
  EXPECT_TRUE(Object(b)->Has(kObjectSelected));
  EXPECT_EQ(chart.Command(kCountObjectsSelector, {ref, int32_t(0)}), 2);

  // Moving: y downwards; off the page nothing moves.
  chart.Command(kMoveObjectsSelector, {ref, a, 5.0, 5.0});
  EXPECT_EQ(Bounds(a), (std::vector<double>{5, 5, 15, 15}));
  // The list is moved as a whole or not at all. The refused move must leave a where the move
  // before put it.
  chart.Command(kMoveObjectsSelector, {ref, int32_t(-1), -100000.0, 0.0});
  EXPECT_EQ(chart.LastError(), kCmdOffPage);
  EXPECT_EQ(Bounds(a), (std::vector<double>{5, 5, 15, 15}));

  // Sizing: a negative width leaves the widths; left and top stay.
  chart.Command(kSizeObjectsSelector, {ref, int32_t(-1), -1.0, 50.0});
  EXPECT_EQ(Bounds(a), (std::vector<double>{5, 5, 15, 55}));
  EXPECT_EQ(Bounds(line), (std::vector<double>{0, 20, 10, 70}));

  // Aligning the right edges on the common right; off the page nothing moves.
  chart.Command(kAlignObjectsSelector, {ref, int32_t(-1), int16_t(3), int16_t(0)});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Bounds(a)[2], 30);
  EXPECT_EQ(Bounds(b)[2], 30);
  EXPECT_EQ(Bounds(line)[2], 30);
  EXPECT_EQ(Bounds(a)[1], 5) << "only across";
}

// Aligning by centres and middles, and by left and top edges, on the selection's common bounds.
TEST_F(ObjectCommands, AlignmentTakesTheCommonCentreOrEdge) {
  // The pair spans (0, 0) to (40, 30), so its centre is at 20 and its middle at 15. Across, 1 is
  // left and 2 is centre; down, 2 is middle and 3 is bottom. Centred, the small one, 10 wide, goes
  // to 15..25 and the large one, 20 wide, to 10..30. The large one is as high as the pair, so it
  // never moves down or up.
  struct Case {
    int16_t horizontal, vertical;
    std::vector<double> small, large;  // left, top, right, bottom after
  } const cases[] = {
      {2, 0, {15, 0, 25, 10}, {10, 0, 30, 30}},
      {0, 2, {0, 10, 10, 20}, {20, 0, 40, 30}},
      {2, 2, {15, 10, 25, 20}, {10, 0, 30, 30}},
      {1, 3, {0, 20, 10, 30}, {0, 0, 20, 30}},
  };
  for (const Case& c : cases) {
    // Reference -1 takes in the whole area, so objects left from the case before would change the
    // common bounds.
    Area().objects.clear();
    const int32_t small = Rect(0, 0, 10, 10);
    const int32_t large = Rect(20, 0, 40, 30);
    chart.Command(kAlignObjectsSelector, {ref, int32_t(-1), c.horizontal, c.vertical});
    EXPECT_EQ(chart.LastError(), 0);
    EXPECT_EQ(Bounds(small), c.small) << c.horizontal << " " << c.vertical;
    EXPECT_EQ(Bounds(large), c.large) << c.horizontal << " " << c.vertical;
  }
}

TEST_F(ObjectCommands, TheTextBeingTypedInTakesItsSelectionByCommand) {
  const int32_t rect = Rect(0, 0, 10, 10);
  const int32_t text = chart.Command(kNewTextSelector, {ref, 5.0, 5.0, 80.0, 30.0, std::string("Hello")});
  // Kept in a variable and used again, because the command writes the start into slot 1 and the
  // end into slot 2. With no text being typed in, slot 1 becomes kNoValue.
  ChartCommandArguments range{{ref, int16_t(0), int16_t(0)}};
  chart.Command(kGetTextSelectionSelector, range);
  EXPECT_EQ(chart.LastError(), kCmdNoEditedText);
  EXPECT_EQ(range.Real(1), kNoValue);

  chart.Command(kSetTextSelectionSelector, {ref, rect, int16_t(0), int16_t(1)});
  EXPECT_EQ(chart.LastError(), kCmdWrongObjectType);
  // The start lies behind the end. The command refuses such a range and does not swap the two.
  chart.Command(kSetTextSelectionSelector, {ref, text, int16_t(3), int16_t(1)});
  EXPECT_EQ(chart.LastError(), kCmdBadTextRange);
  // kReferEditedText stands for the text being typed in, so it cannot be used until a text has
  // been named by its id.
  chart.Command(kSetTextSelectionSelector, {ref, int32_t(kReferEditedText), int16_t(0), int16_t(1)});
  EXPECT_EQ(chart.LastError(), kCmdNoEditedText);

  // The text becomes the one typed in, alone selected; the range is cut at its end.
  chart.Command(kSelectObjectsSelector, {ref, rect, int16_t(1)});
  // "Hello" has 5 characters, so an end of 99 becomes 5 and the range is 2 to 5.
  chart.Command(kSetTextSelectionSelector, {ref, text, int16_t(2), int16_t(99)});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Area().editedText, Object(text));
  EXPECT_FALSE(Object(rect)->Has(kObjectSelected));
  chart.Command(kGetTextSelectionSelector, range);
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(range.Real(1), 2);
  EXPECT_EQ(range.Real(2), 5);
  // Start and end may be equal, which gives an empty range at 1. The reference that failed above
  // works now that a text is being edited.
  chart.Command(kSetTextSelectionSelector, {ref, int32_t(kReferEditedText), int16_t(1), int16_t(1)});
  chart.Command(kGetTextSelectionSelector, range);
  EXPECT_EQ(range.Real(2), 1);
}

// A chart that is sized is laid out in its new bounds and keeps its plot size from then on; the
// object's size follows the chart's, and an undo of the size lays the chart out again. The chart's
// bounds are the union of its parts, so they meet the frame within a pixel or two.
TEST_F(ObjectCommands, ASizedChartIsLaidOutInItsNewBounds) {
  const int32_t id = chart.Command(
      kNewChartFromArraysSelector,
      {ref, 2, 1, HostArray::OfTexts({"A", "B", "C"}), HostArray::OfTexts({"S"}),
       HostArray::OfReals({1, 2, 3})});
  ASSERT_EQ(chart.LastError(), 0);
  DrawObject* object = Object(id);
  ASSERT_NE(object, nullptr);
  ChartRecord* record = ChartOf(*object);
  ASSERT_NE(record, nullptr);
  // The type needs its namespace because the fixture's own Rect method hides the name here. It is
  // a copy, as the record's bounds change with each layout below.
  const zq::Rect before = record->bounds;
  ASSERT_GT(before.Width(), 0);

  // The height of -1 leaves the height as it is, so the chart should grow by 100 pixels across and
  // nowhere else.
  chart.Command(kSizeObjectsSelector, {ref, id, double(before.Width() + 100), -1.0});
  ASSERT_EQ(chart.LastError(), 0);
  EXPECT_NEAR(record->bounds.Width(), before.Width() + 100, 2);
  EXPECT_NEAR(record->bounds.Height(), before.Height(), 2);
  EXPECT_EQ(record->placement, 1);
  EXPECT_TRUE(record->frame.IsEmpty()) << "the plot size is kept from now on";
  const DocRect& bounds = object->bounds;
  // Unlike the checks above, this one allows no difference: the object's size must be the record's
  // pixel size times kDocUnitsPerPixel. The sums are done in 64 bits so that they cannot overflow.
  EXPECT_EQ(int64_t(bounds.right) - bounds.left,
            int64_t(record->bounds.Width()) * kDocUnitsPerPixel);
  EXPECT_EQ(int64_t(bounds.top) - bounds.bottom,
            int64_t(record->bounds.Height()) * kDocUnitsPerPixel);

  // CommitResize is given the area and two frames but no object, so the chart has to be selected
  // for the resize to reach it.
  SelectAllObjects(Area());
  const DocRect sized = object->bounds;
  ASSERT_TRUE(CommitResize(
      Area(), sized,
      {sized.top, sized.left, sized.bottom, sized.left + before.Width() * kDocUnitsPerPixel}));
  EXPECT_NEAR(record->bounds.Width(), before.Width(), 2) << "dragged back";
  // This takes back the drag and not the size command before it, so the width returns to the
  // larger value.
  UndoLastAction(Area());
  EXPECT_NEAR(record->bounds.Width(), before.Width() + 100, 4) << "the undo lays it out again";

  // So does putting back a rectangle kept by an attribute undo.
  AttributeChangeList changes{AttributeKind::kRectangle,
                              {ReadAttribute(*object, AttributeKind::kRectangle)}};
  // The rectangle was read at the larger size and is narrowed by hand to the first width. Applied
  // as it was read, it would change nothing and the test could not see a new layout.
  DocRect& kept = changes.elements[0].rect;
  kept.right = Saturated(int64_t(kept.left) + int64_t(before.Width()) * kDocUnitsPerPixel);
  ApplyAttributeChangeList(Area(), changes);
  EXPECT_NEAR(record->bounds.Width(), before.Width(), 4);
}

// The size command on a group whose members do not all stand at the group's angle keeps the
// group's proportions; otherwise the group takes the new width alone. A turn below 0 is the same
// turn plus 360.
TEST_F(ObjectCommands, AGroupTurnedUnevenlyKeepsItsProportionsWhenSized) {
  constexpr int32_t kPx = kDocUnitsPerPixel;
  struct Case {
    int16_t first, second, group;
    bool proportional;
  } const cases[] = {
      {0, 0, 0, false}, {0, 30, 0, true}, {30, 30, 30, false}, {-30, 330, 330, false}};
  for (const Case& c : cases) {
    ObjectList members;
    members.push_back(NewShapeObjectRecord({0, 0, -50 * kPx, 100 * kPx}, 0));
    members.push_back(NewShapeObjectRecord({0, 0, -50 * kPx, 100 * kPx}, 0));
    members[0]->angle = c.first;
    members[1]->angle = c.second;
    std::unique_ptr<DrawObject> made = NewGroupObject(std::move(members));
    made->angle = c.group;
    // Taken before the pointer is moved into the area, which owns the group from then on. The
    // reference goes on to the same object, so size() reads the live bounds.
    DrawObject& group = *made;
    ASSERT_EQ(AddObjectToArea(Area(), std::move(made)), kNoErr);
    const auto size = [&] {
      const DocRect& bounds = group.bounds;
      return std::pair{(bounds.right - bounds.left) / kPx, (bounds.top - bounds.bottom) / kPx};
    };
    const auto [width, height] = size();
    // The width is doubled and the height left open with -1. A group free to stretch keeps its
    // height; one that keeps its proportions doubles that too. The id picks out this case's group
    // among those of earlier cases.
    chart.Command(kSizeObjectsSelector, {ref, group.id, double(2 * width), -1.0});
    ASSERT_EQ(chart.LastError(), 0);
    EXPECT_EQ(size().first, 2 * width) << c.second;
    EXPECT_NEAR(size().second, c.proportional ? 2 * height : height, 1) << c.second;
  }
}

}  // namespace
}  // namespace zq

#include <gtest/gtest.h>

#include "chart/chart_area.h"
#include "chart/documents/chart_blob.h"
#include "chart/documents/chart_document.h"
#include "chart/module/new_area.h"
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

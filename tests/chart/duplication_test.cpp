#include "chart/objects/duplication.h"

#include <gtest/gtest.h>

#include "chart/module/new_area.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

DocRect Pixels(int top, int left, int bottom, int right) {
  return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

// Each copy steps ten pixels right and down from the selection, and becomes the selection; at the
// page's end the copy falls back onto the original. A new selection starts the steps again.
TEST(Duplication, CopiesStepAwayUntilThePageEnds) {
  const TestCanvas canvas(300, 300);
  ChartArea area;
  ResetAreaCoordinates(area);
  area.settings.documentRect = Pixels(0, 0, 100, 100);
  EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord(Pixels(10, 10, 20, 20), 0)), kNoErr);
  SelectAllObjects(area);
  DuplicateSelection(area);
  ASSERT_EQ(area.objects.size(), 2u);
  EXPECT_EQ(area.objects[1]->bounds, Pixels(20, 20, 30, 30));
  EXPECT_EQ(area.objects[1]->id, 2);
  EXPECT_FALSE(area.objects[0]->Has(kObjectSelected));
  ASSERT_TRUE(area.selection);
  EXPECT_EQ(area.selection->members, std::vector<DrawObject*>{area.objects[1].get()});
  EXPECT_EQ(area.eventCode, AreaEventCode::kObjectsAdded);
  EXPECT_TRUE(area.modified);

  for (int copy = 2; copy <= 9; ++copy) DuplicateSelection(area);
  EXPECT_EQ(area.objects.back()->bounds, Pixels(100, 100, 110, 110)) << "still touching the page";
  DuplicateSelection(area);
  ASSERT_EQ(area.objects.size(), 11u);
  EXPECT_EQ(area.objects.back()->bounds, Pixels(100, 100, 110, 110)) << "off the page: in place";

  ASSERT_TRUE(UndoLastAction(area));
  EXPECT_EQ(area.objects.size(), 10u) << "one undoable action";

  // A new selection starts again with ten pixels.
  for (auto& object : area.objects) object->Set(kObjectSelected, false);
  area.objects[0]->Set(kObjectSelected, true);
  RebuildSelection(area);
  DuplicateSelection(area);
  EXPECT_EQ(area.objects.back()->bounds, Pixels(20, 20, 30, 30));
}

}  // namespace
}  // namespace zq

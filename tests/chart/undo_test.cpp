/*
 * Checks the one-step undo of a chart area by removing, adding and changing objects in areas built
 * in memory. UndoLastAction works as a toggle: one call takes the recorded action back, and the
 * next performs it again. Objects that are out of the area are held by the undo state, so
 * CommitUndoState frees them, while objects that are back in the area outlive it. Beginning
 * another action or loading a document ends the recorded one. The last test applies attribute
 * changes directly and compares the bits they leave in the area's change mask.
 */
#include <gtest/gtest.h>

#include "chart/documents/chart_document.h"
#include "chart/module/new_area.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"

namespace zq {
namespace {

// Objects P Q R S with ids 1 to 4; an item publishes Q and S.
struct Scene {
  // gtest's ASSERT macros return from the function they stand in, which a constructor does not
  // allow, so a failed addition is reported with EXPECT and the scene goes on.
  Scene() {
    ResetAreaCoordinates(area);
    for (int i = 0; i < 4; ++i) {
      const int32_t left = i * 50 * kDocUnitsPerPixel;
      EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord({0, left, -20480, left + 20480}, 0)), kNoErr);
    }
    area.publishedItems.push_back({.id = 1, .name = "Quarter", .objectIds = {2, 4}});
  }
  // Ids come in the order of the area's list, so comparisons with this result check the stacking
  // order as well as which objects are present.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const auto& object : area.objects) ids.push_back(object->id);
    return ids;
  }
  DrawObject* Object(int32_t id) { return FindObjectById(area.objects, false, id); }
  ChartArea area;
};

using Ids = std::vector<int32_t>;

TEST(Undo, CutThenUndoPutsTheObjectsBackInTheirPlaces) {
  Scene scene;
  scene.Object(2)->Set(kObjectSelected, true);
  scene.Object(4)->Set(kObjectSelected, true);
  RebuildSelection(scene.area);
  // The list passed in belongs to the selection, which is gone when the call returns, so the
  // members have to be read or copied before the selection is dropped.
  RemoveObjectsWithUndo(scene.area, scene.area.selection->members, UndoKind::kObjectsCut);
  EXPECT_EQ(scene.Ids(), (Ids{1, 3}));
  EXPECT_FALSE(scene.area.selection);
  EXPECT_TRUE(scene.area.modified);
  EXPECT_EQ(scene.area.publishedItems[0].objectIds, Ids{}) << "nothing names what is gone";

  // The document saved now reads back.
  const Result<Bytes> saved = WriteDocumentContents(scene.area);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(ReadDocument(*saved));

  ASSERT_TRUE(UndoLastAction(scene.area));
  // Objects 2 and 4 return to their old positions; appending them would give 1, 3, 2, 4.
  EXPECT_EQ(scene.Ids(), (Ids{1, 2, 3, 4}));
  EXPECT_EQ(scene.area.publishedItems[0].objectIds, (Ids{2, 4}));
  ASSERT_TRUE(scene.area.selection) << "they come back selected";
  EXPECT_EQ(scene.area.selection->members.size(), 2u);

  // Redo, undo again, then a new action: the objects stay and nothing is freed.
  ASSERT_TRUE(UndoLastAction(scene.area));
  EXPECT_EQ(scene.Ids(), (Ids{1, 3}));
  ASSERT_TRUE(UndoLastAction(scene.area));
  // The cut has just been undone, so ending it here must free nothing: the objects belong to the
  // area again.
  BeginUndoableAction(scene.area, UndoKind::kChartPartChange);
  EXPECT_EQ(scene.Ids(), (Ids{1, 2, 3, 4}));
  EXPECT_EQ(scene.Object(4)->id, 4);
  EXPECT_FALSE(UndoLastAction(scene.area)) << "a chart part change is the chart's to undo";
}

TEST(Undo, ANewActionDisposesWhatWasCut) {
  Scene scene;
  RemoveObjectsWithUndo(scene.area, {scene.Object(1), scene.Object(3)}, UndoKind::kObjectsCleared);
  EXPECT_EQ(scene.area.undo.held.size(), 2u);
  CommitUndoState(scene.area);
  EXPECT_TRUE(scene.area.undo.held.empty());
  EXPECT_EQ(scene.area.undo.kind, UndoKind::kNone);
  // A second commit finds no recorded action and must leave the area alone.
  CommitUndoState(scene.area);
  EXPECT_FALSE(UndoLastAction(scene.area)) << "nothing left to undo";
  EXPECT_EQ(scene.Ids(), (Ids{2, 4}));
}

TEST(Undo, UndoingAnAdditionTakesTheObjectsOutUntilRedone) {
  Scene scene;
  EXPECT_EQ(AddObjectToArea(scene.area, NewLineObject({0, 0}, {10240, 0})), kNoErr);
  RecordAddedObjects(scene.area, {scene.area.objects.back().get()});
  ASSERT_TRUE(UndoLastAction(scene.area));
  EXPECT_EQ(scene.Ids(), (Ids{1, 2, 3, 4}));
  ASSERT_TRUE(UndoLastAction(scene.area));
  EXPECT_EQ(scene.Ids(), (Ids{1, 2, 3, 4, 5}));
  // This third call takes the line out again. The commit frees what is out of the area, so after
  // an even number of calls the line would have stayed.
  ASSERT_TRUE(UndoLastAction(scene.area));
  CommitUndoState(scene.area);  // the line is freed
  EXPECT_EQ(scene.Ids(), (Ids{1, 2, 3, 4}));
}

TEST(Undo, BeginningAnActionSavesTheSelection) {
  Scene scene;
  scene.Object(3)->Set(kObjectSelected, true);
  // A mark left from an earlier action, on an object no longer selected, shows that beginning an
  // action clears old marks as well as setting new ones.
  scene.Object(1)->Set(kObjectSavedSelection, true);
  BeginUndoableAction(scene.area, UndoKind::kObjectsResized);
  EXPECT_FALSE(scene.Object(1)->Has(kObjectSavedSelection));
  EXPECT_TRUE(scene.Object(3)->Has(kObjectSavedSelection));
  EXPECT_TRUE(scene.area.undo.done);
}

TEST(Undo, ALoadedDocumentHasNothingToUndo) {
  Scene scene;
  const Result<Bytes> saved = WriteDocumentContents(scene.area);
  ASSERT_TRUE(saved);
  RemoveObjectsWithUndo(scene.area, {scene.Object(2)}, UndoKind::kObjectsCut);
  // Object 2 is still held for undo here. The load has to drop that state, or an undo would put an
  // object of the old document into the new one.
  ASSERT_EQ(LoadChartDocument(scene.area, *saved), kNoErr);
  EXPECT_EQ(scene.area.undo.kind, UndoKind::kNone);
  EXPECT_FALSE(UndoLastAction(scene.area));
  EXPECT_EQ(scene.Ids(), (Ids{1, 2, 3, 4}));
}

// Each attribute that an undo puts back notes its own bits in the area's dirty mask, and no
// others: the host saves and redraws by them.
TEST(Undo, EachAttributePutBackNotesItsOwnChangeBits) {
  struct Case {
    AttributeKind kind;
    uint32_t bits;
  };
  // The masks are disjoint but for one pair: the rectangle's 0x30003F0 contains the position's
  // 0x3C0.
  const Case cases[] = {
      {AttributeKind::kFillPaint, 0x800},       {AttributeKind::kFillColour, 0x1000},
      {AttributeKind::kPenPaint, 0x2000},       {AttributeKind::kPenColour, 0x4000},
      {AttributeKind::kPenWidth, 0x8000},       {AttributeKind::kTextAndJustification, 0x3C0000},
      {AttributeKind::kCornerRadius, 0x800000}, {AttributeKind::kLineEnds, 0x30000},
      {AttributeKind::kPosition, 0x3C0},        {AttributeKind::kAngle, 0x400},
      {AttributeKind::kRectangle, 0x30003F0},
  };
  for (const Case& c : cases) {
    ChartArea area;
    ResetAreaCoordinates(area);
    std::unique_ptr<DrawObject> object;
    if (c.kind == AttributeKind::kTextAndJustification) {
      TextEdit* record = NewStyledTextRecord({0, 0, 40, 40}, {0, 0, 40, 40});
      object = NewTextObjectRecord(OwnedTextRecord(record), {0, 0, -20480, 20480});
    } else if (c.kind == AttributeKind::kLineEnds) {
      object = NewLineObject({0, 0}, {10240, -10240});
    } else {
      object = NewShapeObjectRecord({0, 0, -20480, 20480}, 0);
    }
    ASSERT_EQ(AddObjectToArea(area, std::move(object)), kNoErr);
    DrawObject& added = *area.objects.front();
    // The value put back is the one just read, so the bits must be noted even though nothing
    // differs.
    AttributeChangeList changes{c.kind, {ReadAttribute(added, c.kind)}};
    changes.elements.front().objectId = added.id;
    // Cleared after the object is added, so that the exact comparison below sees the bits of the
    // attribute change alone.
    area.changeMask = 0;
    ApplyAttributeChangeList(area, changes);
    EXPECT_EQ(area.changeMask, c.bits) << int(c.kind);
    EXPECT_TRUE(added.Has(kObjectChanged)) << int(c.kind);
  }
}

}  // namespace
}  // namespace zq

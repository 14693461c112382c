/*
 * Builds a small area, publishes items that list its objects by id, and checks what the test host
 * heard: the call numbers in order, the item updates and the link registrations. Changes and
 * removals start as flags on the objects; the functions under test carry them over to the items
 * and from there to the host. A removal has two stages: the ids leave the items at once, but an
 * emptied item is withdrawn only at the commit, so that undo can still fill it again.
 */
#include "chart/links/published_items.h"

#include <gtest/gtest.h>

#include "chart/links/linked_objects.h"
#include "chart/module/new_area.h"
#include "chart/objects/undo.h"
#include "platform/memory/byte_reader.h"
#include "support/chart/chart_test_host.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

std::unique_ptr<DrawObject> LinkedText(int16_t table, int16_t field) {
  auto* record = new TextEdit{.destRect = {0, 0, 20, 100}, .viewRect = {0, 0, 20, 100}};
  record->text = "Total 42";
  auto text = NewTextObjectRecord(OwnedTextRecord(record), {20, 0, 0, 100});
  // Counted from 1, start 7 and length 2 cover the "42" of "Total 42".
  std::get<TextData>(text->data)
      .links.push_back(
          {.start = 7, .length = 2, .table = table, .field = field, .firstPart = "[T]F"});
  return text;
}

// Reads the bytes as a flat run of 16-bit values, table and field by turns. The byte order must be
// the one the lists were written in, and an odd last byte is left unread.
std::vector<int16_t> Pairs(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> values;
  ByteReader reader(bytes, kNativeOrder);
  while (reader.Remaining() >= 2) values.push_back(reader.I16());
  return values;
}

// A box, a text showing field 4 of table 3, and a group holding a linked picture and a box that
// shows another area's item.
struct Scene {
  Scene() {
    // The top is 10 and the bottom 0, as document coordinates grow upwards.
    EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord({10, 0, 0, 10}, 0)), kNoErr);
    EXPECT_EQ(AddObjectToArea(area, LinkedText(3, 4)), kNoErr);
    auto picture = NewPictureObject({}, {10, 0, 0, 10});
    std::get<PictureData>(picture->data).table = 5;
    std::get<PictureData>(picture->data).field = 6;
    auto shown = NewShapeObjectRecord({10, 0, 0, 10}, 0);
    shown->link = ObjectLinkExtension{.changeStamp = 9, .dataKind = 0x50494354, .name = "Sales"};
    ObjectList members;
    // Both pointers are empty after the moves; from then on the two objects can only be reached
    // through the group's members.
    members.push_back(std::move(picture));
    members.push_back(std::move(shown));
    EXPECT_EQ(AddObjectToArea(area, NewGroupObject(std::move(members))), kNoErr);
  }
  // Only sets up the item in the area, without any call to the host, so tests can compare the
  // host's lists from the start.
  PublishedItem& Publish(std::string_view name, std::vector<int32_t> ids) {
    PublishedItem& item = NewPublishedItem(area);
    SetPublishedItemName(item, name);
    item.objectIds = std::move(ids);
    return item;
  }
  // Takes the position in the area's list: 0 is the box, 1 the text and 2 the group. Members of
  // the group have no position of their own here.
  int32_t Id(size_t at) const { return area.objects[at]->id; }
  // Declared before the area, so the host is there while the area is built and until after it is
  // destroyed.
  test::ChartTestHost host;
  ChartArea area;
};

TEST(PublishedItems, AreFoundByIdAndWholeName) {
  Scene scene;
  scene.Publish("Costs", {scene.Id(0)});
  // "Cost" is the beginning of "Costs", so a lookup that compared only the shorter length would
  // mix them up.
  const PublishedItem& second = scene.Publish("Cost", {scene.Id(0)});
  EXPECT_EQ(scene.area.publishedItems[0].id, 1);
  EXPECT_EQ(second.id, 2);
  EXPECT_EQ(PublishedItemSize(second), 23u);
  EXPECT_EQ(FindPublishedItem(&scene.area, {.id = 2, .name = "Cost"}),
            &scene.area.publishedItems[1]);
  // A name that differs only in length, a wrong id, and no area find nothing.
  EXPECT_EQ(FindPublishedItem(&scene.area, {.id = 1, .name = "Cost"}), nullptr);
  EXPECT_EQ(FindPublishedItem(&scene.area, {.id = 2, .name = "Costs"}), nullptr);
  EXPECT_EQ(FindPublishedItem(nullptr, {.id = 1, .name = "Costs"}), nullptr);

  const Bytes key = EncodePublishedItemKey(GetPublishedItemKey(second), ByteOrder::kBig);
  ASSERT_EQ(key.size(), kPublishedItemKeySize);
  // The id takes the first four bytes, high byte first, so its 2 is in the last of them. The name
  // follows as a length byte, 4 for "Cost", and its characters.
  EXPECT_EQ(key[3], 2);
  EXPECT_EQ(key[4], 4);
  EXPECT_EQ(key[5], 'C');
}

TEST(PublishedItems, AnUpdateCarriesTheFieldLinksAndTheKeysShown) {
  Scene scene;
  scene.Publish("Plain", {scene.Id(0)});
  scene.Publish("Linked", {scene.Id(1), scene.Id(2)});
  // The numbers after the area are the table, the field and the reference that the host is to
  // hear.
  ASSERT_EQ(SendPublishedItemUpdate(scene.area, 1, 2, 77, "", scene.area.publishedItems[0]), 0);
  ASSERT_EQ(SendPublishedItemUpdate(scene.area, 3, 4, 0, "Sheet", scene.area.publishedItems[1]), 0);
  ASSERT_EQ(scene.host.itemUpdates.size(), 2u);
  const auto& plain = scene.host.itemUpdates[0];
  EXPECT_EQ(plain.name, "Plain");
  EXPECT_EQ(plain.id, 1);
  EXPECT_EQ(plain.table, 1);
  EXPECT_EQ(plain.field, 2);
  EXPECT_EQ(plain.reference, 77);
  EXPECT_EQ(plain.fileName, "");
  // Neither linked to fields nor showing items: no lists at all.
  EXPECT_FALSE(plain.fieldLinks);
  EXPECT_FALSE(plain.itemKeys);

  const auto& linked = scene.host.itemUpdates[1];
  EXPECT_EQ(linked.fileName, "Sheet");
  ASSERT_TRUE(linked.fieldLinks);
  // 3 and 4 come from the text, 5 and 6 from the picture inside the group, so the search goes into
  // groups and keeps the order of the objects.
  EXPECT_EQ(Pairs(*linked.fieldLinks), (std::vector<int16_t>{3, 4, 5, 6}));
  ASSERT_TRUE(linked.itemKeys);
  ASSERT_EQ(linked.itemKeys->size(), kPublishedItemKeySize);
  // The key's id is the link's data kind, not the id of a published item in this area.
  EXPECT_EQ(*linked.itemKeys,
            EncodePublishedItemKey({.id = 0x50494354, .name = "Sales"}, kNativeOrder));

  // Without memory for the lists the host is not told at all; the caller has the memory error.
  {
    // The fault fails every allocation until the block ends, so the call below cannot build its
    // lists.
    const test::ScopedFault full(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    EXPECT_EQ(SendPublishedItemUpdate(scene.area, 3, 4, 0, "", scene.area.publishedItems[1]),
              kErrMemoryFull);
  }
  EXPECT_EQ(scene.host.itemUpdates.size(), 2u);
}

TEST(PublishedItems, ARunWithoutTableListsTheRecordAndTableEntries) {
  ObjectList list;
  list.push_back(LinkedText(0, 1));
  EXPECT_TRUE(ListHasLinkedObjects(list));
  const Bytes bytes = ListFieldsOfLinks(list, kNativeOrder);
  // One link with table 0 gives two pairs, (-3, 0) and (-2, 0), and its field number 1 appears in
  // neither.
  EXPECT_EQ(Pairs({bytes.begin(), bytes.end()}), (std::vector<int16_t>{-3, 0, -2, 0}));
  ObjectList plain;
  plain.push_back(NewShapeObjectRecord({10, 0, 0, 10}, 0));
  EXPECT_FALSE(ListHasLinkedObjects(plain));
}

TEST(PublishedItems, ChangesAreNotedThenSentOnce) {
  Scene scene;
  scene.Publish("Box", {scene.Id(0)});
  scene.Publish("Text", {scene.Id(1)});
  scene.area.objects[1]->Set(kObjectChanged, true);
  NoteChangedPublishedItems(scene.area);
  EXPECT_FALSE(scene.area.publishedItems[0].changed);
  EXPECT_TRUE(scene.area.publishedItems[1].changed);
  EXPECT_TRUE(scene.area.publishedItemsChanged);
  // Noting moves the mark from the object to the items that list it. If the object kept it, the
  // next pass would mark the items again.
  EXPECT_FALSE(scene.area.objects[1]->Has(kObjectChanged));
  NotifyChangedPublishedItems(scene.area);
  NotifyChangedPublishedItems(scene.area);
  // The first call clears the item's mark, so the second finds nothing to send.
  EXPECT_EQ(scene.host.Count(-54), 1);
  EXPECT_FALSE(scene.area.publishedItems[1].changed);
}

TEST(PublishedItems, RemovedObjectsLeaveAndTheEmptyItemIsWithdrawnWhenCommitted) {
  Scene scene;
  scene.Publish("Both", {scene.Id(0), scene.Id(1)});
  scene.Publish("Box", {scene.Id(0)});
  // Doomed is only a mark: the object is still in the area's list while the items drop its id.
  scene.area.objects[0]->Set(kObjectDoomed, true);
  PurgeRemovedFromPublishedItems(scene.area);
  EXPECT_EQ(scene.area.publishedItems[0].objectIds, (std::vector<int32_t>{scene.Id(1)}));
  EXPECT_TRUE(scene.area.publishedItems[1].objectIds.empty());
  // Both items listed the box, so both are sent, the one that still has the text as well as the
  // emptied one.
  ASSERT_EQ(scene.host.itemUpdates.size(), 2u);
  EXPECT_EQ(scene.host.itemUpdates[0].table, kRemovedObjectsTable);
  EXPECT_EQ(scene.host.itemUpdates[0].field, 0);
  // The emptied item stays until the removal is committed.
  EXPECT_EQ(scene.area.publishedItems.size(), 2u);
  // Cleared so that the check below sees the calls of the withdrawal alone.
  scene.host.calls.clear();
  WithdrawEmptyPublishedItems(scene.area);
  ASSERT_EQ(scene.area.publishedItems.size(), 1u);
  EXPECT_EQ(scene.area.publishedItems[0].name.View(), "Both");
  EXPECT_EQ(scene.host.calls, (std::vector<int16_t>{-54, -63, -53}));
}

TEST(PublishedItems, AreAnnouncedAndWithdrawnOneByOne) {
  Scene scene;
  scene.Publish("A", {scene.Id(0)});
  scene.Publish("B", {scene.Id(1)});
  AnnouncePublishedItems(scene.area, true);
  AnnouncePublishedItems(scene.area, false);
  WithdrawPublishedItems(scene.area);
  // Three steps over two items make six calls; each step goes through both items before the next
  // one starts.
  EXPECT_EQ(scene.host.calls, (std::vector<int16_t>{-59, -59, -63, -63, -54, -54}));
  RefreshPublishedItemsForFile(scene.area, 5, "Doc");
  ASSERT_EQ(scene.host.itemUpdates.size(), 2u);
  EXPECT_EQ(scene.host.itemUpdates[1].fileName, "Doc");
  RefreshPublishedItems(scene.area, 3, 4);  // only the item showing that field
  ASSERT_EQ(scene.host.itemUpdates.size(), 3u);
  // "B" lists the text that shows field 4 of table 3, while the box in "A" shows no field.
  EXPECT_EQ(scene.host.itemUpdates[2].name, "B");
  DisposePublishedItems(scene.area);
  EXPECT_TRUE(scene.area.publishedItems.empty());
}

TEST(LinkedObjects, TheAreaRegistersItsFieldsAndTheItemsItShows) {
  Scene scene;
  ASSERT_EQ(RegisterAreaLinks(scene.area), 0);
  RegisterLinkedObjects(scene.area, scene.area.objects);
  // All field links of the area share one registration; the item shown in the group gets one of
  // its own.
  ASSERT_EQ(scene.host.registrations.size(), 2u);
  const auto& fields = scene.host.registrations[0];
  EXPECT_EQ(fields.id, kAreaLinksKind);
  EXPECT_EQ(fields.name, "");
  // Entries count pairs, so the four values below make 2.
  EXPECT_EQ(fields.entries, 2);
  EXPECT_EQ(fields.area, int32_t(scene.area.id));
  ASSERT_TRUE(fields.fieldLinks);
  EXPECT_EQ(Pairs(*fields.fieldLinks), (std::vector<int16_t>{3, 4, 5, 6}));
  const auto& shown = scene.host.registrations[1];
  EXPECT_EQ(shown.name, "Sales");
  EXPECT_EQ(shown.id, 0x50494354);
  EXPECT_FALSE(shown.fieldLinks);

  // An area without field links tells the host nothing.
  ChartArea plain;
  EXPECT_EQ(AddObjectToArea(plain, NewShapeObjectRecord({10, 0, 0, 10}, 0)), kNoErr);
  ASSERT_EQ(RegisterAreaLinks(plain), 0);
  EXPECT_EQ(scene.host.registrations.size(), 2u);
}

TEST(LinkedObjects, ResettingTakesTheItemLinkFirstThenTheField) {
  Scene scene;
  DrawObject& group = *scene.area.objects[2];
  DrawObject& picture = *(*group.Members())[0];
  // The picture now has both kinds of link, the item's and the field's, and each reset takes away
  // just one.
  picture.link = ObjectLinkExtension{.dataKind = 0x50494354, .name = "Sales"};
  EXPECT_TRUE(ResetLinkedPicture(scene.area, picture));
  EXPECT_FALSE(picture.link);
  EXPECT_EQ(std::get<PictureData>(picture.data).table, 5);
  EXPECT_TRUE(picture.Has(kObjectChanged));
  EXPECT_EQ(scene.area.changeMask & kChangedLinkedObjects, kChangedLinkedObjects);
  EXPECT_TRUE(ResetLinkedPicture(scene.area, picture));
  EXPECT_EQ(std::get<PictureData>(picture.data).table, 0);
  // With both links gone there is nothing left to reset, and the answer says so.
  EXPECT_FALSE(ResetLinkedPicture(scene.area, picture));
  EXPECT_FALSE(ResetLinkedPicture(scene.area, *scene.area.objects[0]));
}

TEST(LinkedObjects, ARemovalThatCanBeUndoneKeepsTheItemsList) {
  Scene scene;
  scene.Publish("Both", {scene.Id(0), scene.Id(1)});
  scene.Publish("Text", {scene.Id(1)});
  scene.area.objects[0]->Set(kObjectDoomed, true);
  UnlinkRemovedFromPublishedItems(scene.area, true);
  // The saved list still has the removed id, as undo needs the whole list from before the removal.
  EXPECT_EQ(scene.area.publishedItems[0].savedObjectIds,
            (std::vector<int32_t>{scene.Id(0), scene.Id(1)}));
  // An item that loses nothing saves no list, so undo has nothing to put back there.
  EXPECT_FALSE(scene.area.publishedItems[1].savedObjectIds);
  EXPECT_FALSE(scene.area.publishedItems[1].changed);
  EXPECT_EQ(scene.host.itemUpdates.size(), 1u);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A cut item's object leaves it at once and the host hears the item again without it; undo
// gives the list back; only committing the cut withdraws the emptied item.
TEST(PublishedItems, ARemovalEmptiesItemsAtOnceAndWithdrawsThemAtCommit) {
  Scene scene;
  scene.Publish("Box", {scene.Id(0)});
  scene.Publish("Text", {scene.Id(1)});
  const std::vector<DrawObject*> cut{scene.area.objects[0].get()};
  // From here on the list holds only what the cut itself sends.
  scene.host.itemUpdates.clear();
  RemoveObjectsWithUndo(scene.area, cut, UndoKind::kObjectsCut);
  ASSERT_EQ(scene.area.publishedItems.size(), 2u);
  EXPECT_TRUE(scene.area.publishedItems[0].objectIds.empty());
  ASSERT_EQ(scene.host.itemUpdates.size(), 1u);
  EXPECT_EQ(scene.host.itemUpdates[0].name, "Box");
  EXPECT_EQ(scene.host.itemUpdates[0].table, kRemovedObjectsTable);

  ASSERT_TRUE(UndoLastAction(scene.area));
  EXPECT_EQ(scene.area.publishedItems[0].objectIds, std::vector<int32_t>{scene.Id(0)});
  // Undoing twice repeats the cut, so the item must be emptied again and not keep the restored
  // list.
  ASSERT_TRUE(UndoLastAction(scene.area));  // cut again
  EXPECT_TRUE(scene.area.publishedItems[0].objectIds.empty());

  scene.host.calls.clear();
  // After the commit the cut can no longer be undone, so the empty item has no use and goes.
  CommitUndoState(scene.area);
  ASSERT_EQ(scene.area.publishedItems.size(), 1u);
  EXPECT_EQ(scene.area.publishedItems[0].name.View(), "Text");
  EXPECT_EQ(scene.host.calls, (std::vector<int16_t>{-54, -63, -53}));
}

}  // namespace
}  // namespace zq

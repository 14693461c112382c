/*
 * Keeps the area's published items in step with the host and removes objects that show a link. An
 * item and a link belong together when their names are equal, and an item refers to its objects by
 * id. Publishing asks the host first and changes the area last, while unpublishing changes the
 * area first. Every change marks the area as modified.
 */
#include "chart/editor/links.h"

#include <algorithm>

#include "chart/links/published_items.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"

namespace zq {
namespace {

// Gives the first item with the link's name, or null. The pointer leads into the area's own list,
// so it must not be used once that item has been removed.
PublishedItem* FindItem(ChartArea& area, const LinkRecord& link) {
  const auto at = std::ranges::find_if(
      area.publishedItems, [&](const PublishedItem& item) { return item.name == link.name; });
  return at == area.publishedItems.end() ? nullptr : &*at;
}

int32_t CurrentAreaReference(const ChartArea& area) {
  return gChart && gChart->currentArea ? gChart->currentArea->id : area.id;
}

bool ShowsLink(const DrawObject& object, const LinkRecord& link) {
  return object.link && object.link->name.View() == link.name.View();
}

// Takes out the objects of the list that show the link, groups entered; answers whether any went.
bool RemoveObjectsShowingLink(ObjectList& list, const LinkRecord& link,
                              std::vector<int32_t>& removed) {
  bool any = false;
  for (auto at = list.begin(); at != list.end();) {
    DrawObject& object = **at;
    if (ShowsLink(object, link)) {
      // The id is noted before the erase, because `object` refers to what the erased entry holds.
      removed.push_back(object.id);
      // erase returns the following position, so the loop goes on without a step; stepping as well
      // would pass over an object.
      at = list.erase(at);
      any = true;
      continue;
    }
    if (ObjectList* members = object.Members();
        members && RemoveObjectsShowingLink(*members, link, removed)) {
      any = true;
      // A group that has lost its last member goes too, and its id joins the removed ones. Inner
      // groups are finished before this test, so emptiness works its way outward.
      if (members->empty()) {
        removed.push_back(object.id);
        at = list.erase(at);
        continue;
      }
      RecomputeObjectBounds(object);
    }
    ++at;
  }
  return any;
}

}  // namespace

Error PublishSelection(ChartArea& area, const LinkRecord& link,
                       const std::vector<DrawObject*>& objects) {
  PublishedItem item;
  // The new id is one above the highest in use: with 1, 4 and 2 it becomes 5.
  for (const PublishedItem& other : area.publishedItems) item.id = std::max(item.id, other.id);
  ++item.id;
  // The name must be set before the key is taken, since the key is made from the item.
  SetPublishedItemName(item, link.name.View());
  const PublishedItemKey key = GetPublishedItemKey(item);
  // The host hears of the item before the area keeps it, so that a refusal leaves nothing.
  if (const Error error = HostPublishItem(key, {})) return error;
  if (const Error error = HostAttachItem(true, key, CurrentAreaReference(area))) return error;
  for (const DrawObject* object : objects) item.objectIds.push_back(object->id);
  MarkAreaModified(area);
  AddPublishedItem(area, std::move(item));
  return kNoErr;
}

Error UnpublishItem(ChartArea& area, const LinkRecord& link) {
  PublishedItem* item = FindItem(area, link);
  if (!item) return kErrNoSuchLink;
  // The key is taken while the item still exists; the host calls after the removal need it.
  const PublishedItemKey key = GetPublishedItemKey(*item);
  MarkAreaModified(area);
  RemovePublishedItem(area, *item);
  IgnoreError(HostItemChanged(key));
  IgnoreError(HostAttachItem(false, key, CurrentAreaReference(area)));
  // Only this last answer is returned. The item has already left the area, whatever the host says.
  return HostWithdrawItem(key);
}

// Looks into groups at any depth and stops at the first object that shows the link.
bool LinkUsedBySelection(const std::vector<DrawObject*>& objects, const LinkRecord& link) {
  const auto uses = [&](auto& self, const DrawObject& object) -> bool {
    if (ShowsLink(object, link)) return true;
    if (const auto* group = std::get_if<GroupData>(&object.data))
      for (const auto& member : group->members)
        if (self(self, *member)) return true;
    return false;
  };
  return std::ranges::any_of(objects, [&](const DrawObject* o) { return uses(uses, *o); });
}

Error SetLinkOptions(ChartArea& area, const std::vector<DrawObject*>& objects,
                     const LinkRecord& link) {
  PublishedItem* item = FindItem(area, link);
  if (!item) return kErrNoSuchLink;
  // Checked before anything changes, so a refusal leaves the item's old objects in place.
  if (LinkUsedBySelection(objects, link)) return kErrLinkAlreadyUsed;
  // In the order of the area's list.
  item->objectIds.clear();
  // Only the area's top-level objects are matched. With A, B, C in the area and C, A given, the
  // item gets A, C.
  for (const auto& object : area.objects)
    if (std::ranges::find(objects, object.get()) != objects.end())
      item->objectIds.push_back(object->id);
  MarkAreaModified(area);
  // Both flags are set before the notification, which receives nothing but the area.
  item->changed = true;
  area.publishedItemsChanged = true;
  NotifyChangedPublishedItems(area);
  return kNoErr;
}

void SubscribeToLink(ChartArea& area, const LinkRecord& link) {
  CommitUndoState(area);
  // The id is read before the removal, since the pointer may afterwards lead to an object that is
  // gone; 0 stands for no text being edited.
  const int32_t edited = area.editedText ? area.editedText->id : 0;
  std::vector<int32_t> removed;
  if (!RemoveObjectsShowingLink(area.objects, link, removed)) return;
  if (edited && std::ranges::find(removed, edited) != removed.end()) area.editedText = nullptr;
  // Published items must not keep ids of removed objects.
  for (PublishedItem& item : area.publishedItems)
    std::erase_if(item.objectIds,
                  [&](int32_t id) { return std::ranges::find(removed, id) != removed.end(); });
  MarkAreaModified(area);
  // The selection holds plain object pointers and is rebuilt now that some objects have gone.
  RebuildSelection(area);
}

}  // namespace zq

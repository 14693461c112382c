/*
 * Tells the host which fields and published items the objects show, and takes such links away
 * again. Registration walks the object tree and sends one block of field pairs, or one key per
 * linked object. Unlinking shortens the items' id lists, so it has to run while the doomed objects
 * can still be found by id.
 */
#include "chart/links/linked_objects.h"

#include "chart/links/published_items.h"
#include "chart/module/chart_globals.h"

namespace zq {
namespace {

void RegisterShownItems(const ObjectList& list, int32_t area) {
  for (const auto& object : list) {
    if (object->link && !object->link->name.View().empty()) {
      // SetPublishedItemName also cuts names at 31 characters, so the key can match the item's
      // own.
      const PublishedItemKey key{.id = int32_t(object->link->dataKind),
                                 .name = object->link->name.View().substr(0, 31)};
      IgnoreError(HostRegisterLinks(key, {}, 0, area));
    }
    if (const auto* group = std::get_if<GroupData>(&object->data))
      RegisterShownItems(group->members, area);
  }
}

}  // namespace

Error RegisterAreaLinks(ChartArea& area) {
  if (!ListHasLinkedObjects(area.objects)) return kNoErr;
  const Bytes links = ListFieldsOfLinks(area.objects, kNativeOrder);
  if (links.empty()) return kNoErr;
  // A pair takes four bytes: 12 bytes are sent as a count of 3.
  return HostRegisterLinks({.id = kAreaLinksKind}, links, int32_t(links.size() / 4), area.id);
}

void RegisterLinkedObjects(ChartArea& area, const ObjectList& list) {
  RegisterShownItems(list, gChart && gChart->currentArea ? gChart->currentArea->id : area.id);
}

bool ResetLinkedPicture(ChartArea& area, DrawObject& object) {
  auto* picture = std::get_if<PictureData>(&object.data);
  // The item link goes first; a picture's field is then kept until a second call.
  if (object.link) {
    ClearObjectLinkExtension(object);
  } else if (picture && (picture->table != 0 || picture->field != 0)) {
    picture->table = picture->field = 0;
  } else {
    return false;
  }
  object.Set(kObjectChanged, true);
  area.changeMask |= kChangedLinkedObjects;
  return true;
}

void UnlinkRemovedFromPublishedItems(ChartArea& area, bool keepCopy) {
  for (PublishedItem& item : area.publishedItems) {
    const std::vector<int32_t> before = item.objectIds;
    std::erase_if(item.objectIds, [&](int32_t id) {
      const DrawObject* object = FindObjectById(area.objects, true, id);
      // An id that finds no object stays in the list.
      return object && object->Has(kObjectDoomed);
    });
    if (item.objectIds.size() == before.size()) continue;
    if (keepCopy) item.savedObjectIds = before;
    area.publishedItemsChanged = true;
    item.changed = true;
    IgnoreError(SendPublishedItemUpdate(area, kRemovedObjectsTable, 0, 0, {}, item));
  }
}

}  // namespace zq

/*
 * Keeps the area's list of published items and tells the host when their data or their makeup
 * changes. An item holds object ids, so each update looks the objects up again, gathers their
 * field pairs and the keys of the items they show, and sends both under the item's own key. Change
 * tracking has two steps: NoteChangedPublishedItems moves the objects' changed flags onto the
 * items, and NotifyChangedPublishedItems reports the marked items and clears their marks.
 */
#include "chart/links/published_items.h"

#include <algorithm>

#include "chart/links/linked_objects.h"
#include "chart/module/chart_globals.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

using ObjectRefs = std::vector<const DrawObject*>;

// Ids that find no object are skipped, so the result can be shorter than the item's id list.
ObjectRefs ItemObjects(ChartArea& area, const PublishedItem& item) {
  ObjectRefs objects;
  for (const int32_t id : item.objectIds)
    if (const DrawObject* object = FindObjectById(area.objects, true, id))
      objects.push_back(object);
  return objects;
}

ObjectRefs Refs(const ObjectList& list) {
  ObjectRefs objects;
  for (const auto& object : list) objects.push_back(object.get());
  return objects;
}

bool IsFieldLinked(const DrawObject& object) {
  if (const auto* text = std::get_if<TextData>(&object.data)) return !text->links.empty();
  // One number other than 0 is enough: table 0 with field 3 still counts as a link.
  if (const auto* picture = std::get_if<PictureData>(&object.data))
    return picture->table != 0 || picture->field != 0;
  return false;
}

// Groups are entered through ListHasLinkedObjects, which calls back here with the members, so
// nesting of any depth is covered.
bool HasLinkedObjects(const ObjectRefs& objects) {
  return std::ranges::any_of(objects, [](const DrawObject* object) {
    if (IsFieldLinked(*object)) return true;
    const auto* group = std::get_if<GroupData>(&object->data);
    return group && ListHasLinkedObjects(group->members);
  });
}

// Appends four bytes per pair and nothing for an unlinked object. Pairs are not merged: a field
// shown by two runs is listed twice, and a run with a table below 1 adds two pairs, 8 bytes.
void FieldsOf(const DrawObject& object, ByteWriter& out) {
  if (const auto* text = std::get_if<TextData>(&object.data)) {
    for (const FieldTextRecord& run : text->links) {
      if (run.table < 1) {
        // A run that names no table stands for the record's number and the table's name.
        out.I16(-3), out.I16(0), out.I16(-2), out.I16(0);
      } else {
        out.I16(run.table), out.I16(run.field);
      }
    }
  } else if (const auto* picture = std::get_if<PictureData>(&object.data)) {
    if (picture->table != 0 || picture->field != 0)
      out.I16(picture->table), out.I16(picture->field);
  } else if (const auto* group = std::get_if<GroupData>(&object.data)) {
    for (const auto& member : group->members) FieldsOf(*member, out);
  }
}

void KeysOf(const DrawObject& object, ByteOrder order, ByteWriter& out) {
  if (object.link && !object.link->name.View().empty()) {
    // The link holds the key as far as its name goes: the data kind in the id's place.
    PublishedItemKey key{.id = int32_t(object.link->dataKind),
                         .name = object.link->name.View().substr(0, 31)};
    out.Append(EncodePublishedItemKey(key, order));
  }
  // A group can have a link of its own, so its key comes first and those of its members follow.
  if (const auto* group = std::get_if<GroupData>(&object.data))
    for (const auto& member : group->members) KeysOf(*member, order, out);
}

Bytes FieldsOfRefs(const ObjectRefs& objects, ByteOrder order) {
  ByteWriter out(order);
  for (const DrawObject* object : objects) FieldsOf(*object, out);
  return out.Finish();
}

int32_t CurrentArea(const ChartArea& area) {
  return gChart && gChart->currentArea ? gChart->currentArea->id : area.id;
}

// A group counts as changed when a member at any depth is, even if its own flag is clear.
bool AnyChanged(const ObjectRefs& objects) {
  return std::ranges::any_of(objects, [](const DrawObject* object) {
    if (object->Has(kObjectChanged)) return true;
    const auto* group = std::get_if<GroupData>(&object->data);
    return group && AnyChanged(Refs(group->members));
  });
}

}  // namespace

Bytes EncodePublishedItemKey(const PublishedItemKey& key, ByteOrder order) {
  ByteWriter out(order);
  out.I32(key.id);
  // The id takes 4 of the 36 bytes, which leaves 32 for the name field.
  out.PTextField(key.name.View(), kPublishedItemKeySize - 4);
  return out.Finish();
}

PublishedItem& NewPublishedItem(ChartArea& area) {
  PublishedItem item;
  // Ids 2 and 5 give 6: gaps are not filled, but the number of a removed last item is given out
  // again.
  for (const PublishedItem& other : area.publishedItems) item.id = std::max(item.id, other.id);
  ++item.id;
  area.publishedItems.push_back(std::move(item));
  return area.publishedItems.back();
}

void SetPublishedItemName(PublishedItem& item, std::string_view name) {
  // Names that differ only after the 31st character become equal here; the items' ids still tell
  // them apart.
  item.name = name.substr(0, 31);
}

size_t PublishedItemSize(const PublishedItem& item) {
  return kPublishedItemFixedSize + item.name.View().size();
}

PublishedItemKey GetPublishedItemKey(const PublishedItem& item) {
  return {.id = item.id, .name = item.name};
}

void AddPublishedItem(ChartArea& area, PublishedItem item) {
  area.publishedItems.push_back(std::move(item));
}

void RemovePublishedItem(ChartArea& area, const PublishedItem& item) {
  // Compares addresses, so the argument has to be the element in the area's own list; a copy with
  // the same id and name removes nothing. The caller's reference must not be used afterwards.
  std::erase_if(area.publishedItems, [&](const PublishedItem& each) { return &each == &item; });
}

void DisposePublishedItems(ChartArea& area) { area.publishedItems.clear(); }

PublishedItem* FindPublishedItem(ChartArea* area, const PublishedItemKey& key) {
  if (!area) return nullptr;
  const auto at = std::ranges::find_if(area->publishedItems, [&](const PublishedItem& item) {
    // Both parts have to match, so a key taken before the item was renamed no longer finds it.
    return item.id == key.id && item.name.View() == key.name.View();
  });
  return at == area->publishedItems.end() ? nullptr : &*at;
}

bool ListHasLinkedObjects(const ObjectList& list) { return HasLinkedObjects(Refs(list)); }

Bytes ListFieldsOfLinks(const ObjectList& list, ByteOrder order) {
  return FieldsOfRefs(Refs(list), order);
}

Bytes CollectLinkedItemKeys(std::span<const DrawObject* const> objects, ByteOrder order) {
  ByteWriter out(order);
  for (const DrawObject* object : objects) KeysOf(*object, order, out);
  return out.Finish();
}

Error SendPublishedItemUpdate(ChartArea& area, int16_t table, int16_t field, int32_t reference,
                              std::string_view fileName, const PublishedItem& item) {
  // Reads the item's ids as they stand now, so a caller that drops objects has to shorten the list
  // before this call.
  const ObjectRefs objects = ItemObjects(area, item);
  const Bytes links = HasLinkedObjects(objects) ? FieldsOfRefs(objects, kNativeOrder) : Bytes();
  const Bytes keys = CollectLinkedItemKeys(objects, kNativeOrder);
  return HostPublishItem(GetPublishedItemKey(item), {.table = table,
                                                     .field = field,
                                                     .reference = reference,
                                                     .fileName = fileName,
                                                     .fieldLinks = links,
                                                     .itemKeys = keys});
}

void RefreshPublishedItems(ChartArea& area, int16_t table, int16_t field) {
  for (const PublishedItem& item : area.publishedItems) {
    const Bytes links = FieldsOfRefs(ItemObjects(area, item), kNativeOrder);
    bool uses = false;
    ByteReader reader(links, kNativeOrder);
    // Reads the pairs in the order FieldsOf wrote them, table before field, and stops at the first
    // match, so an item with several links to the field is sent once. With links (3,1) and (3,2),
    // a change of table 3, field 2 matches on the second round.
    while (reader.Remaining() >= 4 && !uses) {
      const int16_t t = reader.I16(), f = reader.I16();
      uses = t == table && f == field;
    }
    if (uses) IgnoreError(SendPublishedItemUpdate(area, table, field, 0, {}, item));
  }
}

// Sends every item without looking at its links, with table and field 0.
void RefreshPublishedItemsForFile(ChartArea& area, int32_t reference, std::string_view fileName) {
  for (const PublishedItem& item : area.publishedItems)
    IgnoreError(SendPublishedItemUpdate(area, 0, 0, reference, fileName, item));
}

void AnnouncePublishedItems(ChartArea& area, bool attach) {
  const int32_t current = CurrentArea(area);
  for (const PublishedItem& item : area.publishedItems)
    IgnoreError(HostAttachItem(attach, GetPublishedItemKey(item), current));
}

void WithdrawPublishedItems(ChartArea& area) {
  for (const PublishedItem& item : area.publishedItems)
    IgnoreError(HostItemChanged(GetPublishedItemKey(item)));
}

// No copy of the old id lists is saved, so savedObjectIds stays as it was.
void PurgeRemovedFromPublishedItems(ChartArea& area) {
  UnlinkRemovedFromPublishedItems(area, false);
}

void NoteChangedPublishedItems(ChartArea& area) {
  for (PublishedItem& item : area.publishedItems) {
    if (!AnyChanged(ItemObjects(area, item))) continue;
    item.changed = true;
    area.publishedItemsChanged = true;
  }
  // The flags are cleared in a second pass because two items can list the same object; clearing
  // them in the first loop would hide the change from the later item.
  for (PublishedItem& item : area.publishedItems)
    for (const int32_t id : item.objectIds)
      if (DrawObject* object = FindObjectById(area.objects, true, id))
        SetObjectChangedFlag(*object, false);
}

void NotifyChangedPublishedItems(ChartArea& area) {
  for (PublishedItem& item : area.publishedItems) {
    if (!item.changed) continue;
    // The mark goes whatever the host answers, so a failed notice is not sent again by the next
    // call.
    item.changed = false;
    IgnoreError(HostItemChanged(GetPublishedItemKey(item)));
  }
  area.publishedItemsChanged = false;
}

void WithdrawEmptyPublishedItems(ChartArea& area) {
  const int32_t current = CurrentArea(area);
  // The keys are kept because the host is called only after the items have left the list.
  std::vector<PublishedItemKey> gone;
  std::erase_if(area.publishedItems, [&](const PublishedItem& item) {
    if (!item.objectIds.empty()) return false;
    gone.push_back(GetPublishedItemKey(item));
    return true;
  });
  for (const PublishedItemKey& key : gone) {
    IgnoreError(HostItemChanged(key));
    IgnoreError(HostAttachItem(false, key, current));
    IgnoreError(HostWithdrawItem(key));
  }
}

}  // namespace zq

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "chart/chart_area.h"
#include "chart/host/host_services.h"
#include "platform/memory/bytes.h"

// The area's published items: the chain kept in the area, the key by which the host names an
// item, and what the host is told when items are published, change, go or are attached.

namespace zq {

inline constexpr size_t kPublishedItemKeySize = 36;
inline constexpr size_t kPublishedItemFixedSize = 19;  // the record without its name
// The table number of an update sent because objects left an item (-32000 as 16 bits).
inline constexpr int16_t kRemovedObjectsTable = int16_t(33536);

Bytes EncodePublishedItemKey(const PublishedItemKey& key, ByteOrder order);

// An item with an empty name and no objects, its id one above the area's largest. The reference
// holds until the area's items next change.
PublishedItem& NewPublishedItem(ChartArea& area);
void SetPublishedItemName(PublishedItem& item, std::string_view name);
// The record's size in the area: 19 bytes and the name.
size_t PublishedItemSize(const PublishedItem& item);
PublishedItemKey GetPublishedItemKey(const PublishedItem& item);
void AddPublishedItem(ChartArea& area, PublishedItem item);
void RemovePublishedItem(ChartArea& area, const PublishedItem& item);
void DisposePublishedItems(ChartArea& area);
// The item of the key's id whose name has the same length and characters; none when the area
// is missing or holds no such item.
PublishedItem* FindPublishedItem(ChartArea* area, const PublishedItemKey& key);

// True when the list holds a field-linked text or picture, or a group with one.
bool ListHasLinkedObjects(const ObjectList& list);
// The (table, field) pairs of the list's field links, in list order with groups entered.
Bytes ListFieldsOfLinks(const ObjectList& list, ByteOrder order);
// The keys of the published items that the objects show, in their order with groups entered.
Bytes CollectLinkedItemKeys(std::span<const DrawObject* const> objects, ByteOrder order);

// Publishes the item with its data (service 52); a file name marks an update from a document.
[[nodiscard]] Error SendPublishedItemUpdate(ChartArea& area, int16_t table, int16_t field,
                                            int32_t reference, std::string_view fileName,
                                            const PublishedItem& item);
void RefreshPublishedItems(ChartArea& area, int16_t table, int16_t field);
void RefreshPublishedItemsForFile(ChartArea& area, int32_t reference, std::string_view fileName);
// 59 for every item when attaching, 63 when detaching, with the current area.
void AnnouncePublishedItems(ChartArea& area, bool attach);
// 54 for every item.
void WithdrawPublishedItems(ChartArea& area);
// Drops the objects marked for removal from every item; an item that lost some is published
// again.
void PurgeRemovedFromPublishedItems(ChartArea& area);
// Marks the items holding an object changed since the last publishing, then clears the objects'
// changed flags.
void NoteChangedPublishedItems(ChartArea& area);
// 54 for every item marked changed; the marks go.
void NotifyChangedPublishedItems(ChartArea& area);
// Items left without objects go; the host hears 54, 63 and 53 for each.
void WithdrawEmptyPublishedItems(ChartArea& area);

}  // namespace zq

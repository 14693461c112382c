#pragma once

// Choice lists: hierarchical lists that the structure file keeps by name. One table, 'LEZQ' 0, has
// the names and ids, and each list is a 'List' resource. Every change is written at once.

#include "forms/lists/list_object.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resource_id.h"
#include "platform/system/error.h"
#include "platform/system/four_cc.h"

namespace zq {

inline constexpr FourCC kChoiceListType = "List"_cc;
inline constexpr FourCC kEnumerationType = "ENZQ"_cc;
inline constexpr ResourceId kUnknownChoiceList = -1;

// Entries count from 1, and 0 is none. A name may hold the wildcard.
int FindChoiceListById(ResourceId id);
int FindChoiceListByName(std::string_view name);
ResourceId ChoiceListIdByName(std::string_view name);
// Nothing here calls this: no routine or dialog here lists the stored lists by place.
Str31 ChoiceListName(int index);

struct StoredChoiceList {
  ResourceId id = 0;
  Str80 name{};
  RawHandle data{};  // the resource; nil when there is none
};
// Nothing here calls this: no routine or dialog here lists the stored lists by place.
StoredChoiceList ChoiceListAt(int index);
// By the name, or by the id when the name is empty. The second also looks in the layer's chain.
// Nothing here calls this: saving a list by name needs only its id, from ChoiceListIdByName.
StoredChoiceList ChoiceListEntry(std::string_view name, ResourceId id = 0);
// Nothing here calls this: no routine here looks a list up among the resources themselves.
StoredChoiceList ChoiceListResource(std::string_view name, ResourceId id = 0);

// Adds an entry with its resource and gives the id, which is another if `id` is none or is taken.
Result<ResourceId> SaveChoiceList(ByteSpan data, std::string_view name, ResourceId id = 0,
                                  FourCC type = kChoiceListType);
Error DeleteChoiceList(ResourceId id);
Error RenameChoiceList(std::string_view name, ResourceId id);
// Writes a resource that was changed in place.
// Nothing here calls this: no routine here stores a list's resource apart from writing the list.
Error StoreChoiceListData(RawHandle resource);

// A list that is missing leaves `list` empty; one that is cut short or damaged keeps the items
// before the damage, with the error. The settings say whether it is editable.
enum class ListSettings : bool { kSkip, kLoad };
Error LoadChoiceListIntoList(ResourceId id, ListObject& list, ListSettings settings);
Error WriteChoiceList(ResourceId id, const ListObject& list);
// What a stored list holds, in the stream's byte order: its settings, then its items. BLOBs hold
// lists in the same form.
Error ReadListSettingsAndItems(ByteReader& stream, ListObject& list, ListSettings settings);
Error WriteListSettingsAndItems(ByteWriter& stream, const ListObject& list);

// One chain with all its descendants. Deeper trees are neither read nor written.
inline constexpr int kMaxChoiceListDepth = 256;
// Appends to `chain`; what was read before an error stays there.
Error ReadChoiceListItems(ByteReader& stream, ListItemChain& chain);
Error WriteChoiceListItems(ByteWriter& stream, const ListItemChain& chain);

}  // namespace zq

#pragma once

// The tree that a list shows.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "forms/lists/icon_ref.h"
#include "platform/system/id_registry.h"
#include "platform/text/pstring.h"

namespace zq {

struct ListItem;
struct ListObject;

// Siblings, in their order. The rows of a list share its items, so that one that has been deleted,
// even through a sublist, lasts until the rows are built again.
using ListItemPtr = std::shared_ptr<ListItem>;
using ListItemChain = std::vector<ListItemPtr>;

// Draws a row in place of its icon, text and badge. The row is erased and clipped, the font is set
// and the pen stands where the text would start. The list highlights the row afterwards.
using ListDrawProc =
    std::function<void(const ListObject& list, const ListItem& item, int row, const Rect& rect)>;

struct ListItem {
  // Those of the sublist if there is one, else `ownChildren`.
  ListItemChain& Children();
  const ListItemChain& Children() const { return const_cast<ListItem*>(this)->Children(); }
  bool HasChildren() const { return !Children().empty(); }

  Str255 text{};
  // These three mean what the list's owner makes of them.
  uint16_t kind = 0;
  int32_t id = 0;
  int32_t reference = 0;

  int16_t badge = 0;  // drawn at the right edge: a number, or minus the code of a character
  IconRef icon = 0;
  uint8_t style = 0;           // the face of the text
  bool enabled = false;        // may be chosen: enables the default button
  bool optionEnabled = false;  // enables the option button
  bool editable = false;
  bool expanded = false;
  ListDrawProc drawProc{};

  ListItemChain ownChildren{};
  ObjectId sublist = 0;  // set by AttachSublist
};

// Each search goes depth first, an item before its children, and gives null when it finds nothing.
using ListItemTest = std::function<bool(const ListItem&)>;
ListItem* FindItemInChain(const ListItemChain& chain, const ListItemTest& test);
ListItem* FindItemByReference(const ListItemChain& chain, int32_t reference);
inline constexpr uint16_t kAnyListItemKind = 32792;
ListItem* FindItemById(const ListItemChain& chain, int32_t id, uint16_t kind);
// The same, and the top-level item under which it was found is expanded.
// Nothing here calls this: no list here is searched by id to open the item's parent.
ListItem* RevealItemById(const ListItemChain& chain, int32_t id, uint16_t kind);

// Where an item stands in a tree; `chain` is null when it is not there.
struct ListItemPlace {
  ListItemChain* chain = nullptr;
  size_t index = 0;
  std::vector<ListItem*> ancestors{};  // from the parent upward
};
ListItemPlace LocateItem(ListItemChain& chain, const ListItem& item);
// Nothing here calls this: lists find an item's place with its parents through LocateItem.
ListItem* FindPreviousSibling(ListItemChain& chain, const ListItem& item);

// True when that changed any of them.
bool ExpandAncestors(const ListItemPlace& place);
void CollapseItemTree(ListItem& item);

// After these the caller marks the list dirty. False when the item is not there.
// Nothing here calls this: RemoveListItem takes an item out through DeleteListItem.
bool RemoveItemFromChain(ListItemChain& chain, const ListItem& item);
// By text, at every level. Equal texts keep their order.
enum class ListOrder : bool { kDescending, kAscending };
void SortListItems(ListItemChain& chain, ListOrder order);

// A deep copy, in which the items of sublists have become plain children.
ListItemChain CopyItemChain(const ListItemChain& chain);

}  // namespace zq

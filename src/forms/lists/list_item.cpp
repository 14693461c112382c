/*
 * Searches, changes, sorts and copies the tree of items behind a list. The recursive functions
 * descend through Children(), so the items of an attached sublist are treated like an item's own
 * children, and a change to them is a change to that other list. The searches return plain
 * pointers, which are good only while some chain or row still holds the item.
 */
#include "forms/lists/list_item.h"

#include <algorithm>

#include "forms/lists/list_object.h"
#include "foundation/text/text_compare.h"

namespace zq {

ListItemChain& ListItem::Children() {
  ListObject* list = sublist ? FindList(sublist) : nullptr;
  // If the sublist's id no longer finds a list, the item falls back on its own children.
  return list ? list->items : ownChildren;
}

ListItem* FindItemInChain(const ListItemChain& chain, const ListItemTest& test) {
  for (const ListItemPtr& item : chain) {
    if (test(*item)) return item.get();
    if (ListItem* found = FindItemInChain(item->Children(), test)) return found;
  }
  return nullptr;
}

ListItem* FindItemByReference(const ListItemChain& chain, int32_t reference) {
  return FindItemInChain(chain, [&](const ListItem& item) { return item.reference == reference; });
}

ListItem* FindItemById(const ListItemChain& chain, int32_t id, uint16_t kind) {
  return FindItemInChain(chain, [&](const ListItem& item) {
    return item.id == id && (kind == kAnyListItemKind || item.kind == kind);
  });
}

ListItem* RevealItemById(const ListItemChain& chain, int32_t id, uint16_t kind) {
  for (const ListItemPtr& top : chain) {
    // A chain of this one item confines the search to its branch, which tells under which
    // top-level item the match lies.
    ListItem* found = FindItemById({top}, id, kind);
    if (!found) continue;
    // Only the top-level item is expanded; parents farther down stay as they were.
    if (found != top.get()) top->expanded = true;
    return found;
  }
  return nullptr;
}

ListItemPlace LocateItem(ListItemChain& chain, const ListItem& item) {
  for (size_t index = 0; index < chain.size(); ++index) {
    if (chain[index].get() == &item) return {&chain, index};
    ListItemPlace place = LocateItem(chain[index]->Children(), item);
    if (!place.chain) continue;
    // Added as the recursion returns, so the direct parent comes first and the top-level item
    // last.
    place.ancestors.push_back(chain[index].get());
    return place;
  }
  return {};
}

ListItem* FindPreviousSibling(ListItemChain& chain, const ListItem& item) {
  const ListItemPlace place = LocateItem(chain, item);
  // Index 0 stands both for a first sibling and for an item that was not found, and either gives
  // null.
  return place.index > 0 ? (*place.chain)[place.index - 1].get() : nullptr;
}

bool ExpandAncestors(const ListItemPlace& place) {
  bool changed = false;
  // The |= evaluates its right side in any case, so the ancestors after the first change are
  // expanded too.
  for (ListItem* ancestor : place.ancestors) changed |= !std::exchange(ancestor->expanded, true);
  return changed;
}

void CollapseItemTree(ListItem& item) {
  item.expanded = false;
  for (const ListItemPtr& child : item.Children()) CollapseItemTree(*child);
}

bool RemoveItemFromChain(ListItemChain& chain, const ListItem& item) {
  const ListItemPlace place = LocateItem(chain, item);
  if (place.chain) place.chain->erase(place.chain->begin() + place.index);
  return place.chain != nullptr;
}

void SortListItems(ListItemChain& chain, ListOrder order) {
  const TextOrder first = order == ListOrder::kAscending ? TextOrder::kBefore : TextOrder::kAfter;
  std::stable_sort(chain.begin(), chain.end(), [&](const ListItemPtr& a, const ListItemPtr& b) {
    // Equal texts match neither order, which gives stable_sort the strict comparison it needs.
    return CompareTextByCollation(a->text, b->text) == first;
  });
  for (const ListItemPtr& item : chain) {
    SortListItems(item->Children(), order);
    // The sort has reordered another list's own items, so that list needs its rows rebuilt as
    // well.
    if (ListObject* sublist = FindList(item->sublist)) MarkListDirty(*sublist);
  }
}

ListItemChain CopyItemChain(const ListItemChain& chain) {
  ListItemChain copies;
  for (const ListItemPtr& item : chain) {
    ListItem& copy = *copies.emplace_back(std::make_shared<ListItem>(*item));
    // Copying the item also copied its link to the sublist and its pointers to the original
    // children. Both are replaced, or changes to the copy would reach the original tree.
    copy.sublist = 0;
    copy.ownChildren = CopyItemChain(item->Children());
  }
  return copies;
}

}  // namespace zq

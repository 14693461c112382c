// The rows of a list, which flatten the expanded part of its tree, and the selection among them.

#include <algorithm>

#include "forms/lists/list_scrolling.h"
#include "foundation/text/text_compare.h"

namespace zq {
namespace {

// Adds each item, then the rows of its children, before the next sibling. For an expanded A with
// children B and C, followed by D, the rows are 1 to 4: A has first child 2 and next sibling 4, B
// has next sibling 3, and D has previous row 1.
void AppendRows(ListObject& list, const ListItemChain& chain, int parentRow, int level) {
  const bool anyChildren = std::any_of(chain.begin(), chain.end(),
                                       [](const ListItemPtr& item) { return item->HasChildren(); });
  list.hierarchical |= anyChildren;
  int previousRow = parentRow;
  for (const ListItemPtr& item : chain) {
    if (list.RowCount() == kMaxListRows) return;
    list.rows.push_back({.item = item,
                         .level = level,
                         .parentRow = parentRow,
                         .previousRow = previousRow,
                         .showNodeIcon = anyChildren});
    const int row = list.RowCount();
    // Equal only for the first of the siblings, which the parent then links to. Earlier rows are
    // reached by index because push_back can move them.
    if (previousRow != parentRow) {
      list.rows[previousRow - 1].nextSiblingRow = row;
    } else if (parentRow != 0) {
      list.rows[parentRow - 1].firstChildRow = row;
    }
    previousRow = row;

    if (const ListObject* sublist = FindList(item->sublist)) {
      // Noted for collapsed items too, so a change there also leads to a rebuild.
      list.sublistsSeen.emplace_back(item->sublist, sublist->changeCount);
    } else {
      item->sublist = 0;
    }
    if (item->expanded || !list.scrolling) AppendRows(list, item->Children(), row, level + 1);
  }
}

bool HasChangedSublist(const ListObject& list) {
  return std::any_of(list.sublistsSeen.begin(), list.sublistsSeen.end(), [](const auto& seen) {
    const ListObject* sublist = FindList(seen.first);
    return !sublist || sublist->changeCount != seen.second;
  });
}

}  // namespace

void RebuildListRows(ListObject& list) {
  if (!list.keepEditOpen()) EndListItemEdit(list);
  list.rows.clear();
  list.sublistsSeen.clear();
  list.hierarchical = false;
  AppendRows(list, list.items, 0, 0);
  list.marks.Remove(ListMark::kDirty);
  ++list.rebuildCount;
  // Last, as the range depends on the row count. `selectedRow` is not adjusted and can be past the
  // end afterwards.
  SetListScrollRange(list);
}

bool RefreshListRows(ListObject& list) {
  if (!list.dirty() && !HasChangedSublist(list)) return false;
  RebuildListRows(list);
  return true;
}

ListItem* CurrentListItem(ListObject& list) {
  RefreshListRows(list);
  return list.ItemAt(list.selectedRow);
}

ListItem* NextListItem(ListObject& list) {
  if (!CurrentListItem(list)) return nullptr;
  return list.ItemAt(std::min(list.selectedRow + 1, list.RowCount()));
}

int FindItemRow(ListObject& list, const ListItem& item) {
  RefreshListRows(list);
  // Compared by address. An item in a collapsed branch has no row and gives 0; one shown in
  // several places gives the first.
  for (int row = 1; row <= list.RowCount(); ++row) {
    if (list.ItemAt(row) == &item) return row;
  }
  return 0;
}

bool SelectListItem(ListObject& list, const ListItem& item, ExpandItem expand,
                    std::optional<uint32_t> scrollKey) {
  const ListItemPlace place = LocateItem(list.items, item);
  if (!place.chain) return false;
  // The rows built so far may lack the item; marking the list makes FindItemRow build them with
  // it.
  if (ExpandAncestors(place)) MarkListDirty(list);
  if (expand == ExpandItem::kYes && item.HasChildren()) {
    (*place.chain)[place.index]->expanded = true;
    MarkListDirty(list);
  }
  if (!list.keepEditOpen()) EndListItemEdit(list);
  if (const int row = FindItemRow(list, item)) list.selectedRow = row;
  // A call without a key is not held back, and it clears the stored one, so key 7 scrolls again
  // after it.
  if (!scrollKey || scrollKey != list.scrollKey) CentreSelectedListRow(list);
  list.scrollKey = scrollKey;
  return true;
}

bool SelectListItemByText(ListObject& list, std::string_view text, ExpandItem expand) {
  const ListItem* found = FindListItem(list, [&](const ListItem& item) {
    return CompareTextWildcard(text, item.text) == TextOrder::kEqual;
  });
  return found && SelectListItem(list, *found, expand);
}

bool SelectListItemById(ListObject& list, int32_t id, uint16_t kind, const ListItem* hint,
                        ExpandItem expand) {
  // The hint is selected even if its id or kind differs; a match found afterwards takes its place,
  // and without one the hint stays selected and the result is true.
  const bool hintSelected = hint && SelectListItem(list, *hint, expand);
  if (hintSelected && hint->id == id && hint->kind == kind) return true;
  const ListItem* found = FindListItemById(list, id, kind);
  return (found && SelectListItem(list, *found, expand)) || hintSelected;
}

}  // namespace zq

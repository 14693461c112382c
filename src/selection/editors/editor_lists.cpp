/*
 * Finds, moves, removes and numbers the entries of a list. Rows are derived from the tree of
 * items, so the functions that take a row or a position refresh the rows first. The numbering
 * lives in the badges of the items, where 0 means not chosen.
 */
#include "selection/editors/editor_lists.h"

#include "forms/lists/list_drawing.h"

namespace zq {
namespace {

template <class Visitor>
void ForEachNumberedItem(const ListItemChain& chain, const Visitor& visit) {
  for (const ListItemPtr& item : chain) {
    if (item->badge > 0) visit(*item);
    ForEachNumberedItem(item->Children(), visit);
  }
}

bool LiesWithin(const ListItem& item, const ListItem& tree) {
  return &item == &tree ||
         FindItemInChain(tree.Children(), [&](const ListItem& each) { return &each == &item; });
}

}  // namespace

std::optional<ListRowPlace> ListRowAtPoint(ListObject& list, int v) {
  RefreshListRows(list);
  const int row = ListRowAt(list, v);
  if (v < list.contentRect.top || !list.HasRow(row)) return std::nullopt;
  Rect rect = ListRowRect(list, row);
  rect.left += list.Row(row).level * kListIndent;
  return ListRowPlace{row, rect};
}

bool MoveListRow(ListObject& list, int from, int to) {
  RefreshListRows(list);
  if (!list.HasRow(from)) return false;
  // A shared pointer of its own keeps the item alive after DeleteListItem takes it out of the
  // tree.
  const ListItemPtr item = list.Row(from).item;
  if (to == kMoveRowAway) {
    RemoveListItem(list, *item);
    return true;
  }
  const ListItem* next = list.ItemAt(to);
  // An item cannot go before itself or its own descendants, which would be deleted along with it.
  if (next ? LiesWithin(*next, *item) : to != kMoveRowToEnd) return false;
  DeleteListItem(list, *item);
  const ListItem* moved =
      next ? InsertListItemBefore(list, *next, *item) : AddListItem(list, *item);
  if (moved) SelectListItem(list, *moved);
  return false;
}

void RemoveListRow(ListObject& list, int row) { MoveListRow(list, row, kMoveRowAway); }

ListItemChain ResetListKeepingItems(ListObject& list) {
  ListItemChain items = std::move(list.items);
  InitListObject(list);
  return items;
}

int CountNumberedRows(const ListObject& list) {
  int count = 0;
  ForEachNumberedItem(list.items, [&](const ListItem&) { ++count; });
  return count;
}

void ClearRowNumbers(ListObject& list) {
  ForEachNumberedItem(list.items, [](ListItem& item) { item.badge = 0; });
  MarkListDirty(list);
}

void ToggleRowNumber(ListObject& list) {
  ListItem* selected = CurrentListItem(list);
  if (!selected) return;
  if (const int number = std::exchange(selected->badge, 0); number > 0) {
    // With badges 1, 2, 3, taking away 2 turns 3 into 2 and leaves 1.
    ForEachNumberedItem(list.items, [&](ListItem& item) { item.badge -= item.badge > number; });
  } else {
    selected->badge = static_cast<int16_t>(CountNumberedRows(list) + 1);
  }
  MarkListDirty(list);
}

bool PointInMaskedRect(Point point, const Rect& rect, ByteSpan mask) {
  if (!rect.Contains(point)) return false;
  const Point at = point - rect.TopLeft();
  // A width of 12 takes 2 bytes a row, so h 9, v 3 is byte 3 * 2 + 1 = 7, bit 0x40.
  const size_t byte = size_t(at.v) * ((rect.Width() + 7) / 8) + at.h / 8;
  return byte < mask.size() && (mask[byte] & 0x80 >> at.h % 8) != 0;
}

}  // namespace zq

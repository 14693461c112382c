// A list's life, and the changes to its tree.

#include "forms/lists/list_object.h"

#include <cassert>

#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// A sublist that several items share is found only the first time.
void DisposeSublistsOf(const ListItemChain& chain) {
  for (const ListItemPtr& item : chain) {
    // Children first: disposing of the sublist empties it, and the sublists further down could no
    // longer be reached from here.
    DisposeSublistsOf(item->Children());
    if (ListObject* sublist = FindList(item->sublist)) DisposeListObject(*sublist);
  }
}

// Whether the chain is the item's children, or those of one of its descendants.
bool LeadsTo(const ListItem& item, const ListItemChain& chain) {
  const auto holdsChain = [&](const ListItem& each) { return &each.Children() == &chain; };
  return holdsChain(item) || FindItemInChain(item.Children(), holdsChain);
}

// A change may lie within a sublist, which can be on show elsewhere too.
void MarkChangedUnder(ListObject& list, const std::vector<ListItem*>& ancestors) {
  MarkListDirty(list);
  for (const ListItem* ancestor : ancestors) {
    if (ListObject* sublist = FindList(ancestor->sublist)) MarkListDirty(*sublist);
  }
}

ListItem* LinkItem(ListObject& list, const ListItemPlace& place, ListItem item) {
  // An item placed under itself would make the tree endless for the recursive walks, so this is
  // refused before anything is marked.
  if (!place.chain || LeadsTo(item, *place.chain)) return nullptr;
  MarkChangedUnder(list, place.ancestors);
  const auto at = place.chain->begin() + place.index;
  return place.chain->insert(at, NewListItem(list, std::move(item)))->get();
}

void SetListActive(ListObject& list, bool active) {
  list.active = active;
  if (list.scrolling) TbxHiliteControl(list.scrollBar, active ? kNoPart : kControlInactive);
  TbxInvalRect(list.contentRect);
}

}  // namespace

ListObject* FindList(ObjectId id) {
  // The id stays registered for as long as the object exists, so the phase has to tell a disposed
  // list apart.
  ListObject* list = FindById<ListObject>(id);
  return list && !list->disposed() ? list : nullptr;
}

void ListState::EnterPhase(ListPhase next) {
  switch (next) {
    case ListPhase::kMade: break;
    case ListPhase::kSetUp:
      assert(phase != ListPhase::kDisposed);
      assert(scrolling || scrollBar == nullptr);  // a pop-up list has no scroll bar
      break;
    case ListPhase::kDisposed: assert(items.empty() && rows.empty() && !editRecord); break;
  }
  phase = next;
}

void InitListObject(ListObject& list, bool centreOnSetup) {
  // Assigns the state alone, so the id is kept. The change count goes on rather than starting at
  // 0: a list that saw this one at 5 now finds 6 and rebuilds its rows.
  static_cast<ListState&>(list) = {.changeCount = list.changeCount + 1};
  list.marks.Set(ListMark::kCentreOnSetup, centreOnSetup);
}

void DisposeListObject(ListObject& list) {
  if (list.disposed()) return;
  ClearListItems(list);
  list.EnterPhase(ListPhase::kDisposed);
}

void ClearListItems(ListObject& list) {
  // Ending the edit stores its text, so this comes before the items go.
  EndListItemEdit(list);
  if (!list.independentSublists) DisposeSublistsOf(list.items);
  list.items.clear();
  list.rows.clear();
  // Otherwise a selection with the old key would not scroll in the new contents.
  list.scrollKey.reset();
  MarkListDirty(list);
}

bool ClaimListOwner(ListObject& list, const FormObjectRecord& owner) {
  if (list.disposed() || (list.owner && list.owner != &owner)) return false;
  list.owner = &owner;
  return true;
}

void ActivateList(ListObject& list) { SetListActive(list, true); }
void DeactivateList(ListObject& list) { SetListActive(list, false); }

// The mark serves this list's own refresh; the count tells lists that show this one as a sublist,
// which compare it with the count they saw.
void MarkListDirty(ListObject& list) {
  list.marks.Add(ListMark::kDirty);
  ++list.changeCount;
}

ListItemPtr NewListItem(ListObject& list, ListItem item) {
  MarkListDirty(list);
  SetListItemText(list, item, item.text);
  return std::make_shared<ListItem>(std::move(item));
}

ListItem* AddListItem(ListObject& list, ListItem item, ListItem* parent) {
  if (!parent) return LinkItem(list, {&list.items, list.items.size()}, std::move(item));
  ListItemChain& chain = parent->Children();
  // With the parent as ancestor, the sublist whose chain grows is marked too, if there is one.
  return LinkItem(list, {&chain, chain.size(), {parent}}, std::move(item));
}

ListItem* InsertListItemBefore(ListObject& list, const ListItem& existing, ListItem item) {
  return LinkItem(list, LocateItem(list.items, existing), std::move(item));
}

void SetListItemText(ListObject& list, ListItem& item, std::string_view text) {
  item.text = Str255(text.substr(0, list.textLimit));
}

bool AttachSublist(ListObject& list, ListItem& item, ListObject& sublist) {
  // A sublist that contains the item would become its own descendant.
  if (sublist.disposed() || LocateItem(sublist.items, item).chain) return false;
  item.ownChildren.clear();
  // By id, so that a sublist disposed of later is simply not found; AppendRows then sets this to
  // 0.
  item.sublist = sublist.id;
  MarkChangedUnder(list, LocateItem(list.items, item).ancestors);
  return true;
}

void DeleteListItem(ListObject& list, const ListItem& item, Sublists sublists) {
  const ListItemPlace place = LocateItem(list.items, item);
  if (!place.chain) return;
  // Keeps the item alive after the erase: `item` refers to it, and its sublists may still have to
  // be disposed of.
  const ListItemPtr removed = (*place.chain)[place.index];
  place.chain->erase(place.chain->begin() + place.index);
  MarkChangedUnder(list, place.ancestors);
  if (sublists == Sublists::kDispose) DisposeSublistsOf({removed});
}

void RemoveListItem(ListObject& list, const ListItem& item) {
  DeleteListItem(list, item);
  RebuildListRows(list);
  // The selection keeps its row number unless that is past the end: when the last of 5 rows goes,
  // row 5 becomes 4.
  list.selectedRow = std::min(list.selectedRow, list.RowCount());
}

void RemoveSelectedListItem(ListObject& list) {
  if (const ListItem* item = CurrentListItem(list)) RemoveListItem(list, *item);
}

void SortList(ListObject& list, ListOrder order) {
  // Stores the typed text first, so that it takes part in the sort.
  EndListItemEdit(list);
  const ListItemPtr selected =
      list.HasRow(list.selectedRow) ? list.Row(list.selectedRow).item : nullptr;
  SortListItems(list.items, order);
  MarkListDirty(list);
  // Finding the item's new row also rebuilds the rows; with no selection they wait for the next
  // refresh.
  if (selected) SelectListItem(list, *selected);
}

void CopyListItems(const ListObject& source, ListObject& destination) {
  if (source.disposed() || destination.disposed()) return;
  // First, because the source may be the destination or one of its sublists.
  ListItemChain copies = CopyItemChain(source.items);
  ClearListItems(destination);
  // ClearListItems has marked the list dirty, so its rows follow at the next refresh.
  destination.items = std::move(copies);
}

ListItem* FindListItem(ListObject& list, const ListItemTest& test) {
  return FindItemInChain(list.items, test);
}

ListItem* FindListItemByRef(ListObject& list, int32_t reference) {
  return reference == 0 ? LastTopLevelItem(list) : FindItemByReference(list.items, reference);
}

ListItem* FindListItemById(ListObject& list, int32_t id, uint16_t kind) {
  return FindItemById(list.items, id, kind);
}

ListItem* FindListItemByKind(ListObject& list, uint16_t kind) {
  return FindListItem(list, [&](const ListItem& item) { return item.kind == kind; });
}

ListItem* LastTopLevelItem(ListObject& list) {
  return list.items.empty() ? nullptr : list.items.back().get();
}

}  // namespace zq

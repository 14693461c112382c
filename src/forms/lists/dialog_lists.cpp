/*
 * Routes a dialog's events to the lists in its user items, and keeps for each window which lists
 * it has and which one gets the keys. A window needs its registry entry before a list can be
 * attached. The entry holds object ids that are looked up again at each use, so a list that no
 * longer exists simply drops out. The event filter first sets up lists that are not ready, then
 * passes on the key or click; the draw procedure and the focus ring find their list through the
 * same registry.
 */
#include "forms/lists/dialog_lists.h"

#include <algorithm>
#include <list>

#include "forms/lists/list_drawing.h"
#include "forms/lists/list_interaction.h"
#include "forms/looks/look.h"
#include "forms/looks/strokes.h"
#include "foundation/dialogs/dialog_items.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/ui/dialogs.h"
#include "shell/process/process_context.h"

namespace zq {
namespace {

constexpr StringItem kExpandTitle{70, 3};
constexpr StringItem kCollapseTitle{70, 4};
constexpr int kFocusRingOutset = 3;

// A std::list does not move its elements, so a pointer from FindWindowListEntry stays valid while
// other entries are added or removed.
std::list<ListWindowEntry> gListRegistry;  // the latest first

using Lists = std::vector<ListObject*>;

// Those that still exist.
Lists ListsOf(const ListWindowEntry* entry) {
  Lists lists;
  if (!entry) return lists;
  for (const ObjectId id : entry->lists) {
    if (ListObject* list = FindList(id)) lists.push_back(list);
  }
  return lists;
}

// Pop-up lists are left out: they take no part in the Tab order, the focus or its ring.
Lists ScrollingListsOf(const ListWindowEntry* entry) {
  Lists lists = ListsOf(entry);
  std::erase_if(lists, [](const ListObject* list) { return !list->scrolling; });
  return lists;
}

ListObject* ListOfItem(const ListWindowEntry* entry, int item) {
  for (ListObject* list : ListsOf(entry)) {
    if (list->itemNumber == item) return list;
  }
  return nullptr;
}

Control* ControlOf(const Window* dialog, int item) {
  return TbxGetDialogItem(dialog, item).control;
}

// A missing button is passed over, and one already in the right state is left alone, so it is not
// redrawn for nothing.
void EnableButton(const Window* dialog, int item, bool enabled) {
  Control* button = ControlOf(dialog, item);
  if (button && button->IsActive() != enabled) {
    TbxHiliteControl(button, enabled ? kNoPart : kControlInactive);
  }
}

// The focus goes to the first scrolling list set up while no list has it; an item number of 0
// stands for none. The invalidated area is wider than the list so that it takes in the focus ring.
void SetUpInItem(ListWindowEntry& entry, ListObject& list) {
  list.objectRect = GetDialogItemRect(entry.window, list.itemNumber);
  list.scrolling ? SetupListObject(list) : LayoutListObject(list);
  if (list.scrolling && entry.focusId == 0) entry.focusId = list.itemNumber;
  TbxInvalRect(list.objectRect.Inset(-kFocusRingOutset));
}

// The old ring must be erased before focusId changes, because DrawListFocusRing does nothing for a
// list without the focus.
void GiveFocus(ListWindowEntry& entry, const ListObject& list) {
  if (const ListObject* former = ListOfItem(&entry, entry.focusId)) {
    DrawListFocusRing(*former, FocusRing::kErase);
  }
  entry.focusId = list.itemNumber;
  DrawListFocusRing(list, FocusRing::kDraw);
}

bool TabToNextList(ListWindowEntry& entry) {
  const Lists lists = ScrollingListsOf(&entry);
  if (lists.size() < 2) return false;
  size_t index =
      std::find(lists.begin(), lists.end(), ListOfItem(&entry, entry.focusId)) - lists.begin();
  // Inactive lists are skipped and the index wraps: with three lists and the focus on index 2, the
  // next tried is 3 % 3 = 0. As many tries as lists means that the search can come back to the one
  // it started from.
  for (size_t tries = 0; tries < lists.size(); ++tries) {
    ListObject& next = *lists[++index % lists.size()];
    if (!next.active) continue;
    GiveFocus(entry, next);
    // A list entered without a current item starts at its first row, if it has one.
    if (!CurrentListItem(next) && next.HasRow(1)) {
      next.selectedRow = 1;
      TbxInvalRect(next.contentRect);
    }
    UpdateListDialogButtons(next);
    break;
  }
  // Tab counts as taken even if no list was active to receive the focus.
  return true;
}

// Each of these gives the item hit when it has taken the event.

std::optional<int> RouteKey(ListWindowEntry& entry, const EventRecord& event) {
  const char key = event.Character();
  // 0 means taken without hitting an item; the filter turns it into kNoListItemHit. With fewer
  // than two scrolling lists, Tab goes on as an ordinary key.
  if (key == kTabKey && TabToNextList(entry)) return 0;
  ListObject* list = ListOfItem(&entry, entry.focusId);
  // Return and Enter are left to the dialog, whatever list has the focus.
  if (!list || !list->active || key == kReturnKey || key == kEnterKey) return std::nullopt;
  return HandleListKey(*list, event) ? std::optional(list->itemNumber) : std::nullopt;
}

// The event is a copy, since its point is changed to local coordinates here and the caller's must
// stay global.
std::optional<int> RouteClick(ListWindowEntry& entry, EventRecord event) {
  if (TbxFindWindow(event.where).window != entry.window) return std::nullopt;
  event.where = entry.window->ToLocal(event.where);
  for (ListObject* list : ListsOf(&entry)) {
    if (!list->active || !list->objectRect.Contains(event.where)) continue;
    int hit = list->itemNumber;
    if (list->scrolling) {
      GiveFocus(entry, *list);
      // The hit starts as the list's own item, and the click handler can replace it through the
      // pointer.
      HandleListClick(*list, event, &hit);
    } else {
      PopUpListMenu(*list);
    }
    return hit;
  }
  return std::nullopt;
}

std::optional<int> RouteEventToLists(ListWindowEntry& entry, const EventRecord& event) {
  if (event.IsKey()) return RouteKey(entry, event);
  if (event.what == kMouseDown) return RouteClick(entry, event);
  std::optional<int> hit;
  if (event.what != kListProbeEvent || event.message != kListProbeMessage) return hit;
  for (const ListObject* list : ListsOf(&entry)) {
    if (list->active) hit = list->itemNumber;
  }
  return hit;
}

}  // namespace

void AddWindowListEntry(Window* window) { gListRegistry.push_front({.window = window}); }

ListWindowEntry* FindWindowListEntry(const Window* window) {
  for (ListWindowEntry& entry : gListRegistry) {
    if (entry.window == window) return &entry;
  }
  return nullptr;
}

// The lists are released while the entry still exists, as their ids are in it. Removal compares
// addresses, not windows, so an older entry for the same window stays. With no entry, both steps
// do nothing.
void RemoveWindowListEntry(const Window* window) {
  const ListWindowEntry* entry = FindWindowListEntry(window);
  for (ListObject* list : ListsOf(entry)) {
    EndListItemEdit(*list);
    list->dialog = nullptr;
    list->scrollBar = nullptr;
    list->EnterPhase(ListPhase::kMade);
  }
  gListRegistry.remove_if([&](const ListWindowEntry& each) { return &each == entry; });
}

void AttachListToWindow(Window* window, int item, ListObject& list) {
  ListWindowEntry* entry = FindWindowListEntry(window);
  if (!entry) return;
  entry->lists.push_back(list.id);
  list.dialog = window;
  list.itemNumber = item;
  // The item is read, changed and stored back, so that only its draw procedure differs.
  DialogItem userItem = TbxGetDialogItem(window, item);
  userItem.draw = DrawDialogListItem;
  TbxSetDialogItem(window, item, std::move(userItem));
}

bool FilterListDialogEvent(Window* dialog, EventRecord& event, int& item) {
  const ScopedPort port(dialog);
  const ScopedClip clip(dialog->portRect);
  if (event.what == kActivateEvent && event.window == dialog) TbxInvalRect(dialog->portRect);

  ListWindowEntry* entry = FindWindowListEntry(dialog);
  // Set-up comes before routing, so that even the first click is compared with a rectangle that
  // has been laid out.
  for (ListObject* list : ListsOf(entry)) {
    if (!list->setUp()) SetUpInItem(*entry, *list);
  }
  const std::optional<int> hit = entry ? RouteEventToLists(*entry, event) : std::nullopt;

  item = hit.value_or(item);
  const Control* okButton = ControlOf(dialog, kOkItem);
  // An OK that arrives while the OK button is inactive must not end the dialog, so it is reported
  // as no item. A Tab between lists gives hit 0, hence item 32000 and a result of true.
  if (item == 0 || (item == kOkItem && okButton && !okButton->IsActive())) item = kNoListItemHit;
  return hit.has_value();
}

void DrawDialogListItem(Window* dialog, int item) {
  ListObject* list = ListOfItem(FindWindowListEntry(dialog), item);
  if (!list || !list->setUp()) return;
  const ScopedProcessContext context(dialog);
  const ScopedPort port(dialog);
  list->scrolling ? RedrawListRows(*list) : DrawListPopUpBox(*list);
  TbxDraw1Control(list->scrollBar);
  // Sunk into the dialog, as a list of a form is.
  if (list->scrolling) {
    LookParamBlock well{.kind = LookKind::kObjectFrame,
                        .variation = LookVariation::kSunken,
                        .rect = list->objectRect,
                        .subKind = kLookNoSubKind};
    gDialogLookProc->Draw(well);
  }
  // The dimming of an inactive list goes last, over the finished contents: the grey pattern in
  // this mode clears part of the pixels already drawn.
  if (list->active) return;
  const ScopedListStyle style(*list);
  TbxPenPat(kGrayPattern);
  TbxPenMode(TransferMode::kPatBic);
  TbxPaintRect(list->contentRect);
}

void DrawListFocusRing(const ListObject& list, FocusRing ring) {
  const ListWindowEntry* entry = FindWindowListEntry(list.dialog);
  if (!entry || entry->focusId != list.itemNumber || ScrollingListsOf(entry).size() < 2) return;
  Rect rect = list.objectRect;
  rect.bottom = list.frameRect.bottom;
  const ScopedPen pen({.size = {2, 2}});
  const ScopedColours colours;
  // Erasing draws the same frame in the dialog's content colour, so both cases must use the same
  // rectangle and pen.
  FrameIn(ring == FocusRing::kDraw ? kBlackRGB : list.dialog->contentColour,
          rect.Inset(-kFocusRingOutset));
}

void UpdateListDialogButtons(const ListObject& list) {
  if (!list.dialogStyle || !list.dialog) return;
  const ListItem* item = list.ItemAt(list.selectedRow);
  // False without an item, which also keeps the title choice below from reading a null item.
  const bool expandable = item && item->HasChildren();
  EnableButton(list.dialog, list.defaultButtonItem, item && item->enabled);
  EnableButton(list.dialog, list.expandButtonItem, expandable);
  EnableButton(list.dialog, list.optionButtonItem, item && item->optionEnabled);
  if (Control* button = ControlOf(list.dialog, list.expandButtonItem)) {
    const Str255 title =
        GetIndexedString(expandable && item->expanded ? kCollapseTitle : kExpandTitle);
    if (title != button->title) TbxSetControlTitle(button, title);
  }
}

}  // namespace zq

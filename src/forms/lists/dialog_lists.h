#pragma once

// Lists in the user items of a numbered dialog:
//
//   const ScopedDialogLists lists(dialog);
//   AttachListToWindow(dialog, kListItem, list);
//   while (TbxModalDialog(FilterListDialogEvent) != kOkItem) {}
//
// The filter sets each list up in its item's rectangle at the first event.

#include "forms/lists/list_object.h"

namespace zq {

struct EventRecord;

struct ListWindowEntry {
  Window* window = nullptr;
  std::vector<ObjectId> lists{};  // in the order of attachment
  int focusId = 0;                // the item number of the list that gets the keys
};

void AddWindowListEntry(Window* window);
// The last one added for the window, or null.
ListWindowEntry* FindWindowListEntry(const Window* window);
// Before the window is disposed of. The lists forget it and its scroll bars.
void RemoveWindowListEntry(const Window* window);

class [[nodiscard]] ScopedDialogLists : Pinned {
 public:
  explicit ScopedDialogLists(Window* window) : window_(window) { AddWindowListEntry(window); }
  ~ScopedDialogLists() { RemoveWindowListEntry(window_); }

 private:
  Window* window_;
};

// Also makes DrawDialogListItem the item's procedure.
void AttachListToWindow(Window* window, int item, ListObject& list);

// The item hit by an event that was taken and concerns no item.
inline constexpr int kNoListItemHit = 32000;
// An event of this kind and message is reported as a hit on the last active list.
inline constexpr int kListProbeEvent = 14;
inline constexpr uint32_t kListProbeMessage = 12345;
bool FilterListDialogEvent(Window* dialog, EventRecord& event, int& item);
void DrawDialogListItem(Window* dialog, int item);

// Only where a dialog has several scrolling lists, and only round the one with the focus.
enum class FocusRing : bool { kErase, kDraw };
void DrawListFocusRing(const ListObject& list, FocusRing ring);

// Enables the three buttons of a dialog-style list as its selected item says.
void UpdateListDialogButtons(const ListObject& list);
// After the item has been moved or resized. The list then shows whole rows only.
// Nothing here calls this: no dialog here refits a list to its item after laying it out.
void FitListToDialogItem(ListObject& list);

}  // namespace zq

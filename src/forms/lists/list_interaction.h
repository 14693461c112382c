#pragma once

// Clicks and keys in a list. The `where` of each event is in the coordinates of the list's window.

#include "forms/lists/list_object.h"
#include "platform/ui/events.h"

namespace zq {

// Added to the item hit by a click in the scroll bar.
inline constexpr int kListScrollBarHit = 2000;

// True for a double click, which in a dialog-style list may make the default button the item hit.
bool HandleListClick(ListObject& list, const EventRecord& event, int* itemHit = nullptr);
// True when the list has taken the key for itself; false too when it went into the open edit.
bool HandleListKey(ListObject& list, const EventRecord& event);
void ToggleSelectedItemExpansion(ListObject& list);
void PopUpListMenu(ListObject& list);

// What was typed in quick succession, in a list or a drop-down list.
inline PString<10> gListTypeAheadText;
inline Ticks gListTypeAheadTime = 0;
void AddTypeAheadKey(char key, Ticks when);
// The row whose text comes first at or after the typed text: among the children of the selected
// item if it shows any, else among its siblings.
int FindTypeAheadRow(const ListObject& list);
void TypeAheadSelect(ListObject& list);

// True when the event has ended an open edit.
bool CheckListEditEnd(ListObject& list, const EventRecord& event);
// The edit stays open.
void StoreListItemEdit(ListObject& list);

// The text of the row under the point and its cell, if the text is too wide for the cell.
struct CutListText {
  Str255 text;
  Rect cell;
};
std::optional<CutListText> FindCutListText(ListObject& list, Point point);

}  // namespace zq

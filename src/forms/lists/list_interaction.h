#pragma once

// Clicks and keys in a list. The `where` of each event is in the coordinates of the list's window.

#include "forms/lists/list_object.h"
#include "platform/ui/events.h"

namespace zq {

// True for a double click.
bool HandleListClick(ListObject& list, const EventRecord& event);
// True when the list has taken the key for itself; false too when it went into the open edit.
bool HandleListKey(ListObject& list, const EventRecord& event);
void TrackListScrollBar(ListObject& list, const EventRecord& event, int part);
void PopUpListMenu(ListObject& list);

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

#pragma once

// The value of a list's scroll bar is always the number of rows scrolled off.

#include "forms/lists/list_object.h"

namespace zq {

struct EventRecord;

// These three draw no rows. They keep within the range, and take the scroll bar and an edit along.
void SetListScrollRange(ListObject& list);
void SetFirstVisibleRow(ListObject& list, int rowsAbove);
// To the middle, unless it is in view or on the first page. True when that moved the rows.
bool CentreSelectedListRow(ListObject& list);

// The same, and the list is invalidated.
void ScrollSelectionIntoView(ListObject& list);

void ScrollListUpOneRow(ListObject& list);
void ScrollListDownOneRow(ListObject& list);
// One step for a part of the scroll bar; for the thumb, to the bar's value.
void ListScrollAction(ListObject& list, int part);
// The event's `where` is in the coordinates of the list's window.
void TrackListScrollBar(ListObject& list, const EventRecord& event, int part);

}  // namespace zq

#pragma once

#include <memory>

#include "formruntime/views/list_control.h"

// The list control as plain calls on a pointer that may be null: item code drives its control
// through these, and a control that could not be made leaves the item inert. Each call gives the
// answer of "no control" when the pointer is null.

namespace zq::views {

std::unique_ptr<ListControl> ListControlCreate(int kind, Rect rect, uint32_t flags, Window* window,
                                               ListOwnerCallback ownerCallback, int32_t reference);
void ListControlDelete(std::unique_ptr<ListControl>& control);
void ListControlDeleteItem(ListControl* control, int item);
void ListControlDeleteChildren(ListControl* control, int item);
int ListControlInsertItem(ListControl* control, int parent, int after, const ListItemInfo& info);
void ListControlRevealItem(ListControl* control, int item, bool edit);
void ListControlExpandItem(ListControl* control, int item, ExpandAction action);
int ListControlGetItemCount(const ListControl* control);
int ListControlGetIndent(const ListControl* control);
void ListControlSetIndent(ListControl* control, int pixels);
int32_t ListControlGetReference(const ListControl* control);
void ListControlSetReference(ListControl* control, int32_t reference);
bool ListControlGetItemInfo(const ListControl* control, int item, ListItemInfo& info);
void ListControlSetItemInfo(ListControl* control, int item, const ListItemInfo& info);
int ListControlGetRelatedItem(const ListControl* control, int item, ListRelation relation);
int ListControlHitTest(ListControl* control, Point point, ListHitPart& part);
// Whether it was a double click.
bool ListControlClick(ListControl* control, Point point, Modifiers modifiers, bool& dragStarted);
void ListControlDraw(ListControl* control);
void ListControlSetBounds(ListControl* control, Rect rect);
void ListControlIdle(ListControl* control);
bool ListControlKey(ListControl* control, char character, Modifiers modifiers);
bool ListControlRebuildHighlight(ListControl* control, Point point);
void ListControlDisposeHighlight(ListControl* control);
void ListControlMoveHighlight(ListControl* control, Point point);
void ListControlAdjustCursor(ListControl* control, Point point, Modifiers modifiers);
void ListControlActivate(ListControl* control, bool active, int extra);
void ListControlUpdateNesting(ListControl* control, bool end);
bool ListControlEditCommand(ListControl* control, ListEdit command);
ListControl::ColumnEdges ListControlColumnEdges(const ListControl* control);

}  // namespace zq::views

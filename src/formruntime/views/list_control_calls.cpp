/*
 * Offers the list control's operations as plain functions that accept a null control. Each one
 * after creation and deletion tests the pointer and forwards to the matching method, where virtual
 * dispatch reaches the implementation; on null it does nothing or returns a neutral value. Callers
 * can therefore keep calling after ListControlCreate has given null or ListControlDelete has
 * emptied their pointer.
 */
#include "formruntime/views/list_control_calls.h"

namespace zq::views {

std::unique_ptr<ListControl> ListControlCreate(int kind, Rect rect, uint32_t flags, Window* window,
                                               ListOwnerCallback ownerCallback, int32_t reference) {
  // The callback is moved along because it is taken by value, which spares a second copy.
  return CreateListControl(kind, rect, flags, window, std::move(ownerCallback), reference);
}

// Takes the owner's pointer by reference and leaves it null, so a second call is harmless. Raw
// pointers taken from it earlier do not become null and must not be used again.
void ListControlDelete(std::unique_ptr<ListControl>& control) { control.reset(); }

void ListControlDeleteItem(ListControl* control, int item) {
  if (control) control->DeleteListItem(item);
}

void ListControlDeleteChildren(ListControl* control, int item) {
  if (control) control->DeleteListChildren(item);
}

int ListControlInsertItem(ListControl* control, int parent, int after, const ListItemInfo& info) {
  // A null control and a refused insertion give the same kNoListItem, so the caller needs just one
  // test.
  return control ? control->InsertListItem(parent, after, info) : kNoListItem;
}

void ListControlRevealItem(ListControl* control, int item, bool edit) {
  if (control) control->RevealListItem(item, edit);
}

void ListControlExpandItem(ListControl* control, int item, ExpandAction action) {
  if (control) control->ExpandListItem(item, action);
}

int ListControlGetItemCount(const ListControl* control) {
  // A null control counts as an empty list.
  return control ? control->GetListItemCount() : 0;
}

int ListControlGetIndent(const ListControl* control) {
  return control ? control->GetListIndent() : 0;
}

void ListControlSetIndent(ListControl* control, int pixels) {
  if (control) control->SetListIndent(pixels);
}

int32_t ListControlGetReference(const ListControl* control) {
  // 0 can also be a real reference, so it does not prove that the control is missing.
  return control ? control->Reference() : 0;
}

void ListControlSetReference(ListControl* control, int32_t reference) {
  if (control) control->SetReference(reference);
}

bool ListControlGetItemInfo(const ListControl* control, int item, ListItemInfo& info) {
  // On null the info is left untouched; read it only when the result is true.
  return control && control->GetListItemInfo(item, info);
}

void ListControlSetItemInfo(ListControl* control, int item, const ListItemInfo& info) {
  if (control) control->SetListItemInfo(item, info);
}

int ListControlGetRelatedItem(const ListControl* control, int item, ListRelation relation) {
  return control ? control->GetRelatedListItem(item, relation) : kNoListItem;
}

int ListControlHitTest(ListControl* control, Point point, ListHitPart& part) {
  // Set before the null test so that the caller's part has a defined value even without a control.
  part = ListHitPart::kNothing;
  return control ? control->HitTestList(point, part) : kNoListItem;
}

bool ListControlClick(ListControl* control, Point point, Modifiers modifiers, bool& dragStarted) {
  // Cleared first for the same reason: false from this call can mean a single click or no control,
  // and the caller still reads dragStarted.
  dragStarted = false;
  return control && control->ClickList(point, modifiers, dragStarted);
}

void ListControlDraw(ListControl* control) {
  if (control) control->DrawList();
}

void ListControlSetBounds(ListControl* control, Rect rect) {
  if (control) control->SetListControlBounds(rect);
}

void ListControlIdle(ListControl* control) {
  if (control) control->ListIdle();
}

bool ListControlKey(ListControl* control, char character, Modifiers modifiers) {
  // False tells the caller that no control took the key.
  return control && control->ListKey(character, modifiers);
}

bool ListControlRebuildHighlight(ListControl* control, Point point) {
  // Must succeed before ListControlMoveHighlight has an outline to draw; on null it reports false,
  // as it does without a current item.
  return control && control->RebuildHighlightRegion(point);
}

void ListControlDisposeHighlight(ListControl* control) {
  if (control) control->DisposeHighlightRegion();
}

void ListControlMoveHighlight(ListControl* control, Point point) {
  if (control) control->MoveListHighlight(point);
}

void ListControlAdjustCursor(ListControl* control, Point point, Modifiers modifiers) {
  if (control) control->AdjustListCursor(point, modifiers);
}

void ListControlActivate(ListControl* control, bool active, int extra) {
  if (control) control->ActivateList(active, extra);
}

void ListControlUpdateNesting(ListControl* control, bool end) {
  // Calls come in pairs, false to begin and true to end: in the base control two begins and one
  // end leave the nesting at 1, still updating.
  if (control) control->ChangeListUpdateNesting(end);
}

bool ListControlEditCommand(ListControl* control, ListEdit command) {
  return control && control->ListEditCommand(command);
}

ListControl::ColumnEdges ListControlColumnEdges(const ListControl* control) {
  // Without a control all four edges are 0.
  return control ? control->GetListColumnEdges() : ListControl::ColumnEdges{};
}

}  // namespace zq::views

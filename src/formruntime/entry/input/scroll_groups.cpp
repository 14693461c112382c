/*
 * Keeps chained scrollable areas in step, so that they show the same top row and select the same
 * row. The head of a chain owns the scroll bar; FindFlaggedContainer finds it from any member, and
 * scrolling, clicks and changed selections are then passed along scrollChain. Rows are numbered
 * from 1 with 0 for no selection, while firstRow counts from 0.
 */
#include "formruntime/entry/input/scroll_groups.h"

#include <algorithm>

#include "formruntime/entry/display/value_watch.h"
#include "forms/bound_variable.h"
#include "forms/controls/scrollable_area.h"
#include "forms/drawing/form_offset.h"
#include "platform/graphics/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// Stored forms may chain their areas into a ring.
std::vector<VariableObjectRecord*> GroupOf(VariableObjectRecord& head) {
  std::vector<VariableObjectRecord*> group;
  for (VariableObjectRecord* area = &head; area && !std::count(group.begin(), group.end(), area);
       area = area->scrollChain) {
    group.push_back(area);
  }
  return group;
}

AreaRows RowsOf(const VariableObjectRecord& area) {
  return GetAreaRows(area, FindBoundVariable(area).value);
}

void SelectRow(const VariableObjectRecord& area, int row) {
  TypedValue value = FindBoundVariable(area).value;
  if (ValueArray* array = value.AsArray()) {
    array->current = int16_t(row);
  } else {
    value = TypedValue::Real(row);
  }
  SetBoundVariable(area, std::move(value));
}

void InvalidateRows(const VariableObjectRecord& area) {
  Rect rect = ToWindowRect(area.rect);
  // The strip of the scroll bar is left out, so that only the rows are repainted.
  if (area.scrollBar) rect.right -= kObjectScrollBarWidth;
  TbxInvalRect(rect);
}

// Scrolls the group of `head` no further than is needed to show the selection of `area`.
void ShowSelection(VariableObjectRecord& head, const VariableObjectRecord& area) {
  const AreaRows rows = RowsOf(area);
  const int visible = VisibleAreaRows(area);
  const int lastTop = std::max(0, rows.count - visible);
  const int selected = std::clamp(rows.selected, 0, visible + lastTop);
  int top = std::min(area.firstRow, lastTop);
  // With 20 rows, 5 visible, firstRow 0 and row 8 selected, the top becomes 3 and rows 4 to 8
  // show. The limit on `selected` keeps the result from passing lastTop.
  if (selected > 0) top = std::clamp(top, selected - visible, selected - 1);
  // Set before the value, which a control holds within its maximum.
  TbxSetControlMaximumAndPage(head.scrollBar, lastTop, visible);
  ScrollAreaGroup(head, top);
}

}  // namespace

// At least 1, because heights are divided by it.
int AreaLineHeight(const VariableObjectRecord& area) {
  return std::max(MeasureFont(area.style).LineHeight(), 1);
}

int VisibleAreaRows(const VariableObjectRecord& area) {
  return std::max(area.rect.Height() / AreaLineHeight(area), 1);
}

void UpdateAreaScrollBarOfObject(FormObjectSpan objects, VariableObjectRecord& area) {
  VariableObjectRecord& head = FindFlaggedContainer(objects, area);
  ShowSelection(head, head);
}

void SyncScrollGroup(FormObjectSpan objects, VariableObjectRecord& area) {
  VariableObjectRecord& head = FindFlaggedContainer(objects, area);
  const int selected = RowsOf(area).selected;
  // When the area with the scroll bar has been set too, its selection is the one that counts.
  const bool headLeads = &head != &area && HasVariableChanged(head.varName, head.interprocess) &&
                         RowsOf(head).selected != selected;
  const VariableObjectRecord& leader = headLeads ? head : area;
  ShowSelection(head, leader);
  for (const VariableObjectRecord* member : GroupOf(head)) {
    // Members that already agree are not written again, though their rows are still repainted.
    if (RowsOf(*member).selected != RowsOf(leader).selected)
      SelectRow(*member, RowsOf(leader).selected);
    InvalidateRows(*member);
  }
}

VariableObjectRecord& FindFlaggedContainer(FormObjectSpan objects, VariableObjectRecord& area) {
  for (FormObjectRecord* object : objects) {
    VariableObjectRecord* head = object->AsVariable();
    if (!head || !head->scrollHead) continue;
    const std::vector<VariableObjectRecord*> group = GroupOf(*head);
    if (std::count(group.begin(), group.end(), &area)) return *head;
  }
  // An area in no flagged chain serves as its own head.
  return area;
}

void ScrollAreaGroup(VariableObjectRecord& head, int firstRow) {
  TbxSetControlValue(head.scrollBar, firstRow);
  for (VariableObjectRecord* area : GroupOf(head)) {
    // Only areas whose top row really changes are repainted.
    if (std::exchange(area->firstRow, firstRow) != firstRow) InvalidateRows(*area);
  }
}

bool ClickAreaRow(FormObjectSpan objects, VariableObjectRecord& area, int v) {
  const int line = (v - ToWindowRect(area.rect).top) / AreaLineHeight(area);
  const int row = area.firstRow + line + 1;
  for (const VariableObjectRecord* member : GroupOf(FindFlaggedContainer(objects, area))) {
    // Checked for each member, as their heights and row counts may differ. A click outside the
    // visible lines or past the last row selects 0, which clears the selection.
    const bool exists =
        line >= 0 && line < VisibleAreaRows(*member) && row <= RowsOf(*member).count;
    SelectRow(*member, exists ? row : 0);
    InvalidateRows(*member);
  }
  return true;
}

}  // namespace zq

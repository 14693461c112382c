// Fitting a list to its rectangle, and where its rows then lie.

#include "forms/lists/dialog_lists.h"
#include "forms/lists/list_drawing.h"
#include "forms/lists/list_scrolling.h"
#include "foundation/dialogs/dialog_items.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr int kRowMargin = 2;
constexpr int kIconGap = 4;

// Raises the line height to `minRowHeight` by adding half the shortfall to the descent and letting
// the leading take the rest. With ascent 9, descent 2, leading 1 and a minimum of 17, 5 are
// lacking: the descent becomes 4 and the leading 17 - 9 - 4 = 4.
void MeasureRows(ListObject& list) {
  const ScopedListStyle style(list);
  FontInfo& font = list.fontInfo = TbxGetFontInfo();
  if (const int lacking = list.minRowHeight - font.LineHeight(); lacking > 0) {
    font.descent += lacking / 2;
    font.leading = list.minRowHeight - font.ascent - font.descent;
  }
  // At least 1, because PlaceFrame and FitListToDialogItem divide by it.
  list.rowHeight = std::max(font.LineHeight(), 1);

  const Point collapsed = GetIconRefSize(NodeIconBase(list.nodeIcon));
  const Point expanded = GetIconRefSize(NodeIconBase(list.nodeIcon) + 1);
  list.nodeIconWidth = std::max(collapsed.h, expanded.h) + kIconGap;
  list.nodeIconHeight = std::max(collapsed.v, expanded.v);
}

Rect ScrollBarRect(const ListObject& list) {
  const Rect& frame = list.frameRect;
  return {frame.top, frame.right - 1, frame.bottom, frame.right - 1 + kScrollBarWidth};
}

// The scroll bar shares its left edge with the frame.
void PlaceFrame(ListObject& list, const Rect& whole) {
  list.frameRect = whole;
  list.frameRect.right -= kScrollBarWidth - 1;
  list.contentRect = list.frameRect.Inset(1);
  // Rounded up to count a partly visible row: a content height of 50 with rows of 16 gives 65 / 16
  // = 4.
  list.visibleRows = std::max(list.contentRect.Height() + list.rowHeight - 1, 0) / list.rowHeight;
}

ListItemPtr SelectedItemAsShown(const ListObject& list) {
  return list.HasRow(list.selectedRow) ? list.Row(list.selectedRow).item : nullptr;
}

// Where it is still there; otherwise the row keeps its number as far as it can.
void Reselect(ListObject& list, const ListItemPtr& item) {
  if (item && ExpandAncestors(LocateItem(list.items, *item))) MarkListDirty(list);
  if (const int row = item ? FindItemRow(list, *item) : 0) list.selectedRow = row;
  list.selectedRow = std::min(list.selectedRow, list.RowCount());
}

}  // namespace

void SetupListObject(ListObject& list) {
  // Held by pointer before the rebuild, since row numbers may change with the rows.
  const ListItemPtr selected = SelectedItemAsShown(list);
  const int scrolledBefore = list.firstVisibleRow;
  // Set before the rows are built, because AppendRows goes into collapsed items while this is
  // false.
  list.scrolling = true;
  MeasureRows(list);
  PlaceFrame(list, list.objectRect);
  if (!list.scrollBar && CurrentPortWindow()) {
    list.scrollBar =
        TbxNewControl(CurrentPortWindow(),
                      {.rect = ScrollBarRect(list), .maximum = 0, .kind = ControlKind::kScrollBar});
  }
  RebuildListRows(list);

  if (list.marks.Take(ListMark::kCentreOnSetup)) {
    // From the top, so that the old scroll position cannot make the selected row count as in view.
    SetFirstVisibleRow(list, 0);
    CentreSelectedListRow(list);
  } else if (!selected) {
    SetFirstVisibleRow(list, 0);
    list.selectedRow = std::min(1, list.RowCount());
  } else {
    Reselect(list, selected);
    // A repeated setup keeps its scroll position. The test needs the old phase, so the new one is
    // entered last.
    if (!list.setUp()) CentreSelectedListRow(list);
  }
  if (list.firstVisibleRow != scrolledBefore) TbxInvalRect(list.contentRect);
  if (!list.active) TbxHiliteControl(list.scrollBar, kControlInactive);
  UpdateListDialogButtons(list);
  list.EnterPhase(ListPhase::kSetUp);
}

void LayoutListObject(ListObject& list) {
  const ListItemPtr selected = SelectedItemAsShown(list);
  list.scrolling = false;
  // EnterPhase asserts that a pop-up list has none.
  list.scrollBar = nullptr;
  list.frameRect = list.contentRect = list.objectRect;
  RebuildListRows(list);
  if (!list.centreOnSetup()) Reselect(list, selected);
  UpdateListDialogButtons(list);
  list.EnterPhase(ListPhase::kSetUp);
}

void FitListToDialogItem(ListObject& list) {
  if (!list.scrolling || !list.dialog) return;
  MeasureRows(list);
  Rect whole = list.objectRect = GetDialogItemRect(list.dialog, list.itemNumber);
  // Cuts off the partial row at the bottom: an inner height of 100 with rows of 16 loses 4.
  whole.bottom -= whole.Inset(1).Height() % list.rowHeight;
  PlaceFrame(list, whole);
  if (list.scrollBar) PlaceControlInRect(list.scrollBar, ScrollBarRect(list));
  SetListScrollRange(list);
}

// Row `firstVisibleRow` + 1 lies at the top of the content. With the top at 10, rows of 16 and 3
// scrolled off, row 5 starts at 26.
Rect ListRowRect(const ListObject& list, int row) {
  const Rect& content = list.contentRect;
  const int top = content.top + (row - list.firstVisibleRow - 1) * list.rowHeight;
  return {top, content.left, top + list.rowHeight, content.right};
}

// The inverse of ListRowRect, and 0 before the rows are measured. The result is not held to the
// row count, so a point below the last row gives a number that HasRow rejects.
int ListRowAt(const ListObject& list, int v) {
  if (list.rowHeight <= 0) return 0;
  return list.firstVisibleRow + (v - list.contentRect.top) / list.rowHeight + 1;
}

int ListRowContentLeft(const ListObject& list, int row) {
  return list.contentRect.left + kRowMargin + list.Row(row).level * kListIndent +
         (list.hierarchical ? list.nodeIconWidth : 0);
}

int ListRowTextLeft(const ListObject& list, int row) {
  const int iconWidth = GetIconRefSize(list.ItemAt(row)->icon).h;
  return ListRowContentLeft(list, row) + (iconWidth > 0 ? iconWidth + kIconGap : 0);
}

// Whole rows only, where `visibleRows` counts a partial one: 50 / 16 gives 3 here and 4 there.
int FullListRows(const ListObject& list) {
  return list.rowHeight > 0 ? std::max(list.contentRect.Height() / list.rowHeight, 1) : 0;
}

bool IsListRowInView(const ListObject& list, int row) {
  return row > list.firstVisibleRow && row <= list.firstVisibleRow + FullListRows(list);
}

}  // namespace zq

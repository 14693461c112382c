/*
 * Moves a list's rows within its frame and keeps the count of rows scrolled off, the scroll bar's
 * value and the in-place edit's rectangles in step. SetFirstVisibleRow changes these together, and
 * the other routines go through it. A tracked scroll bar leads to ListScrollAction, which either
 * moves by one row, copying what stays in view, or jumps and redraws the rows. Pop-up lists, and
 * lists whose rows are not yet measured, do not scroll.
 */
#include "forms/lists/list_scrolling.h"

#include <algorithm>

#include "forms/lists/list_drawing.h"
#include "platform/graphics/copy_bits.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "shell/offscreen.h"

namespace zq {
namespace {

bool CanScroll(const ListObject& list) { return list.scrolling && list.rowHeight > 0; }

int MostRowsAbove(const ListObject& list) {
  // With 10 rows and room for 3 whole ones, at most 7 scroll off, so the last page is full.
  return std::max(list.RowCount() - FullListRows(list), 0);
}

// Copies the rows that stay in view and draws the others.
void ScrollOneRow(ListObject& list, int direction) {
  const int before = list.firstVisibleRow;
  SetFirstVisibleRow(list, before + direction);
  if (list.firstVisibleRow == before) return;
  if (list.editRecord) return RedrawListRows(list);

  const ScopedListStyle style(list);
  const Rect uncovered = TbxScrollRect(list.contentRect, 0, -direction * list.rowHeight).Bounds();
  // The strip can touch two rows: with a content height of 50 and rows of 16, scrolling down
  // uncovers 34 to 50, part of the third row in view and of the fourth. `bottom` itself lies
  // outside it, hence the - 1.
  const int last = ListRowAt(list, uncovered.bottom - 1);
  for (int row = ListRowAt(list, uncovered.top); row <= last; ++row) DrawListRow(list, row);
}

void JumpTo(ListObject& list, int rowsAbove) {
  const int before = list.firstVisibleRow;
  SetFirstVisibleRow(list, rowsAbove);
  if (list.firstVisibleRow == before) return;
  std::optional<ScopedOffscreenDrawing> offscreen;
  if (!list.dialogStyle) offscreen.emplace(list.frameRect);
  RedrawListRows(list);
}

}  // namespace

void SetListScrollRange(ListObject& list) {
  if (!CanScroll(list)) return;
  TbxSetControlMaximumAndPage(list.scrollBar, MostRowsAbove(list), FullListRows(list));
  // Clamps the old position to the new range: with room for 3 rows, 7 scrolled off become 5 when 8
  // rows remain.
  SetFirstVisibleRow(list, list.firstVisibleRow);
}

void SetFirstVisibleRow(ListObject& list, int rowsAbove) {
  if (!CanScroll(list)) return;
  rowsAbove = std::clamp(rowsAbove, 0, MostRowsAbove(list));
  if (TextEdit* edit = list.editRecord.get()) {
    // Worked out before `firstVisibleRow` changes: going from 3 to 5 with rows of 16 moves the
    // edit by -32, along with its row.
    const int distance = (list.firstVisibleRow - rowsAbove) * list.rowHeight;
    edit->destRect = edit->destRect.Moved(0, distance);
    edit->viewRect = edit->viewRect.Moved(0, distance);
  }
  list.firstVisibleRow = rowsAbove;
  TbxSetControlValue(list.scrollBar, rowsAbove);
}

bool CentreSelectedListRow(ListObject& list) {
  const int row = list.selectedRow;
  if (!list.HasRow(row) || IsListRowInView(list, row)) return false;
  const int before = list.firstVisibleRow;
  const int page = FullListRows(list);
  // With a page of 7, row 20 gets 17 rows above it. The least of 1 matters for a page of one row,
  // where the selected row would otherwise end up just above the top.
  SetFirstVisibleRow(list, row > page ? row - std::max(page / 2, 1) : 0);
  return list.firstVisibleRow != before;
}

void ScrollSelectionIntoView(ListObject& list) {
  if (CentreSelectedListRow(list)) TbxInvalRect(list.objectRect);
}

void ScrollListUpOneRow(ListObject& list) { ScrollOneRow(list, -1); }
void ScrollListDownOneRow(ListObject& list) { ScrollOneRow(list, 1); }

void ListScrollAction(ListObject& list, int part) {
  RefreshListRows(list);
  // One less than is visible, so that where several rows fit, one of the old page stays in view.
  const int page = std::max(list.visibleRows - 1, 1);
  switch (part) {
    case kInUpButton: return ScrollListUpOneRow(list);
    case kInDownButton: return ScrollListDownOneRow(list);
    case kInPageUp: return JumpTo(list, list.firstVisibleRow - page);
    case kInPageDown: return JumpTo(list, list.firstVisibleRow + page);
    case kInThumb: return JumpTo(list, TbxGetControlValue(list.scrollBar));
  }
}

void TrackListScrollBar(ListObject& list, const EventRecord& event, int part) {
  // Other processes run meanwhile, and one of them may dispose of the list.
  const auto step = [id = ObjectId(list.id)](Control*, int trackedPart) {
    if (ListObject* tracked = FindList(id)) ListScrollAction(*tracked, trackedPart);
  };
  const ScopedClip clip(TbxGetPort()->portRect);
  if (part == kInThumb) {
    TbxTrackControl(list.scrollBar, event.where);
    // The thumb scrolls the rows once, after tracking, from the bar's new value; for other parts
    // the step runs during tracking.
    step(nullptr, kInThumb);
  } else {
    TbxTrackControl(list.scrollBar, event.where, step);
  }
}

}  // namespace zq

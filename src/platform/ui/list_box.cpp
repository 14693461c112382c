/*
 * Keeps a scrolling column of text cells, with its selection and its scroll bar, in step with what
 * is on screen. Most changes end in Refresh, which pins the first row, passes it on to the scroll
 * bar and repaints through TbxLUpdate. Clicks and keys come down to TbxLSetSelect, and the scroll
 * bar's tracking to TbxLScroll, so both take that same path. The caller owns the list from TbxLNew
 * until TbxLDispose.
 */
#include "platform/ui/list_box.h"

#include "platform/ui/control_painters.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/theme.h"

namespace zq {
namespace {

constexpr int kTextIndent = 4;

// The list holds an id and no pointer, so the control is looked up at each use. A list made
// without a scroll bar keeps the id 0.
Control* ScrollBarOf(const ListBox& list) { return FindById<Control>(list.scrollBar); }
// With 10 rows of which 4 fit, the last first row is 6; when all fit it is 0.
int LastFirstRow(const ListBox& list) { return std::max(0, list.RowCount() - list.VisibleRows()); }

Rect ScrollBarRect(const Rect& view) {
  return {view.top - 1, view.right, view.bottom + 1, view.right + kScrollBarWidth};
}

Rect CellRect(const ListBox& list, int row) {
  return Rect::FromSize({list.view.left, list.view.top + (row - list.firstRow) * list.cellHeight},
                        list.view.Width(), list.cellHeight);
}

// Counts on past either end of the view.
int RowAt(const ListBox& list, int v) {
  // Division rounds towards zero, so a point just above the view would fall in the first row; the
  // -1 makes it the row before. Below the view the count simply runs on.
  return list.firstRow + (v < list.view.top ? -1 : (v - list.view.top) / list.cellHeight);
}

void PaintCell(const ListBox& list, int row) {
  const Rect cell = CellRect(list, row);
  const ScopedClipWithin clip(cell);
  const bool selected = row == list.selectedRow;
  const Pixel accent = gControlPainters.selection.value_or(theme::Accent());
  const Pixel back = !selected ? theme::kPaper : list.active ? accent : theme::kPressed;
  const Pixel ink = selected && list.active ? theme::OnAccent() : theme::Text();
  theme::Fill(cell, back);
  // Set after the fill, which uses the foreground colour for itself, so that a drawCell finds
  // colours that suit the cell.
  TbxGetPort()->colours = {RGBColor::FromPixel(back), RGBColor::FromPixel(ink)};
  if (list.drawCell) return list.drawCell(list, row, cell);
  theme::DrawLabel(list.cells[row], cell.Inset(kTextIndent, 0), ink);
}

void Refresh(ListBox& list) {
  list.firstRow = std::clamp(list.firstRow, 0, LastFirstRow(list));
  // The maximum goes before the value, so that the new first row is within the bar's range when it
  // is set.
  TbxSetControlMaximumAndPage(ScrollBarOf(list), LastFirstRow(list), list.VisibleRows());
  TbxSetControlValue(ScrollBarOf(list), list.firstRow);
  TbxLUpdate(list.view, &list);
}

void TrackScrollBar(ListBox& list, Point start) {
  layer::TrackControl(ScrollBarOf(list), start, [&](Control* bar, int part) {
    // A page is one row short of the view, so that one row stays in sight: with 10 visible it
    // moves 9.
    const int page = std::max(1, list.VisibleRows() - 1);
    const int step = part == kInPageUp || part == kInPageDown ? page : 1;
    const int direction = part == kInUpButton || part == kInPageUp ? -1 : 1;
    // The thumb gives a place and not a step, so the scroll is the difference from the present
    // first row.
    TbxLScroll(part == kInThumb ? bar->value - list.firstRow : step * direction, &list);
  });
}

}  // namespace

ListBox* TbxLNew(const Rect& view, int cellHeight, Window* window, bool hasScrollBar) {
  if (!IsLiveWindow(window)) return nullptr;
  auto* list = new ListBox{.window = window, .view = view};
  list->cellHeight = cellHeight > 0 ? cellHeight : MeasureFont(window->text).LineHeight();
  if (hasScrollBar) {
    const ControlSpec bar{
        .rect = ScrollBarRect(view), .maximum = 0, .kind = ControlKind::kScrollBar};
    list->scrollBar = TbxNewControl(window, bar)->id;
  }
  return list;
}

void TbxLDispose(ListBox* list) {
  if (list) TbxDisposeControl(ScrollBarOf(*list));
  delete list;
}

int TbxLAddRow(int count, int before, ListBox* list) {
  before = std::clamp(before, 0, list->RowCount());
  count = std::max(count, 0);
  list->cells.insert(list->cells.begin() + before, count, "");
  // The selection stays with its cell: with row 4 selected, two rows added at 3 make it 6. kNoRow
  // is below any place and stays.
  if (list->selectedRow >= before) list->selectedRow += count;
  Refresh(*list);
  return before;
}

void TbxLSetCell(std::string_view text, int row, ListBox* list) {
  if (row < 0 || row >= list->RowCount()) return;
  list->cells[row] = text;
  TbxLUpdate(CellRect(*list, row), list);
}

void TbxLSetCells(std::vector<std::string> cells, ListBox* list) {
  list->cells = std::move(cells);
  list->selectedRow = kNoRow;
  list->firstRow = 0;
  Refresh(*list);
}

void TbxLSetSelect(int row, ListBox* list) {
  list->selectedRow = row >= 0 && row < list->RowCount() ? row : kNoRow;
  if (list->selectedRow != kNoRow) {
    // Scrolls no further than needed: with 5 rows visible from 0, choosing row 7 makes 3 the
    // first. VisibleRows is at least 1, which keeps the bounds in the order that std::clamp
    // requires.
    list->firstRow = std::clamp(list->firstRow, row - list->VisibleRows() + 1, row);
  }
  Refresh(*list);
}

void TbxLScroll(int rows, ListBox* list) {
  list->firstRow += rows;
  Refresh(*list);
}

// Turning drawing on paints nothing by itself; that takes an update.
void TbxLDoDraw(bool draws, ListBox* list) { list->draws = draws; }

void TbxLSize(int width, int height, ListBox* list) {
  list->view = Rect::FromSize(list->view.TopLeft(), width, height);
  if (Control* bar = ScrollBarOf(*list)) bar->rect = ScrollBarRect(list->view);
  Refresh(*list);
}

void TbxLCellSize(int height, ListBox* list) {
  list->cellHeight = std::max(1, height);
  Refresh(*list);
}

void TbxLActivate(bool active, ListBox* list) {
  list->active = active;
  TbxHiliteControl(ScrollBarOf(*list), active ? kNoPart : kControlInactive);
  Refresh(*list);
}

void TbxLUpdate(const Region& region, ListBox* list) {
  if (!list->draws || !IsLiveWindow(list->window)) return;
  Control* bar = ScrollBarOf(*list);
  if (bar && region.Intersects(bar->rect)) TbxDraw1Control(bar);
  // Copied first, because the canvas resets the port's text to the system font.
  const FontSpec font = list->window->text;
  const theme::ScopedCanvas canvas(list->window);
  const ScopedClipWithin clip(region.Intersection(list->view));
  TbxSetFont(font);
  theme::Fill(list->view, theme::kPaper);
  // Includes a last row that is cut off: a view 40 high with cells of 16 paints three rows, though
  // VisibleRows gives 2.
  const int end = std::min(list->RowCount(), RowAt(*list, list->view.bottom - 1) + 1);
  for (int row = list->firstRow; row < end; ++row) PaintCell(*list, row);
}

bool TbxLClick(Point point, Modifiers, ListBox* list) {
  if (!list->view.Contains(point)) {
    TrackScrollBar(*list, point);
    return false;
  }
  const int row = RowAt(*list, point.v);
  const Ticks now = TbxPeekTickCount();
  // Compared before the selection changes below. A double click clears the deadline, so a third
  // click starts afresh.
  const bool doubled = row == list->selectedRow && now < list->doubleClickDeadline;
  list->doubleClickDeadline = doubled ? 0 : now + TbxGetDblTime();
  TbxLSetSelect(row, list);
  while (list->selectedRow != kNoRow && TbxStillDown()) {
    const Point mouse = list->window->ToLocal(TbxGetGlobalMouse());
    const int reached = std::clamp(RowAt(*list, mouse.v), 0, list->RowCount() - 1);
    // Selecting a cut-off bottom row scrolls the list and puts another row under the mouse. The
    // test against the starting point keeps the selection from running on while the mouse rests.
    if (mouse != point && reached != list->selectedRow) TbxLSetSelect(reached, list);
  }
  return doubled;
}

bool TbxLKey(char key, ListBox* list) {
  const int page = list->VisibleRows();
  const int all = list->RowCount();
  const std::pair<char, int> steps[] = {{kUpArrowKey, -1},   {kDownArrowKey, 1},
                                        {kPageUpKey, -page}, {kPageDownKey, page},
                                        {kHomeKey, -all},    {kEndKey, all}};
  for (const auto& [stepKey, rows] : steps) {
    if (key != stepKey) continue;
    // Not std::clamp, whose upper bound would be below the lower in an empty list: here 0 and -1
    // give -1, which is kNoRow. With nothing selected, the down arrow goes from -1 to row 0.
    TbxLSetSelect(std::min(std::max(list->selectedRow + rows, 0), all - 1), list);
    return true;
  }
  return false;
}

}  // namespace zq

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/region.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"

// A column of cells in a window, of which one may be selected. Rows count from 0.

namespace zq {

inline constexpr int kNoRow = -1;

struct ListBox;
// Draws one cell, which has been filled and clipped to; the colours suit its selection.
using ListCellProc = std::function<void(const ListBox& list, int row, const Rect& cell)>;

struct ListBox {
  int RowCount() const { return int(cells.size()); }
  int VisibleRows() const { return std::max(1, view.Height() / cellHeight); }

  Window* window = nullptr;
  Rect view;  // the scroll bar stands to its right
  int cellHeight = 16;
  std::vector<std::string> cells;
  int selectedRow = kNoRow;
  int firstRow = 0;
  bool draws = true;
  bool active = true;
  ListCellProc drawCell;  // empty: the cell's text
  int32_t reference = 0;
  ObjectId scrollBar = 0;
  Ticks doubleClickDeadline = 0;
};

// A cell height of 0 suits the window's font.
ListBox* TbxLNew(const Rect& view, int cellHeight, Window* window, bool hasScrollBar);
void TbxLDispose(ListBox* list);

// Gives the first new row; a place past the end appends.
// Nothing here calls this: lists here are filled whole (TbxLSetCells).
int TbxLAddRow(int count, int before, ListBox* list);
// Nothing here calls this: lists here are filled whole (TbxLSetCells).
void TbxLSetCell(std::string_view text, int row, ListBox* list);
void TbxLSetCells(std::vector<std::string> cells, ListBox* list);  // none selected, at the top
void TbxLSetSelect(int row, ListBox* list);                        // and scrolls to it
void TbxLScroll(int rows, ListBox* list);

void TbxLDoDraw(bool draws, ListBox* list);
void TbxLSize(int width, int height, ListBox* list);
// Nothing here calls this: cells are as wide as the list; their height is set at TbxLNew.
void TbxLCellSize(int height, ListBox* list);
void TbxLActivate(bool active, ListBox* list);
void TbxLUpdate(const Region& region, ListBox* list);
// In the cells or the scroll bar. True for a double click on a cell.
bool TbxLClick(Point point, Modifiers modifiers, ListBox* list);
// The arrow and page keys, Home and End; false for any other.
bool TbxLKey(char key, ListBox* list);

}  // namespace zq

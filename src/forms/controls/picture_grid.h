#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/geometry.h"
#include "platform/memory/bytes.h"

// A picture that is cut into cells, which count from 1, row by row.

namespace zq {

enum class PictureStepping { kRepeatToEnd = 1, kRepeatAround = 2 };  // any other: one step

// "columns;rows;picture;flags", or for a pop-up menu "columns;rows;picture;h;v;flags". The picture
// is ":n" for one of the program's, "?n" for one of the structure's, or the name of a variable.
struct PictureGrid {
  int CellCount() const { return columns * rows; }

  int columns = 0;  // neither is negative
  int rows = 0;
  Bytes picture;  // empty when there is none
  Point spacing;  // round the picture in its menu
  PictureStepping stepping{};
  bool springsBack = false;
  bool transparent = false;
  bool lastCellIsDisabled = false;
};

enum class GridSpacing : bool { kAbsent, kGiven };
PictureGrid ParsePictureGrid(std::string_view format, GridSpacing spacing);

// Nothing for a cell outside the grid.
std::optional<Rect> GetGridCellRect(const Rect& frame, int cell, int columns, int rows,
                                    Point gap = {});
// `outside` for a point that is not in the rectangle. A boundary belongs to the cell before it.
int CellFromPoint(const Rect& rect, int columns, int rows, int outside, Point point);

// Scales the cell to the rectangle.
void DrawPictureGridCell(const PictureGrid& grid, const Rect& rect, int cell, bool dimmed);

}  // namespace zq

/*
 * Measures, draws and hit-tests three kinds of palette menu. The colour and pattern palettes share
 * CellGrid, which turns an item number into a cell and a point back into an item, so drawing and
 * choosing agree as long as both use the same grid. The line width menu is a plain column of rows
 * and does its own arithmetic. An item of 0 means that nothing is hit or marked.
 */
#include "shell/appearance/palette_menus.h"

#include <algorithm>

#include "foundation/drawing/colours.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"

namespace zq {
namespace {

constexpr StringItem kLineWidthUnit{132, 3};
constexpr StringItem kNoPatternLabel{132, 4};
constexpr int16_t kSeriesPatternList = 256;

// A grid of equal cells within a margin.
struct CellGrid {
  int columns, rows;
  int cellWidth, cellHeight;
  int gapH, gapV;  // from one cell's start to the next one's
  int margin;

  Point Size() const {
    // The last cell adds its own width and not a whole step: the colour grid is 15 * 10 + 8 + 2 *
    // 4 = 166 wide.
    return {(columns - 1) * gapH + cellWidth + 2 * margin,
            (rows - 1) * gapV + cellHeight + 2 * margin};
  }
  Rect Cell(const Rect& rect, int item) const {
    // Item 18 of the colour grid has index 17, so column 1 and row 1, and starts 4 + 10 = 14
    // pixels from the left and the top.
    const int index = item - 1;
    return Rect::FromSize(
        {rect.left + margin + index % columns * gapH, rect.top + margin + index / columns * gapV},
        cellWidth, cellHeight);
  }
  // The offsets from the margin pick a row and a column, so a gap belongs to the cell before it.
  int ItemAt(const Rect& rect, Point point) const {
    if (!rect.Contains(point)) return 0;
    // The clamp gives the margins to the outer cells. At 211 in the pattern grid, (211 - 6) / 34
    // is 6, one past the last column, and becomes 5.
    const int column = std::clamp((point.h - rect.left - margin) / gapH, 0, columns - 1);
    const int row = std::clamp((point.v - rect.top - margin) / gapV, 0, rows - 1);
    return row * columns + column + 1;
  }
  void FrameChosen(const Rect& rect, int item) const {
    if (item < 1 || item > columns * rows) return;
    const ScopedPen pen({.size = {2, 2}});
    // Negative insets grow the rectangle. The 2 pixel pen covers the second and third pixel
    // outside the cell and spares the first, where pattern cells have their own frame.
    TbxFrameRect(Cell(rect, item).Inset(-3, -3));
  }
};

constexpr CellGrid kColourGrid{16, 16, 8, 8, 10, 10, 4};
constexpr CellGrid kPatternGrid{6, 6, 30, 15, 34, 19, 6};
constexpr int kLineRowHeight = 16;
constexpr int kLeastLineMenuWidth = 65;

}  // namespace

Point ColourPaletteMenuProc::Size(const Menu&) { return kColourGrid.Size(); }

void ColourPaletteMenuProc::Draw(const Menu&, const Rect& rect, int hilitedItem) {
  const ScopedColours colours;
  for (int item = 1; item <= kColourGrid.columns * kColourGrid.rows; ++item) {
    const Rect cell = kColourGrid.Cell(rect, item);
    // Item 1 shows palette entry 0.
    TbxRGBForeColor(LongToRGB(PaletteEntryToRGB(item - 1)));
    TbxPaintRect(cell);
    // Without this the frame would be drawn in the colour of its cell.
    ResetColors();
    TbxFrameRect(cell);
  }
  // Comes after the cells: the mark reaches 3 pixels out, the gap between colours is only 2, and a
  // later neighbour would paint over it.
  kColourGrid.FrameChosen(rect, hilitedItem);
}

int ColourPaletteMenuProc::ItemAt(const Menu&, const Rect& rect, Point point) {
  return kColourGrid.ItemAt(rect, point);
}

// The constants must agree with kPatternGrid: 5 * 34 + 30 + 2 * 6 = 212 and 5 * 19 + 15 + 2 * 6 =
// 122.
Point PaletteMenuProc2::Size(const Menu&) { return {kWidth, kHeight}; }

void PaletteMenuProc2::Draw(const Menu&, const Rect& rect, int hilitedItem) {
  const ScopedTextState text;
  for (int item = 1; item <= kPatternGrid.columns * kPatternGrid.rows; ++item) {
    const Rect cell = kPatternGrid.Cell(rect, item);
    TbxFrameRect(cell.Inset(-1, -1));
    if (item > 1) {
      // The label takes the first cell, so item 2 shows pattern 1 and item 36 shows pattern 35.
      TbxFillRect(cell, TbxGetIndPattern(kSeriesPatternList, item - 1));
      continue;
    }
    TbxSetFont({kApplicationFont, 9, kFacePlain});
    const Str255 label = GetIndexedString(kNoPatternLabel);
    // Centres the label: one of 16 pixels in a cell of 30 starts 7 pixels in.
    TbxMoveTo(cell.left + (cell.Width() - TbxTextWidth(label.View())) / 2, cell.bottom - 5);
    TbxDrawString(label.View());
  }
  kPatternGrid.FrameChosen(rect, hilitedItem);
}

int PaletteMenuProc2::ItemAt(const Menu&, const Rect& rect, Point point) {
  return kPatternGrid.ItemAt(rect, point);
}

Point LineWidthMenu::Size(const Menu& menu) {
  const ScopedTextState text;
  // Must be the font that Draw sets, or the measured width would not fit the labels.
  TbxSetFont({kSystemFont, 0, kFacePlain});
  int width = kLeastLineMenuWidth;
  for (int item = 1; item <= int(menu.items.size()); ++item) {
    const std::string label = std::to_string(item) + GetIndexedString(kLineWidthUnit).ToString();
    // Draw starts the label at 40, and 16 pixels stay free to its right.
    width = std::max(width, 40 + TbxTextWidth(label) + 16);
  }
  return {width, int(menu.items.size()) * kLineRowHeight};
}

void LineWidthMenu::Draw(const Menu& menu, const Rect& rect, int hilitedItem) {
  const ScopedTextState text;
  TbxSetFont({kSystemFont, 0, kFacePlain});
  for (int item = 1; item <= int(menu.items.size()); ++item) {
    const int top = rect.top + (item - 1) * kLineRowHeight;
    {
      const ScopedPen pen(
          {.size = {item, item}, .pattern = item == 1 ? kGrayPattern : kBlackPattern});
      // The pen hangs down from its position, so going up by half the thickness centres the line:
      // item 4 starts at 8 - 2 = 6 and covers pixels 6 to 9 of the 16.
      TbxMoveTo(rect.left + 6, top + kLineRowHeight / 2 - item / 2);
      TbxLineTo(rect.left + 34, top + kLineRowHeight / 2 - item / 2);
    }
    TbxMoveTo(rect.left + 40, top + 12);
    TbxDrawString(std::to_string(item) + GetIndexedString(kLineWidthUnit).ToString());
    // Comes last, so that the line and the label are inverted along with the row.
    if (item == hilitedItem) TbxInvertRect({top, rect.left, top + kLineRowHeight, rect.right});
  }
}

int LineWidthMenu::ItemAt(const Menu& menu, const Rect& rect, Point point) {
  if (!rect.Contains(point)) return 0;
  // A point 35 pixels down is in item 35 / 16 + 1 = 3. The minimum keeps points below the last row
  // on the last item, and gives 0 for an empty menu.
  return std::min<int>((point.v - rect.top) / kLineRowHeight + 1, int(menu.items.size()));
}

}  // namespace zq

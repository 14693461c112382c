#pragma once

#include "platform/ui/menus.h"

// Menus drawn as palettes, ready to be attached to a menu as its definition: colours, fill
// patterns and line widths. Items count from 1, row by row.

namespace zq {

// The program's 256 colours, 16 by 16 cells of 8 pixels.
class ColourPaletteMenuProc : public MenuDefinition {
 public:
  Point Size(const Menu& menu) override;
  void Draw(const Menu& menu, const Rect& rect, int hilitedItem) override;
  int ItemAt(const Menu& menu, const Rect& rect, Point point) override;
};

// 36 cells of 30 by 15 pixels: the first is labelled as none, the others hold the patterns of the
// series list 'PAT#' 256. A point between cells belongs to the cell above and to the left of it.
class PaletteMenuProc2 : public MenuDefinition {
 public:
  static constexpr int kWidth = 212;
  static constexpr int kHeight = 122;

  Point Size(const Menu& menu) override;
  void Draw(const Menu& menu, const Rect& rect, int hilitedItem) override;
  int ItemAt(const Menu& menu, const Rect& rect, Point point) override;
};

// One line a width, as thick as its item's number, the first in grey.
class LineWidthMenu : public MenuDefinition {
 public:
  Point Size(const Menu& menu) override;
  void Draw(const Menu& menu, const Rect& rect, int hilitedItem) override;
  int ItemAt(const Menu& menu, const Rect& rect, Point point) override;
};

}  // namespace zq

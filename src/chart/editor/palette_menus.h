#pragma once

#include "platform/ui/menus.h"

// The editor's palette menus, drawn by the module itself: the line widths (menu 23), the fill and
// pen patterns (19 and 21) and the colour grids (11, 20 and 22, with 16 or 256 screen colours).
// Which item is current comes from the current area's menu state.

namespace zq {

struct ChartModuleGlobals;

class LineWidthMenuProc : public MenuDefinition {
 public:
  Point Size(const Menu& menu) override;
  void Draw(const Menu& menu, const Rect& rect, int hilitedItem) override;
  int ItemAt(const Menu& menu, const Rect& rect, Point point) override;

 private:
  int itemHeight_ = 16;
};

// 36 cells in 6 rows of 6: none, white, black, then the area's 33 patterns.
class PatternMenuProc : public MenuDefinition {
 public:
  static constexpr int kWidth = 212, kHeight = 122;
  static Rect CellRect(const Rect& menuRect, int item);
  Point Size(const Menu& menu) override;
  void Draw(const Menu& menu, const Rect& rect, int hilitedItem) override;
  int ItemAt(const Menu& menu, const Rect& rect, Point point) override;
};

// The screen's colours, one cell each.
class ColourGridMenuProc : public MenuDefinition {
 public:
  struct Geometry {
    int columns = 0, rows = 0, columnGap = 0, rowGap = 0, leftMargin = 0, topMargin = 0,
        cellWidth = 0, cellHeight = 0;
  };
  static Geometry GeometryFor(int colours);
  static Rect CellRect(const Geometry& g, const Rect& menuRect, int item);
  Point Size(const Menu& menu) override;
  void Draw(const Menu& menu, const Rect& rect, int hilitedItem) override;
  int ItemAt(const Menu& menu, const Rect& rect, Point point) override;
};

// The module's import and save lists of picture file types: 'PICT' each.
void InitFileFormatTable(ChartModuleGlobals& chart);

// Puts the definitions on the module's menus: the colour grid only with 16 colours or more.
void InstallPaletteMenus(ChartModuleGlobals& chart);

}  // namespace zq

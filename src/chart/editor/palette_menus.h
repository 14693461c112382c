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

// Puts the definitions on the module's menus: the colour grid only with colour drawing and a
// screen of 16 colours or more; without colour drawing the colour menus' "other" items are
// disabled. The screen's colour count goes into the globals.
void InstallPaletteMenus(ChartModuleGlobals& chart);
// A colour menu's definition: the colour grid when asked for, with colour drawing, on a screen of
// 16 colours or more; else the layer's list of texts. Its size follows.
void SetPaletteMenuProcedure(ChartModuleGlobals& chart, bool useColourPalette, int menu);
// The colours of a device of that pixel size: 2 without one, all that 31 bits hold from 31 up.
int32_t GetDeviceColourCount(int pixelSize);
// The layer's screen is the frame, 32 bits a pixel.
inline constexpr int kMainScreenPixelSize = 32;
// The colours of the main screen, at most 256: what the colour menus show.
int32_t MainScreenColourCount();

}  // namespace zq

/*
 * Draws and hit-tests menus whose items are line samples, pattern cells or colour cells, and
 * attaches these definitions to the module's menus. InstallPaletteMenus and
 * SetPaletteMenuProcedure store the address of one of three shared definition objects in a menu
 * and then have its size recalculated. Each definition answers Size, Draw and ItemAt from the same
 * geometry, so what is drawn and what the mouse finds agree. Since one object serves several
 * menus, drawing tells them apart by the menu's id. The framed current item is read from the
 * current area, not from the menu.
 */
#include "chart/editor/palette_menus.h"

#include <algorithm>

#include "chart/editor/chart_menus.h"
#include "chart/module/chart_globals.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"

namespace zq {
namespace {

constexpr uint32_t kPictureFileType = 0x50494354;  // 'PICT'
constexpr int kLineWidthItems = 6;
// By item, counting from 1: zero means the item shows its text without a line sample, so items 2
// to 5 get samples 1, 2, 4 and 6 pixels thick.
constexpr std::array<int, kLineWidthItems> kSampleWidths = {0, 1, 2, 4, 6, 0};
constexpr int kSampleRoom = 44;
constexpr int kMarkGap = 3;
constexpr int kFarMargin = 8;

// Pattern cells.
constexpr int kPatternColumns = 6, kPatternRows = 6, kPatternItems = 36;
// The steps are the cell size plus a gap of 4 pixels: 30 + 4 across and 15 + 4 down. Six cells and
// two margins make the fixed menu size: 6 + 5 * 34 + 30 + 6 = 212 wide and 6 + 5 * 19 + 15 + 6 =
// 122 high.
constexpr int kPatternMargin = 6, kPatternStepH = 34, kPatternStepV = 19;
constexpr int kPatternCellWidth = 30, kPatternCellHeight = 15;

// Menus keep plain pointers to these, so they must live as long as any menu that uses them.
LineWidthMenuProc gLineWidths;
PatternMenuProc gPatterns;
ColourGridMenuProc gColours;

ChartArea* CurrentArea() { return gChart ? gChart->currentArea : nullptr; }

// Takes the module's menu number, not the resource id. Without a current area it gives 0, which
// callers take as no current item.
int CurrentItem(int menu) {
  const ChartArea* area = CurrentArea();
  return area ? int(AreaMenuChecks(*area, menu)) : 0;
}

// The range test comes before the lookup, so an item number past the end of a short menu counts as
// disabled.
bool ItemEnabled(const Menu& menu, int item) {
  return menu.enabled && item >= 1 && item <= int(menu.items.size()) &&
         menu.items[size_t(item - 1)].enabled;
}

// The current item's frame: two pixels wide round its cell.
void FrameCurrentCell(Rect cell) {
  const ScopedPen pen;
  TbxPenNormal();
  TbxPenSize(2, 2);
  TbxFrameRect(cell.Inset(-3).Moved(1, 1));
}

// Exclusive-or keeps the highlight visible over dark cells and over the current item's frame.
void XorCell(const Rect& cell) {
  const ScopedPen pen;
  TbxPenNormal();
  TbxPenMode(TransferMode::kPatXor);
  TbxFrameRect(cell.Inset(-2));
}

// Measured in the port's present font, so callers set the menu font first.
int MarkWidth() { return std::max(TbxCharWidth(char(kCheckMarkChar)), 8); }

Rect LineItemRect(const Rect& menuRect, int item, int itemHeight) {
  const int top = menuRect.top + (item - 1) * itemHeight;
  return {top, menuRect.left, top + itemHeight, menuRect.right};
}

}  // namespace

// Must use the same font, size and face as Draw. It also stores the row height that Draw and
// ItemAt rely on; until it has run they work with the default of 16.
Point LineWidthMenuProc::Size(const Menu& menu) {
  const ScopedTextState text;
  TbxTextFont(kApplicationFont);
  TbxTextSize(12);
  TbxTextFace(kFacePlain);
  itemHeight_ = TbxGetFontInfo().LineHeight();
  int widest = 0;
  for (int item = 1; item <= std::min(kLineWidthItems, int(menu.items.size())); ++item) {
    const int width = TbxTextWidth(menu.items[size_t(item - 1)].text) +
                      (kSampleWidths[size_t(item - 1)] ? kSampleRoom : 0);
    widest = std::max(widest, width);
  }
  // The 14 is the gap on both sides of the mark plus the far margin, 3 + 3 + 8. The height covers
  // six rows even if the menu has fewer items.
  return {widest + MarkWidth() + 14, kLineWidthItems * itemHeight_};
}

void LineWidthMenuProc::Draw(const Menu& menu, const Rect& rect, int hilitedItem) {
  const ScopedDrawingState state;
  TbxTextFont(kApplicationFont);
  TbxTextSize(12);
  TbxTextFace(kFacePlain);
  TbxPenNormal();
  const int markX = rect.left + kMarkGap;
  const int textX = markX + MarkWidth() + kMarkGap;
  for (int item = 1; item <= std::min(kLineWidthItems, int(menu.items.size())); ++item) {
    const MenuItem& entry = menu.items[size_t(item - 1)];
    const Rect itemRect = LineItemRect(rect, item, itemHeight_);
    const int baseline = itemRect.top + itemHeight_ / 2 + 4;
    if (entry.mark) {
      TbxMoveTo(markX, baseline);
      TbxDrawChar(char(entry.mark));
    }
    TbxMoveTo(textX, baseline);
    TbxDrawString(entry.text);
    const int textEnd = TbxGetPen().h;
    if (const int w = kSampleWidths[size_t(item - 1)]) {
      TbxPenSize(w, w);
      // The pen hangs below and to the right of its position, so the line starts half its
      // thickness above the middle and its end point stops w short of the margin. With rows of 16
      // and w = 4 it covers 6 to 10 below the row's top.
      const int v = itemRect.top + itemHeight_ / 2 - w / 2;
      TbxMoveTo(textEnd + 4, v);
      TbxLineTo(rect.right - w - kFarMargin, v);
      TbxPenSize(1, 1);
    }
    if (!ItemEnabled(menu, item)) {
      // Clearing through a grey pattern takes out part of the pixels already drawn, which dims the
      // row; it therefore has to follow the text and the sample.
      TbxPenPat(kGrayPattern);
      TbxPenMode(TransferMode::kPatBic);
      TbxPaintRect(itemRect);
      TbxPenNormal();
    }
    if (item == hilitedItem) TbxInvertRect(itemRect);
  }
}

int LineWidthMenuProc::ItemAt(const Menu& menu, const Rect& rect, Point point) {
  if (!rect.Contains(point)) return 0;
  for (int item = 1; item <= kLineWidthItems; ++item)
    if (ItemEnabled(menu, item) && LineItemRect(rect, item, itemHeight_).Contains(point))
      return item;
  return 0;
}

// Items run row by row from 1. Item 8 is in the second row and column, so its cell starts 40 right
// of and 25 below the menu's corner.
Rect PatternMenuProc::CellRect(const Rect& menuRect, int item) {
  const int row = (item - 1) / kPatternColumns, column = (item - 1) % kPatternColumns;
  const int top = menuRect.top + kPatternMargin + kPatternStepV * row;
  const int left = menuRect.left + kPatternMargin + kPatternStepH * column;
  return {top, left, top + kPatternCellHeight, left + kPatternCellWidth};
}

Point PatternMenuProc::Size(const Menu&) { return {kWidth, kHeight}; }

void PatternMenuProc::Draw(const Menu& menu, const Rect& rect, int hilitedItem) {
  const ChartArea* area = CurrentArea();
  if (!area) return;
  const bool fill = menu.id == kChartMenuBase + kFillPatternMenu;
  const auto& table = fill ? area->settings.fillPatterns : area->settings.penPatterns;
  const ScopedDrawingState state;
  TbxPenNormal();
  for (int item = 1; item <= kPatternItems; ++item) {
    const Rect cell = CellRect(rect, item);
    TbxFrameRect(cell.Inset(-1));
    if (item == 1) {
      TbxFillRect(cell, kWhitePattern);
      TbxTextFont(kApplicationFont);
      TbxTextSize(9);
      TbxTextFace(kFacePlain);
      const std::string text = menu.items.empty() ? std::string() : menu.items[0].text;
      TbxMoveTo(cell.left + (cell.Width() - TbxTextWidth(text)) / 2, cell.bottom - 5);
      TbxDrawString(text);
    } else if (item == 2) {
      TbxFillRect(cell, kWhitePattern);
    } else if (item == 3) {
      TbxFillRect(cell, kBlackPattern);
    } else {
      // Items 4 to 36 map to table entries 0 to 32.
      TbxFillRect(cell, table[size_t(item - 4)]);
    }
  }
  const int current = CurrentItem(fill ? kFillPatternMenu : kPenPatternMenu);
  if (current > 0 && current <= kPatternItems) FrameCurrentCell(CellRect(rect, current));
  if (hilitedItem > 0) XorCell(CellRect(rect, hilitedItem));
}

int PatternMenuProc::ItemAt(const Menu&, const Rect& rect, Point point) {
  if (!rect.Contains(point)) return 0;
  // Gaps count with the cell to their left or above, and the near margin with the first cell. The
  // far margin needs the upper limit: 210 pixels in, (210 - 6) / 34 + 1 gives column 7, which is
  // cut to 6.
  const int column = std::min(std::max(point.h - rect.left - kPatternMargin, 0) / kPatternStepH + 1,
                              kPatternColumns);
  const int row =
      std::min(std::max(point.v - rect.top - kPatternMargin, 0) / kPatternStepV + 1, kPatternRows);
  return std::min((row - 1) * kPatternColumns + column, kPatternItems);
}

ColourGridMenuProc::Geometry ColourGridMenuProc::GeometryFor(int colours) {
  // With 16 colours the menu becomes 4 + 2 * 30 + 12 = 76 wide and 7 * 4 + 8 * 15 + 12 = 160 high;
  // with 256 it is 166 each way.
  if (colours == 16) return {2, 8, 4, 4, 6, 6, 30, 15};
  if (colours == 256) return {16, 16, 2, 2, 4, 4, 8, 8};
  // Zero columns marks a count without a grid; callers test for it before dividing by the column
  // count or drawing.
  return {};
}

Rect ColourGridMenuProc::CellRect(const Geometry& g, const Rect& menuRect, int item) {
  if (g.columns == 0) return {};
  const int i = item - 1, row = i / g.columns, column = i % g.columns;
  const int top = menuRect.top + g.topMargin + row * (g.cellHeight + g.rowGap);
  const int left = menuRect.left + g.leftMargin + column * (g.cellWidth + g.columnGap);
  return {top, left, top + g.cellHeight, left + g.cellWidth};
}

Point ColourGridMenuProc::Size(const Menu&) {
  const Geometry g = GeometryFor(ScreenColourCount());
  if (g.columns == 0) return {0, 0};
  return {(g.columns - 1) * g.columnGap + g.columns * g.cellWidth + 2 * g.leftMargin,
          (g.rows - 1) * g.rowGap + g.rows * g.cellHeight + 2 * g.topMargin};
}

void ColourGridMenuProc::Draw(const Menu& menu, const Rect& rect, int hilitedItem) {
  const Geometry g = GeometryFor(ScreenColourCount());
  if (g.columns == 0) return;
  const ScopedDrawingState state;
  const Palette& palette = StandardPalette();
  for (int item = 1; item <= g.columns * g.rows; ++item) {
    const size_t i = size_t(item - 1);
    TbxRGBForeColor(i < palette.size() ? palette[i] : kBlackRGB);
    TbxFillRect(CellRect(g, rect, item), kBlackPattern);
  }
  // Back to black before the frames, which would otherwise take the last cell's colour.
  TbxRGBForeColor(kBlackRGB);
  const int menuNumber = menu.id - kChartMenuBase;
  const int current = CurrentItem(menuNumber);
  if (current > 0) FrameCurrentCell(CellRect(g, rect, current));
  if (hilitedItem > 0) XorCell(CellRect(g, rect, hilitedItem));
}

int ColourGridMenuProc::ItemAt(const Menu&, const Rect& rect, Point point) {
  const Geometry g = GeometryFor(ScreenColourCount());
  if (g.columns == 0 || !rect.Contains(point)) return 0;
  const int column = std::min(
      std::max(point.h - rect.left - g.leftMargin, 0) / (g.cellWidth + g.columnGap) + 1, g.columns);
  const int row = std::min(
      std::max(point.v - rect.top - g.topMargin, 0) / (g.cellHeight + g.rowGap) + 1, g.rows);
  return std::min((row - 1) * g.columns + column, ScreenColourCount());
}

void InitFileFormatTable(ChartModuleGlobals& chart) {
  chart.importFileType = kPictureFileType;
  chart.saveFileType = kPictureFileType;
}

void SetPaletteMenuProcedure(ChartModuleGlobals& chart, bool useColourPalette, int menu) {
  Menu* layer = menu >= 1 && menu <= kChartMenuCount ? chart.menus[size_t(menu)] : nullptr;
  if (!layer) return;
  const bool grid = useColourPalette && chart.hasColour && chart.screenColourCount >= 16;
  // A null definition leaves the menu to the layer's own list of texts. The size must be
  // recalculated after either choice, as it depends on the definition.
  layer->definition = grid ? &gColours : nullptr;
  TbxCalcMenuSize(layer);
}

int32_t GetDeviceColourCount(int pixelSize) {
  if (pixelSize <= 0) return 2;
  // A shift by 31 would not fit a signed 32-bit count, so larger depths give the highest value
  // instead.
  if (pixelSize >= 31) return 0x7FFFFFFF;
  return int32_t(1) << pixelSize;
}

int32_t MainScreenColourCount() {
  return std::min(GetDeviceColourCount(kMainScreenPixelSize), int32_t(kMostMenuColours));
}

void InstallPaletteMenus(ChartModuleGlobals& chart) {
  const auto install = [&](int menu, MenuDefinition* definition) {
    if (Menu* layer = chart.menus[size_t(menu)]) {
      layer->definition = definition;
      TbxCalcMenuSize(layer);
    }
  };
  install(kFillPatternMenu, &gPatterns);
  install(kPenPatternMenu, &gPatterns);
  install(kLineWidthMenu, &gLineWidths);
  constexpr int kColourMenus[] = {kTextColourMenu, kFillColourMenu, kPenColourMenu};
  if (!chart.hasColour) {
    // Without colour drawing no colour can be asked for.
    for (const int menu : kColourMenus)
      if (Menu* layer = chart.menus[size_t(menu)]) TbxDisableItem(layer, kOtherColourItem);
    return;
  }
  const int32_t colours = MainScreenColourCount();
  // An unchanged count leaves the colour menus as they are, including a text list chosen through
  // SetPaletteMenuProcedure.
  if (colours == chart.screenColourCount) return;
  // Stored before the loop because SetPaletteMenuProcedure reads it to decide whether a grid is
  // possible.
  chart.screenColourCount = colours;
  if (colours >= 16)
    for (const int menu : kColourMenus) SetPaletteMenuProcedure(chart, true, menu);
}

}  // namespace zq

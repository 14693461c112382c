#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chart/chart_area.h"
#include "platform/resources/resource_id.h"

// The chart editor's 25 menus. Every area keeps its own copy of their state (what is enabled,
// what it may enable, what is checked), so that an area in a form keeps its state while another
// owns the real menus; the area that owns them applies each change to the layer's menu too.
//
// The item numbers below are an interface: commands, help ids and the host's event procedure
// speak of them.

namespace zq {

struct Menu;

// Menu n of the module is the menu resource 14500 + n.
inline constexpr ResourceId kChartMenuBase = 14500;

enum ChartMenuNumber : int {
  kAboutMenu = 1,
  kChartFileMenu = 2,
  kChartEditMenu = 3,
  kTextMenu = 4,
  kChartMenu = 5,
  kPaintMenu = 6,  // fill, pen and lines
  kLinksMenu = 7,
  kFontMenu = 8,
  kSizeMenu = 9,
  kStyleMenu = 10,
  kTextColourMenu = 11,
  kJustificationMenu = 12,
  kChartSubmenu13 = 13,  // their items reach the chart handler plus 1000
  kChartSubmenu14 = 14,
  kChartSubmenu15 = 15,
  kChartSubmenu16 = 16,
  kChartSubmenu17 = 17,
  kViewMenu = 18,
  kFillPatternMenu = 19,
  kFillColourMenu = 20,
  kPenPatternMenu = 21,
  kPenColourMenu = 22,
  kLineWidthMenu = 23,
  kLineEndsMenu = 24,
  kArrangeMenu = 25,
};
inline constexpr int kChartMenuCount = 25;
inline constexpr int kMenuItemBits = 32;  // items 0 (the whole menu) to 31 have an enable bit

// The menus' texts that change with the state.
inline constexpr ResourceId kChartMenuTexts = 14506;  // window items, chart item, link names
inline constexpr ResourceId kUndoTexts = 14508;
inline constexpr ResourceId kRedoTexts = 14509;
enum ChartMenuText : int {
  kTextCloseOwnWindow = 1,
  kTextOpenOwnWindow = 2,
  kTextShowFieldNames = 3,
  kTextShowFieldValues = 4,
  kTextValueAxis2D = 5,
  kTextSeriesAxis3D = 6,
  kTextValueAxis3D = 7,
  kTextNewChart = 12,
  kTextChartSettings = 13,
  kTextXAxis = 14,
  kTextCategoryAxis = 15,
};

// Marks: the check mark (kCheckMarkChar) shows the selection's value; without a selection the mark
// of character 1 of the module's character list shows the area's default.

// Items with a fixed meaning.
inline constexpr int kEditUndoItem = 1;
inline constexpr int kEditCutItem = 3;
inline constexpr int kEditCopyItem = 4;
inline constexpr int kEditPasteItem = 5;
inline constexpr int kEditClearItem = 6;
inline constexpr int kEditDuplicateItem = 7;
inline constexpr int kEditSelectAllItem = 9;
inline constexpr int kEditPreferencesItem = 11;
inline constexpr int kEditNoHandlerItem = 12;  // stays disabled
inline constexpr int kFileOwnWindowItem = 14;
inline constexpr int kPaintCornerItem = 10;
inline constexpr int kLineWidthOtherItem = 6;
// The widths of the line-width menu's first five items, in document units.
inline constexpr std::array<int16_t, 5> kMenuLineWidths{256, 1024, 2048, 4096, 6144};

// The values of a walk over the selection that found differing values.
inline constexpr uint16_t kMixedFontOrSize = 65535;
inline constexpr uint16_t kMixedFace = 32768;
inline constexpr PackedColour kMixedColour = PackedColour(-3);
inline constexpr int8_t kMixedJustification = -128;

// Menus 6, 10 and 18 check several items at once: their checked word is a bit mask.
bool IsMultiCheckMenu(int menu);

// The module's menus as the layer holds them; null for one that is not loaded, or when the area
// does not own the menus.
Menu* AreaLayerMenu(const ChartArea& area, int menu);
bool AreaOwnsMenus(const ChartArea& area);

// Items 0 to 31. Enabling a restricted area's item needs its allowed bit.
void SetAreaMenuItemEnabled(ChartArea& area, int menu, int item, bool enable);
// The item's bit and the whole menu's.
bool IsAreaMenuItemEnabled(const ChartArea& area, int menu, int item);
void SetAreaMenuItemText(ChartArea& area, int menu, int item, int textIndex);
void RecordMenuItemCheck(ChartArea& area, int menu, int item, bool check);
void SetAreaMenuItemCheck(ChartArea& area, int menu, int item, bool check);
void SetAreaMenuItemMark(ChartArea& area, int menu, int item, int mark);
// The checked item of a single-check menu, 0 for none; the bit mask of a multi-check one.
uint32_t AreaMenuChecks(const ChartArea& area, int menu);

// What the selection holds, as property bits (see the enable grid).
uint32_t SelectionPropertyBits(ChartArea& area);
uint32_t ObjectPropertyBits(ChartArea& area, DrawObject& object);

// The wanted enable bits of every menu, from the selection.
using MenuEnableGrid = std::array<uint32_t, kChartMenuCount + 1>;
MenuEnableGrid ComputeMenuEnableGrid(ChartArea& area);
// Applies the bits that differ; answers whether a whole menu changed.
bool ApplyMenuEnableGrid(ChartArea& area, const MenuEnableGrid& grid);

// Enables from the selection, marks the attribute menus from the current attributes and words the
// undo item.
void UpdateAreaMenus(ChartArea& area);
// The window, view and link items, then UpdateAreaMenus.
void SetAreaMenuItemStates(ChartArea& area);
// Edit item 1: the list (undo texts while done, redo texts after an undo) and its item.
struct MenuText {
  ResourceId list = 0;
  int item = 0;
};
MenuText UndoMenuText(const ChartArea& area);
void UpdateUndoMenuItem(ChartArea& area);
// Every item to its initial state, the marks off, then the states of the moment.
void RefreshAreaControls(ChartArea& area);

// Items of the attribute menus for a value.
int SizeMenuItem(std::span<const int> itemSizes, int size);  // the last item stands for others
uint32_t StyleMenuChecks(uint16_t style);                    // bits of items 1 to 6
int JustificationMenuItem(int justification);
int LineWidthMenuItem(int16_t width);
int ColourMenuItem(PackedColour colour, int screenColours);
inline constexpr int kOtherColourItem = 8;  // of a colour menu on a screen of 8 colours or fewer
// The colour of an item of the colour menus: the palette's entry on a screen of more than 8
// colours, else one of the classic colours; false when the item names none.
bool GetMenuItemColour(const ChartArea& area, int item, PackedColour& colour);
// The screen shows `count` colours now: the colour menus are laid out for it and marked again.
void SetDeviceColourCount(ChartArea& area, int32_t count);
// With colour drawing: a screen of another depth redraws the area, and one of another number of
// colours lays the colour menus out again.
void CheckScreenChange(ChartArea& area);
// A fill or pen record's item of a pattern menu, from the area's table of 33 patterns.
int PatternMenuItem(uint8_t kind, const std::array<uint8_t, 8>& pattern,
                    std::span<const PatternBytes> patterns);
// Items to reset of a menu: the colour menus follow the screen, the pattern menus have 36.
int MapMenuForArea(const ChartArea& area, int menu);
// The colours that the screen shows, at most 256 (2 before start-up sets it).
int ScreenColourCount();
inline constexpr int kMostMenuColours = 256;

// The text tool is enabled at 100 % only.
void UpdateZoomButton(ChartArea& area);
// Nothing here calls this: the tool strip is drawn from the menus as they stand.
std::array<uint8_t, 7> GetToolButtonStates(const ChartArea& area);

}  // namespace zq

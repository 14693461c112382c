/*
 * Turns the selection, the current attributes and the settings of an area into enable bits, marks
 * and item texts for its menus. Objects become property bits, a rule table turns those bits into a
 * grid of wanted enable bits, and just the differences are applied. Enable bits and checks go
 * first into the area's own entries and then, when the area owns the menus, into the layer's
 * menus; texts go straight to the layer. RefreshAreaControls resets everything and then runs the
 * same update that later changes use, so the current state has to be in place before it is called.
 */
#include "chart/editor/chart_menus.h"

#include "chart/editor/tool_palette.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "chart/editor/common_attributes.h"
#include "chart/editor/mask_bits.h"
#include "chart/editor/palette_menus.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/chart_messages.h"
#include "chart/view/module_colours.h"
#include "chart/view/view_layout.h"
#include "chart/window/busy_cursor.h"
#include "platform/graphics/font.h"
#include "platform/graphics/palette.h"
#include "platform/resources/resources.h"
#include "platform/ui/menus.h"

namespace zq {
namespace {

// The index is not checked here: a caller passes one of the menu constants or tests the number
// with IsModuleMenu first.
MenuStateEntry& Entry(ChartArea& area, int menu) { return area.menus.entries[size_t(menu)]; }
const MenuStateEntry& Entry(const ChartArea& area, int menu) {
  return area.menus.entries[size_t(menu)];
}
// 0 passes although no layer menu has that number: entry 0 holds state too, and its allowed word
// governs the tool buttons of a restricted area.
bool IsModuleMenu(int menu) { return menu >= 0 && menu <= kChartMenuCount; }

// The property bits of a chart object: its dimension and kind, and what its kind says of the
// menus (the bits of its menu state, message 28, moved to the places of the grid).
constexpr std::pair<uint32_t, uint32_t> kChartMenuStateBits[] = {
    {1u << 0, 0x3},     {1u << 1, 0x5},     {1u << 2, 0x9},         {1u << 3, 0x21},
    {1u << 4, 0x11},    {1u << 5, 0x8000},  {1u << 6, 0x10000},     {1u << 7, 0x20000},
    {1u << 8, 0x40000}, {1u << 9, 0x80000}, {1u << 11, 0x40},       {1u << 14, 0x80},
    {1u << 17, 0x100},  {1u << 20, 0x200},  {1u << 21, 0x800},      {1u << 22, 0x1000},
    {1u << 23, 0x400},  {1u << 24, 0x2000}, {1u << 25, 0x20000000},
};

// The property bits of a chart's family, which decide the axes that its menus name.
constexpr uint32_t kChart2DBit = 0x4000000;
constexpr uint32_t kChart3DBit = 0x8000000;
constexpr uint32_t kChartXYBit = 0x10000000;

// The item of the axis menus that only a 3D chart has: its value axis.
constexpr int kThirdAxisItem = 3;

// Bit 14 is set for every chart, so Chart item 11 does not depend on the chart's kind. The family
// bit comes from the record itself; the rest comes from the answer to the menu state message.
uint32_t ChartPropertyBits(ChartArea& area, ChartRecord& chart) {
  uint32_t bits = 0x4000;
  bits |= chart.Is2D() ? kChart2DBit : kChart3DBit;
  if (chart.kind == kChartXY) bits |= kChartXYBit;
  int32_t state = 0;
  // With a nonzero answer the state is ignored and the chart keeps just its base and family bits.
  // Otherwise one state bit can set several property bits: state 0x1 gives 0x3, which enables the
  // text menu as a whole and its item 1 with the font submenu.
  if (DispatchChartMessage(area, kChartMenuState, {}, state, chart) == 0) {
    for (const auto& [from, to] : kChartMenuStateBits)
      if (uint32_t(state) & from) bits |= to;
  }
  return bits;
}

// Both numbers must be above zero before the picture counts as linked and gets bit 25, which
// enables item 4 of the links menu.
bool HasPositivePicture(const PictureData& picture) {
  return picture.table > 0 && picture.field > 0;
}

// One bit of the properties enables a list of items of a menu.
struct GridRule {
  // Number of the property bit, not a mask: SelectionGrid shifts 1 by it.
  int bit;
  int menu;
  // 0 stands for the menu as a whole, as in the enable words.
  int item;
  int submenu;      // enabled as a whole with the item; 0 for none
  bool singleOnly;  // only when one object is selected
};
// Each item here is switched both on and off by its rule, so an item listed twice would take the
// state of its last rule. The family bits 26 to 28 have no rule; NameAxisItems reads 26 to 28
// instead.
constexpr GridRule kSelectionRules[] = {
    {0, kTextMenu, 0, 0, false},
    {1, kTextMenu, 1, kFontMenu, false},
    {2, kTextMenu, 2, kSizeMenu, false},
    {3, kTextMenu, 3, kStyleMenu, false},
    {5, kTextMenu, 4, kTextColourMenu, false},
    {4, kTextMenu, 5, kJustificationMenu, false},
    {6, kChartMenu, 2, kChartSubmenu15, true},
    {7, kChartMenu, 3, kChartSubmenu16, true},
    {8, kChartMenu, 4, kChartSubmenu17, true},
    {9, kChartMenu, 5, 0, true},
    {11, kChartMenu, 6, 0, true},
    {12, kChartMenu, 7, 0, true},
    {29, kChartMenu, 8, 0, true},
    {10, kChartMenu, 9, 0, true},
    {14, kChartMenu, 11, 0, true},
    {15, kPaintMenu, 1, kFillPatternMenu, false},
    {16, kPaintMenu, 2, kFillColourMenu, false},
    {17, kPaintMenu, 4, kPenPatternMenu, false},
    {18, kPaintMenu, 5, kPenColourMenu, false},
    {19, kPaintMenu, 7, kLineWidthMenu, false},
    {20, kPaintMenu, 8, kLineEndsMenu, false},
    {22, kPaintMenu, kPaintCornerItem, 0, false},
    {24, kLinksMenu, 2, 0, false},
    {25, kLinksMenu, 4, 0, false},
    {23, kArrangeMenu, 9, 0, false},
};

// Works on the grid alone, without touching the area or the layer. Menu and item must be in range,
// for neither is checked.
void SetGridBit(MenuEnableGrid& grid, int menu, int item, bool on) {
  if (on)
    SetWordBit(grid[size_t(menu)], item);
  else
    ClearWordBit(grid[size_t(menu)], item);
}

// The axis, grid and title menus list the axes of the chart: two for 2D, three for 3D.
void NameAxisItems(ChartArea& area, uint32_t properties) {
  // The properties are joined over the whole selection, so with a 2D and a 3D chart selected the
  // 2D branch decides. With no chart selected neither branch runs and the items keep their words.
  for (int menu = kChartSubmenu15; menu <= kChartSubmenu17; ++menu) {
    if (properties & kChart2DBit) {
      // An XY chart has values on both axes, so its first item is worded as the X axis and not as
      // the category axis.
      SetAreaMenuItemText(area, menu, 1,
                          (properties & kChartXYBit) ? kTextXAxis : kTextCategoryAxis);
      SetAreaMenuItemText(area, menu, 2, kTextValueAxis2D);
      // The count is tested first, so that a second 2D chart in a row does not delete an item that
      // is already gone. The item comes back for a 3D chart because SetAreaMenuItemText appends
      // missing items.
      if (Menu* layer = AreaLayerMenu(area, menu); layer && TbxCountMItems(layer) >= kThirdAxisItem)
        TbxDeleteMenuItem(layer, kThirdAxisItem);
    } else if (properties & kChart3DBit) {
      SetAreaMenuItemText(area, menu, 1, kTextCategoryAxis);
      SetAreaMenuItemText(area, menu, 2, kTextSeriesAxis3D);
      SetAreaMenuItemText(area, menu, kThirdAxisItem, kTextValueAxis3D);
    }
  }
}

// The area must have a selection, which ComputeMenuEnableGrid checks before calling this. Items
// that are not set here keep the bits the grid came with.
void SelectionGrid(ChartArea& area, MenuEnableGrid& grid) {
  const uint32_t properties = SelectionPropertyBits(area);
  const size_t count = area.selection->members.size();
  const bool single = count == 1;
  const bool editing = area.editedText != nullptr;
  for (const GridRule& rule : kSelectionRules) {
    // Two selected charts with bit 6 set still leave Chart item 2 off, because its rule wants a
    // single object; its submenu 15 then goes off as a whole with it.
    const bool on = (properties & (1u << rule.bit)) && (!rule.singleOnly || single);
    SetGridBit(grid, rule.menu, rule.item, on);
    if (rule.submenu) SetGridBit(grid, rule.submenu, 0, on);
  }
  for (int item : {kEditCutItem, kEditCopyItem, kEditClearItem})
    SetGridBit(grid, kChartEditMenu, item, true);
  // Duplicating works on objects, so the item is off while a text is being edited; cut, copy and
  // clear stay on in both cases.
  SetGridBit(grid, kChartEditMenu, kEditDuplicateItem, !editing);
  SetGridBit(grid, kChartMenu, 1, true);
  // This changes the layer's menu at once and not the grid, so computing a grid has a visible
  // effect when the area owns the menus.
  SetAreaMenuItemText(area, kChartMenu, 1, single ? kTextChartSettings : kTextNewChart);
  NameAxisItems(area, properties);
  SetGridBit(grid, kLinksMenu, 3, editing);
  SetGridBit(grid, kLinksMenu, 9, true);
  SetGridBit(grid, kLinksMenu, 12, !area.publishedItems.empty());
  SetGridBit(grid, kArrangeMenu, 0, !editing);
  // While a text is edited the whole arrange menu is off, so items 6 and 8 can keep their old
  // bits. Otherwise both need at least two objects.
  if (!editing) {
    SetGridBit(grid, kArrangeMenu, 6, count > 1);
    SetGridBit(grid, kArrangeMenu, 8, count > 1);
  }
}

// The text and paint menus stay enabled without a selection, as they then show the area's
// defaults. What needs an object, such as the chart submenus and the arrange menu, goes off.
void NoSelectionGrid(ChartArea& area, MenuEnableGrid& grid) {
  for (int item : {kEditCutItem, kEditCopyItem, kEditClearItem, kEditDuplicateItem})
    SetGridBit(grid, kChartEditMenu, item, false);
  for (int item = 0; item <= 5; ++item) SetGridBit(grid, kTextMenu, item, true);
  for (int menu = kFontMenu; menu <= kJustificationMenu; ++menu) SetGridBit(grid, menu, 0, true);
  for (int menu = kChartSubmenu15; menu <= kChartSubmenu17; ++menu)
    SetGridBit(grid, menu, 0, false);
  // Item 1 is left out on purpose of the list: it keeps its bit and is worded below for a new
  // chart.
  for (int item : {2, 3, 4, 5, 6, 7, 8, 9, 11}) SetGridBit(grid, kChartMenu, item, false);
  SetAreaMenuItemText(area, kChartMenu, 1, kTextNewChart);
  for (int item : {1, 2, 4, 5, 7, 8, kPaintCornerItem}) SetGridBit(grid, kPaintMenu, item, true);
  for (int menu = kFillPatternMenu; menu <= kLineEndsMenu; ++menu) SetGridBit(grid, menu, 0, true);
  SetGridBit(grid, kArrangeMenu, 0, false);
  for (int item : {2, 3, 4, 9, 12}) SetGridBit(grid, kLinksMenu, item, false);
}

// Marks one item of a single-check menu, the previous one losing its mark.
void MarkOneItem(ChartArea& area, int menu, int item, int mark) {
  // The old item is read before any mark is set, because SetAreaMenuItemMark overwrites the
  // checked word. Item 0 just removes the old mark. This suits single-check menus alone: in a
  // multi-check menu the word is a bit mask, not an item number.
  const int old = int(Entry(area, menu).checked);
  if (old != item && old != 0) SetAreaMenuItemMark(area, menu, old, 0);
  // Done even when the item is unchanged, since the mark character itself can change when a
  // selection comes or goes.
  if (item != 0) SetAreaMenuItemMark(area, menu, item, mark);
  Entry(area, menu).checked = uint32_t(item);
}

// Without a module, or with a character of 0, the default falls back to the check mark: a mark of
// 0 would mean no mark at all.
int CurrentMark(const ChartArea& area) {
  if (area.selection) return kCheckMarkChar;
  return gChart && gChart->char1 ? gChart->char1 : kCheckMarkChar;
}

// Gives one number per item, so that index i stays item i + 1. An item that does not start with a
// digit yields 0 instead of being skipped, which would shift the items after it.
std::vector<int> SizeItems(const ChartArea& area) {
  std::vector<int> sizes;
  const Menu* menu = gChart ? gChart->menus[kSizeMenu] : nullptr;
  const int count = TbxCountMItems(menu);
  for (int item = 1; item <= count; ++item) {
    const std::string text = TbxGetMenuItemText(menu, item);
    sizes.push_back(text.empty() || !std::isdigit(uint8_t(text[0])) ? 0 : std::stoi(text));
  }
  (void)area;
  return sizes;
}

// The font menu's item whose name is the font's; 0 for none or for mixed fonts.
int FontMenuItem(uint16_t font) {
  // Font numbers are compared as signed 16-bit values, the form in which the names are looked up.
  // The mixed value has to be caught first, for 65535 would turn into -1 and could be taken for a
  // font number.
  const Menu* fonts = gChart ? gChart->menus[kFontMenu] : nullptr;
  if (font == kMixedFontOrSize) return 0;
  for (int item = 1; item <= TbxCountMItems(fonts); ++item)
    if (TbxGetFNum(TbxGetMenuItemText(fonts, item)) == int16_t(font)) return item;
  return 0;
}

// Each value is turned into an item number or a mask, where 0 stands for mixed or unlisted values
// and leaves the menu unmarked.
void UpdateTextMenus(ChartArea& area) {
  const int mark = CurrentMark(area);
  const CurrentTextStyle style = GetCurrentTextAttributes(area);
  MarkOneItem(area, kFontMenu, FontMenuItem(style.font), mark);
  const std::vector<int> sizes = SizeItems(area);
  MarkOneItem(area, kSizeMenu, style.size == kMixedFontOrSize ? 0 : SizeMenuItem(sizes, style.size),
              mark);
  const uint32_t styles = StyleMenuChecks(style.face);
  // Styles combine, so each of the six items is marked or cleared by itself rather than through
  // MarkOneItem.
  for (int item = 1; item <= 6; ++item)
    SetAreaMenuItemMark(area, kStyleMenu, item, TestWordBit(styles, item) ? mark : 0);
  Entry(area, kStyleMenu).checked = styles;
  area.menus.textColour = style.colour;
  MarkOneItem(area, kTextColourMenu, ColourMenuItem(style.colour, ScreenColourCount()), mark);
  // All three marks are taken off whatever the entry remembers, and the word is set to 0, so
  // MarkOneItem finds no previous item to clear.
  for (int item = 1; item <= 3; ++item) SetAreaMenuItemMark(area, kJustificationMenu, item, 0);
  Entry(area, kJustificationMenu).checked = 0;
  MarkOneItem(area, kJustificationMenu, JustificationMenuItem(GetCurrentTextJustification(area)),
              mark);
}

void UpdatePaintMenus(ChartArea& area, bool fill) {
  const int mark = CurrentMark(area);
  const PaintValue paint = fill ? GetCurrentFillPaint(area) : GetCurrentPenPaint(area);
  const auto& patterns = fill ? area.settings.fillPatterns : area.settings.penPatterns;
  MarkOneItem(area, fill ? kFillPatternMenu : kPenPatternMenu,
              PatternMenuItem(paint.kind, paint.pattern, patterns), mark);
  // A paint of kind 0 has no colour to show: it is treated as mixed, which gives item 0 and leaves
  // the colour menu unmarked.
  const PackedColour colour = paint.kind == 0 ? kMixedColour : paint.colour;
  (fill ? area.menus.fillColour : area.menus.penColour) = colour;
  MarkOneItem(area, fill ? kFillColourMenu : kPenColourMenu,
              ColourMenuItem(colour, ScreenColourCount()), mark);
}

void UpdateLineMenus(ChartArea& area) {
  const int mark = CurrentMark(area);
  MarkOneItem(area, kLineWidthMenu, LineWidthMenuItem(GetCurrentLineWidth(area)), mark);
  for (int item = 1; item <= 4; ++item) SetAreaMenuItemMark(area, kLineEndsMenu, item, 0);
  Entry(area, kLineEndsMenu).checked = 0;
  // Values 0 to 3 are items 1 to 4; anything else, such as a negative value, marks no item.
  const int ends = GetCurrentLineEnds(area);
  MarkOneItem(area, kLineEndsMenu, ends >= 0 && ends <= 3 ? ends + 1 : 0, mark);
}

}  // namespace

bool IsMultiCheckMenu(int menu) {
  return menu == kPaintMenu || menu == kStyleMenu || menu == kViewMenu;
}

// An area in its own window counts as owner even when it is not the active area.
bool AreaOwnsMenus(const ChartArea& area) {
  return gChart && (gChart->activeArea == &area || area.displayMode == AreaDisplayMode::kOwnWindow);
}

// The ownership test must come before the lookup, because it also establishes that gChart is not
// null.
Menu* AreaLayerMenu(const ChartArea& area, int menu) {
  if (!IsModuleMenu(menu) || menu == 0 || !AreaOwnsMenus(area)) return nullptr;
  return gChart->menus[size_t(menu)];
}

// The area's entry is updated whether or not the area owns the menus; the layer's item follows
// just for the owner. Numbers out of range are ignored.
void SetAreaMenuItemEnabled(ChartArea& area, int menu, int item, bool enable) {
  if (!IsModuleMenu(menu) || item < 0 || item >= kMenuItemBits) return;
  MenuStateEntry& entry = Entry(area, menu);
  // For a restricted area, enabling an item that is not allowed turns into disabling it, so a bit
  // set earlier is cleared as well.
  if (enable && area.menus.restricted && !TestWordBit(entry.allowed, item)) enable = false;
  if (enable)
    SetWordBit(entry.enabled, item);
  else
    ClearWordBit(entry.enabled, item);
  if (Menu* layer = AreaLayerMenu(area, menu)) {
    if (enable)
      TbxEnableItem(layer, item);
    else
      TbxDisableItem(layer, item);
  }
}

// With an enabled word of 0x8 item 3 has its own bit, yet the answer is false, because bit 0 for
// the whole menu is clear.
bool IsAreaMenuItemEnabled(const ChartArea& area, int menu, int item) {
  if (!IsModuleMenu(menu) || item < 0 || item >= kMenuItemBits) return false;
  const uint32_t bits = Entry(area, menu).enabled;
  return TestWordBit(bits, item) && TestWordBit(bits, 0);
}

// The words are not stored in the area's entry: for an area that does not own the menus the call
// has no effect, and the text must be set again once it does.
void SetAreaMenuItemText(ChartArea& area, int menu, int item, int textIndex) {
  Menu* layer = AreaLayerMenu(area, menu);
  if (!layer) return;
  const Str255 text = TbxGetIndString(kChartMenuTexts, textIndex);
  // An empty text changes nothing. Otherwise blank items are appended until the wanted one exists,
  // as for item 3 of an axis menu after a 2D chart removed it.
  if (!text.empty()) {
    while (TbxCountMItems(layer) < item) TbxAppendMenu(layer, " ");
    TbxSetMenuItemText(layer, item, text.View());
  }
}

// Keeps the entry's checked word without touching the layer. In a multi-check menu each item has
// its bit, and item 0 is ignored.
void RecordMenuItemCheck(ChartArea& area, int menu, int item, bool check) {
  if (!IsModuleMenu(menu)) return;
  MenuStateEntry& entry = Entry(area, menu);
  if (IsMultiCheckMenu(menu)) {
    if (item >= 1 && check)
      SetWordBit(entry.checked, item);
    else if (item >= 1)
      ClearWordBit(entry.checked, item);
  } else if (check) {
    // A newly checked item replaces the one before it. Unchecking counts only for the item on
    // record: with 4 checked, unchecking 2 leaves 4.
    entry.checked = uint32_t(item);
  } else if (entry.checked == uint32_t(item)) {
    entry.checked = 0;
  }
}

void SetAreaMenuItemCheck(ChartArea& area, int menu, int item, bool check) {
  RecordMenuItemCheck(area, menu, item, check);
  if (Menu* layer = AreaLayerMenu(area, menu)) TbxCheckItem(layer, item, check);
}

void SetAreaMenuItemMark(ChartArea& area, int menu, int item, int mark) {
  RecordMenuItemCheck(area, menu, item, mark != 0);
  if (Menu* layer = AreaLayerMenu(area, menu)) TbxSetItemMark(layer, item, mark);
}

uint32_t AreaMenuChecks(const ChartArea& area, int menu) {
  return IsModuleMenu(menu) ? Entry(area, menu).checked : 0;
}

// The type must agree with what the object's data holds, as std::get throws on a mismatch. Bit 25
// can come from the object's own link or from what its kind adds below.
uint32_t ObjectPropertyBits(ChartArea& area, DrawObject& object) {
  uint32_t bits = object.link ? 0x2000000 : 0;
  switch (object.type) {
    case DrawObjectType::kText: {
      // Bits 0 to 5 open the text menu and its items, bits 17 to 19 pen pattern, pen colour and
      // line width. Text that contains links adds bits 24 and 25.
      bits |= 0xE003F;
      const auto& text = std::get<TextData>(object.data);
      if (!text.links.empty()) bits |= 0x3000000;
      break;
    }
    case DrawObjectType::kPicture:
      if (HasPositivePicture(std::get<PictureData>(object.data))) bits |= 0x2000000;
      break;
    case DrawObjectType::kChart:
      bits |= ChartPropertyBits(area, std::get<ChartRecord>(object.data));
      break;
    case DrawObjectType::kBitmap: bits |= 0x10000; break;
    // Bits 15 to 19 cover fill, pen and line width; bit 22 adds the corner item, which no other
    // kind here sets directly.
    case DrawObjectType::kRectangle: bits |= 0x4F8000; break;
    case DrawObjectType::kPolygon: bits |= 0x2F8000; break;
    case DrawObjectType::kArc: {
      bits |= 0xF8000;
      const int extent = std::get<ArcData>(object.data).extent;
      // A full turn in either direction is a closed shape and does not get bit 21; an extent of 90
      // does.
      if (extent != 360 && extent != -360) bits |= 0x200000;
      break;
    }
    // A line has no fill bits: it starts at bit 17 and has bit 20 for the line ends.
    case DrawObjectType::kLine: bits |= 0x3E0000; break;
    case DrawObjectType::kGroup:
      bits |= 0x800000;
      // Members are joined recursively, so a group with one rectangle gets 0x800000 | 0x4F8000 =
      // 0xCF8000 and offers all that the rectangle offers.
      for (const auto& member : std::get<GroupData>(object.data).members)
        bits |= ObjectPropertyBits(area, *member);
      break;
  }
  return bits;
}

// The bits are joined, not intersected: a property of one selected object is enough to enable its
// items. No selection gives 0.
uint32_t SelectionPropertyBits(ChartArea& area) {
  uint32_t bits = 0;
  if (!area.selection) return bits;
  for (DrawObject* object : area.selection->members) bits |= ObjectPropertyBits(area, *object);
  return bits;
}

MenuEnableGrid ComputeMenuEnableGrid(ChartArea& area) {
  MenuEnableGrid grid;
  // Starting from the present bits lets items that neither branch below names stay as they are.
  for (int menu = 0; menu <= kChartMenuCount; ++menu)
    grid[size_t(menu)] = Entry(area, menu).enabled;
  SetGridBit(grid, kChartEditMenu, kEditNoHandlerItem, false);
  if (area.selection)
    SelectionGrid(area, grid);
  else
    NoSelectionGrid(area, grid);
  return grid;
}

// The grid is compared with the area's entries, not with the layer, so a layer item changed by
// other means is not corrected here. Menu 0 is left out because it has no layer menu.
bool ApplyMenuEnableGrid(ChartArea& area, const MenuEnableGrid& grid) {
  bool wholeMenuChanged = false;
  for (int menu = 1; menu <= kChartMenuCount; ++menu) {
    // Counts down so that the bit of the whole menu is applied after those of its items.
    for (int item = kMenuItemBits - 1; item >= 0; --item) {
      const bool wanted = TestWordBit(grid[size_t(menu)], item);
      if (wanted == TestWordBit(Entry(area, menu).enabled, item)) continue;
      SetAreaMenuItemEnabled(area, menu, item, wanted);
      if (item == 0) wholeMenuChanged = true;
    }
  }
  return wholeMenuChanged;
}

void UpdateAreaMenus(ChartArea& area) {
  UpdateTextMenus(area);
  UpdatePaintMenus(area, true);
  UpdatePaintMenus(area, false);
  UpdateLineMenus(area);
  // ApplyMenuEnableGrid stands first in the condition so that it runs in every case. The bar is
  // redrawn just for an own window with a whole menu changed, as single items show when a menu
  // opens.
  if (ApplyMenuEnableGrid(area, ComputeMenuEnableGrid(area)) && AreaOwnsMenus(area) &&
      area.displayMode == AreaDisplayMode::kOwnWindow)
    TbxDrawMenuBar();
  UpdateUndoMenuItem(area);
}

void SetAreaMenuItemStates(ChartArea& area) {
  const bool withHostObject = !area.options.inWindow;
  SetAreaMenuItemEnabled(area, kChartFileMenu, 8, withHostObject);
  SetAreaMenuItemEnabled(area, kChartFileMenu, kFileOwnWindowItem, withHostObject);
  const AreaDocumentSettings& s = area.settings;
  SetAreaMenuItemCheck(area, kViewMenu, 1, s.menuStripShown);
  SetAreaMenuItemCheck(area, kViewMenu, 2, s.toolButtonsShown);
  SetAreaMenuItemCheck(area, kViewMenu, 3, s.chartButtonShown);
  // One item stands for both bars, and is checked when at least one of them is shown; the rulers
  // below work alike.
  SetAreaMenuItemCheck(area, kViewMenu, 4, s.hScrollBarShown || s.vScrollBarShown);
  SetAreaMenuItemCheck(area, kViewMenu, 5, s.hRulerShown || s.vRulerShown);
  // The text names what choosing the item would do, the opposite of what the fields show now.
  SetAreaMenuItemText(area, kLinksMenu, 6,
                      s.fieldsShowNames ? kTextShowFieldValues : kTextShowFieldNames);
  UpdateAreaMenus(area);
}

MenuText UndoMenuText(const ChartArea& area) {
  // Item 1 serves the kinds that are not listed, as well as no undo at all. A move that has been
  // undone gives item 3 of the redo texts.
  int item = 1;
  switch (area.undo.kind) {
    case UndoKind::kObjectsCleared: item = 2; break;
    case UndoKind::kObjectsMoved: item = 3; break;
    case UndoKind::kObjectsTurned: item = 4; break;
    case UndoKind::kObjectsResized: item = 5; break;
    case UndoKind::kObjectReshaped: item = 6; break;
    default: break;
  }
  const bool undone = area.undo.kind != UndoKind::kNone && !area.undo.done;
  return {undone ? kRedoTexts : kUndoTexts, item};
}

// The enable bit is recorded for any area; the wording needs the layer's menu, so it is set for
// the owner alone.
void UpdateUndoMenuItem(ChartArea& area) {
  SetAreaMenuItemEnabled(area, kChartEditMenu, kEditUndoItem, area.undo.kind != UndoKind::kNone);
  Menu* layer = AreaLayerMenu(area, kChartEditMenu);
  if (!layer) return;
  const MenuText text = UndoMenuText(area);
  const Str255 words = TbxGetIndString(text.list, text.item);
  if (!words.empty()) TbxSetMenuItemText(layer, kEditUndoItem, words.View());
}

// The reset comes before the current states because the grid leaves some items untouched: these
// keep the initial bit set here.
void RefreshAreaControls(ChartArea& area) {
  for (int menu = 1; menu <= kChartMenuCount; ++menu) {
    MenuStateEntry& entry = Entry(area, menu);
    if (Menu* layer = AreaLayerMenu(area, menu)) {
      for (int item = 1; item <= TbxCountMItems(layer); ++item)
        if (TbxGetItemCmd(layer, item) != kSubmenuKey) TbxSetItemMark(layer, item, 0);
    }
    entry.checked = 0;
    const uint32_t initial = 0xFFFFFFFF & (area.menus.restricted ? entry.allowed : 0xFFFFFFFF);
    for (int item = 0; item < kMenuItemBits; ++item)
      SetAreaMenuItemEnabled(area, menu, item, TestWordBit(initial, item));
  }
  SetAreaMenuItemStates(area);
  // Bit i governs button i: an allowed word of 0x5 enables buttons 0 and 2. Without a restriction
  // 0x7F enables the first seven.
  const uint32_t buttons = area.menus.restricted ? area.menus.entries[0].allowed : 0x7F;
  for (size_t i = 0; i < area.menus.toolButtons.size(); ++i)
    area.menus.toolButtons[i] = (buttons >> i) & 1;
  // Must follow the loop, which has just overwritten the text tool's state without regard to the
  // zoom.
  UpdateZoomButton(area);
}

// The last item is not compared, as it stands for all other sizes. With {9, 12, 0}, size 12 gives
// item 2 and size 14 gives item 3; an empty list or a mixed size gives 0.
int SizeMenuItem(std::span<const int> itemSizes, int size) {
  if (itemSizes.empty() || size == kMixedFontOrSize) return 0;
  for (size_t i = 0; i + 1 < itemSizes.size(); ++i)
    if (itemSizes[i] == size) return int(i + 1);
  return int(itemSizes.size());
}

// Style 0 checks item 1. Otherwise style bits 0 to 4 become items 2 to 6: style 3 gives bits 2 and
// 3, or 0xC. A mixed style checks nothing.
uint32_t StyleMenuChecks(uint16_t style) {
  if (style == 0) return uint32_t(1) << 1;
  if (style == kMixedFace) return 0;
  uint32_t checks = 0;
  for (int i = 0; i < 5; ++i)
    if (style & (1u << i)) SetWordBit(checks, i + 2);
  return checks;
}

int JustificationMenuItem(int justification) {
  switch (justification) {
    case 0: return 1;
    case 1: return 2;
    case -1: return 3;
    // The mixed value -128 ends here and leaves the menu unmarked.
    default: return 0;
  }
}

// A width of 2048 is item 3, and 300, which is not in the table, is item 6; -1 marks nothing.
int LineWidthMenuItem(int16_t width) {
  if (width == -1) return 0;
  for (size_t i = 0; i < kMenuLineWidths.size(); ++i)
    if (kMenuLineWidths[i] == width) return int(i + 1);
  return kLineWidthOtherItem;
}

int ScreenColourCount() { return gChart ? int(gChart->screenColourCount) : kMostMenuColours; }

namespace {

// The colours of the colour menus' items 1 to 7 on a screen of 8 colours or fewer; item 8 is
// any other colour.
constexpr std::array<int32_t, 7> kClassicMenuColours = {33, 205, 341, 409, 273, 137, 69};

}  // namespace

int ColourMenuItem(PackedColour colour, int screenColours) {
  if (colour == kMixedColour) return 0;
  if (screenColours >= 8) {
    const Palette& palette = StandardPalette();
    // One entry fewer than the screen has colours is compared, and no more than the palette holds:
    // 16 colours search at most 15 entries. Entry i is item i + 1, and a colour that is not found
    // marks nothing.
    const int entries = std::min(screenColours - 1, int(palette.size()));
    for (int i = 0; i < entries; ++i) {
      if (RgbColorToPacked(palette[size_t(i)]) == colour) return i + 1;
    }
    return 0;
  }
  for (size_t i = 0; i < kClassicMenuColours.size(); ++i)
    if (ClassicColourToPacked(kClassicMenuColours[i]) == colour) return int(i + 1);
  // Unlike the palette search above, a colour without a match still marks an item here, the one
  // for other colours.
  return kOtherColourItem;
}

bool GetMenuItemColour(const ChartArea&, int item, PackedColour& colour) {
  if (ScreenColourCount() > 8) {
    const Palette& palette = StandardPalette();
    // Testing for less than 1 first keeps the conversion to an unsigned size, and the index item -
    // 1, from wrapping. When the answer is false the caller's colour is left unchanged.
    if (item < 1 || size_t(item) > palette.size()) return false;
    colour = RgbColorToPacked(palette[size_t(item - 1)]);
    return true;
  }
  if (item >= 1 && item <= int(kClassicMenuColours.size())) {
    colour = ClassicColourToPacked(kClassicMenuColours[size_t(item - 1)]);
    return true;
  }
  // Item 8 would ask with a colour picker, which the layer does not have: nothing is chosen.
  return false;
}

void CheckScreenChange(ChartArea& area) {
  if (!gChart || !gChart->hasColour) return;
  // The new depth is stored along with the redraw, so the next call with the same depth does not
  // redraw again.
  if (gChart->screenDepth != kMainScreenPixelSize) {
    BeginBusyCursor(area);
    gChart->screenDepth = int16_t(kMainScreenPixelSize);
    InvalAreaContent(area);
    EndBusyCursor(area);
  }
  // Called even when the depth is unchanged, since the number of colours is compared separately
  // there.
  SetDeviceColourCount(area, MainScreenColourCount());
}

void SetDeviceColourCount(ChartArea& area, int32_t count) {
  if (!gChart || count == gChart->screenColourCount) return;
  // The count must be stored before the menus are updated, because ColourMenuItem gets it through
  // ScreenColourCount and would otherwise choose the marks for the old screen.
  gChart->screenColourCount = count;
  for (const int menu : {kTextColourMenu, kFillColourMenu, kPenColourMenu})
    SetPaletteMenuProcedure(*gChart, true, menu);
  UpdateAreaMenus(area);
}

// Kinds 0 and 1 use the first three items, and the table follows from item 4: index 0 is item 4
// and index 32, the last of 33 patterns, is item 36. A pattern that is not in the table gives 0.
int PatternMenuItem(uint8_t kind, const std::array<uint8_t, 8>& pattern,
                    std::span<const PatternBytes> patterns) {
  switch (kind) {
    case 0: return 1;
    // The first two bytes alone decide here: both zero is item 2, anything else item 3.
    case 1: return (pattern[0] | pattern[1]) != 0 ? 3 : 2;
    case 2: {
      const auto at = std::ranges::find(patterns, pattern);
      return at == patterns.end() ? 0 : 3 + int(at - patterns.begin()) + 1;
    }
    default: return 0;
  }
}

int MapMenuForArea(const ChartArea& area, int menu) {
  switch (menu) {
    case kTextColourMenu:
    case kFillColourMenu:
    // Amounts to the number of colours with a floor of 8: a screen of 2 colours gives 8, one of
    // 256 gives 256.
    case kPenColourMenu: return std::max(ScreenColourCount(), 8) == 8 ? 8 : ScreenColourCount();
    case kFillPatternMenu:
    case kPenPatternMenu: return 36;
    default:
      (void)area;
      return gChart && menu >= 1 && menu <= kChartMenuCount
                 ? TbxCountMItems(gChart->menus[size_t(menu)])
                 : 0;
  }
}

void UpdateZoomButton(ChartArea& area) {
  const bool disabled = area.settings.zoom != kFixedOne;
  // The stored flag is nonzero for an enabled button, so it is compared with the opposite of
  // disabled; when they agree nothing needs to change.
  if (bool(area.menus.toolButtons[kTextTool]) == !disabled) return;
  SetToolButtonState(area, kTextTool, disabled);
}

std::array<uint8_t, 7> GetToolButtonStates(const ChartArea& area) {
  std::array<uint8_t, 7> states{};
  // Takes bit 0, the state of the whole menu, so state i belongs to menu i + 1.
  for (int menu = 1; menu <= 7; ++menu) states[size_t(menu - 1)] = Entry(area, menu).enabled & 1;
  return states;
}

}  // namespace zq

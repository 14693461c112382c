#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/system/four_cc.h"
#include "platform/system/id_registry.h"

namespace zq {

// Menu 1 is shown last in the bar, as "Help".
inline constexpr int kHelpMenuId = 1;
// As an item's key: the item opens the submenu whose id is its mark.
inline constexpr char kSubmenuKey = 27;

struct MenuItem {
  bool IsSeparator() const { return text == "-"; }

  std::string text;
  char key = 0;
  int mark = 0;
  uint8_t face = kFacePlain;
  bool enabled = true;
};

struct Menu;

// Draws a menu in a way of its own. The current port is the menu's, in global coordinates.
class MenuDefinition {
 public:
  virtual ~MenuDefinition() = default;
  virtual Point Size(const Menu& menu) = 0;
  virtual void Draw(const Menu& menu, const Rect& rect, int hilitedItem) = 0;
  virtual int ItemAt(const Menu& menu, const Rect& rect, Point point) = 0;  // 0: none
};

struct Menu {
  const RegisteredId<Menu> reference{this};
  int id = 0;
  std::string title;
  bool enabled = true;
  std::vector<MenuItem> items;  // item n is items[n - 1]
  FontSpec font;
  Point size;                            // as TbxCalcMenuSize left it
  MenuDefinition* definition = nullptr;  // null: a list of texts
};

struct MenuChoice {
  static constexpr MenuChoice FromPacked(int32_t packed) {
    return {int16_t(packed >> 16), packed & 0xFFFF};
  }
  constexpr int32_t Packed() const { return menu << 16 | item; }
  constexpr explicit operator bool() const { return item != 0; }
  constexpr bool operator==(const MenuChoice&) const = default;

  int menu = 0;
  int item = 0;
};

// The layer owns every menu until it is disposed of.
Menu* TbxNewMenu(int id, std::string_view title);
// Builds a menu from a 'MENU' resource; null when that is missing or malformed.
Menu* TbxGetMenu(int id);
void TbxDisposeMenu(Menu* menu);
void TbxCalcMenuSize(Menu* menu);

// Items are separated by ';' or a return. In an item '(' disables it, "/K" gives it a key, "!M" a
// mark and "<B", "<I" or "<U" a face.
void TbxAppendMenu(Menu* menu, std::string_view items);
// Appends the names of the resources of a type; for 'FONT', of the fonts.
void TbxAddResMenu(Menu* menu, FourCC type);

// A null menu, or an item that is not there, is ignored.
int TbxCountMItems(const Menu* menu);
void TbxDeleteMenuItem(Menu* menu, int item);
std::string TbxGetMenuItemText(const Menu* menu, int item);
void TbxSetMenuItemText(Menu* menu, int item, std::string_view text);
char TbxGetItemCmd(const Menu* menu, int item);
void TbxSetItemCmd(Menu* menu, int item, char key);
int TbxGetItemMark(const Menu* menu, int item);
void TbxSetItemMark(Menu* menu, int item, int mark);
void TbxCheckItem(Menu* menu, int item, bool checked);
// Item 0 is the menu as a whole.
void TbxEnableItem(Menu* menu, int item);
void TbxDisableItem(Menu* menu, int item);
bool IsMenuItemEnabled(const Menu* menu, int item);  // and its menu too

// A menu list, as a value. A menu that is disposed of drops out of every copy.
struct MenuBar {
  bool operator==(const MenuBar&) const = default;
  std::vector<Menu*> Menus() const;  // those with a title in the bar, in the order of insertion

  std::vector<ObjectId> titled;
  std::vector<ObjectId> submenus;
};

// These change the list in force; the bar shows it from the next TbxDrawMenuBar.
void TbxInitMenus();
const MenuBar& TbxGetMenuBar();
void TbxSetMenuBar(const MenuBar& bar);
void TbxClearMenuBar();
inline constexpr int kAtEndOfMenuBar = 0;
inline constexpr int kAsSubmenu = -1;  // also for pop-up menus
void TbxInsertMenu(Menu* menu, int beforeId = kAtEndOfMenuBar);
void TbxDeleteMenu(int id);
Menu* TbxGetMenuHandle(int id);

void TbxDrawMenuBar();
void TbxHiliteMenu(int id);  // 0: none

// Run a menu until the user chooses or leaves it, by mouse or by key. A choice from the bar leaves
// its title highlighted.
MenuChoice TbxMenuSelect(Point global);
// Puts `item` (0: the menu's top) at the global place.
MenuChoice TbxPopUpMenuSelect(Menu* menu, int top, int left, int item);
// A pop-up menu that hangs from a title of a band of menus that the program draws itself, as a
// menu bar: a release on the title (global) keeps the menu open, and `leaves` is asked each time
// the mouse moves outside the menu's panels: true closes it without a choice (the mouse has
// reached a neighbouring title). One at a time, for the pop-ups that follow; none removes it.
struct PopUpBandHook {
  Rect title;
  std::function<bool(Point global)> leaves;
};
void TbxSetPopUpBandHook(std::optional<PopUpBandHook> hook);
MenuChoice TbxMenuKey(char character);
// Posts a mouse-down in the menu bar for which TbxMenuSelect answers at once with this choice.
void TbxPostMenuCommand(MenuChoice choice);

}  // namespace zq

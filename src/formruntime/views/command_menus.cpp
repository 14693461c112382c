/*
 * Builds a menu with one submenu of routines per theme, and turns a choice in it back into a
 * routine number. Nothing is stored between the two steps: the submenu's id gives the category and
 * the item's position gives the routine, so the theme tables must not change while the menus are
 * in use.
 */
#include "formruntime/views/command_menus.h"

#include "foundation/resources/indexed_strings.h"
#include "language/tokens/language_texts.h"
#include "language/tokens/routine_lists.h"
#include "platform/ui/menus.h"

namespace zq::views {
namespace {

// The themes in the order of their names, as the language keeps them.
int CategoryCount() { return static_cast<int>(gThemeIndex.size()); }

// Two steps, both counted from 1: if gThemeIndex[0] is 4, category 1 yields gThemeRoutines[3].
const std::vector<uint16_t>* CategoryRoutines(int category) {
  if (category < 1 || category > CategoryCount()) return nullptr;
  const size_t theme = gThemeIndex[category - 1];
  return theme >= 1 && theme <= gThemeRoutines.size() ? &gThemeRoutines[theme - 1] : nullptr;
}

}  // namespace

Menu* BuildMenus(int topMenuId, const std::function<void(Menu*)>& receiver) {
  if (CategoryCount() == 0) return nullptr;
  Menu* top = TbxNewMenu(topMenuId, "");
  for (int category = 1; category <= CategoryCount(); ++category) {
    const int id = category + kFirstCategoryMenuId - 1;
    Menu* submenu = TbxNewMenu(id, "");
    // The receiver gets the submenu while it is still empty, before its routines are added and its
    // size is worked out.
    if (receiver) receiver(submenu);
    // Written as items, so that no character of a name is read as a menu command.
    for (const uint16_t routine : *CategoryRoutines(category)) {
      submenu->items.push_back({.text = RoutineName(routine).ToString()});
    }
    TbxCalcMenuSize(submenu);
    TbxInsertMenu(submenu, kAsSubmenu);
    const int theme = gThemeIndex[category - 1];
    top->items.push_back({.text = GetIndexedString(kThemeNameList, theme).ToString(),
                          .key = kSubmenuKey,
                          .mark = id});
  }
  TbxCalcMenuSize(top);
  return top;
}

int GetMenuItemCommand(const Menu* menu, int32_t choice) {
  const MenuChoice chosen = MenuChoice::FromPacked(choice);
  // Reverses the numbering of BuildMenus: the id kFirstCategoryMenuId + 2 gives category 3. The
  // result 0 means that no routine was chosen.
  const int category = chosen.menu - kFirstCategoryMenuId + 1;
  if (!menu || chosen.item < 1 || category < 1 || category > CategoryCount()) return 0;
  const std::vector<uint16_t>& routines = *CategoryRoutines(category);
  return chosen.item <= std::ssize(routines) ? routines[chosen.item - 1] : 0;
}

void DisposeMenuTree(Menu* menu) {
  if (!menu) return;
  for (MenuItem& item : menu->items) {
    if (item.key != kSubmenuKey) continue;
    const int id = item.mark;
    // Looked up before TbxDeleteMenu takes the id out of the menu list, after which the id would
    // no longer find it.
    Menu* submenu = TbxGetMenuHandle(id);
    TbxDeleteMenu(id);
    if (submenu != menu) DisposeMenuTree(submenu);
    item.key = 0;
    item.mark = 0;
  }
  TbxDisposeMenu(menu);
}

}  // namespace zq::views

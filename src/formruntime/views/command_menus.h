#pragma once

#include <cstdint>
#include <functional>

// The language's routines as a pop-up menu with one submenu for each theme: the submenu of theme
// entry n has the id n + 9, and its items are the theme's routines by name. A choice maps back to
// the routine's number.

namespace zq {
struct Menu;
}  // namespace zq

namespace zq::views {

inline constexpr int kFirstCategoryMenuId = 10;

// Each submenu is shown to `receiver` before it is filled. Null when no theme has routines.
Menu* BuildMenus(int topMenuId, const std::function<void(Menu*)>& receiver = {});
// The routine of a choice (menu id << 16 | item) in a submenu; 0 for anything else.
int GetMenuItemCommand(const Menu* menu, int32_t choice);
// The menu, its submenus and theirs, out of the menu bar and disposed of.
void DisposeMenuTree(Menu* menu);

}  // namespace zq::views

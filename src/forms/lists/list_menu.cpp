// The menu of a pop-up list: its top level, with the children of each item in a submenu.

#include <map>

#include "forms/lists/list_drawing.h"
#include "forms/lists/list_interaction.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "shell/appearance/long_menus.h"

namespace zq {
namespace {

constexpr int kListMenuId = 990;
// Clear of the ids in the menu bar.
constexpr int kFirstListSubmenuId = 30000;

// Builds the menus on construction and takes them out again on destruction. For each menu id it
// keeps the rows behind its items, which lets a choice be turned back into a row; the list's rows
// must therefore stay as they are while it lives.
class ListMenus : Pinned {
 public:
  explicit ListMenus(const ListObject& list) : list_(list), top_(Build(kListMenuId, 1)) {}
  ~ListMenus() {
    for (const auto& [id, built] : menus_) {
      TbxDeleteMenu(id);
      TbxDisposeMenu(built.menu);
    }
  }

  Menu* Top() const { return top_; }

  // The item of the top menu under which a row lies.
  int TopItemOf(int row) const {
    const std::vector<int>& rows = menus_.at(kListMenuId).rows;
    // Counts the top-level rows up to this one. With top rows 1, 4 and 6, row 5 gives item 2; row
    // 0, no selection, gives item 1.
    return std::max(int(std::upper_bound(rows.begin(), rows.end(), row) - rows.begin()), 1);
  }

  int RowOf(MenuChoice choice) const {
    const auto found = menus_.find(choice.menu);
    if (found == menus_.end() || choice.item < 1) return 0;
    const std::vector<int>& rows = found->second.rows;
    return size_t(choice.item) <= rows.size() ? rows[choice.item - 1] : 0;
  }

 private:
  struct BuiltMenu {
    Menu* menu = nullptr;
    std::vector<int> rows;
  };

  Menu* Build(int id, int firstRow) {
    // Stays valid through the nested Build, since a std::map does not move its elements when
    // others are added.
    BuiltMenu& built = menus_[id];
    built.menu = TbxNewMenu(id, {});
    for (int row = firstRow; list_.HasRow(row); row = list_.Row(row).nextSiblingRow) {
      MenuItem item{.text = Str80(SplitSmallIcon(list_, list_.ItemAt(row)->text).text).ToString()};
      // Only the top menu gets submenus, so rows below the second level do not appear.
      if (const int child = list_.Row(row).firstChildRow; child && id == kListMenuId) {
        item.key = kSubmenuKey;
        // The size counts the menus made so far, so the first submenu is 30001 and the next 30002.
        item.mark = kFirstListSubmenuId + int(menus_.size());
        Build(item.mark, child);
      }
      built.menu->items.push_back(std::move(item));
      built.rows.push_back(row);
    }
    TbxInsertMenu(built.menu, kAsSubmenu);
    return built.menu;
  }

  const ListObject& list_;
  std::map<int, BuiltMenu> menus_;
  // Last, because Build, which initialises it, uses the two members above.
  Menu* top_;
};

}  // namespace

void PopUpListMenu(ListObject& list) {
  RefreshListRows(list);
  if (list.rows.empty()) return;
  const ListMenus menus(list);
  const Point place = TbxLocalToGlobal(list.objectRect.TopLeft() + Point{1, 1});
  const MenuChoice choice =
      PopUpMenuSelectLong(menus.Top(), place.v, place.h, menus.TopItemOf(list.selectedRow),
                          list.fontSize, list.fontNumber);
  if (const int row = menus.RowOf(choice)) list.selectedRow = row;
  TbxInvalRect(list.objectRect);
}

}  // namespace zq

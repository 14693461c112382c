/*
 * Checks that the theme menu tree is built, decoded and torn down consistently. A submenu is tied
 * to its parent only through numbers: the parent item carries the submenu key, and its mark holds
 * the submenu's menu id. The first test follows that link from the loaded routine lists to a menu
 * choice and back to a routine number; the second builds a tree by hand to pin down what disposal
 * may follow.
 */
#include "formruntime/views/command_menus.h"

#include <gmock/gmock.h>

#include "foundation/resources/indexed_strings.h"
#include "language/tokens/language_texts.h"
#include "language/tokens/routine_lists.h"
#include "platform/ui/menus.h"
#include "support/tool_resources.h"

namespace zq::views {
namespace {

TEST(CommandMenusTest, EachThemeHasASubmenuOfItsRoutinesFromIdTen) {
  const test::ToolResources resources;
  LoadRoutineLists();
  ASSERT_GE(gThemeIndex.size(), 2u);
  std::vector<Menu*> seen;
  Menu* top = BuildMenus(300, [&](Menu* menu) { seen.push_back(menu); });
  ASSERT_NE(top, nullptr);
  const int count = static_cast<int>(gThemeIndex.size());
  ASSERT_EQ(TbxCountMItems(top), count);
  ASSERT_EQ(std::ssize(seen), count);
  for (int category = 1; category <= count; ++category) {
    EXPECT_EQ(TbxGetItemCmd(top, category), kSubmenuKey);
    // The mark is the submenu's id, so category 1 names menu 10 and category 3 names menu 12.
    EXPECT_EQ(TbxGetItemMark(top, category), category + 9);
    EXPECT_EQ(TbxGetMenuItemText(top, category),
              GetIndexedString(kThemeNameList, gThemeIndex[category - 1]).View());
  }
  // Theme index entries count from 1, hence the subtraction before indexing the routine table.
  const std::vector<uint16_t>& first = gThemeRoutines[gThemeIndex[0] - 1];
  Menu* submenu = TbxGetMenuHandle(kFirstCategoryMenuId);
  ASSERT_EQ(submenu, seen[0]);
  ASSERT_EQ(TbxCountMItems(submenu), std::ssize(first));
  EXPECT_EQ(TbxGetMenuItemText(submenu, 1), RoutineName(first[0]).View());

  // A choice packs the menu id in the high 16 bits and the item, counted from 1, in the low 16.
  EXPECT_EQ(GetMenuItemCommand(top, kFirstCategoryMenuId << 16 | 1), first[0]);
  // These are the id just below the first submenu, the id just past the last (count + 9), and item
  // 0 of a real submenu.
  for (int32_t outside : {9 << 16 | 1, (count + 10) << 16 | 1, kFirstCategoryMenuId << 16 | 0}) {
    EXPECT_EQ(GetMenuItemCommand(top, outside), 0) << outside;
  }
  EXPECT_EQ(GetMenuItemCommand(nullptr, kFirstCategoryMenuId << 16 | 1), 0);

  DisposeMenuTree(top);
  // Disposal leaves the saved menu pointers dangling, so the check looks menus up by id.
  EXPECT_EQ(TbxGetMenuHandle(kFirstCategoryMenuId), nullptr);
  EXPECT_EQ(TbxGetMenuHandle(count + 9), nullptr);
}

// Only items that open a submenu take their menu along, at every depth; an item whose submenu is
// no longer there is passed over, and a plain item's mark names no menu even when one has that id.
TEST(CommandMenusTest, DisposingATreeTakesOnlyTheSubmenusOfItsSubmenuItems) {
  constexpr int kTop = 300, kChild = 301, kGrandchild = 302, kGone = 303, kMarked = 18;
  Menu* top = TbxNewMenu(kTop, "");
  Menu* child = TbxNewMenu(kChild, "");
  Menu* grandchild = TbxNewMenu(kGrandchild, "");
  Menu* marked = TbxNewMenu(kMarked, "Marked");
  TbxInsertMenu(marked);
  TbxInsertMenu(child, kAsSubmenu);
  TbxInsertMenu(grandchild, kAsSubmenu);
  // The id in kGone never gets a menu, so disposal has to get past a failed lookup and still
  // finish.
  top->items = {{.text = "Child", .key = kSubmenuKey, .mark = kChild},
                {.text = "Gone", .key = kSubmenuKey, .mark = kGone},
                {.text = "Checked", .mark = kMarked}};
  child->items = {{.text = "Grandchild", .key = kSubmenuKey, .mark = kGrandchild},
                  {.text = "Checked", .mark = kMarked}};
  DisposeMenuTree(top);
  EXPECT_EQ(TbxGetMenuHandle(kChild), nullptr);
  EXPECT_EQ(TbxGetMenuHandle(kGrandchild), nullptr);
  ASSERT_EQ(TbxGetMenuHandle(kMarked), marked) << "a plain item's mark is no submenu";
  // The marked menu outlived the tree, so the test has to take it out of the menu list and free it
  // itself.
  TbxDeleteMenu(kMarked);
  TbxDisposeMenu(marked);
}

}  // namespace
}  // namespace zq::views

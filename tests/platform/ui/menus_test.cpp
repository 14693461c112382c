/*
 * Drives the menu bar, a submenu and pop-up menus by mouse, keys and posted commands. The fixture
 * builds the menus, a test queues input on the scripted user, and Run then plays it and gathers a
 * choice for each time the bar is used. An empty MenuChoice means that the menu was left without
 * choosing.
 */
#include "platform/ui/menus.h"

#include <gmock/gmock.h>

#include "platform/ui/frame.h"
#include "platform/ui/internal/menu_panel.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

using testing::ElementsAre;

class MenusTest : public testing::Test {
 protected:
  MenusTest() {
    // Added first, yet it stands last in the bar: the left arrow from File wraps round to it.
    Add(kHelpMenuId, "\x14", "About");
    Add(10, "File", "Open/O;(-;(Save/S;Recent;Quit/Q");
    Add(11, "Tools", "Verify;Sort");
    Add(20, "", "First;Second/2", kAsSubmenu);
    // An item opens a submenu when its command key is kSubmenuKey, and its mark then holds the
    // submenu's id, here 20.
    TbxSetItemCmd(TbxGetMenuHandle(10), 4, kSubmenuKey);
    TbxSetItemMark(TbxGetMenuHandle(10), 4, 20);
    TbxDrawMenuBar();
  }

  Menu* Add(int id, std::string_view title, std::string_view items, int place = kAtEndOfMenuBar) {
    Menu* menu = TbxNewMenu(id, title);
    TbxAppendMenu(menu, items);
    TbxInsertMenu(menu, place);
    return menu;
  }

  std::vector<MenuChoice> Run() {
    std::vector<MenuChoice> choices;
    user.Run([&](const EventRecord& event) {
      // Menus opened by key and posted commands arrive here as well, as a mouse-down in the menu
      // bar.
      if (event.what == kMouseDown && TbxFindWindow(event.where).part == WindowPart::kMenuBar) {
        choices.push_back(TbxMenuSelect(event.where));
      }
    });
    return choices;
  }

  // The codes are indexed from 0, so 9 is F10.
  void OpenByKey() { user.Key(kFunctionKey, 0, kFunctionKeyCodes[9]); }

  test::ScriptedUser user{{640, 480}};
};

TEST_F(MenusTest, MouseChoosesByClicksOrByOneDragAndLeavesByAClickOutside) {
  user.ChooseMenu(11, 2).ChooseMenu(10, 4).Screenshot("submenu").ChoosePopUpItem(2);
  // Pressing on the File title and releasing 15 below the bar chooses Open in one movement.
  user.Drag({20, 10}, {40, kMenuBarHeight + 15});
  user.Click({20, 10}).Click({500, 400});
  user.Click({20, 10}).Click({20, 10});
  EXPECT_THAT(Run(), ElementsAre(MenuChoice{11, 2}, MenuChoice{20, 2}, MenuChoice{10, 1},
                                 MenuChoice{}, MenuChoice{}));
}

TEST_F(MenusTest, KeysSkipWhatIsDisabledAndFindHelpLast) {
  // A menu opened by key has its first active item selected. In the second case, down goes from
  // Open past the line and Save to Recent, right enters the submenu at First, and down reaches
  // Second. Escape there closes just the submenu.
  const std::pair<std::string, MenuChoice> cases[] = {
      {{kReturnKey}, {10, 1}},
      {{kDownArrowKey, kRightArrowKey, kDownArrowKey, kReturnKey}, {20, 2}},
      {{kDownArrowKey, kRightArrowKey, kEscapeKey, kDownArrowKey, kReturnKey}, {10, 5}},
      {{kUpArrowKey, kReturnKey}, {10, 5}},
      {{kRightArrowKey, 's', kReturnKey}, {11, 2}},
      {{kLeftArrowKey, kReturnKey}, {kHelpMenuId, 1}},
      {{kEscapeKey}, {}},
  };
  for (const auto& [keys, choice] : cases) {
    OpenByKey();
    user.Type(keys);
    EXPECT_THAT(Run(), ElementsAre(choice)) << testing::PrintToString(keys);
  }
}

TEST_F(MenusTest, CommandKeysAndPostedCommands) {
  EXPECT_EQ(TbxMenuKey('q'), (MenuChoice{10, 5}));
  EXPECT_EQ(TbxMenuKey('2'), (MenuChoice{20, 2}));
  EXPECT_FALSE(TbxMenuKey('s'));
  EXPECT_FALSE(TbxMenuKey(kEscapeKey));
  // Item 0 stands for the whole menu, so Quit's key stops working too.
  TbxDisableItem(TbxGetMenuHandle(10), 0);
  EXPECT_FALSE(TbxMenuKey('q'));

  TbxPostMenuCommand({11, 1});
  EXPECT_THAT(Run(), ElementsAre(MenuChoice{11, 1}));
}

TEST_F(MenusTest, DisposedMenuDropsOutOfSavedLists) {
  const MenuBar saved = TbxGetMenuBar();
  TbxDisposeMenu(TbxGetMenuHandle(10));
  TbxSetMenuBar(saved);
  // Help and Tools remain; the submenu is not counted among the bar's menus.
  EXPECT_EQ(saved.Menus().size(), 2u);
  EXPECT_FALSE(TbxMenuKey('q'));
}

TEST_F(MenusTest, PopUpHigherThanTheFrameScrolls) {
  Menu* menu = TbxNewMenu(30, "");
  for (int i = 1; i <= 200; ++i) TbxAppendMenu(menu, "Item " + std::to_string(i));
  user.Screenshot("long_menu").ChoosePopUpItem(170);
  EXPECT_EQ(TbxPopUpMenuSelect(menu, 200, 600, 60), (MenuChoice{30, 170}));
  // The item shown is scrolled into view, wherever it stands in the menu.
  user.Do([] {
    const layer::MenuPanel* panel = layer::OpenMenuPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->Bounds().Contains(panel->ItemRect(170)));
  });
  user.Key(kReturnKey);
  EXPECT_EQ(TbxPopUpMenuSelect(menu, 200, 600, 170), (MenuChoice{30, 170}));
}

}  // namespace
}  // namespace zq

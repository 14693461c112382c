#include "app/menus.h"

#include "app/about_box.h"
#include "app/database_choice.h"
#include "app/texts.h"
#include "app/user_guide.h"
#include "foundation/resources/indexed_strings.h"
#include "maintenance/copy/copy.h"
#include "maintenance/dialogs/operation_dialog.h"
#include "maintenance/sort_table.h"
#include "shell/process/run_state.h"

namespace zq {
namespace {

MenuBar gStartupMenus;

void AddStartupMenu(int id) {
  if (Menu* menu = TbxGetMenu(id)) TbxInsertMenu(menu);
}

}  // namespace

void BuildStartupMenuBar() {
  TbxInitMenus();
  Menu* help = TbxNewMenu(kHelpMenuId, {});
  TbxAppendMenu(help, GetIndexedString(kAboutItemText));
  TbxAppendMenu(help, GetIndexedString(kUserGuideItemText));
  TbxInsertMenu(help);
  for (const int id : {kFileMenuId, kEditMenuId, kMaintenanceMenuId}) AddStartupMenu(id);
  gStartupMenus = TbxGetMenuBar();
}

void InstallStartupMenuBar() {
  TbxSetMenuBar(gStartupMenus);
  TbxDrawMenuBar();
}

void DimEditMenu() {
  Menu* menu = TbxGetMenuHandle(kEditMenuId);
  for (int item = 1; item <= TbxCountMItems(menu); ++item) TbxDisableItem(menu, item);
}

// The title that was chosen from goes back to normal before a dialog hides what the command is for.
void DoMenuCommand(MenuChoice command) {
  TbxHiliteMenu(0);
  if (command.menu == kHelpMenuId) DoAppleMenuItem(command);
  if (command == kVerifyCommand) OperationDialog();
  if (command == kCopyCommand) CopyStructureFile();
  if (command == kSortCommand) SortTableCommand();
  if (command == kQuitCommand) RunState().loopExit = true;
  if (command == kOpenAnotherCommand && ChooseAnotherDatabase()) {
    RunState().loopExit = RunState().restartRequested = true;
  }
  TbxHiliteMenu(0);
}

void DoAppleMenuItem(MenuChoice command) {
  if (command == kAboutCommand) ShowAboutBox();
  if (command == kUserGuideCommand) ShowUserGuide();
}

}  // namespace zq

#pragma once

#include "platform/ui/menus.h"

namespace zq {

inline constexpr int kFileMenuId = 8000;
inline constexpr int kEditMenuId = 262;
inline constexpr int kMaintenanceMenuId = 8001;

inline constexpr MenuChoice kOpenAnotherCommand{kFileMenuId, 1};
inline constexpr MenuChoice kQuitCommand{kFileMenuId, 3};
inline constexpr MenuChoice kVerifyCommand{kMaintenanceMenuId, 1};
inline constexpr MenuChoice kCopyCommand{kMaintenanceMenuId, 3};
inline constexpr MenuChoice kSortCommand{kMaintenanceMenuId, 5};
inline constexpr MenuChoice kAboutCommand{kHelpMenuId, 1};
inline constexpr MenuChoice kUserGuideCommand{kHelpMenuId, 2};

// Makes the menus, once; every run cycle installs them.
void BuildStartupMenuBar();
void InstallStartupMenuBar();

// Only dialogs have anything to edit. They enable what applies to them.
void DimEditMenu();

void DoMenuCommand(MenuChoice command);
void DoAppleMenuItem(MenuChoice command);

}  // namespace zq

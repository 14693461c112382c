#pragma once

#include "platform/ui/menus.h"
#include "shell/process/process.h"

// The front process owns the front window, and with it the menu bar that the user sees.

namespace zq {

inline int gFrontProcessNumber = kUserProcess;

// Whether the number names a process that has been started and has not ended.
bool IsProcessAlive(int number);

// 0 counts as the user process.
void SetFrontProcess(int number);
// Tells the user process, once, that the front has changed.
void PokeUserProcess();

// Leaves the user process as it is, and refuses one that shows a dialog with kErrProcessInDialog,
// which also goes to gLayerError.
inline constexpr Error kErrProcessInDialog{-9948};
[[nodiscard]] Error HideProcess(int number);
void ShowProcess(int number);
void BringProcessToFront(int number);

// A process that gets every click and key before its owner does; 0 for none.
void SetEventCaptureProcess(int number);
int GetEventCaptureProcess();

// Each process has a menu bar of its own, which is in force while it runs. The first process starts
// with the bar that was in force at InitScheduler, the others with the help menu alone.
// Nothing here calls this: a process gets its first bar as its record is made, and keeps its own
// as it is switched out.
void SetProcessMenuBar(int number, const MenuBar& bar);
// Nothing here calls this: no operation here puts up another process's menus by its number.
void ShowProcessMenuList(int number);
// For a call made on behalf of another process: its menu bar is in force meanwhile, and what the
// call makes of it stays that process's. Nothing changes for the running process or one without a
// bar of its own.
class [[nodiscard]] ScopedMenuBarOf : Pinned {
 public:
  explicit ScopedMenuBarOf(int number);
  ~ScopedMenuBarOf();

 private:
  MenuBar* lent_ = nullptr;
  MenuBar saved_;
};
// Has the front process's bar drawn shortly, so that it does not flicker while windows come and go.
void StampDeferredUpdate();
void DrawDeferredMenuBar();

// For InitScheduler.
void ResetFrontProcess();

}  // namespace zq

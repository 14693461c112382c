/*
 * Tracks which process is in front and keeps menu bars per process. The running process's bar
 * lives in the Toolbox; hooks copy it into ProcessMenus when the process is switched out and put
 * it back when it is switched in. A change of front does not draw the visible bar at once but sets
 * gMenuBarStamp, and DrawDeferredMenuBar draws the front process's bar once that stamp is old
 * enough. ResetFrontProcess has to run before the first process is made, as the user process
 * copies gStartupMenuBar.
 */
#include "shell/process/front_process.h"

#include <optional>

#include "foundation/memory/handles.h"
#include "platform/ui/traps.h"
#include "shell/process/event_queue.h"
#include "shell/process/events.h"
#include "shell/process/process_hooks.h"
#include "shell/process/scheduler.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr Ticks kMenuBarDelay = 15;

struct ProcessMenus {
  MenuBar bar;
};

MenuBar gStartupMenuBar;
std::optional<Ticks> gMenuBarStamp;
int gCaptureProcess = kNoProcess;

void GiveFirstMenuBar() {
  MenuBar& bar = gCurrentProcess->State<ProcessMenus>().bar;
  if (gCurrentProcess->processNumber == kUserProcess) {
    bar = gStartupMenuBar;
  } else if (const Menu* help = TbxGetMenuHandle(kHelpMenuId)) {
    bar.titled.push_back(help->reference);
  }
}

void InstallOwnMenuBar() {
  const ProcessMenus* menus = gCurrentProcess->FindState<ProcessMenus>();
  if (menus && menus->bar != TbxGetMenuBar()) TbxSetMenuBar(menus->bar);
}

void KeepOwnMenuBar() {
  // FindState rather than State, so that a switch away from an ended process does not make a new
  // state in a record whose states must stay empty.
  if (ProcessMenus* menus = gCurrentProcess->FindState<ProcessMenus>()) {
    menus->bar = TbxGetMenuBar();
  }
}

const ProcessHookRegistration kHooks({
    .created = GiveFirstMenuBar,
    .switchedOut = KeepOwnMenuBar,
    .switchedIn = InstallOwnMenuBar,
});

const MenuBar& MenuBarOfProcess(int number) {
  // The stored copy of the running process's bar may date from its last switch out, so the live
  // one is used instead.
  if (number == gCurrentProcessNumber) return TbxGetMenuBar();
  const ProcessRecord* record = ProcessByNumber(number);
  const ProcessMenus* menus = record ? record->FindState<ProcessMenus>() : nullptr;
  return menus ? menus->bar : gStartupMenuBar;
}

// From front to back.
std::vector<Window*> WindowsOfProcess(int number) {
  std::vector<Window*> windows;
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    const WindowListEntry* entry = GetWindowEntry(window);
    if (entry && entry->owner == number) windows.push_back(window);
  }
  return windows;
}

void ShowPaletteOf(int number, bool show) {
  if (const ProcessRecord* record = ProcessByNumber(number)) {
    TbxShowHide(record->processPaletteWindow, show);
  }
}

}  // namespace

// Relies on the order in which ProcessState is declared: a new state must go on the right side of
// kReady.
bool IsProcessAlive(int number) { return GetProcessState(number) >= ProcessState::kReady; }

void SetFrontProcess(int number) {
  if (number == kNoProcess) number = kUserProcess;
  if (number == gFrontProcessNumber || !IsProcessAlive(number)) return;
  if (gFrontProcessNumber == kUserProcess) PokeUserProcess();
  StampDeferredUpdate();
  ShowPaletteOf(std::exchange(gFrontProcessNumber, number), false);
  ShowPaletteOf(number, true);
}

void PokeUserProcess() {
  if (IsEventQueued(kUserProcess, kFrontChangedEvent)) return;
  QueueEvent(kUserProcess, {.what = kFrontChangedEvent, .when = TbxPeekTickCount()});
}

Error HideProcess(int number) {
  if (number <= kUserProcess) return kNoErr;
  const std::vector<Window*> windows = WindowsOfProcess(number);
  // All windows are checked before the first is hidden, so a refusal leaves nothing half done.
  for (const Window* window : windows) {
    if (window->windowKind == kDialogWindowKind) return RecordLayerError(kErrProcessInDialog);
  }
  SetProcessHidden(number, true);
  for (Window* window : windows) TbxHideWindow(window);
  return kNoErr;
}

void ShowProcess(int number) {
  SetProcessHidden(number, false);
  for (Window* window : WindowsOfProcess(number)) {
    if (window->windowKind != kStaysHiddenWindowKind) TbxShowWindow(window);
  }
}

void BringProcessToFront(int number) {
  if (!IsProcessVisible(number)) return;
  ShowPaletteOf(number, true);
  const std::vector<Window*> windows = WindowsOfProcess(number);
  // Each selected window goes to the front, so the list is walked from its back: with A, B, C from
  // front to back, C, B and A are selected in turn and A ends on top again.
  std::for_each(windows.rbegin(), windows.rend(), TbxSelectWindow);
}

void SetEventCaptureProcess(int number) { gCaptureProcess = number; }

int GetEventCaptureProcess() { return gCaptureProcess; }

void SetProcessMenuBar(int number, const MenuBar& bar) {
  if (number == gCurrentProcessNumber) return TbxSetMenuBar(bar);
  if (IsProcessAlive(number)) ProcessByNumber(number)->State<ProcessMenus>().bar = bar;
}

ScopedMenuBarOf::ScopedMenuBarOf(int number) {
  ProcessRecord* record = number == gCurrentProcessNumber ? nullptr : ProcessByNumber(number);
  ProcessMenus* menus = record ? record->FindState<ProcessMenus>() : nullptr;
  if (!menus) return;
  // Points into the other process's state, which must therefore outlive this scope. It stays null
  // where there is nothing to swap, and the destructor then does nothing.
  lent_ = &menus->bar;
  saved_ = TbxGetMenuBar();
  TbxSetMenuBar(*lent_);
}

ScopedMenuBarOf::~ScopedMenuBarOf() {
  if (!lent_) return;
  *lent_ = TbxGetMenuBar();
  TbxSetMenuBar(saved_);
}

void ShowProcessMenuList(int number) {
  TbxHiliteMenu(0);
  TbxSetMenuBar(MenuBar(MenuBarOfProcess(number)));
  StampDeferredUpdate();
}

// Each call restarts the delay: with stamps at ticks 100 and 110 the bar is drawn at 125 at the
// earliest.
void StampDeferredUpdate() { gMenuBarStamp = TbxPeekTickCount(); }

void DrawDeferredMenuBar() {
  if (!gMenuBarStamp || TbxPeekTickCount() - *gMenuBarStamp < kMenuBarDelay) return;
  gMenuBarStamp.reset();
  TbxSetMenuBar(MenuBarOfProcess(gFrontProcessNumber));
  // Calls the layer directly, as the patched drawMenuBar does nothing while a process other than
  // the front one runs.
  kLayerTraps.drawMenuBar();
}

void ResetFrontProcess() {
  gStartupMenuBar = TbxGetMenuBar();
  gMenuBarStamp.reset();
  gFrontProcessNumber = kUserProcess;
  gCaptureProcess = kNoProcess;
}

}  // namespace zq

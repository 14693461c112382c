/*
 * Puts process-aware versions of the event, window, menu and dialog routines into gTraps. The
 * event routines hand over to kLayerTraps when no process runs and otherwise serve the process's
 * queue; menu drawing is let through for the front process. InstallToolboxPatches sets the table,
 * the frame hooks and the input routing and registers the windows that exist, and
 * RemoveToolboxPatches takes these back. A hook restarts the polling counters at a switch, while
 * the dialog depth is swapped with the process.
 */
#include "shell/process/layer_patches.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/traps.h"
#include "shell/process/event_queue.h"
#include "shell/process/events.h"
#include "shell/process/front_process.h"
#include "shell/process/process_hooks.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

// A process that polls for events this often and this long is made to let the others run.
constexpr int kMostPolls = 60;
constexpr Ticks kLongestPolling = 30;

int gPollCount = 0;
Ticks gPollingSince = 0;
int gModalDialogDepth = 0;

// Runs at each switch in, so the limits in WaitNextEvent count from the start of a process's turn.
void RestartPolling() {
  gPollCount = 0;
  gPollingSince = TbxPeekTickCount();
}

const ProcessHookRegistration kHooks({.switchedIn = RestartPolling});
const PerProcessGlobal kDepthIsPerProcess(gModalDialogDepth, PerProcessGlobal::kZeroed);

bool InProcess() { return gCurrentProcessNumber != kNoProcess; }

// Code outside any process counts as in front, so its menu and cursor calls are not dropped.
bool IsInFront() { return !InProcess() || gCurrentProcessNumber == gFrontProcessNumber; }

bool WaitNextEvent(EventMask mask, EventRecord& event, Ticks sleep) {
  if (!InProcess()) return kLayerTraps.waitNextEvent(mask, event, sleep);
  // The record is read before anything is stored in it: a caller asks for a real wait by setting
  // kRealWaitRequest there beforehand.
  if (event.what == kRealWaitRequest) return WaitNextEventInProcess(mask, event);
  if (mask == 0) return kLayerTraps.waitNextEvent(mask, event, sleep);
  // Both limits must be passed: the 61st call yields if more than 30 ticks have gone by since the
  // switch in, while 500 calls within 30 ticks do not.
  if (++gPollCount > kMostPolls && TbxTickCount() - gPollingSince > kLongestPolling) YieldProcess();
  event = TakeQueuedEvent(mask);
  return event.what != kNullEvent;
}

bool GetNextEvent(EventMask mask, EventRecord& event) { return WaitNextEvent(mask, event, 0); }

bool EventAvail(EventMask mask, EventRecord& event) {
  if (!InProcess()) return kLayerTraps.eventAvail(mask, event);
  event = PeekQueuedEvent(mask);
  return event.what != kNullEvent;
}

void SystemTask() { InProcess() ? CheckTimeSlice() : kLayerTraps.systemTask(); }

Window* FrontWindow() {
  // Inside ModalDialog the answer comes from the process's own windows, whatever other processes
  // have in front.
  if (InProcess() && gModalDialogDepth > 0) return FrontWindowOfCurrentProcess();
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    const bool foreignPalette = window->windowKind == kPaletteWindowKind &&
                                ProcessOfWindow(window) != gCurrentProcessNumber;
    const bool passive = window == gToolBarWindow || WindowClassOf(window) == WindowClass::kTip;
    if (window->visible && !foreignPalette && !passive) return window;
  }
  return nullptr;
}

void BeginUpdate(Window* window) {
  // The pending update has to be back before the layer's beginUpdate, which works from the update
  // region it finds.
  RestorePendingUpdate(window);
  kLayerTraps.beginUpdate(window);
}

void DrawMenuBar() {
  if (IsInFront()) kLayerTraps.drawMenuBar();
}

void HiliteMenu(int id) {
  if (IsInFront()) kLayerTraps.hiliteMenu(id);
}

void SetCursor(const Cursor& cursor) {
  const Window* pointedAt = TbxFindWindow(TbxGetGlobalMouse()).window;
  const bool overOwnPalette = pointedAt && pointedAt->windowKind == kPaletteWindowKind &&
                              ProcessOfWindow(pointedAt) == gCurrentProcessNumber;
  // A background process may still set the cursor while the mouse is over its own palette.
  if (IsInFront() || overOwnPalette) kLayerTraps.setCursor(cursor);
}

bool MustWaitForTurn() {
  // An abort request ends the wait; without this a hidden process asked to stop would stay in the
  // loop of ModalDialog.
  if (!InProcess() || gCurrentProcess->abortRequested()) return false;
  const Window* front = FrontWindowOfProcess();
  const int owner = ProcessOfWindow(front);
  return !IsProcessVisible(gCurrentProcessNumber) ||
         (owner != kNoProcess && owner != gCurrentProcessNumber &&
          front->windowKind == kDialogWindowKind);
}

int ModalDialog(const ModalFilter& filter) {
  // Raised before the wait, so FrontWindow keeps to the process's own windows during it too.
  // Nested dialogs count 1, 2 and so on, and ScopedValue puts the old depth back.
  const ScopedValue depth(gModalDialogDepth, gModalDialogDepth + 1);
  while (MustWaitForTurn()) WaitForWakeUp();
  return kLayerTraps.modalDialog(filter);
}

// Whatever else has been patched, such as the tracking of controls, stays as it is.
void SetPatchedTraps(const TrapTable& table) {
  const auto trackControl = gTraps.trackControl;
  gTraps = table;
  gTraps.trackControl = trackControl;
}

}  // namespace

void InstallToolboxPatches() {
  TrapTable table = kLayerTraps;
  table.waitNextEvent = WaitNextEvent;
  table.getNextEvent = GetNextEvent;
  table.eventAvail = EventAvail;
  table.systemTask = SystemTask;
  table.newWindow = table.newCWindow = NewProcessWindow;
  table.closeWindow = CloseProcessWindow;
  table.showWindow = ShowProcessWindow;
  table.hideWindow = HideProcessWindow;
  table.selectWindow = SelectProcessWindow;
  table.frontWindow = FrontWindow;
  table.beginUpdate = BeginUpdate;
  table.drawMenuBar = DrawMenuBar;
  table.hiliteMenu = HiliteMenu;
  table.setCursor = SetCursor;
  table.modalDialog = ModalDialog;
  SetPatchedTraps(table);

  gFrameHooks.windowExposed = DrawWindowInOwner;
  gFrameHooks.mayHandleWindow = IsClickable;
  Scheduler().routeInput = RouteInput;
  gHoldHighLevelEvents = false;
  ResetFrontProcess();
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    // The class has to be set before the window is registered. The tool bar is given no owner, so
    // it belongs to no process.
    if (window == gToolBarWindow) SetNextWindowClass(WindowClass::kToolBar);
    RegisterProcessWindow(window).owner = window == gToolBarWindow ? kNoProcess : kUserProcess;
  }
}

void RemoveToolboxPatches() {
  SetPatchedTraps(kLayerTraps);
  gFrameHooks.windowExposed = nullptr;
  gFrameHooks.mayHandleWindow = nullptr;
  Scheduler().routeInput = nullptr;
  ClearWindowList();
}

void ForgetEndedProcess(int number) {
  RemoveProcessWindows(number);
  DropProcessEvents(number);
  // Otherwise input would go on being offered to a number without a process.
  if (GetEventCaptureProcess() == number) SetEventCaptureProcess(kNoProcess);
  if (Scheduler().systemProcess == number) gHoldHighLevelEvents = false;
}

}  // namespace zq

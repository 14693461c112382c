#include "shell/windows/window_list.h"

#include <algorithm>
#include <list>
#include <optional>
#include <utility>

#include "platform/ui/traps.h"
#include "shell/process/event_queue.h"
#include "shell/process/front_process.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_kinds.h"

// The layer moves the activation, and posts the events for it, whenever a window is shown or
// closed. What is added here is the order of the classes and the owners.

namespace zq {
namespace {

constexpr int kTipDefinition = 255;
// A window this far out has been put away on purpose, and is not brought forward.
constexpr int kParkedBeyond = -5000;

std::list<WindowListEntry> gWindowList;
std::optional<WindowClass> gNextWindowClass;

template <class Predicate>
Window* FirstVisibleWindow(Predicate wanted) {
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    if (window->visible && wanted(window)) return window;
  }
  return nullptr;
}

WindowClass ClassForNewWindow(int definition) {
  if (gNextWindowClass) return *std::exchange(gNextWindowClass, std::nullopt);
  if (gCurrentProcessNumber != kNoProcess && gCurrentProcessNumber == GetEventCaptureProcess()) {
    return WindowClass::kCapture;
  }
  if (definition == kDialogBoxWindow || definition == kMovableDialogWindow) {
    return WindowClass::kModal;
  }
  return definition == kTipDefinition ? WindowClass::kTip : WindowClass::kDocument;
}

bool IsParked(const Window* window) { return window->ContentRect().top < kParkedBeyond; }

bool IsOwnerHidden(const Window* window) {
  const int owner = ProcessOfWindow(window);
  return owner != kNoProcess && !IsProcessVisible(owner);
}

bool IsProgramWindow(const Window* window) {
  return window != gToolBarWindow && window->windowKind != kPaletteWindowKind &&
         WindowClassOf(window) != WindowClass::kTip;
}

void MoveToFrontOfClass(Window* window) {
  const WindowPlace place = FindInsertionPoint(window, WindowClassOf(window));
  if (place.inFront) {
    TbxBringToFront(window);
  } else {
    TbxSendBehind(window, place.behind);
  }
  if (window->visible) kLayerTraps.showWindow(window);
}

void FollowWindowChange() {
  if (const Window* front = FrontActivatableWindow(false)) SetFrontProcess(ProcessOfWindow(front));
  RehiliteWindows();
}

}  // namespace

WindowListEntry& RegisterProcessWindow(Window* window) {
  UnregisterWindow(window);
  return gWindowList.emplace_back(WindowListEntry{
      .window = window,
      .owner = gCurrentProcessNumber,
      .windowClass = ClassForNewWindow(window->definition),
  });
}

WindowListEntry* GetWindowEntry(const Window* window) {
  const auto found = std::find_if(gWindowList.begin(), gWindowList.end(),
                                  [&](const auto& entry) { return entry.window == window; });
  return found == gWindowList.end() ? nullptr : &*found;
}

void UnregisterWindow(const Window* window) {
  gWindowList.remove_if([&](const auto& entry) { return entry.window == window; });
  DropWindowEvents(window);
}

void UnregisterVanishedWindows() {
  gWindowList.remove_if([](const WindowListEntry& entry) {
    if (IsLiveWindow(entry.window)) return false;
    DropWindowEvents(entry.window);
    return true;
  });
}

void RemoveProcessWindows(int processNumber) {
  UnregisterVanishedWindows();
  std::vector<Window*> owned;
  for (const WindowListEntry& entry : gWindowList) {
    if (entry.owner == processNumber) owned.push_back(entry.window);
  }
  for (Window* window : owned) {
    if (window == gStartWindow) {
      UnregisterWindow(window);
    } else {
      CloseProcessWindow(window);
    }
  }
}

void ClearWindowList() {
  gWindowList.clear();
  gNextWindowClass.reset();
}

void SetNextWindowClass(WindowClass windowClass) { gNextWindowClass = windowClass; }

WindowClass WindowClassOf(const Window* window) {
  const WindowListEntry* entry = GetWindowEntry(window);
  return entry ? entry->windowClass : WindowClass::kDocument;
}

void SetWindowClass(Window* window, WindowClass windowClass) {
  WindowListEntry* entry = GetWindowEntry(window);
  if (!entry) return;
  entry->windowClass = windowClass;
  MoveToFrontOfClass(window);
  FollowWindowChange();
}

WindowClass GetFrontWindowClass() { return WindowClassOf(FrontActivatableWindow(true)); }

WindowDrawProc SetWindowDrawProc(Window* window, WindowDrawProc proc) {
  WindowListEntry* entry = GetWindowEntry(window);
  return entry ? std::exchange(entry->drawProc, std::move(proc)) : nullptr;
}

WindowClickProc SetWindowClickProc(Window* window, WindowClickProc proc) {
  WindowListEntry* entry = GetWindowEntry(window);
  return entry ? std::exchange(entry->clickProc, std::move(proc)) : nullptr;
}

ObjectId SetWindowRefValue(Window* window, ObjectId value) {
  WindowListEntry* entry = GetWindowEntry(window);
  return entry ? std::exchange(entry->refValue, value) : ObjectId{};
}

ObjectId GetWindowRefValue(const Window* window) {
  const WindowListEntry* entry = GetWindowEntry(window);
  return entry ? entry->refValue : ObjectId{};
}

Window* NewProcessWindow(const WindowSpec& spec) {
  WindowSpec hidden = spec;
  hidden.visible = false;
  Window* window = kLayerTraps.newCWindow(hidden);
  RegisterProcessWindow(window);
  if (spec.place.inFront) MoveToFrontOfClass(window);
  if (spec.visible && !IsOwnerHidden(window)) {
    kLayerTraps.showWindow(window);
    FollowWindowChange();
  }
  return window;
}

void ShowProcessWindow(Window* window) {
  if (IsOwnerHidden(window) || IsParked(window)) return;
  kLayerTraps.showWindow(window);
  FollowWindowChange();
}

void HideProcessWindow(Window* window) {
  kLayerTraps.hideWindow(window);
  FollowWindowChange();
}

void SelectProcessWindow(Window* window) {
  if (window == gToolBarWindow || IsParked(window)) return;
  MoveToFrontOfClass(window);
  FollowWindowChange();
}

void CloseProcessWindow(Window* window) {
  const bool wasPort = CurrentPortWindow() == window;
  for (Window** remembered :
       {&gToolBarWindow, &gSplashWindow, &gTransientWindow, &gClipboardWindow}) {
    if (*remembered == window) *remembered = nullptr;
  }
  UnregisterWindow(window);
  kLayerTraps.closeWindow(window);
  if (wasPort) TbxSetPort(FrontWindowOfProcess());
  FollowWindowChange();
}

void SelectUnlessFront(Window* window) {
  if (window != FrontWindowOfProcess()) TbxSelectWindow(window);
}

WindowPlace FindInsertionPoint(const Window* window, WindowClass windowClass) {
  WindowPlace place = WindowPlace::InFront();
  for (Window* other = TbxFirstWindow(); other; other = other->nextWindow) {
    if (other != window && WindowClassOf(other) > windowClass) place = WindowPlace::Behind(other);
  }
  return place;
}

bool IsActivatable(const Window* window, bool includeFloating) {
  if (!window->visible) return false;
  switch (WindowClassOf(window)) {
    case WindowClass::kDocument:
    case WindowClass::kModal:
    case WindowClass::kCapture:
    case WindowClass::kAlert: return true;
    case WindowClass::kSelectable:
    case WindowClass::kFloating: return includeFloating;
    default: return false;
  }
}

Window* FrontActivatableWindow(bool includeFloating) {
  return FirstVisibleWindow([&](Window* window) { return IsActivatable(window, includeFloating); });
}

bool IsClickable(const Window* window) {
  const Window* first = FirstVisibleWindow([&](const Window* other) {
    const WindowClass windowClass = WindowClassOf(other);
    return other == window || windowClass == WindowClass::kModal ||
           windowClass == WindowClass::kAlert;
  });
  return !first || first == window;
}

bool ShouldBeHighlighted(const Window* window) {
  if (RunState().inBackground) return false;
  switch (WindowClassOf(window)) {
    case WindowClass::kPalette:
    case WindowClass::kFloating: return true;
    case WindowClass::kToolBar:
    case WindowClass::kPopUp:
    case WindowClass::kTip: return window->hilited;
    default: return window == FrontActivatableWindow(true);
  }
}

void RehiliteWindows() {
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    if (window->visible) TbxHiliteWindow(window, ShouldBeHighlighted(window));
  }
  const WindowListEntry* front = GetWindowEntry(FrontWindowOfProcess());
  if (front && !front->kindCode && front->windowClass != WindowClass::kPopUp) HideAllKindWindows();
}

void SetWindowOwner(Window* window, int processNumber) {
  if (WindowListEntry* entry = GetWindowEntry(window)) entry->owner = processNumber;
}

int ProcessOfWindow(const Window* window) {
  if (window && window == gToolBarWindow) return gCurrentProcessNumber;
  const WindowListEntry* entry = GetWindowEntry(window);
  return entry && IsProcessAlive(entry->owner) ? entry->owner : kNoProcess;
}

Window* FrontWindowOfProcess() { return FirstVisibleWindow(IsProgramWindow); }

Window* FrontWindowOfCurrentProcess() {
  return FirstVisibleWindow([](const Window* window) {
    return IsProgramWindow(window) && ProcessOfWindow(window) == gCurrentProcessNumber;
  });
}

bool IsFrontWindowOwnProcess() {
  const Window* front = FrontWindowOfProcess();
  return front && ProcessOfWindow(front) == gCurrentProcessNumber;
}

bool IsWindowOfCurrentProcess(const Window* window) {
  if (RunState().inBackground) return false;
  if (!window) return IsFrontWindowOwnProcess();
  return window == FirstVisibleWindow([](const Window* other) {
           const WindowListEntry* entry = GetWindowEntry(other);
           return entry && entry->frontEligible &&
                  (entry->windowClass != WindowClass::kPalette || entry->owner == kUserProcess);
         });
}

}  // namespace zq

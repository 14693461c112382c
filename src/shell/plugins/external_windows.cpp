// Windows that a plug-in package's routine draws and drives: each event of the window becomes an
// event for the routine, which keeps its own data in the window's entry.

#include <algorithm>
#include <ranges>
#include <vector>

#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/plugins/plugin_runtime.h"
#include "shell/process/field_changes.h"
#include "shell/process/front_process.h"
#include "shell/process/process.h"
#include "shell/process/process_context.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr int kEditMenu = 262;
constexpr int kFirstPackageMenu = 8192, kLastPackageMenu = 8447;
constexpr uint16_t kOpeningModifiers = 1;
constexpr uint32_t kCloseQuestion = 130;
constexpr uint32_t kRefused = 122;
// Added to the change level of an update while the form has a redraw to do.
constexpr uint16_t kFormRedrawPending = 256;

struct ExternalWindowEntry {
  Window* window = nullptr;
  Str31 title;
  int routine = 0;  // the plug-in command that drives the window
  int32_t routineData = 0;
  bool drawOffscreen = false;
  bool flagA = false;          // the area record's focus flag, between events 40 and 41
  bool flagB = false;          // its selection flag, between events 21 and 22
  int32_t lastGeneration = 0;  // of the dependencies, at its last update
};

// Window n is entry n - 1.
std::vector<ExternalWindowEntry> gExternalWindows;

// The area record that an event is sent with: the routine's data and the two flags, which events
// 40 and 41 set and clear for the focus, 21 and 22 for the selection.
struct AreaRecord {
  int32_t data = 0;
  bool focused = false;
  bool selected = false;

  void Turn(int what) {
    constexpr int kSelect = 21, kDeselect = 22, kFocus = 40, kUnfocus = 41;
    if (what == kSelect || what == kDeselect) selected = what == kSelect;
    if (what == kFocus || what == kUnfocus) focused = what == kFocus;
  }
};

// The menu that lists the external windows, after a separator: window n is item n + 1. It is made
// with the first window, in the menu bar of the process that opens it, and goes with the last.
constexpr int kFirstWindowItem = 2;
ObjectId gWindowsMenu = 0;

Menu* WindowsMenu() { return FindById<Menu>(gWindowsMenu); }

void AddToWindowsMenu(std::string_view title) {
  Menu* menu = WindowsMenu();
  if (!menu) {
    menu = TbxGetMenu(kExternalWindowsMenuId);
    if (!menu) return;
    gWindowsMenu = menu->reference;
  }
  if (TbxCountMItems(menu) == 0) TbxAppendMenu(menu, "(-");
  // Set as text, so that a title is never read as item options.
  TbxAppendMenu(menu, "-");
  TbxSetMenuItemText(menu, TbxCountMItems(menu), title);
  TbxInsertMenu(menu, kHelpMenuId);
  TbxDrawMenuBar();
}

void RemoveFromWindowsMenu(int index) {
  Menu* menu = WindowsMenu();
  if (!menu) return;
  TbxDeleteMenuItem(menu, index + kFirstWindowItem - 1);
  if (TbxCountMItems(menu) >= kFirstWindowItem) return;
  // The last window took the separator and the menu with it, from every process's bar.
  TbxDisposeMenu(menu);
  gWindowsMenu = 0;
  TbxDrawMenuBar();
}

void Recount() { gExternalWindowCount = static_cast<int>(gExternalWindows.size()); }

int IndexOf(const Window* window) {
  for (int i = int(gExternalWindows.size()); i >= 1; --i) {
    if (gExternalWindows[i - 1].window == window) return i;
  }
  return 0;
}

void RemoveEntry(int index, bool listed = true) {
  Window* window = gExternalWindows[index - 1].window;
  if (listed) RemoveFromWindowsMenu(index);
  gExternalWindows.erase(gExternalWindows.begin() + (index - 1));
  Recount();
  UnregisterWindow(window);
  TbxCloseWindow(window);
}

}  // namespace

ZqEvent ToModuleEvent(const EventRecord& event) {
  return {.what = int16_t(event.what),
          .message = event.message,
          .when = uint32_t(event.when),
          .v = int16_t(event.where.v),
          .h = int16_t(event.where.h),
          .modifiers = uint16_t(event.modifiers)};
}

void TakeModuleAnswer(const ZqEvent& answer, EventRecord& event) {
  event.what = answer.what;
  event.message = answer.message;
  event.modifiers = answer.modifiers;
}

ZqRect ToModuleRect(const Rect& rect) {
  return {int16_t(rect.top), int16_t(rect.left), int16_t(rect.bottom), int16_t(rect.right)};
}

// The routine's answer comes back in gExternalEvent. It acts for the owner of the window, with the
// owner's process and globals, and draws within the window.
void SendExternalWindowEvent(int index, const EventRecord& event) {
  if (index < 1 || index > int(gExternalWindows.size())) return;
  ExternalWindowEntry& entry = gExternalWindows[index - 1];
  const ScopedMenuBarOf menus(ProcessOfWindow(entry.window));
  const ScopedProcessContext owner(entry.window);
  const ScopedValue drawing(gCurrentProcess->drawingRect, entry.window->portRect);
  const ScopedPort port(event.what == kUpdateEvent ? TbxGetPort() : entry.window);
  ZqRect rect = ToModuleRect(entry.window->portRect);
  ZqEvent moduleEvent = ToModuleEvent(event);
  const PString<31> name(entry.title.View());
  unsigned char title[32] = {static_cast<unsigned char>(name.size())};
  std::ranges::copy(name.View(), title + 1);
  // The entry's data and flags travel in the area record that the event is sent with.
  AreaRecord area{.data = entry.routineData, .focused = entry.flagA, .selected = entry.flagB};
  area.Turn(event.what);
  ZqAreaCallBlock block{&rect, &moduleEvent, title, &area.data};
  int32_t result = 0;
  gExternalEvent = event;
  const Window* window = entry.window;
  const bool called = RunPluginCommand(entry.routine, &block, result) == kNoErr;
  if (called) TakeModuleAnswer(moduleEvent, gExternalEvent);
  // The entry may be gone when the routine closed windows meanwhile.
  if (index > int(gExternalWindows.size()) || gExternalWindows[index - 1].window != window) return;
  ExternalWindowEntry& after = gExternalWindows[index - 1];
  if (called) after.routineData = area.data;
  after.flagA = area.focused;
  after.flagB = area.selected;
}

std::pair<bool, bool> ExternalWindowFlags(int index) {
  if (index < 1 || index > int(gExternalWindows.size())) return {};
  return {gExternalWindows[index - 1].flagA, gExternalWindows[index - 1].flagB};
}

namespace {

// The routine answers event 50 with the least size of its window (its message, width in the low
// word, when its modifiers are 121), or refuses to have it resized (message -1 with 121); else the
// window may shrink to 100 by 70. The layer resizes the window itself, so the answer is asked for
// once, at opening.
void AskGrowLimits(int index) {
  constexpr int kGrowQuestion = 50;
  constexpr uint16_t kSizeAnswer = 121;
  constexpr uint32_t kNoResize = 0xFFFFFFFF;
  constexpr Point kLeastSize{100, 70};
  SendExternalWindowEvent(index, {.what = kGrowQuestion});
  Window* window = gExternalWindows[index - 1].window;
  const bool sized = gExternalEvent.modifiers == kSizeAnswer;
  if (sized && gExternalEvent.message == kNoResize) {
    window->resizesHorizontally = window->resizesVertically = false;
    return;
  }
  const Point least = sized ? Point{int(gExternalEvent.message & 0xFFFF),
                                    int(gExternalEvent.message >> 16 & 0xFFFF)}
                            : kLeastSize;
  window->sizeLimits.top = least.v;
  window->sizeLimits.left = least.h;
}

}  // namespace

Window* OpenExternalWindow(const Rect& bounds, std::string_view title, int definition, int routine,
                           bool visible) {
  Window* window = TbxNewWindow({.bounds = bounds,
                                 .title = std::string(title),
                                 .visible = visible,
                                 .definition = definition,
                                 .hasCloseBox = true});
  if (!window) return nullptr;
  window->windowKind = kExternalWindowKind;
  // The window is the running process's from the first event its routine gets.
  RegisterProcessWindow(window);
  gExternalWindows.push_back({window, Str31(title), routine});
  Recount();
  const int index = int(gExternalWindows.size());
  SendExternalWindowEvent(index, {.what = kNullEvent, .modifiers = kOpeningModifiers});
  if (gExternalWindows[index - 1].routineData == 0) {
    RemoveEntry(index, false);
    return nullptr;
  }
  AddToWindowsMenu(title);
  constexpr int kAskDrawing = 20;
  SendExternalWindowEvent(index, {.what = kAskDrawing});
  gExternalWindows[index - 1].drawOffscreen = (gExternalEvent.message >> 8 & 0xFF) == 1;
  AskGrowLimits(index);
  WindowListEntry& listed = *GetWindowEntry(window);
  listed.clickProc = [window](const EventRecord& event) { ExternalWindowClick(window, event); };
  listed.drawProc = [](Window* drawn) {
    const int at = IndexOf(drawn);
    if (at == 0) return;
    TbxBeginUpdate(drawn);
    SendExternalWindowEvent(at, {.what = kUpdateEvent, .window = drawn});
    TbxEndUpdate(drawn);
  };
  return window;
}

bool CloseExternalWindow(Window* window, bool ask) {
  const int index = IndexOf(window);
  if (index == 0) return false;
  constexpr int kClosing = 41;
  SendExternalWindowEvent(index, {.what = kClosing});
  SendExternalWindowEvent(index, {.what = kNullEvent, .message = ask ? kCloseQuestion : 0});
  if (ask && gExternalEvent.message == kRefused) return false;
  RemoveEntry(IndexOf(window));
  return true;
}

void CloseExternalWindowsOfProcess(int process) {
  std::vector<ObjectId> owned;
  for (const ExternalWindowEntry& entry : gExternalWindows) {
    if (ProcessOfWindow(entry.window) == process) owned.push_back(entry.window->id);
  }
  // A routine may close other windows while it is asked: each is looked up again by its id.
  for (const ObjectId id : owned) {
    if (Window* window = FindById<Window>(id)) CloseExternalWindow(window, true);
  }
}

void ExternalWindowClick(Window* window, const EventRecord& event) {
  constexpr int kMoved = 25, kResized = 24;
  if (event.where != kResizedMark) return;
  for (const int what : {kMoved, kResized}) {
    if (const int index = IndexOf(window)) SendExternalWindowEvent(index, {.what = what});
  }
}

int FindExternalWindow(const Window* window) { return IndexOf(window); }

int FindExternalWindowByData(int32_t data) {
  for (int i = 1; i <= int(gExternalWindows.size()); ++i) {
    if (gExternalWindows[i - 1].routineData == data) return i;
  }
  return 0;
}

bool IsExternalWindow(const Window* window) {
  return window && window->windowKind == kExternalWindowKind;
}

bool MenuCommandToExternalWindow(MenuChoice choice) {
  if (choice.menu == kExternalWindowsMenuId) {
    const int chosen = choice.item - kFirstWindowItem + 1;
    if (chosen < 1 || chosen > int(gExternalWindows.size())) return false;
    BringWindowToFront(gExternalWindows[chosen - 1].window);
    return true;
  }
  const int index = IndexOf(TbxFrontWindow());
  if (index == 0) return false;
  // Items 1 and 3 to 7 of the edit menu; item 2 is its separator.
  static constexpr int kEditEvents[] = {30, 0, 31, 32, 33, 34, 35};
  if (choice.menu == kEditMenu && choice.item >= 1 && choice.item <= 7 &&
      kEditEvents[choice.item - 1] != 0) {
    SendExternalWindowEvent(index, {.what = kEditEvents[choice.item - 1]});
    return true;
  }
  if (choice.menu >= kFirstPackageMenu && choice.menu <= kLastPackageMenu) {
    constexpr int kPackageMenu = 42;
    SendExternalWindowEvent(index, {.what = kPackageMenu, .message = uint32_t(choice.Packed())});
    return true;
  }
  return false;
}

void KeyToExternalWindow(const EventRecord& event) {
  constexpr int kKeyToRoutine = 43;
  if (const int index = IndexOf(TbxFrontWindow())) {
    EventRecord key = event;
    key.what = kKeyToRoutine;
    SendExternalWindowEvent(index, key);
  }
}

int FindPluginArea(int32_t area) {
  const auto found = std::ranges::find(gPendingAreas | std::views::reverse, area);
  return found == gPendingAreas.rend() ? 0 : int(gPendingAreas.rend() - found);
}

void RegisterPluginArea(int32_t area) {
  if (FindPluginArea(area) == 0) gPendingAreas.push_back(area);
}

namespace {

bool OwnedByRunningProcess(const ExternalWindowEntry& entry) {
  const WindowListEntry* listed = GetWindowEntry(entry.window);
  return listed && listed->owner == CurrentProcessNumber();
}

// A window whose area waits for an update, and whose dependencies changed since its last one.
void UpdateIfPending(int index) {
  ExternalWindowEntry& entry = gExternalWindows[index - 1];
  if (entry.lastGeneration == gDependencyGeneration) return;
  const int pending = FindPluginArea(entry.routineData);
  if (pending == 0) return;
  entry.lastGeneration = gDependencyGeneration;
  gPendingAreas.erase(gPendingAreas.begin() + (pending - 1));
  const ScopedPort port(entry.window);
  const int level = gChangeLevel + (FormRedrawPending() ? kFormRedrawPending : 0);
  SendExternalWindowEvent(index, {.what = kUpdateEvent,
                                  .message = uint32_t(FieldChangeFlagsReference()),
                                  .modifiers = Modifiers(level)});
}

}  // namespace

void UpdateExternalWindows() {
  for (int i = 1; i <= int(gExternalWindows.size()); ++i) {
    if (OwnedByRunningProcess(gExternalWindows[i - 1])) SendExternalWindowEvent(i, {});
  }
  for (int i = 1; i <= int(gExternalWindows.size()); ++i) {
    if (OwnedByRunningProcess(gExternalWindows[i - 1])) UpdateIfPending(i);
  }
}

bool HandleExternalWindowEvent(const EventRecord& event) {
  Window* window = event.window ? event.window : TbxFrontWindow();
  // A click in the menu bar, on the desk or in another window is not the external window's.
  const WindowHit hit = event.what == kMouseDown ? TbxFindWindow(event.where) : WindowHit{};
  if (event.what == kMouseDown) window = hit.window;
  const int index = IndexOf(window);
  if (index == 0) return false;
  // Its close box closes it, unless its routine refuses.
  if (hit.part == WindowPart::kGoAway) {
    if (TbxTrackGoAway(window, event.where)) CloseExternalWindow(window, true);
    return true;
  }
  EventRecord local = event;
  if (event.what == kMouseDown) local.where = window->ToLocal(event.where);
  if (event.IsKey()) return KeyToExternalWindow(event), true;
  SendExternalWindowEvent(index, local);
  return true;
}

}  // namespace zq

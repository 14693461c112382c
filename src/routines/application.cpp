#include <algorithm>

#include "formruntime/entry/entry_process.h"
#include "foundation/resources/indexed_strings.h"
#include "language/dispatch/routine_call.h"
#include "language/interpreter/language_processes.h"
#include "language/interpreter/language_state.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/menus.h"
#include "platform/ui/sound.h"
#include "platform/ui/windows.h"
#include "routines/channel.h"
#include "routines/install.h"
#include "routines/message_window.h"
#include "routines/process_windows.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/plugins/plugin_runtime.h"
#include "shell/process/front_process.h"
#include "shell/process/process.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/process/semaphores.h"
#include "shell/reporting/errors.h"
#include "shell/settings/font_settings.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "storage/cache/flush.h"
#include "storage/structure/structure_files.h"
#include "storage/users/users.h"

// The running process and the program: the windows that a method opens for its process, the
// methods run on errors, events and channel input, OK, sounds, quitting and the cache flush.

namespace zq {
namespace {

constexpr int kDefaultWindowKind = kDialogBoxWindow;
constexpr size_t kLongestTitle = 80;
constexpr size_t kLongestProcessName = 80;

// The kinds that stay ordinary windows when a negative kind asks for a floating one.
constexpr bool StaysOrdinary(int kind) {
  return kind == 0 || kind == 1 || kind == 4 || (kind >= 8 && kind <= 31);
}

constexpr auto kEventProcessFailed = static_cast<ErrorClassIndex>(93);
constexpr auto kChannelProcessFailed = static_cast<ErrorClassIndex>(94);
inline constexpr Error kErrNoProcessMade{-9958};
constexpr int16_t kStandardProcessNames = 170;
constexpr int kEventProcessItem = 4;
constexpr int kChannelProcessItem = 5;
constexpr int16_t kEventProcessStack = 1;
constexpr int16_t kChannelProcessStack = 2;
// The first port, for a process whose channel is no serial port.
constexpr SerialPortRef kDefaultChannelIn = SerialInputRef(1);
constexpr SerialPortRef kDefaultChannelOut = SerialOutputRef(1);

constexpr int kApplicationMenuId = 1;

struct HandlerProcesses {
  int eventProcess = kNoProcess;
  int channelProcess = kNoProcess;
  Str31 channelMethodName;
};
HandlerProcesses gHandlers;

// Two switches of the process for the entry and the relation walk; nothing here reads them yet.
struct ProcessSwitches {
  bool optionA = false;
  bool optionB = false;
};

Window* CurrentProcessWindow() {
  const auto& levels = EntryProcess().programWindows;
  return levels.empty() ? gCurrentWindow : levels.back().window;
}

Rect RectArgument(RoutineCallFrame& frame) {
  Rect rect{GetArgLong(frame, 2), GetArgLong(frame, 1), GetArgLong(frame, 4), GetArgLong(frame, 3)};
  NextProcessWindow& next = NextWindowOfProcess();
  if (rect.IsEmpty()) {
    if (next.width != NextProcessWindow::kNoSize) rect.right = rect.left + next.width;
    if (next.height != NextProcessWindow::kNoSize) rect.bottom = rect.top + next.height;
  }
  return rect;
}

void OpenProcessWindowRoutine(RoutineCallFrame& frame) {
  if (frame.Count() == 0) {
    Window* window = CurrentProcessWindow();
    if (window) BringWindowToFront(window);
    SetResultLong(frame, window ? ObjectId(window->id) : 0);
    return;
  }
  const ScopedPort port;
  const Rect bounds = RectArgument(frame);
  int32_t kind = kDefaultWindowKind;
  GetOptionalArgLong(frame, 5, kind);
  NextProcessWindow& next = NextWindowOfProcess();
  Str255 title = GetArgString(frame, 6);
  if (title.empty()) title = next.title.View();
  const bool floating = kind < 0 && !StaysOrdinary(-kind);
  kind = std::abs(kind);
  if (floating) SetNextWindowClass(WindowClass::kFloating);
  Window* window = NewProgramWindow({.bounds = bounds,
                                     .title = std::string(title.View().substr(0, kLongestTitle)),
                                     .definition = int(kind),
                                     .hasCloseBox = kind != kDialogBoxWindow});
  next = {};
  if (!window) return SetResultLong(frame, 0);
  if (floating) window->windowKind = kPaletteWindowKind;
  EntryProcess().programWindows.push_back(
      {.window = window, .closeBoxMethod = Str31(GetArgString(frame, 7).View())});
  gCurrentWindow = window;
  ResetMessageCursor(window);
  TbxSetPort(window);
  TbxSetFont({.font = ProgramFonts().defaultFont, .size = ProgramFonts().defaultTextSize});
  SetResultLong(frame, window->id);
}

// Without an argument, the process's top window. With the number of an external window, every
// external window of the process that owns it; a number that names no external window closes none.
void CloseProcessWindowsRoutine(RoutineCallFrame& frame) {
  if (frame.Count() >= 1) {
    const Window* window = FindById<Window>(GetArgLong(frame, 1));
    if (window && FindExternalWindow(window) != 0) {
      CloseExternalWindowsOfProcess(ProcessOfWindow(window));
    }
    return;
  }
  const auto& levels = EntryProcess().programWindows;
  if (!levels.empty()) CloseProgramWindowsFrom(int(levels.size()));
}

// A window that the package command named by argument 7 draws, titled by argument 6. Its number
// is the window's, as the window routines take it; 0 when no command took the window.
void OpenExternalWindowRoutine(RoutineCallFrame& frame) {
  SetResultLong(frame, 0);
  const Str255 command = GetArgString(frame, 7);
  if (command.empty()) return;
  const int routine = FindPluginCommandByName(command.View());
  if (routine == 0) return;
  const ScopedPort port;
  const Rect bounds{int16_t(GetArgLong(frame, 2)), int16_t(GetArgLong(frame, 1)),
                    int16_t(GetArgLong(frame, 4)), int16_t(GetArgLong(frame, 3))};
  const int kind = int16_t(GetArgLong(frame, 5));
  const Str255 title = GetArgString(frame, 6);
  Window* window =
      OpenExternalWindow(bounds, title.View().substr(0, kLongestTitle), std::abs(kind), routine);
  if (!window) return;
  if (kind < 0 && !StaysOrdinary(-kind)) SetWindowClass(window, WindowClass::kFloating);
  SetResultLong(frame, window->id);
}

void ErrorMethodRoutine(RoutineCallFrame& frame) {
  const Str31 name(GetArgString(frame, 1).View());
  CurrentLanguageState().errorMethodName = name;
  gCurrentProcess->errorMethodInstalled = !name.empty();
}

Str255 ProcessNameArgument(RoutineCallFrame& frame, int defaultItem) {
  Str255 name;
  if (!GetOptionalArgString(frame, 2, name))
    name = GetIndexedString(kStandardProcessNames, defaultItem);
  return Str255(name.View().substr(0, kLongestProcessName));
}

// An empty name has events go straight on; the process stays, and takes the next name.
void EventMethodRoutine(RoutineCallFrame& frame) {
  const Str31 name(GetArgString(frame, 1).View());
  gEventMethodName = name;
  if (name.empty() || IsProcessAlive(gHandlers.eventProcess)) return;
  const Str255 processName = ProcessNameArgument(frame, kEventProcessItem);
  gHandlers.eventProcess = CreateProcess(EventCallBody({.methodName = name}),
                                         {.name = processName.View(),
                                          .stackSize = GetStackSizeResource(kEventProcessStack)})
                               .ValueOr(kNoProcess);
  if (gHandlers.eventProcess == kNoProcess)
    ReportLanguageError(kEventProcessFailed, kErrNoProcessMade);
}

// An empty name ends the channel process.
void ChannelMethodRoutine(RoutineCallFrame& frame) {
  const Str31 name(GetArgString(frame, 1).View());
  gHandlers.channelMethodName = name;
  if (name.empty()) {
    gSerialCallStopRequested = true;
    return;
  }
  if (IsProcessAlive(gHandlers.channelProcess)) return;
  const Str255 processName = ProcessNameArgument(frame, kChannelProcessItem);
  // The method hears the port of the process's channel.
  const ChannelState& channel = CurrentChannel();
  const bool serial = channel.IsSerial();
  gSerialCallActive = true;
  gHandlers.channelProcess =
      CreateProcess(
          SerialPortCallBody({.methodName = name,
                              .input = serial ? channel.input : kDefaultChannelIn,
                              .output = serial ? channel.output : kDefaultChannelOut}),
          {.name = processName.View(), .stackSize = GetStackSizeResource(kChannelProcessStack)})
          .ValueOr(kNoProcess);
  if (gHandlers.channelProcess == kNoProcess) {
    gSerialCallActive = false;
    ReportLanguageError(kChannelProcessFailed, kErrNoProcessMade);
  }
}

void ClearSemaphoreRoutine(RoutineCallFrame& frame) {
  constexpr size_t kLongestSemaphoreName = 15;
  ClearSemaphore(GetArgString(frame, 1).View().substr(0, kLongestSemaphoreName));
}

// Only a known user changes their own password; the designer's and nobody's stay.
void ChangePasswordRoutine(RoutineCallFrame& frame) {
  const int id = gCurrentUserId;
  if (id == kNobody || id > gUsers.Count() || IsUserOrGroupDeleted(id)) return;
  UserRecord* user = GetUserOrGroupHandle(id);
  if (!user) return;
  const std::string typed = GetArgText(frame, 1);
  user->password = XorPasswordWithStoredKey(std::string_view(typed).substr(0, Password::kCapacity));
  IgnoreError(SaveUsersAndGroups());  // it reports its own failure
  // The structure's preferences are made sure of, and the structure written out with them.
  IgnoreError(TouchStructurePrefsAndClose());
}

void FailureRoutine(RoutineCallFrame&) { SetOK(false); }

void SuccessRoutine(RoutineCallFrame&) {
  SetArrowCursor();
  SetOK(true);
}

void PlaySoundRoutine(RoutineCallFrame& frame) {
  PlaySoundResource(GetArgString(frame, 1).View(), false);
}

// The main window's place is kept for the next opening. The quit itself runs where every other
// quit does, once the processes have been asked to stop.
void QuitRoutine(RoutineCallFrame&) {
  if (RunState().quitRequested || RunState().quitInProgress) return;
  // A program that runs without a window of its own has no place to keep, and a place not kept
  // does not hold up the quit.
  if (gStartWindow) IgnoreError(SaveMainWindowRect(gStartWindow->ContentRect()));
  RunState().quitRequested = true;
}

void FlushNowRoutine(RoutineCallFrame&) {
  MakeFlushDue();
  YieldProcess();
}

void ProcessSwitchesRoutine(RoutineCallFrame& frame) {
  ProcessSwitches& switches = gCurrentProcess->State<ProcessSwitches>();
  switches.optionA = GetArgBoolean(frame, 1);
  bool second = false;
  if (GetOptionalArgBoolean(frame, 2, second)) switches.optionB = second;
}

void AboutItemRoutine(RoutineCallFrame& frame) {
  std::string item(GetArgString(frame, 1).View().substr(0, kLongestTitle));
  while (!item.empty() && (item.back() == ';' || item.back() == '(' || item.back() == '-'))
    item.pop_back();
  if (item.empty()) item = "  ";
  if (Menu* menu = TbxGetMenuHandle(kApplicationMenuId)) TbxSetMenuItemText(menu, 1, item);
}

}  // namespace

NextProcessWindow& NextWindowOfProcess() { return gCurrentProcess->State<NextProcessWindow>(); }

void InstallApplicationRoutines() {
  InstallRoutine(153, OpenProcessWindowRoutine);
  InstallRoutine(154, CloseProcessWindowsRoutine);
  InstallRoutine(309, OpenExternalWindowRoutine);
  InstallRoutine(155, ErrorMethodRoutine);
  InstallRoutine(190, EventMethodRoutine);
  InstallRoutine(171, ChannelMethodRoutine);
  InstallRoutine(144, ClearSemaphoreRoutine);
  InstallRoutine(186, ChangePasswordRoutine);
  InstallRoutine(281, FailureRoutine);
  InstallRoutine(289, SuccessRoutine);
  InstallRoutine(290, PlaySoundRoutine);
  InstallRoutine(291, QuitRoutine);
  InstallRoutine(297, FlushNowRoutine);
  InstallRoutine(310, ProcessSwitchesRoutine);
  InstallRoutine(316, AboutItemRoutine);
}

}  // namespace zq

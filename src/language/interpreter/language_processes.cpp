// The bodies of the language's processes. Each sets itself up, lets its creator go on, runs its
// code, and ends by freeing what the process holds. What a body was handed lives in the body
// itself, which the scheduler keeps until the process has ended, so that a process ended from
// outside leaks nothing.

#include "language/interpreter/language_processes.h"

#include "language/interpreter/language_state.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "platform/graphics/port.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/process/front_process.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "storage/records/record_helpers.h"

namespace zq {
namespace {

constexpr FourCC kWindowPlaceResource = "ZRec"_cc;
constexpr ResourceId kWindowPlaceId = 1;
constexpr Rect kUsualWindowRect{50, 50, 200, 350};
constexpr int kFirstStaggeredProcess = 3;
constexpr Point kStagger{10, 20};
constexpr int kToolBarRoom = 30;
constexpr int kScreenMargin = 5;
constexpr int kLeastWidth = 350;
constexpr int kLeastHeight = 200;
// Hidden windows of the call processes stand this far up and to the left.
constexpr int kHiddenOffset = -10000;
// A continue request of this value tells a new process to skip its set-up.
constexpr int16_t kSkipSetUp = -1;
constexpr int kFunctionKeyCharacter = 16;

void AskHost(HostRequest request) {
  if (!gTraceHook) return;
  HostHookBlock block{.request = request};
  gTraceHook(block);
}

// The creator waits for this, and is given a turn before the code runs, so that it learns the new
// process's number even when the code ends within its first time slice.
void LetCreatorGoOn() {
  gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
  YieldProcess();
}

void UseVariablesOfProcessOne() {
  ProcessRecord* first = ProcessByNumber(kUserProcess);
  if (!first || first == gCurrentProcess) return;
  CurrentVariables().processTable = first->State<ProcessVariables>().processTable;
}

Rect StoredWindowRect() {
  const RawHandle place = TbxGetResource(kWindowPlaceResource, kWindowPlaceId);
  ByteReader in(place.Span(), kNativeOrder);
  Rect rect;
  rect.top = in.I16();
  rect.left = in.I16();
  rect.bottom = in.I16();
  rect.right = in.I16();
  return in.Ok() ? rect : kUsualWindowRect;
}

void OpenProcessWindow(const Rect& bounds, std::string_view title) {
  Window* window = NewProgramWindow({.bounds = bounds, .title = std::string(title)});
  if (!window) return;
  gCurrentWindow = window;
  gCurrentProcess->processWindow = window;
  TbxSetPort(window);
}

// The call processes have a window of their own, off the screen, that owns what they draw.
void OpenHiddenWindow() {
  if (gLiveProcessCount > 1)
    OpenProcessWindow(kUsualWindowRect.Moved(kHiddenOffset, kHiddenOffset), "");
}

bool LoopGoesOn(const bool& stop) { return !stop && !RunState().quitRequested; }

// A click also tells where it was and whose window it hit; other events leave that as it was.
void SetMouseVariables(const EventRecord& event) {
  const bool down = event.what == kMouseDown;
  if (down) {
    Window* window = TbxFindWindow(event.where).window;
    if (!window) window = gCurrentProcess->processWindow;
    const Point local = window ? window->ToLocal(event.where) : event.where;
    SetVariableInProcess("Mousex", TypedValue::Longint(local.h));
    SetVariableInProcess("Mousey", TypedValue::Longint(local.v));
    SetVariableInProcess("Mouseproc", TypedValue::Longint(ProcessOfWindow(window)));
  }
  int32_t key = 0;
  if (!down) {
    const auto character = static_cast<uint8_t>(event.Character());
    key = character == kFunctionKeyCharacter ? -event.KeyCode() : character;
  }
  SetVariableInProcess("Mousedown", TypedValue::Longint(down ? 1 : 0));
  SetVariableInProcess("Keycode", TypedValue::Longint(key));
  SetVariableInProcess("Modifiers", TypedValue::Longint(event.modifiers));
}

// The start of both call processes.
void StartCallProcess(bool shareVariables) {
  if (shareVariables) UseVariablesOfProcessOne();
  LetCreatorGoOn();
  if (!shareVariables) {
    AskHost(HostRequest::kProcessStarts);
    SetDelimiterVariables({});
  }
  OpenHiddenWindow();
}

}  // namespace

Rect NewProcessWindowRect(int processNumber, Rect screen) {
  Rect rect = StoredWindowRect();
  if (gToolBarWindow) rect = rect.Moved(0, kToolBarRoom);
  const int steps = processNumber - kFirstStaggeredProcess;
  rect = rect.Moved(steps * kStagger.h, steps * kStagger.v);
  rect.right = std::min(rect.right, screen.right - kScreenMargin);
  rect.bottom = std::min(rect.bottom, screen.bottom - kScreenMargin);
  if (rect.right - rect.left < kLeastWidth) rect.left = rect.right - kLeastWidth;
  if (rect.bottom - rect.top < kLeastHeight) rect.top = rect.bottom - kLeastHeight;
  return rect;
}

TypedValue RunProcessMethod(const MethodCode& method, std::vector<TypedValue>& parameters) {
  if (method.lines.empty() && !gTraceHook) return {};
  return CallMethodChecked(method, {.parameters = &parameters});
}

ProcessBody NewProcessBody(NewProcessStart start) {
  return [start = std::move(start)]() mutable {
    const bool startUp = gStartUpProcess == StartUpProcess::kNext;
    if (startUp) gStartUpProcess = StartUpProcess::kNone;
    gCurrentProcess->processWindow = nullptr;
    LetCreatorGoOn();
    AskHost(HostRequest::kProcessStarts);
    if (CurrentLanguageState().continueRequest != kSkipSetUp) {
      SetDelimiterVariables({});
      if (gLiveProcessCount > 1) {
        OpenProcessWindow(NewProcessWindowRect(gCurrentProcessNumber, GetScreenRect()),
                          gCurrentProcess->name);
      }
    }
    RunProcessMethod(start.method, start.parameters);
    start.method = {};
    FreePushedRecordsOfAllTables();
    AskHost(HostRequest::kProcessEnds);
    start.parameters.clear();
    ProcessCleanup(-1);
    if (startUp) gStartUpProcess = StartUpProcess::kDone;
    TerminateCurrentProcess();
  };
}

ProcessBody EventCallBody(EventCallStart start) {
  return [start] {
    StartCallProcess(start.shareVariables);
    if (!start.methodName.empty()) gEventMethodName = start.methodName;
    gEventCallStopRequested = false;
    YieldProcess();
    SetEventCaptureProcess(gCurrentProcessNumber);
    while (LoopGoesOn(gEventCallStopRequested)) {
      gPassEventOn = true;
      EventRecord event;
      if (!WaitNextEventInProcess(kEveryEvent, event)) continue;
      gLanguageError = kNoErr;
      SetMouseVariables(event);
      if (!gEventMethodName.empty()) CallMethodByName(gEventMethodName);
      if (gPassEventOn) {
        gCurrentProcess->settings.eventCallFlag = false;
        HandleWindowEventDefault(event);
      }
    }
    if (!start.shareVariables) AskHost(HostRequest::kProcessEnds);
    SetEventCaptureProcess(kNoProcess);
    ProcessCleanup(-1);
    TerminateCurrentProcess();
  };
}

ProcessBody SerialPortCallBody(SerialPortCallStart start) {
  return [start] {
    StartCallProcess(start.shareVariables);
    SerialPortState& ports = gCurrentProcess->State<SerialPortState>();
    ports = {.input = start.input, .output = start.output};
    gSerialCallStopRequested = false;
    while (LoopGoesOn(gSerialCallStopRequested)) {
      YieldProcess();
      if (TbxSerialBytesWaiting(ports.input) <= 0) continue;
      gLanguageError = kNoErr;
      gCurrentProcess->settings.eventCallFlag = false;
      CallMethodByName(start.methodName);
    }
    if (!start.shareVariables) AskHost(HostRequest::kProcessEnds);
    ports = {};
    gSerialCallActive = false;
    ProcessCleanup(-1);
    TerminateCurrentProcess();
  };
}

}  // namespace zq

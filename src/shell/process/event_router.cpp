// Who gets an event: the owner of the window that it concerns, or of the front window.

#include "foundation/text/text_compare.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture.h"
#include "platform/resources/resources.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/sound.h"
#include "platform/ui/traps.h"
#include "shell/process/event_queue.h"
#include "shell/process/events.h"
#include "shell/process/front_process.h"
#include "shell/process/process_context.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

constexpr std::string_view kHiddenWord = "tarvu";
constexpr ResourceId kHiddenPictureId = 254;

// What was typed since the last click.
PString<20> gHiddenWordBuffer;

// Runs on the stack of whoever routed the key, so no other event is routed until Shift is
// released.
void ShowHiddenPicture() {
  const PicHandle picture = TbxGetResource("ISO "_cc, kHiddenPictureId);
  if (!picture) return;
  SetNextWindowClass(WindowClass::kTip);
  Window* window = TbxNewCWindow(
      {.bounds = PictureFrame(picture).CentredIn(GetScreenRect()), .definition = kPlainBoxWindow});
  const ScopedPort port(window);
  TbxDrawPicture(picture, window->portRect);
  for (PresentFrame(); TbxGetModifiers() & kShiftKey;) TbxDelay(1);
  TbxDisposeWindow(window);
}

int OwnerOfFrontWindow() {
  const int owner = ProcessOfWindow(FrontWindowOfProcess());
  return owner != kNoProcess ? owner : kUserProcess;
}

// True when the window is a dialog that the layer runs for its owner.
bool ServeModelessDialog(Window* window, const EventRecord& event) {
  if (!window || window->windowKind != kModelessDialogKind) return false;
  // The dialog calls recognise a window by its dialog kind, so it carries that kind only while
  // they run. The modeless kind must be back before the next event, or this function would no
  // longer claim the window.
  window->windowKind = kDialogWindowKind;
  const int item = TbxIsDialogEvent(event) ? TbxDialogSelect(event).item : 0;
  window->windowKind = kModelessDialogKind;
  const bool closed =
      event.what == kMouseDown && TbxFindWindow(event.where).part == WindowPart::kGoAway;
  if (item == kOkItem || closed) TbxDisposeDialog(window);
  return true;
}

int RouteSystemEvent(EventRecord& event) {
  if (event.message != kSuspendMessage && event.message != kResumeMessage) {
    return OwnerOfFrontWindow();
  }
  RunState().inBackground = event.message == kSuspendMessage;
  RehiliteWindows();
  // The message becomes an activation of the front window, so a process sees a switch of
  // application as an ordinary activate or deactivate event. The caller queues the rewritten
  // event.
  event.what = kActivateEvent;
  event.window = FrontWindowOfProcess();
  event.modifiers = RunState().inBackground ? kButtonUpFlag : kButtonUpFlag | kActiveFlag;
  return ProcessOfWindow(event.window);
}

int RouteKey(const EventRecord& event) {
  const char key = event.Character();
  // Auto-repeats land here too, and the whole buffer is compared, so anything else typed since the
  // last click prevents a match.
  gHiddenWordBuffer += key;
  if (event.Has(kShiftKey) &&
      CompareTextByCollation(gHiddenWordBuffer, kHiddenWord) == TextOrder::kEqual) {
    ShowHiddenPicture();
  }
  if (key == kEscapeKey && event.Has(kControlKey)) return kNoProcess;
  if (GetEventCaptureProcess() == kNoProcess) return OwnerOfFrontWindow();
  if ((key == kBackspaceKey || key == '(') && event.Has(kCommandKey) && event.Has(kShiftKey)) {
    // Command-Shift with Backspace or an opening parenthesis ends the capture. The key itself then
    // goes to nobody, because the return below reads the cleared value.
    SetEventCaptureProcess(kNoProcess);
  }
  return GetEventCaptureProcess();
}

// The user has resized the window, and its contents must follow even while its owner is busy.
bool ForwardClickToBusyProcess(Window* window, const EventRecord& event) {
  const WindowListEntry* entry = GetWindowEntry(window);
  if (event.where != kResizedMark || !entry || !entry->clickProc) return false;
  // The closure holds copies of the event and the procedure, so it depends on neither the caller's
  // variables nor the window's entry. The procedure may close the window, hence the check before
  // the whole content is marked for redrawing.
  return ForwardCallToProcess(entry->owner, [=, proc = entry->clickProc] {
    const ScopedPort port(window);
    proc(event);
    if (IsLiveWindow(window)) window->updateRgn = window->portRect.MovedTo({});
  });
}

int RouteClick(const EventRecord& event) {
  const auto [part, window] = TbxFindWindow(event.where);
  if (!window) return OwnerOfFrontWindow();
  // Comes before the clickable test, so a resized window's contents follow even while clicks on it
  // are refused.
  if (ForwardClickToBusyProcess(window, event)) return kNoProcess;
  if (!IsClickable(window)) {
    TbxSysBeep();
    return kNoProcess;
  }
  if (part != WindowPart::kGrow) SelectUnlessFront(window);
  // The dialog may have been disposed of by now, but then this returns before the window is used
  // again.
  if (part == WindowPart::kDrag || ServeModelessDialog(window, event)) return kNoProcess;
  return ProcessOfWindow(window);
}

int RouteMouseDown(const EventRecord& event) {
  gHiddenWordBuffer.clear();
  if (TbxFindWindow(event.where).window != gTransientWindow) TbxDisposeWindow(gTransientWindow);
  return GetEventCaptureProcess() != kNoProcess ? GetEventCaptureProcess() : RouteClick(event);
}

// What a draw procedure leaves undrawn would otherwise be asked for again and again.
void RunDrawProc(Window* window, const WindowDrawProc& proc) {
  const ScopedPort port;
  RestorePendingUpdate(window);
  const Region asked = window->updateRgn;
  proc(window);
  // An unchanged region means that the procedure validated nothing. A changed one is kept, as it
  // may hold new invalidations.
  if (IsLiveWindow(window) && window->updateRgn == asked) window->updateRgn = {};
}

bool ForwardUpdateToOwner(Window* window) {
  const WindowListEntry* entry = GetWindowEntry(window);
  return entry && entry->drawProc &&
         ForwardCallToProcess(entry->owner,
                              [window, proc = entry->drawProc] { RunDrawProc(window, proc); });
}

void Deliver(EventRecord& event) {
  if (event.what == kHighLevelEvent) {
    if (gHighLevelEventHandler) gHighLevelEventHandler(event);
  } else if (event.what == kUpdateEvent) {
    // The queue comes last, for an owner that has no draw procedure or did not take the call.
    if (!ServeModelessDialog(event.window, event) && !ForwardUpdateToOwner(event.window)) {
      QueueWindowUpdate(event.window);
    }
  } else if (event.what != kNullEvent) {
    const int owner = RouteEvent(event);
    QueueEvent(owner, event);
  }
}

}  // namespace

int RouteEvent(EventRecord& event) {
  switch (event.what) {
    case kSystemEvent: return RouteSystemEvent(event);
    case kKeyDown:
    case kAutoKey: return RouteKey(event);
    case kMouseDown: return RouteMouseDown(event);
    case kMouseUp: return ProcessOfWindow(TbxFindWindow(event.where).window);
    case kUpdateEvent:
    case kActivateEvent:
      return ServeModelessDialog(event.window, event) ? kNoProcess : ProcessOfWindow(event.window);
    default: return OwnerOfFrontWindow();
  }
}

// A click or a key ends the round: its process must act on it, and perhaps open another window,
// before it can be known whose the next one is. So does an update that a draw procedure has asked
// for in its turn.
void RouteInput(Ticks sleep) {
  DrawDeferredMenuBar();
  std::vector<const Window*> updated;
  // Only the first wait may sleep; the later ones just collect what is already there.
  for (bool more = true; more; sleep = 0) {
    const EventMask mask = gHoldHighLevelEvents ? kEveryEvent & ~kHighLevelMask : kEveryEvent;
    EventRecord event;
    kLayerTraps.waitNextEvent(mask, event, sleep);
    more = event.what == kActivateEvent;
    if (event.what == kUpdateEvent) {
      // With updates for A, B and then A again, the third ends the round.
      more = std::find(updated.begin(), updated.end(), event.window) == updated.end();
      updated.push_back(event.window);
    }
    // Runs after the choice to go on, so a change by the observer affects the delivery, not
    // whether the round continues.
    if (gEventObserver) gEventObserver(event);
    Deliver(event);
    more = more && kLayerTraps.eventAvail(mask, event);
  }
}

void HandleWindowEventDefault(EventRecord event) {
  // RouteClick and OwnerOfFrontWindow are used directly, because RouteMouseDown and RouteKey would
  // hand the event straight back to the capturing process.
  const int owner = event.what == kMouseDown ? RouteClick(event)
                    : event.IsKey()          ? OwnerOfFrontWindow()
                                             : RouteEvent(event);
  // An event that would go to the capturing process itself is dropped, not queued to it a second
  // time.
  if (owner != GetEventCaptureProcess()) QueueEvent(owner, event);
}

bool DrawWindowInOwner(Window* window) {
  const WindowListEntry* entry = GetWindowEntry(window);
  if (!entry || !entry->drawProc) return false;
  if (ForwardUpdateToOwner(window)) return true;
  // The owner did not take the call, so the procedure runs on this stack in the window's context.
  // It is run from a copy, which outlives the entry if the procedure closes the window.
  const ScopedProcessContext context(window);
  RunDrawProc(window, WindowDrawProc(entry->drawProc));
  return true;
}

}  // namespace zq

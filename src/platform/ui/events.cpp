// Input becomes events lazily: only as far as the caller needs to look. So the mouse and the
// modifiers that a tracking loop sees belong to the click it is following, however far the user
// has got meanwhile.

#include "platform/ui/events.h"

#include <deque>

#include "platform/backends/backend.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/layer.h"

namespace zq {
namespace {

// Turns raw input from the backend into events, in two stages that share gEvents. ReadInput fills
// `input`; ApplyNextInput takes one entry at a time, updates the mouse, modifiers and buttons, and
// may add to `queue`; FindEvent applies only as much as it needs to find an event that fits the
// mask. Activations wait in two slots of their own, and updates are asked of the windows when
// nothing else fits. StillDown and GetMouseButtons stop at a button change, so that a press and
// its release are seen apart.
constexpr Ticks kLongestSleep = 10 * kTicksPerSecond;
constexpr int kTrackingPauseMilliseconds = 8;
constexpr int kRowsPerWheelNotch = 3;
// F10, as the list begins with F1.
constexpr int kMenuKeyCode = kFunctionKeyCodes[9];
constexpr Modifiers kChordKeys = kCommandKey | kShiftKey | kOptionKey;

struct EventState {
  std::deque<Input> input;
  std::deque<EventRecord> queue;
  Window* deactivated = nullptr;
  Window* activated = nullptr;

  Point mouse{-1, -1};
  Modifiers modifiers = 0;
  Modifiers latestKeyModifiers = 0;
  // 0, or the one button that is down: 1 primary, 2 secondary. Never both, since PressButton
  // ignores a second.
  int buttons = 0;
  bool pressUnseen = false;  // no tracking loop has been told yet that the button is down
  int wheelNotches = 0;
  int closeRequests = 0;
};
EventState gEvents;

EventRecord NewEvent(int what) {
  return {.what = what,
          .when = TbxPeekTickCount(),
          .where = gEvents.mouse,
          .modifiers = Modifiers(gEvents.modifiers | (gEvents.buttons ? 0 : kButtonUpFlag))};
}

void Queue(int what, const Input& cause, uint32_t message = 0) {
  EventRecord event = NewEvent(what);
  // Input can lie unapplied for a while, so the event takes the time at which it happened.
  event.when = cause.when;
  event.message = message;
  if (cause.secondaryButton) event.modifiers |= kControlKey;
  gEvents.queue.push_back(event);
}

void QueueAt(int what, Point where) {
  EventRecord event = NewEvent(what);
  event.where = where;
  gEvents.queue.push_back(event);
}

// The nearest upright scroll bar that reaches to the right of the point, at its height.
const Control* ScrollBarBeside(const Window& window, Point local) {
  const Control* nearest = nullptr;
  for (const auto& control : window.controls) {
    const Rect& rect = control->rect;
    const bool upright = control->kind == ControlKind::kScrollBar && rect.Height() > rect.Width();
    const bool beside = local.v >= rect.top && local.v < rect.bottom && local.h < rect.right;
    // Of two narrow bars with left edges at 200 and 400, a point at 100 gets the first and a point
    // at 300 the second.
    if (upright && beside && control->visible && (!nearest || rect.left < nearest->rect.left)) {
      nearest = control.get();
    }
  }
  return nearest;
}

// The wheel clicks the arrows of a scroll bar, so that whoever handles the bar handles the wheel.
void TurnWheel(int notchesDown) {
  if (layer::gMenuHasPointer) {
    gEvents.wheelNotches += notchesDown;
    return;
  }
  const auto [part, window] = TbxFindWindow(gEvents.mouse);
  // Clicks made up during a drag would land among the drag's own events.
  if (part != WindowPart::kContent || !window->hilited || gEvents.buttons) return;
  const Control* bar = ScrollBarBeside(*window, window->ToLocal(gEvents.mouse));
  if (!bar) return;
  const Point arrow{bar->rect.Centre().h,
                    notchesDown > 0 ? bar->rect.bottom - 2 : bar->rect.top + 1};
  if (TbxTestControl(bar, arrow) == kNoPart) return;
  // Two notches make six clicks. They leave `buttons` at 0, so a loop that tracks one of them ends
  // at its first StillDown.
  for (int i = 0; i < std::abs(notchesDown) * kRowsPerWheelNotch; ++i) {
    QueueAt(kMouseDown, window->ToGlobal(arrow));
    QueueAt(kMouseUp, window->ToGlobal(arrow));
  }
}

void MoveMouse(Point where) {
  gEvents.mouse = where;
  layer::ContinueWindowGesture(where);
  layer::NoteMouseForBalloon(where);
}

int ButtonBit(const Input& input) { return input.secondaryButton ? 2 : 1; }

void PressButton(const Input& input) {
  if (gEvents.buttons) return;
  // Goes first, because the event takes its place from gEvents.mouse.
  MoveMouse(input.where);
  gEvents.buttons = ButtonBit(input);
  gEvents.pressUnseen = true;
  // A press that begins a window gesture gives the program no mouse-down.
  if (!input.secondaryButton && layer::BeginWindowGesture(input.where, input.when)) return;
  Queue(kMouseDown, input);
}

void ReleaseButton(const Input& input) {
  // The release of a button whose press was ignored is ignored as well.
  if (gEvents.buttons != ButtonBit(input)) return;
  MoveMouse(input.where);
  // Cleared before queuing, so that the mouse-up carries kButtonUpFlag.
  gEvents.buttons = 0;
  if (!layer::EndWindowGesture(input.where)) Queue(kMouseUp, input);
}

void PressKey(const Input& input) {
  const bool opensMenus = input.character == kFunctionKey && input.keyCode == kMenuKeyCode &&
                          !(input.modifiers & kChordKeys);
  if (opensMenus) return QueueAt(kMouseDown, kMenuBarMark);
  // F1, with code 122 and character 16, gives 122 * 256 + 16 = 31248. The cast keeps a character
  // above 127 from spreading its sign over the key code.
  Queue(input.repeated ? kAutoKey : kKeyDown, input, input.keyCode << 8 | uint8_t(input.character));
}

void ChangeFocus(const Input& input, bool focused) {
  if (focused == IsFrameFocused()) return;
  layer::SetFrameFocused(focused);
  Queue(kSystemEvent, input, focused ? kResumeMessage : kSuspendMessage);
  if (gFrameHooks.focusChanged) gFrameHooks.focusChanged(focused);
}

void Apply(const Input& input) {
  using enum Input::Kind;
  gEvents.modifiers = input.modifiers;
  switch (input.kind) {
    case kMouseMoved: return MoveMouse(input.where);
    case kMouseDown: return PressButton(input);
    case kMouseUp: return ReleaseButton(input);
    case kWheel: return TurnWheel(input.notchesDown);
    case kKey: return PressKey(input);
    case kModifiersChanged: return;
    case kResized: return layer::ResizeFrame(input.where);
    case kFocusGained:
    case kFocusLost: return ChangeFocus(input, input.kind == kFocusGained);
    case kCloseRequested:
    case kQuitRequested:
      ++gEvents.closeRequests;
      if (input.kind == kQuitRequested || !gFrameHooks.closeRequested) return TbxPostQuitRequest();
      return gFrameHooks.closeRequested();
    case kFileDropped:
      if (gFrameHooks.filesDropped) gFrameHooks.filesDropped({input.file});
      return;
  }
}

bool NextInputIs(Input::Kind kind) {
  return !gEvents.input.empty() && gEvents.input.front().kind == kind;
}

void ApplyNextInput() {
  const Input input = std::move(gEvents.input.front());
  gEvents.input.pop_front();
  const bool supersedable =
      input.kind == Input::Kind::kMouseMoved || input.kind == Input::Kind::kResized;
  // Of moves to 10, 20 and 30 in a row only the last is applied; a move followed by a press is
  // kept.
  if (!supersedable || !NextInputIs(input.kind)) Apply(input);
}

// Stops before a button changes. True if the mouse has moved.
bool ApplyInputUpToButton() {
  const Point before = gEvents.mouse;
  while (!gEvents.input.empty() && !NextInputIs(Input::Kind::kMouseDown) &&
         !NextInputIs(Input::Kind::kMouseUp)) {
    ApplyNextInput();
  }
  return gEvents.mouse != before;
}

void ReadInput(InputPoll poll) {
  Backend* backend = layer::FrameBackend();
  if (!gEvents.input.empty()) poll = {};
  // Before a wait the picture has to be shown at once, as this thread draws nothing while it
  // sleeps.
  if (poll.waitMilliseconds > 0) {
    PresentFrame();
  } else {
    layer::PresentFrameSoon();
  }
  if (backend) {
    backend->ReadInput(poll, gEvents.input);
  } else if (poll.waitMilliseconds > 0) {
    TbxDelay(std::max<Ticks>(1, MillisecondsToTicks(poll.waitMilliseconds)));
  }
}

// For looks in passing. What is not the mouse must not run the program's hooks in the middle of
// whatever asked, so it waits for a real look at the queue.
void CatchUpWithMouse() {
  using enum Input::Kind;
  ReadInput({});
  // PressKey only queues, so keys can be applied here to reach the moves behind them. A button
  // change ends the loop.
  while (NextInputIs(kMouseMoved) || NextInputIs(kModifiersChanged) || NextInputIs(kKey)) {
    ApplyNextInput();
  }
}

enum class Removal { kTake, kLeave };

bool FindActivation(EventRecord& event, Removal removal) {
  Window*& slot = gEvents.deactivated ? gEvents.deactivated : gEvents.activated;
  if (!slot) return false;
  event = NewEvent(kActivateEvent);
  event.window = slot;
  // Must precede the clearing below: `slot` may be `deactivated` itself, and once that is empty
  // the loss would be reported as a gain.
  if (!gEvents.deactivated) event.modifiers |= kActiveFlag;
  if (removal == Removal::kTake) slot = nullptr;
  return true;
}

auto FirstQueued(EventMask mask) {
  return std::find_if(gEvents.queue.begin(), gEvents.queue.end(), [&](const EventRecord& event) {
    const EventMask own = EventMaskOf(event.what);
    // Kinds that have no bit in a mask, such as kAbortEvent, are found only when every event is
    // asked for.
    return own ? (own & mask) != 0 : mask == kEveryEvent;
  });
}

bool IsQueued(EventMask mask) { return FirstQueued(mask) != gEvents.queue.end(); }

bool FindEvent(EventMask mask, EventRecord& event, Removal removal) {
  if ((mask & kActivateMask) && FindActivation(event, removal)) return true;
  while (!IsQueued(mask) && !gEvents.input.empty()) ApplyNextInput();
  if (const auto found = FirstQueued(mask); found != gEvents.queue.end()) {
    event = *found;
    if (removal == Removal::kLeave) return true;
    if (event.IsKey()) gEvents.latestKeyModifiers = event.modifiers;
    gEvents.queue.erase(found);
    return true;
  }
  Window* stale = (mask & kUpdateMask) ? layer::WindowNeedingUpdate() : nullptr;
  event = NewEvent(stale ? kUpdateEvent : kNullEvent);
  event.window = stale;
  return stale != nullptr;
}

}  // namespace

namespace layer {

// Any input ends the sleep, so a caller sees a null event whenever the mouse has moved.
bool WaitNextEvent(EventMask mask, EventRecord& event, Ticks sleep) {
  ReadInput({});
  // Noted before FindEvent uses the input up: input that gives no event, such as a move, still
  // ends the call with a null event.
  const bool hadInput = !gEvents.input.empty();
  if (FindEvent(mask, event, Removal::kTake)) return true;
  if (hadInput) return false;
  const int milliseconds = int(TicksToMilliseconds(std::clamp<Ticks>(sleep, 0, kLongestSleep)));
  ReadInput({.waitMilliseconds = milliseconds, .waitsForEvent = true});
  return FindEvent(mask, event, Removal::kTake);
}

bool GetNextEvent(EventMask mask, EventRecord& event) { return WaitNextEvent(mask, event, 0); }

bool EventAvail(EventMask mask, EventRecord& event) {
  ReadInput({});
  return FindEvent(mask, event, Removal::kLeave);
}

// However short the click, a loop runs once for the press and once for the mouse's last place.
bool StillDown() {
  // A queued mouse-down is a later press, so the one being followed is over.
  if (!gEvents.buttons || IsQueued(kMouseDownMask)) return false;
  if (std::exchange(gEvents.pressUnseen, false)) return true;
  ReadInput({.waitMilliseconds = kTrackingPauseMilliseconds});
  // After a press at 10, a move to 50 and a release, calls with nothing between them give true at
  // 10, true at 50, then false as the release is applied.
  if (ApplyInputUpToButton()) return true;
  if (!gEvents.input.empty()) ApplyNextInput();
  return gEvents.buttons != 0;
}

bool WaitMouseUp() {
  if (StillDown()) return true;
  // The release that ended the loop would otherwise come out as an event of its own. A window
  // gesture may have queued none, hence the check.
  const auto release = FirstQueued(EventMaskOf(kMouseUp));
  if (release != gEvents.queue.end()) gEvents.queue.erase(release);
  return false;
}

KeyMap GetKeys() {
  const Modifiers modifiers = TbxGetModifiers();
  KeyMap keys;
  keys[kCommandKeyCode] = modifiers & kCommandKey;
  keys[kShiftKeyCode] = modifiers & kShiftKey;
  keys[kCapsLockKeyCode] = modifiers & kCapsLockKey;
  keys[kOptionKeyCode] = modifiers & kOptionKey;
  return keys;
}

void SystemTask() { ReadInput({}); }

void ResetEvents() { gEvents = {}; }

// Only gathers: nothing is applied or shown. The frame must have a backend.
void CollectInput() { FrameBackend()->ReadInput({}, gEvents.input); }

// A window that loses the highlight before it has heard of gaining it hears of neither.
void PostActivation(Window* deactivated, Window* activated) {
  // If B takes over from A, and then C from B, before anyone has looked, A still hears of its loss
  // and C of its gain, but B of nothing. If A comes back instead, both slots are emptied.
  if (deactivated && deactivated != gEvents.activated) gEvents.deactivated = deactivated;
  gEvents.activated = activated;
  if (activated && activated == gEvents.deactivated) {
    gEvents.activated = gEvents.deactivated = nullptr;
  }
}

void ForgetEventsOf(const Window* window) {
  if (gEvents.activated == window) gEvents.activated = nullptr;
  if (gEvents.deactivated == window) gEvents.deactivated = nullptr;
  std::erase_if(gEvents.queue, [&](const EventRecord& event) { return event.window == window; });
}

Modifiers LatestKeyModifiers() { return gEvents.latestKeyModifiers; }
int CloseRequestCount() { return gEvents.closeRequests; }
int TakeWheelNotches() { return std::exchange(gEvents.wheelNotches, 0); }

}  // namespace layer

void TbxPostEvent(EventRecord event) {
  // The caller's time is overwritten. Input not yet applied comes out after this event, even when
  // it happened earlier.
  event.when = TbxPeekTickCount();
  gEvents.queue.push_back(event);
}

void TbxPostKey(char character, Modifiers modifiers) {
  TbxPostEvent({.what = kKeyDown,
                .message = uint8_t(character),
                .where = gEvents.mouse,
                .modifiers = modifiers});
}

void TbxPostQuitRequest() {
  TbxPostEvent({.what = kHighLevelEvent, .message = "aevt"_cc, .highLevelId = "quit"_cc});
}

void TbxFlushEvents(EventMask mask, EventMask stopMask) {
  // Waiting input has to become events first, or it would escape the flush.
  ReadInput({});
  while (!gEvents.input.empty()) ApplyNextInput();
  // A stop mask of 0 matches nothing, so the whole queue is then in range.
  const auto stop = FirstQueued(stopMask);
  const auto flushed = [&](const EventRecord& event) {
    return (EventMaskOf(event.what) & mask) && !event.IsQuitRequest();
  };
  // With key, mouse-down, key in the queue, flushing keys up to a mouse-down drops only the first
  // key.
  gEvents.queue.erase(std::remove_if(gEvents.queue.begin(), stop, flushed), stop);
}

Point TbxGetGlobalMouse() {
  CatchUpWithMouse();
  return gEvents.mouse;
}

Point TbxGetMouse() { return TbxGlobalToLocal(TbxGetGlobalMouse()); }

bool TbxButton() { return GetMouseButtons() != 0; }

int GetMouseButtons() {
  ReadInput({});
  // At most one button change a call: a press and a release that are both waiting give the
  // button's number first, then 0.
  if (!ApplyInputUpToButton() && !gEvents.input.empty()) ApplyNextInput();
  return gEvents.buttons;
}

Modifiers TbxGetModifiers() {
  CatchUpWithMouse();
  return gEvents.modifiers;
}

}  // namespace zq

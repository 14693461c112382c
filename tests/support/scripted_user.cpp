/*
 * Plays a queue of scripted steps against a program by answering its own polls for input. The
 * script methods append steps and return at once; targets are looked up when a step runs, so they
 * may name windows or menus that do not exist yet. The headless desktop calls OnPoll, which tries
 * the front step once IsDue allows it and removes it when its attempt returns true. Send passes
 * the input on and restarts the counters that time the next step. A script that makes no headway
 * ends the process through GiveUp.
 */
#include "support/scripted_user.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/files/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/menu_panel.h"
#include "support/screenshot.h"

namespace zq::test {
namespace {

// How many empty waits show that the program has dealt with the input before. A busy program never
// sleeps, so a step that cannot tell whether its time has come gives it much longer.
constexpr int kIdleWaitsToSettle = 6;
constexpr int kBusyWaitsBeforeAimedStep = 12;
constexpr int kBusyWaitsBeforeBlindStep = 400;
constexpr int kPollsWithinGesture = 4;
constexpr int kMostPolls = 400'000;

Window* FrontWindowOnScreen() {
  Window* window = TbxFirstWindow();
  const auto isTip = [](const Window& shown) {
    return shown.title == "Tips" || shown.title == "ToolBar";
  };
  while (window && (window->shownRgn.IsEmpty() || isTip(*window))) window = window->nextWindow;
  return window;
}

// Asks the resolver first and then the visible controls of the front window. No result leaves the
// step in the queue, to be tried again at a later poll.
std::optional<Point> FindNamed(std::string_view name) {
  Window* window = FrontWindowOnScreen();
  if (!window) return {};
  if (const auto rect = gObjectResolver ? gObjectResolver(window, name) : std::nullopt) {
    return rect->Centre();
  }
  for (const auto& control : window->controls) {
    if (control->visible && control->title == name) return window->ToGlobal(control->rect.Centre());
  }
  return {};
}

// A disabled item counts as not found, so the click waits until it is enabled. Reveal comes before
// ItemRect so that the point is taken with the item in view.
std::optional<Point> FindOpenMenuItem(int item) {
  layer::MenuPanel* panel = layer::OpenMenuPanel();
  if (!panel || !IsMenuItemEnabled(&panel->GetMenu(), item)) return {};
  panel->Reveal(item);
  return panel->ItemRect(item).Centre();
}

ScriptedUser::Target At(Point point) {
  return [point] { return point; };
}

std::string Describe(Point point) {
  return std::to_string(point.h) + ", " + std::to_string(point.v);
}

}  // namespace

// The frame takes ownership of the desktop, and desktop_ stays behind as a plain pointer for Send.
// A clock that was already virtual is left so at the end.
ScriptedUser::ScriptedUser(Point frameSize) : clockWasVirtual_(IsClockVirtual()) {
  if (!clockWasVirtual_) UseVirtualClock(true);
  auto desktop = std::make_unique<HeadlessBackend>(frameSize);
  desktop_ = desktop.get();
  desktop_->onPoll = [this](const InputPoll& poll) { OnPoll(poll); };
  TbxAttachFrame(std::move(desktop));
}

// The program may well have ended on the press of the last click.
ScriptedUser::~ScriptedUser() {
  // With a release alone left over the test passes; with a release and another click left, that
  // click's press stays and is reported.
  std::erase_if(steps_, [](const Step& step) { return step.inGesture; });
  if (!steps_.empty()) ADD_FAILURE() << "The program ended before: " << steps_.front().what;
  TbxDetachFrame();
  if (!clockWasVirtual_) UseVirtualClock(false);
}

ScriptedUser& ScriptedUser::Add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

void ScriptedUser::Send(Input input) {
  input.modifiers |= held_;
  desktop_->Send(std::move(input));
  // The next step is timed from this input. A zero in polls_ also tells OnPoll that the attempt
  // has sent something.
  idleWaits_ = busyWaits_ = polls_ = 0;
}

ScriptedUser& ScriptedUser::AddInput(std::string what, Input input) {
  const auto attempt = [this, input] {
    Send(input);
    return true;
  };
  return Add({std::move(what), attempt});
}

ScriptedUser& ScriptedUser::AddPress(std::string what, Target target, Modifiers modifiers) {
  const auto attempt = [this, target, modifiers] {
    const std::optional<Point> point = target();
    if (!point) return false;
    // Two separate clicks are never taken for a double one.
    AdvanceVirtualClock(TicksToMilliseconds(TbxGetDblTime() + 1));
    mouse_ = *point;
    Send({Input::Kind::kMouseDown, modifiers, mouse_});
    return true;
  };
  return Add({std::move(what), attempt, true});
}

// The distance counts from where the mouse is when the step runs, since the point of the press is
// not known earlier. A zero distance presses or releases on the spot.
ScriptedUser& ScriptedUser::AddMouseStep(Input::Kind kind, Point distance, Modifiers modifiers) {
  const auto attempt = [=, this] {
    Send({kind, modifiers, mouse_ += distance});
    return true;
  };
  return Add({"the end of a click or drag", attempt, false, true});
}

// The press, then the way to its end in two moves.
ScriptedUser& ScriptedUser::AddPressAndMove(Target from, Point distance, Modifiers modifiers) {
  // The second move takes what the division drops: a distance of 5 goes as 2 and then 3.
  const Point half{distance.h / 2, distance.v / 2};
  return AddPress("a drag by " + Describe(distance), std::move(from), modifiers)
      .AddMouseStep(Input::Kind::kMouseMoved, half, modifiers)
      .AddMouseStep(Input::Kind::kMouseMoved, distance - half, modifiers);
}

ScriptedUser& ScriptedUser::AddClick(std::string what, Target target, Modifiers modifiers) {
  return AddPress(std::move(what), std::move(target), modifiers)
      .AddMouseStep(Input::Kind::kMouseUp, {}, modifiers);
}

ScriptedUser& ScriptedUser::Click(Point global, Modifiers modifiers) {
  return AddClick("a click at " + Describe(global), At(global), modifiers);
}

ScriptedUser& ScriptedUser::Click(std::string_view name, Modifiers modifiers) {
  const auto target = [name = std::string(name)] { return FindNamed(name); };
  return AddClick("a click on \"" + std::string(name) + '"', target, modifiers);
}

ScriptedUser& ScriptedUser::ClickItem(int dialogItem) {
  const auto target = [dialogItem]() -> std::optional<Point> {
    const Window* dialog = FrontWindowOnScreen();
    if (dialogItem > TbxCountDialogItems(dialog)) return {};
    return dialog->ToGlobal(TbxGetDialogItem(dialog, dialogItem).rect.Centre());
  };
  return AddClick("a click on dialog item " + std::to_string(dialogItem), target, 0);
}

ScriptedUser& ScriptedUser::ClickLocal(Point inFrontWindow, Modifiers modifiers) {
  const auto target = [inFrontWindow]() -> std::optional<Point> {
    const Window* window = FrontWindowOnScreen();
    return window ? std::optional(window->ToGlobal(inFrontWindow)) : std::nullopt;
  };
  return AddClick("a click in the front window at " + Describe(inFrontWindow), target, modifiers);
}

ScriptedUser& ScriptedUser::ClickAt(Target target, Modifiers modifiers) {
  return AddClick("a click on a target", std::move(target), modifiers);
}

ScriptedUser& ScriptedUser::DoubleClick(Point global) { return DoubleClickAt(At(global)); }

ScriptedUser& ScriptedUser::DoubleClickAt(Target target) {
  // The second press goes through AddMouseStep, which does not advance the clock as AddPress does,
  // so that the two can count as a double click.
  return AddClick("a double click", std::move(target), 0)
      .AddMouseStep(Input::Kind::kMouseDown, {}, 0)
      .AddMouseStep(Input::Kind::kMouseUp, {}, 0);
}

ScriptedUser& ScriptedUser::MoveMouse(Point global) {
  return AddInput("a move to " + Describe(global), {Input::Kind::kMouseMoved, 0, global});
}

ScriptedUser& ScriptedUser::Drag(Point from, Point to, Modifiers modifiers) {
  return DragAt(At(from), to - from, modifiers);
}

ScriptedUser& ScriptedUser::DragAt(Target from, Point distance, Modifiers modifiers) {
  return AddPressAndMove(std::move(from), distance, modifiers).Release(modifiers);
}

ScriptedUser& ScriptedUser::DragAndHold(Point from, Point to, Modifiers modifiers) {
  return AddPressAndMove(At(from), to - from, modifiers);
}

ScriptedUser& ScriptedUser::Release(Modifiers modifiers) {
  return AddMouseStep(Input::Kind::kMouseUp, {}, modifiers);
}

ScriptedUser& ScriptedUser::Wheel(Point global, int notchesDown) {
  // The wheel input carries no point of its own, so the move ahead of it sets the place.
  return MoveMouse(global).AddInput("a turn of the wheel",
                                    {.kind = Input::Kind::kWheel, .notchesDown = notchesDown});
}

// Within a word the keys come as fast as the program asks for them.
ScriptedUser& ScriptedUser::Type(std::string_view text) {
  bool followsLetter = false;
  for (const char character : text) {
    Key(character == '\n' ? kReturnKey : character);
    steps_.back().what = "the typing of \"" + std::string(text) + '"';
    // A key is eager when the one before it was no control character. In a, return, b the return
    // follows at once, but b waits for the program to settle after the return.
    steps_.back().eager = std::exchange(followsLetter, uint8_t(character) >= ' ');
  }
  return *this;
}

ScriptedUser& ScriptedUser::Key(char character, Modifiers modifiers, int keyCode) {
  return AddInput("key " + std::to_string(uint8_t(character)), {.kind = Input::Kind::kKey,
                                                                .modifiers = modifiers,
                                                                .character = character,
                                                                .keyCode = uint8_t(keyCode)});
}

// The keys stay held for later inputs, since Send adds held_ to each, until another call changes
// them. Inputs queued before this step are not affected.
ScriptedUser& ScriptedUser::HoldKeys(Modifiers modifiers) {
  return Do([this, modifiers] {
    held_ = modifiers;
    Send({Input::Kind::kModifiersChanged});
  });
}

ScriptedUser& ScriptedUser::ChooseMenu(int menuId, int item) {
  const auto title = [menuId]() -> std::optional<Point> {
    for (const auto& [menu, rect] : layer::MenuTitles()) {
      if (menu->id == menuId) return rect.Centre();
    }
    return {};
  };
  AddClick("a click on menu " + std::to_string(menuId), title, 0);
  // The bar is there while the program is still at other work.
  steps_[steps_.size() - 2].aimed = false;
  return ChoosePopUpItem(item);
}

ScriptedUser& ScriptedUser::ChoosePopUpItem(int item) {
  return AddClick(
      "a click on the enabled item " + std::to_string(item) + " of an open menu",
      [item] { return FindOpenMenuItem(item); }, 0);
}

ScriptedUser& ScriptedUser::ChooseFile(const std::filesystem::path& path) {
  const auto isOpen = [] {
    const Window* window = FrontWindowOnScreen();
    return window && window->windowKind == kFileDialogWindowKind;
  };
  return WaitUntil(isOpen, "a file dialog").Key('a', kCommandKey).Type(PathToText(path) + '\n');
}

ScriptedUser& ScriptedUser::CloseFrame() {
  return AddInput("the closing of the frame", {Input::Kind::kCloseRequested});
}

ScriptedUser& ScriptedUser::FocusFrame(bool focused) {
  return AddInput(focused ? "the frame's return to the front" : "the frame's going to the back",
                  {focused ? Input::Kind::kFocusGained : Input::Kind::kFocusLost});
}

ScriptedUser& ScriptedUser::ResizeFrame(Point size) {
  return AddInput("the frame's resize", {.kind = Input::Kind::kResized, .where = size});
}

ScriptedUser& ScriptedUser::WaitUntil(std::function<bool()> condition, std::string what) {
  return Add({"the wait for " + what, std::move(condition), true});
}

ScriptedUser& ScriptedUser::CatchMoment(std::function<bool()> condition, std::string what) {
  // Unlike WaitUntil, this tests the condition at each poll once the step is at the front, even
  // when the program is not waiting for an event, so a short-lived state can be caught.
  return Add({.what = "the moment " + what, .attempt = std::move(condition), .aimed = true,
              .anyPoll = true});
}

ScriptedUser& ScriptedUser::WaitForWindow(std::string title) {
  const auto isFront = [title] {
    return FrontWindowOnScreen() && FrontWindowOnScreen()->title == title;
  };
  return WaitUntil(isFront, "the window \"" + title + '"');
}

ScriptedUser& ScriptedUser::WaitTicks(Ticks ticks) {
  return WaitUntil(
      [ticks, end = std::optional<Ticks>()]() mutable {
        // The time runs from the first attempt, not from the writing of the script: 30 ticks first
        // tried at tick 100 are over at 130. The mutable lambda keeps the end between attempts.
        if (!end) end = TbxPeekTickCount() + ticks;
        return TbxPeekTickCount() >= *end;
      },
      "time to pass");
}

ScriptedUser& ScriptedUser::Do(std::function<void()> action) {
  return Add({"an action", [action = std::move(action)] {
                action();
                return true;
              }});
}

ScriptedUser& ScriptedUser::Screenshot(std::string name) {
  return Do([name] {
    if (std::getenv("ZQ_SCREENSHOTS")) SaveScreenshot(ComposedFrame(), name);
  });
}

bool ScriptedUser::IsDone() const { return steps_.empty(); }

void ScriptedUser::Run(const std::function<void(const EventRecord&)>& handle) {
  // This empty step has to wait its turn like the others, which gives the program time to deal
  // with the last input before the loop ends.
  Do([] {});
  while (!IsDone()) {
    EventRecord event;
    TbxWaitNextEvent(kEveryEvent, event, 1);
    if (handle) handle(event);
    if (event.what != kUpdateEvent) continue;
    TbxBeginUpdate(event.window);
    TbxEndUpdate(event.window);
  }
}

Pixel ScriptedUser::PixelAt(Point global) const { return zq::PixelAt(gScreenBits, global); }

bool ScriptedUser::IsDue(const Step& step, const InputPoll& poll) const {
  // A program that follows the mouse may poll without waiting for an event, so the fourth poll
  // after the last input is enough to go on with a gesture.
  if (step.inGesture) return poll.waitsForEvent || polls_ >= kPollsWithinGesture;
  if (step.anyPoll) return true;
  if (!poll.waitsForEvent) return false;
  // The waits are counted since the last input: 6 idle ones are enough for either kind of step,
  // while an aimed one needs 12 busy ones and another 400.
  return step.eager || conditionJustMet_ || idleWaits_ >= kIdleWaitsToSettle ||
         busyWaits_ >= (step.aimed ? kBusyWaitsBeforeAimedStep : kBusyWaitsBeforeBlindStep);
}

void ScriptedUser::OnPoll(const InputPoll& poll) {
  // An attempt may itself lead to a poll; without this guard the same step would start again
  // inside itself.
  if (stepping_) return;
  const ScopedValue stepping(stepping_, true);
  ++polls_;
  if (poll.waitsForEvent) ++(poll.waitMilliseconds > 0 ? idleWaits_ : busyWaits_);
  sleptMilliseconds_ += poll.waitMilliseconds;

  if (!steps_.empty() && IsDue(steps_.front(), poll) && steps_.front().attempt()) {
    // An aimed step that sent nothing, as polls_ above zero shows, was a wait whose condition now
    // holds. If this poll had no time to wait, the next step may go at the next waiting poll.
    conditionJustMet_ = steps_.front().aimed && polls_ > 0 && poll.waitMilliseconds == 0;
    steps_.pop_front();
    sleptMilliseconds_ = 0;
    return;
  }
  // Slept time is measured per step, polls per input, which also stops a program that polls
  // without sleeping. An empty queue does not end the count, so waiting on after the last step
  // leads here too.
  if (MillisecondsToTicks(sleptMilliseconds_) > patience_ || polls_ > kMostPolls) GiveUp();
}

// The program is somewhere in a loop of its own, perhaps on another stack: there is no way back.
void ScriptedUser::GiveUp() const {
  std::string windows;
  for (const Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    if (!window->shownRgn.IsEmpty()) windows += " \"" + window->title + '"';
  }
  ADD_FAILURE() << (steps_.empty() ? "The script has run out, and the program still waits."
                                   : "The script is stuck at " + steps_.front().what + '.')
                << " Windows, from the front:" << windows;
  SaveScreenshot(ComposedFrame(), "stuck");
  // _Exit runs no destructors and need not flush the streams, so the report has to be written out
  // first.
  std::fflush(nullptr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace zq::test

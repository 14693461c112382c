#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/backends/headless_backend.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

// A frame without a desktop, on the virtual clock, and someone who sits in front of it:
//
//   test::ScriptedUser user;
//   user.Type("secret").ClickItem(5).Click("bOK");
//   RunTheDialog();
//
// The script is written first. Each step is then taken when the program has gone quiet and what the
// step needs is on the screen. A program that keeps waiting for a step that cannot be taken, or
// after the last one, fails the test and ends its process; steps left over fail it too.

namespace zq::test {

// Finds a named object of a window and gives its global rectangle.
using ObjectResolver = std::function<std::optional<Rect>(Window* window, std::string_view name)>;
inline ObjectResolver gObjectResolver;

class ScriptedUser : Pinned {
 public:
  explicit ScriptedUser(Point frameSize = {1024, 700});
  ~ScriptedUser();

  // Where a step aims, in global coordinates; no answer makes the step wait.
  using Target = std::function<std::optional<Point>()>;

  ScriptedUser& Click(Point global, Modifiers modifiers = 0);
  // In the front window: the object that gObjectResolver finds, else the control of that title.
  ScriptedUser& Click(std::string_view name, Modifiers modifiers = 0);
  ScriptedUser& ClickItem(int dialogItem);
  ScriptedUser& ClickLocal(Point inFrontWindow, Modifiers modifiers = 0);
  ScriptedUser& ClickAt(Target target, Modifiers modifiers = 0);
  ScriptedUser& DoubleClick(Point global);
  ScriptedUser& DoubleClickAt(Target target);
  ScriptedUser& MoveMouse(Point global);
  ScriptedUser& Drag(Point from, Point to, Modifiers modifiers = 0);
  ScriptedUser& DragAt(Target from, Point distance, Modifiers modifiers = 0);
  // A drag whose button stays down at its end until Release, so that what the program draws
  // while the mouse rests can be watched (CatchMoment) in between.
  ScriptedUser& DragAndHold(Point from, Point to, Modifiers modifiers = 0);
  ScriptedUser& Release(Modifiers modifiers = 0);
  ScriptedUser& Wheel(Point global, int notchesDown);

  ScriptedUser& Type(std::string_view text);  // Mac Roman; '\n' is Return
  ScriptedUser& Key(char character, Modifiers modifiers = 0, int keyCode = 0);
  ScriptedUser& HoldKeys(Modifiers modifiers);  // until the next HoldKeys

  // Opens the menu from the bar and clicks the item.
  ScriptedUser& ChooseMenu(int menuId, int item);
  // Clicks an item of the pop-up or submenu that is open.
  ScriptedUser& ChoosePopUpItem(int item);
  // Types a path into a file dialog and presses Return.
  ScriptedUser& ChooseFile(const std::filesystem::path& path);
  ScriptedUser& CloseFrame();
  // The frame loses the focus to another program's window, or gets it back.
  ScriptedUser& FocusFrame(bool focused);
  // The user drags the frame's edge until it is this large.
  ScriptedUser& ResizeFrame(Point size);

  ScriptedUser& WaitUntil(std::function<bool()> condition, std::string what = "a condition");
  // Looks each time that the program looks at its input, so that a moment which a busy program
  // passes in one such look is not missed. The condition may act there and then, before the program takes its next event.
  ScriptedUser& CatchMoment(std::function<bool()> condition, std::string what);
  ScriptedUser& WaitForWindow(std::string title);  // to be in front
  ScriptedUser& WaitTicks(Ticks ticks);
  // Runs inside the program's wait for an event, perhaps on the scheduler's stack.
  ScriptedUser& Do(std::function<void()> action);
  ScriptedUser& Screenshot(std::string name);  // see SaveScreenshot

  bool IsDone() const;
  // How long the program may sleep in vain. Two minutes at first.
  void SetPatience(Ticks ticks) { patience_ = ticks; }
  // For a test without an event loop of its own: hands each event to `handle` until the script has
  // run. Updates that are left alone are dropped.
  void Run(const std::function<void(const EventRecord&)>& handle = {});

  HeadlessBackend& Desktop() const { return *desktop_; }
  Pixel PixelAt(Point global) const;

 private:
  struct Step {
    std::string what;
    std::function<bool()> attempt;  // false: not yet
    bool aimed = false;             // knows by itself whether its time has come
    bool inGesture = false;         // follows the step before it at once
    bool eager = false;             // needs no more than a wait for an event
    bool anyPoll = false;           // needs not even that: a busy program's look at its input
  };

  ScriptedUser& Add(Step step);
  ScriptedUser& AddInput(std::string what, Input input);
  ScriptedUser& AddPress(std::string what, Target target, Modifiers modifiers);
  ScriptedUser& AddMouseStep(Input::Kind kind, Point distance, Modifiers modifiers);
  ScriptedUser& AddPressAndMove(Target from, Point distance, Modifiers modifiers);
  ScriptedUser& AddClick(std::string what, Target target, Modifiers modifiers);
  void Send(Input input);
  void OnPoll(const InputPoll& poll);
  bool IsDue(const Step& step, const InputPoll& poll) const;
  [[noreturn]] void GiveUp() const;

  HeadlessBackend* desktop_;
  bool clockWasVirtual_;
  std::deque<Step> steps_;
  bool stepping_ = false;
  bool conditionJustMet_ = false;  // while the program was busy: the next step must not miss it
  Point mouse_;
  Modifiers held_ = 0;
  Ticks patience_ = 120 * kTicksPerSecond;
  // Since the last input.
  int idleWaits_ = 0;
  int busyWaits_ = 0;
  int polls_ = 0;
  int64_t sleptMilliseconds_ = 0;
};

}  // namespace zq::test

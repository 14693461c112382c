#include "shell/windows/help_tips.h"

#include <gtest/gtest.h>

#include "platform/graphics/port_guards.h"
#include "platform/system/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "support/engine/process_fixture.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

using HelpTips = ProcessTest;

// Whether the tip window shows after the events of the ticks given since it opened, the mouse
// resting on what it explains all along.
bool ShownAfter(Ticks ticks) {
  EventRecord idle{.what = kNullEvent};
  AdvanceVirtualClock(TicksToMilliseconds(ticks));
  TrackTips(idle);
  const Window* tip = TbxFirstWindow();
  return tip && tip->title == "Tips" && tip->visible;
}

// A tip shows for 300 ticks; past them its window goes while the mouse stays.
PROCESS_TEST(HelpTips, ATipShowsForThreeHundredTicksAndNoLonger) {
  Window* window = NewProgramWindow({.bounds = {100, 100, 300, 400}});
  const ScopedPort port(window);
  const Point mouse = TbxGetMouse();
  ShowTip("Verify the database", Rect::FromSize(mouse - Point{10, 10}, 20, 20));
  EXPECT_TRUE(ShownAfter(0));
  EXPECT_TRUE(ShownAfter(300));
  EXPECT_FALSE(ShownAfter(1));
  HideTip();
  CloseProcessWindow(window);
}

// The mouse rests while it stays within a pixel of where it stopped, and a tip is due once it has
// rested more than 45 ticks; a move of two pixels starts the rest again.
TEST_F(HelpTips, TheMouseRestsWithinAPixelForMoreThanFortyFiveTicks) {
  test::ScriptedUser user;
  constexpr Point kStop{200, 150};
  std::vector<bool> rested;
  // Asks at once after the move, then after each pause, with no other time passing.
  const auto ask = [&](std::vector<Ticks> pauses) {
    return [&rested, pauses] {
      rested.push_back(MouseRested());
      for (const Ticks pause : pauses) {
        AdvanceVirtualClock(TicksToMilliseconds(pause));
        rested.push_back(MouseRested());
      }
    };
  };
  // Long after any tip closed, so that no follow-on counts.
  user.Do([] { AdvanceVirtualClock(TicksToMilliseconds(5 * kTicksPerSecond)); });
  user.MoveMouse(kStop).Do(ask({45, 1}));
  user.MoveMouse(kStop + Point{1, -1}).Do(ask({}));
  user.MoveMouse(kStop + Point{2, 0}).Do(ask({46}));
  user.MoveMouse(kStop + Point{2, 2}).Do(ask({}));
  user.Run();
  EXPECT_EQ(rested, (std::vector<bool>{false, false, true, true, false, true, false}));
}

}  // namespace
}  // namespace zq

#include "shell/windows/help_tips.h"

#include <gtest/gtest.h>

#include "platform/graphics/port_guards.h"
#include "platform/system/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "support/engine/process_fixture.h"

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

}  // namespace
}  // namespace zq

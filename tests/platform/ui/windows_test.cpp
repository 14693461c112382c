/*
 * Opens windows on a scripted desktop, plays mouse and key input to them, and checks where they
 * end up, what they are asked to redraw and which events reach the program. Open stores a fill
 * colour in each window, and Run answers update events by painting with it, so a pixel tells which
 * window drew it. Run also gathers the updated area of each window and the other events; tests
 * clear these when only later ones matter. Shadows and balloons are looked for in the composed
 * picture, which is compared with the plain screen. Points are (h, v) and rectangles top, left,
 * bottom, right.
 */
#include "platform/ui/windows.h"

#include <gmock/gmock.h>

#include "platform/graphics/graphics.h"
#include "platform/ui/balloons.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/compositor.h"
#include "platform/ui/traps.h"
#include "platform/ui/window_services.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

using testing::ElementsAre;

class WindowsTest : public testing::Test {
 protected:
  // The colour travels in the window's reference, from which Run takes it to repaint.
  Window* Open(const Rect& bounds, Pixel colour, int definition = kZoomDocumentWindow) {
    return TbxNewWindow({.bounds = bounds,
                         .title = "Window",
                         .definition = definition,
                         .hasCloseBox = true,
                         .reference = int32_t(colour)});
  }

  // Paints each window in its own colour, and notes what else comes.
  void Run() {
    user.Run([&](const EventRecord& event) {
      // Empty events, whose kind is 0, are dropped, so the tests can count what is in the list.
      if (event.what != kUpdateEvent) return event.what ? events.push_back(event) : void();
      const ScopedPort port(event.window);
      TbxBeginUpdate(event.window);
      // Between TbxBeginUpdate and TbxEndUpdate visRgn is limited to the part that needs drawing,
      // so it must be read here to record what was asked for. It is in the window's own
      // coordinates.
      updated[event.window] = updated[event.window].Union(event.window->visRgn);
      TbxRGBForeColor(RGBColor::FromPixel(event.window->reference));
      TbxPaintRect(event.window->portRect);
      TbxEndUpdate(event.window);
    });
  }

  static constexpr Pixel kRed = 0xFF0000;
  static constexpr Pixel kBlue = 0x0000FF;
  test::ScriptedUser user{{640, 480}};
  std::map<Window*, Region> updated;
  std::vector<EventRecord> events;
};

TEST_F(WindowsTest, DraggingKeepsTheContentAndRedrawsWhatIsUncovered) {
  Window* back = Open({100, 100, 300, 300}, kRed);
  Window* front = Open({200, 200, 280, 350}, kBlue);
  // The front window's frame counts as covering too, so its title bar, above 200, belongs to this
  // area.
  const Rect covered = back->ToLocal(front->StructureRect().Intersection(back->ContentRect()));
  Run();
  EXPECT_EQ(updated[back], Region(back->portRect).Difference(covered));
  EXPECT_EQ(user.PixelAt({250, 250}), kBlue);

  updated.clear();
  // The press is in the title bar, and the mouse goes 200 right and 100 down, which takes the
  // content from (200, 200, 280, 350) to (300, 400, 380, 550).
  user.Drag({220, 188}, {420, 288});
  Run();
  EXPECT_EQ(front->ContentRect(), (Rect{300, 400, 380, 550}));
  // The back window is asked for all that the front one covered. The front window gets no update,
  // since its pixels move along with it.
  EXPECT_EQ(updated[back].Intersection(covered), Region(covered));
  EXPECT_TRUE(updated[front].IsEmpty());
  EXPECT_EQ(CountPixels(gScreenBits, back->ContentRect(), kRed), 200 * 200);
  EXPECT_EQ(CountPixels(gScreenBits, GetScreenRect(), kBlue), 150 * 80);
}

TEST_F(WindowsTest, TitleBarStaysWithinReachAndModalDialogBlocksWindowsBehind) {
  Window* window = Open({100, 100, 200, 300}, kRed);
  user.Drag({150, 90}, {150, -400});
  Run();
  // The pull goes to v = -400, but the frame stops right under the menu bar, where its title can
  // still be reached.
  EXPECT_EQ(window->StructureRect().top, kMenuBarHeight);

  const Rect before = window->ContentRect();
  Open({300, 300, 400, 500}, kBlue, kMovableDialogWindow);
  // The press is on the title bar of the window behind the dialog and must not move it.
  user.Drag({150, before.top - 10}, {250, 200});
  Run();
  EXPECT_EQ(window->ContentRect(), before);
}

TEST_F(WindowsTest, ResizingObeysTheLimitsAndIsAnnouncedByAMarkedClick) {
  Window* window = Open({100, 100, 200, 300}, kRed);
  window->sizeLimits.right = 240;
  window->resizesVertically = false;
  Run();
  events.clear();
  // The press is one pixel outside the content's corner at (300, 200), on the frame. The drag asks
  // for 300 by 200; the width stops at the limit of 240 and the height stays 100.
  user.Drag({301, 201}, {401, 301});
  Run();
  EXPECT_EQ(window->ContentRect(), (Rect{100, 100, 200, 340}));
  ASSERT_EQ(events.size(), 1u);
  // The frame has done the resizing itself and reports it as a click that TbxFindWindow places in
  // the grow part, so a program that handles such clicks learns of the new size.
  const WindowHit hit = TbxFindWindow(events[0].where);
  EXPECT_EQ(hit.part, WindowPart::kGrow);
  EXPECT_EQ(hit.window, window);
  // The limits passed here allow a width of 230 at most, so the window's 240 is cut to that in the
  // answer.
  EXPECT_EQ(TbxGrowWindow(window, events[0].where, {10, 10, 999, 230}), (Point{230, 100}));
}

TEST_F(WindowsTest, DoubleClickOnTheTitleZoomsAndBack) {
  Window* window = Open({100, 100, 200, 300}, kRed);
  user.DoubleClick({150, 90});
  Run();
  EXPECT_EQ(window->StructureRect(), GetFrameWorkArea());
  // Zoomed, the window begins right under the menu bar, so its title bar is now there and no
  // longer at v = 90.
  user.DoubleClick({150, kMenuBarHeight + 10});
  Run();
  EXPECT_EQ(window->ContentRect(), (Rect{100, 100, 200, 300}));
}

// The frame takes the size that the desktop gives it, and only that: a click or a key leaves it.
TEST_F(WindowsTest, TheFrameKeepsItsSizeUntilTheDesktopResizesIt) {
  Open({100, 100, 200, 300}, kRed);
  user.Click({150, 150}).Key('x');
  Run();
  EXPECT_EQ(GetFramePlacement(), (Rect{0, 0, 480, 640}));
  user.ResizeFrame({800, 600});
  Run();
  EXPECT_EQ(GetFramePlacement(), (Rect{0, 0, 600, 800}));
  EXPECT_EQ(GetFrameWorkArea().right, 800);
}

TEST_F(WindowsTest, ActivationFollowsTheFrontDocumentAndSkipsBoxes) {
  Window* first = Open({100, 100, 200, 200}, kRed);
  Run();
  Window* second = Open({150, 150, 250, 250}, kBlue);
  Open({300, 300, 320, 400}, kBlue, kShadowBoxWindow);
  Run();
  TbxCloseWindow(second);
  Run();
  std::vector<std::pair<Window*, bool>> seen;
  for (const EventRecord& event : events) seen.emplace_back(event.window, event.Has(kActiveFlag));
  // The box in front neither takes the activation nor ends that of the second window. Once closed,
  // the second window gets no deactivation, and the first is active again.
  EXPECT_THAT(seen, ElementsAre(std::pair(first, true), std::pair(first, false),
                                std::pair(second, true), std::pair(first, true)));
}

// A window behind comes to the front when it is selected, and takes the activation.
TEST_F(WindowsTest, SelectingAWindowBringsItToTheFrontAndActivatesIt) {
  Window* back = Open({100, 100, 200, 200}, kRed);
  Window* front = Open({150, 150, 250, 250}, kBlue);
  Run();
  events.clear();
  TbxSelectWindow(back);
  Run();
  EXPECT_EQ(TbxFrontWindow(), back);
  // The point lies where the two windows overlap, so its colour tells which is in front.
  EXPECT_EQ(user.PixelAt({175, 175}), kRed);
  std::vector<std::pair<Window*, bool>> seen;
  for (const EventRecord& event : events) seen.emplace_back(event.window, event.Has(kActiveFlag));
  EXPECT_THAT(seen, ElementsAre(std::pair(front, false), std::pair(back, true)));
}

TEST_F(WindowsTest, ABalloonStaysWhileTheMouseIsInItsRectangleAndGoesWhenItLeaves) {
  const Point inBalloon{110, 130};  // under the tip, whose spot is the rectangle's left edge
  // The balloon exists only in the composed picture, so it shows wherever that differs from the
  // screen's own pixels.
  const auto shown = [&] {
    layer::Compose();
    return PixelAt(layer::ComposedBits(), inBalloon) != PixelAt(gScreenBits, inBalloon);
  };
  user.MoveMouse({105, 150});
  Run();
  TbxShowBalloon("A word of help", {100, 110}, {100, 100, 200, 120});
  EXPECT_TRUE(shown());
  // The rectangle ends at bottom 200 and right 120, both excluded: (119, 199) is its last pixel
  // inside, and h = 120 is already out.
  user.MoveMouse({119, 199});
  Run();
  EXPECT_TRUE(shown());
  user.MoveMouse({120, 199});
  Run();
  EXPECT_FALSE(shown());
}

TEST_F(WindowsTest, OnlyAWindowThatCanBeResizedDrawsAGrowBox) {
  Window* document = Open({100, 100, 200, 300}, kRed);
  Window* dialog = Open({100, 350, 200, 550}, kBlue, kMovableDialogWindow);
  Run();
  TbxDrawGrowIcon(document);
  TbxDrawGrowIcon(dialog);
  // Both points are 4 pixels in from the bottom right corner of the content, where a grow box
  // would cover the fill.
  EXPECT_NE(user.PixelAt({296, 196}), kRed);
  EXPECT_EQ(user.PixelAt({546, 196}), kBlue);
}

// A document window casts a shadow on what lies below it, to the frame's very edge, and on
// nothing further off.
TEST_F(WindowsTest, AWindowCastsAShadowThatEndsAtTheFrame) {
  Window* window = Open({380, 100, 470, 300}, kRed);
  Run();
  layer::Compose();
  const int below = window->StructureRect().bottom;
  const auto shaded = [](Point at) {
    return PixelAt(layer::ComposedBits(), at) != PixelAt(gScreenBits, at);
  };
  EXPECT_TRUE(shaded({200, below + 1}));
  // Row 479 is the last of the 480, so the shadow is cut by the frame's edge and does not stop
  // short of it.
  EXPECT_TRUE(shaded({200, 479}));
  EXPECT_FALSE(shaded({200, window->StructureRect().top - 40}));
}

TEST_F(WindowsTest, InvalidAreaSurvivesANewOriginAndAMove) {
  Window* window = Open({100, 100, 200, 200}, kRed);
  Run();
  updated.clear();
  const ScopedPort port(window);
  TbxInvalRect({10, 10, 20, 20});
  TbxSetOrigin(5, 50);
  TbxMoveWindow(window, 300, 300);
  Run();
  // The area was marked as (10, 10, 20, 20). The new origin adds 50 to v and 5 to h, which makes
  // it (60, 15, 70, 25); the move changes nothing in local coordinates.
  EXPECT_EQ(updated[window], Region(Rect{60, 15, 70, 25}));
}

TEST_F(WindowsTest, ParkedWindowIsAValidPortThatNeverShows) {
  Window* parked = Open({-20000, -20000, -10000, -10000}, kRed);
  const ScopedPort port(parked);
  TbxPaintRect(parked->portRect);
  TbxInvalRect(parked->portRect);
  user.Desktop().Send({.kind = Input::Kind::kResized, .where = {800, 600}});
  Run();
  EXPECT_TRUE(updated.empty());
  EXPECT_EQ(GetScreenRect(), (Rect{0, 0, 600, 800}));
  // The frame's new size does not pull the window back to where it could be seen.
  EXPECT_EQ(parked->ContentRect().TopLeft(), (Point{-20000, -20000}));
}

// A caller may still hold a window that has closed; calls on it change nothing and touch nothing.
TEST_F(WindowsTest, AWindowThatHasClosedIsLeftAlone) {
  Window* kept = Open({40, 40, 140, 240}, kRed);
  Window* gone = Open({60, 60, 160, 260}, kBlue);
  TbxCloseWindow(gone);
  ASSERT_EQ(TbxFrontWindow(), kept);

  TbxShowWindow(gone);
  TbxHideWindow(gone);
  TbxSelectWindow(gone);
  TbxCloseWindow(gone);
  TbxHiliteWindow(gone, false);
  TbxSetWTitle(gone, "Gone");
  TbxDrawGrowIcon(gone);
  SendClickToWindow(gone, {5, 5});
  EXPECT_EQ(TbxFrontWindow(), kept);
  EXPECT_EQ(kept->title, "Window");
  // A click sent to the closed window would arrive as an event, so its absence can be checked only
  // after a run.
  Run();
  EXPECT_TRUE(
      std::ranges::none_of(events, [](const EventRecord& e) { return e.what == kMouseDown; }));
}

// The user may be two clicks ahead of the program.
TEST_F(WindowsTest, TrackingSeesTheMouseOfItsOwnClick) {
  using enum Input::Kind;
  // The second press is already waiting when the first is tracked. Tracking must end at the
  // release at (20, 100) and leave the press at (500, 400) for the next event.
  for (const Input& input : {Input{kMouseDown, 0, {10, 100}}, Input{kMouseMoved, 0, {20, 100}},
                             Input{kMouseUp, 0, {20, 100}}, Input{kMouseDown, 0, {500, 400}}}) {
    user.Desktop().Send(input);
  }
  EventRecord event;
  ASSERT_TRUE(TbxGetNextEvent(kEveryEvent, event));
  Point last;
  while (TbxWaitMouseUp()) last = TbxGetGlobalMouse();
  EXPECT_EQ(last, (Point{20, 100}));
  ASSERT_TRUE(TbxGetNextEvent(kEveryEvent, event));
  // Qualified because the bare name means the Input::Kind value inside this test.
  EXPECT_EQ(event.what, zq::kMouseDown);
  EXPECT_EQ(event.where, (Point{500, 400}));
}

TEST(ScriptedUserDeathTest, FailsWhenTheScriptRunsOut) {
  // The loop has no way out of its own, so only the scripted user can end the process, with a
  // failure, once no input is left.
  const auto waitForEver = [] {
    test::ScriptedUser user({64, 64});
    for (EventRecord event;;) TbxWaitNextEvent(kEveryEvent, event, 60);
  };
  EXPECT_EXIT(waitForEver(), testing::ExitedWithCode(EXIT_FAILURE), "");
}

TEST(FrameDeathTest, SaysSoWhenThereIsNoDisplay) {
  // The variables are removed only in the child process that EXPECT_EXIT starts, so the other
  // tests keep theirs.
  const auto attach = [] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::_Exit(TbxAttachFrame(FrameOptions{}) ? 0 : 1);
  };
  EXPECT_EXIT(attach(), testing::ExitedWithCode(1), "no display");
}

}  // namespace
}  // namespace zq

#include "shell/windows/window_chrome.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/graphics/graphics.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using WindowChrome = DialogTest;

// The process's current window, and its port, for the length of a test.
struct CurrentWindow {
  CurrentWindow() : window(NewProgramWindow({.bounds = {100, 100, 300, 400}})) {
    gCurrentWindow = window;
    TbxSetPort(window);
  }
  ~CurrentWindow() {
    gCurrentWindow = nullptr;
    CloseProcessWindow(window);
  }
  Window* window;
};

// The bars stand outside the area, one pixel past its ends, 16 wide; what stays for the entry is
// the port less the grow box's 15 pixels. A bar that was hidden stays hidden.
PROCESS_TEST(WindowChrome, TheScrollBarsFrameTheAreaFromOutside) {
  const CurrentWindow current;
  Window* window = current.window;
  Control* vertical =
      TbxNewControl(window, {.rect = {0, 0, 10, 10}, .kind = ControlKind::kScrollBar});
  Control* horizontal = TbxNewControl(
      window, {.rect = {0, 0, 10, 10}, .visible = false, .kind = ControlKind::kScrollBar});
  PlaceScrollBars({20, 30, 120, 230}, vertical, horizontal);
  EXPECT_EQ(vertical->rect, (Rect{19, 230, 121, 246}));
  EXPECT_EQ(horizontal->rect, (Rect{120, 29, 136, 231}));
  EXPECT_TRUE(vertical->visible);
  EXPECT_FALSE(horizontal->visible);
  const Rect port = window->portRect;
  EXPECT_EQ(gCurrentProcess->entryArea,
            (Rect{port.top, port.left, port.bottom - 15, port.right - 15}));
}

// Cells of 22 pixels, laid out in rows of the columns given, each framed in black, the last one
// included; what no cell covers is erased. With one column they stand one under the other; with
// none there is no cell.
PROCESS_TEST(WindowChrome, TheCellGridFramesEveryCellAndErasesTheRest) {
  const CurrentWindow current;
  Window* window = current.window;
  const auto ink = [&](int h, int v) {
    return PixelAt(gScreenBits, window->ToGlobal(Point{h, v})) == kBlackPixel;
  };
  TbxPaintRect(window->portRect);
  DrawCellGridBackground(3, 2, 0);
  EXPECT_TRUE(ink(0, 10)) << "the first cell's left edge";
  EXPECT_TRUE(ink(44, 10)) << "the second cell's right edge";
  EXPECT_TRUE(ink(10, 44)) << "the last cell's bottom edge";
  EXPECT_FALSE(ink(44, 33)) << "no fourth cell";
  EXPECT_FALSE(ink(100, 100)) << "erased";

  TbxPaintRect(window->portRect);
  DrawCellGridBackground(2, 1, 0);
  EXPECT_TRUE(ink(10, 44)) << "one column: the second cell under the first";
  EXPECT_FALSE(ink(44, 10));

  TbxPaintRect(window->portRect);
  DrawCellGridBackground(3, 0, 0);
  EXPECT_FALSE(ink(0, 10));
  EXPECT_FALSE(ink(100, 100));
}

// Zooming takes the window to the frame's standard place, noting where it was, and the next zoom
// takes it back there.
PROCESS_TEST(WindowChrome, ZoomingGoesToTheStandardPlaceAndBack) {
  const CurrentWindow current;
  Window* window = current.window;
  TbxMoveWindow(window, 60, 120);
  const Rect before = window->ContentRect();
  ASSERT_NE(before.top, before.left);
  Rect userState;
  ZoomWindowInFrame(userState);
  EXPECT_EQ(window->ContentRect(), StandardWindowRect());
  EXPECT_EQ(userState, before);
  ZoomWindowInFrame(userState);
  EXPECT_EQ(window->ContentRect(), before);
}

// Tracking a rectangle puts it back as it was, and says whether the button went up inside it.
PROCESS_TEST(WindowChrome, TrackingARectangleSaysWhetherTheButtonWentUpInside) {
  const CurrentWindow current;
  Window* window = current.window;
  const Rect rect{20, 20, 60, 60};
  const Point inside = window->ToGlobal(rect.Centre());
  const Point outside = window->ToGlobal(Point{100, 100});
  const auto inverted = [&] {
    return PixelAt(gScreenBits, window->ToGlobal(rect.Centre())) == kBlackPixel;
  };
  for (const auto& [from, to, wentUpInside] : {std::tuple{outside, inside, true},
                                               {inside, outside, false},
                                               {outside, outside, false},
                                               {inside, inside, true}}) {
    TbxEraseRect(window->portRect);
    script.Drag(from, to);
    EventRecord event;
    for (int turn = 0; turn < 100 && !(GetProcessEvent(kMouseDownMask, event)); ++turn) {
    }
    ASSERT_EQ(event.what, kMouseDown);
    EXPECT_EQ(TrackRectInvert(rect), wentUpInside);
    EXPECT_FALSE(inverted()) << "put back";
  }
}

}  // namespace
}  // namespace zq

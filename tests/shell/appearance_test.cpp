#include <gtest/gtest.h>

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/icon.h"
#include "platform/system/clock.h"
#include "platform/system/scoped.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/menu_panel.h"
#include "platform/ui/look_colours.h"
#include "platform/ui/traps.h"
#include "platform/ui/windows.h"
#include "shell/appearance/appearance.h"
#include "shell/appearance/clipped_drawing.h"
#include "shell/appearance/control_tracking.h"
#include "shell/appearance/icon_drawing.h"
#include "shell/appearance/long_menus.h"
#include "shell/appearance/window_geometry.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

TEST(Appearance, ATextThatIsNotNarrowerThanItsRoomEndsInDots) {
  struct Spy : DrawProcs {
    void TextProc(std::string_view text, const TextScale&) override { drawn += text; }
    std::string drawn;
  } spy;
  const TestCanvas canvas(1, 1);
  const ScopedDrawProcs procs(&spy);
  TbxTextFont(kMonospaceFont);
  const int six = TbxTextWidth("abcdef");
  for (const auto& [width, drawn] :
       {std::pair{six + 1, "abcdef"}, {six, "abc..."}, {six / 2, ""}}) {
    DrawTruncatedText("abcdef", width);
    EXPECT_EQ(std::exchange(spy.drawn, {}), drawn);
  }
}

TEST(Appearance, TheLastItemOfAnOverlongMenuOpensAListOfAllItems) {
  const test::ToolResources resources;
  test::ScriptedUser user;
  Menu* menu = TbxNewMenu(200, "Long");
  menu->items.assign(40000, {"x"});
  Rect shown;
  user.Do([&] { shown = layer::OpenMenuPanel()->Bounds(); });
  user.ChoosePopUpItem(32767).Key(kEndKey).Type("\n");
  EXPECT_EQ(PopUpMenuSelectLong(menu, 300, 100, 39000, 12, kSystemFont), (MenuChoice{200, 40000}));
  EXPECT_EQ(TbxCountMItems(menu), 40000);
  // The cut copy pops up at the point it was given, as the whole menu would.
  EXPECT_EQ(shown.left, 100);
}

// A menu that is exactly as long as a pop-up can be is shown whole: its last item is its own.
TEST(Appearance, AMenuOfTheMostItemsIsShownAsItIs) {
  const test::ToolResources resources;
  test::ScriptedUser user;
  Menu* menu = TbxNewMenu(201, "Full");
  EXPECT_EQ(PopUpMenuSelectLong(menu, 300, 100, 1, 12, kSystemFont), MenuChoice{});
  menu->items.assign(32767, {"x"});
  user.ChoosePopUpItem(32767);
  EXPECT_EQ(PopUpMenuSelectLong(menu, 300, 100, 32767, 12, kSystemFont), (MenuChoice{201, 32767}));
  EXPECT_TRUE(user.IsDone());
}

// Tracked through the patch, a control's action runs at most once in three ticks however often the
// layer offers it (a thumb offers it at each move); without an action the control is tracked as the
// layer tracks it. The action here takes its own time, and the drag moves twice.
TEST(Appearance, ATrackedControlsActionRunsAtMostOnceInThreeTicks) {
  test::ScriptedUser user{{640, 480}};
  const ScopedValue traps(gTraps, gTraps);
  InstallControlTrackingPatch();
  Window* window = TbxNewWindow({.bounds = {100, 100, 340, 460}, .title = "Bar"});
  Control* bar = TbxNewControl(
      window, {.rect = {0, 344, 150, 360}, .maximum = 100, .kind = ControlKind::kScrollBar});
  ControlAction action;
  std::vector<int> parts;
  const auto handle = [&](const EventRecord& event) {
    if (event.what != kMouseDown) return;
    parts.push_back(TbxTrackControl(bar, window->ToLocal(event.where), action));
  };
  int top = 125;  // of the thumb, which follows the mouse a value a pixel
  for (const auto& [takes, runs] : {std::pair{0, 1}, {3, 2}}) {
    std::vector<Ticks> calls;
    action = [&calls, takes](Control*, int) {
      calls.push_back(TbxPeekTickCount());
      AdvanceVirtualClock(TicksToMilliseconds(takes));
    };
    user.Drag({452, top}, {452, top + 20}).Run(handle);
    top += 20;
    EXPECT_EQ(std::ssize(calls), runs) << "an action that takes " << takes << " ticks";
    for (size_t n = 1; n < calls.size(); ++n) EXPECT_GE(calls[n] - calls[n - 1], 3u);
  }
  action = {};
  user.Drag({452, top}, {452, top + 10}).Run(handle);
  EXPECT_EQ(parts, (std::vector<int>{kInThumb, kInThumb, kInThumb}));
  EXPECT_EQ(bar->value, 50);
}

// Dark greys turn mid grey, the button face's greys stay, and every other colour turns white.
TEST(Appearance, ADisabledIconKeepsOnlyItsFaceGreys) {
  const std::pair<Pixel, Pixel> cases[] = {{0xFF0000, kWhitePixel}, {0x000000, 0x808080},
                                           {0x7F7F7F, 0x808080},    {0xBFBFBF, kWhitePixel},
                                           {0xC0C0C0, 0xC0C0C0},    {0xD0D0D0, 0xD0D0D0},
                                           {0xD1D1D1, kWhitePixel}, {0xC8C8C0, kWhitePixel}};
  const int count = std::ssize(cases);
  ColourIcon icon{PixelBuffer({0, 0, 1, count}, Depth::kColour),
                  PixelBuffer({0, 0, 1, count}, Depth::kMono)};
  for (int h = 0; h < count; ++h) {
    icon.image.Bits().SetPixel({h, 0}, cases[h].first);
    icon.mask.Bits().SetPixel({h, 0}, kBlackPixel);
  }
  const ScopedValue face(LookColours().buttonFace, RGBColor::FromPixel(0xC4C4C4));
  const TestCanvas canvas(count, 1);
  PlotColourIconDisabled({0, 0, 1, count}, &icon);
  for (int h = 0; h < count; ++h) EXPECT_EQ(canvas.At(h, 0), cases[h].second) << h;
  EXPECT_EQ(icon.image.Bits().GetPixel({0, 0}), 0xFF0000);
}

// In the 3D look the colours are plain between the two, and put back after.
TEST(Appearance, PortColoursArePutBackAndThePenMadeNormal) {
  const TestCanvas canvas(1, 1);
  const ScopedValue look(LookColours().threeD, true);
  TbxRGBForeColor(RGBColor::FromPixel(0x102030));
  TbxRGBBackColor(RGBColor::FromPixel(0x405060));
  const PortColours saved = SavePortColours();
  EXPECT_EQ(TbxGetPort()->colours.fore, kBlackRGB);
  EXPECT_EQ(TbxGetPort()->colours.back, kWhiteRGB);
  RestorePortColours(saved);
  EXPECT_EQ(TbxGetPort()->colours.fore.ToPixel(), 0x102030);
  EXPECT_EQ(TbxGetPort()->colours.back.ToPixel(), 0x405060);

  TbxPenSize(3, 4);
  TbxPenPat(kGrayPattern);
  TbxBackPat(kBlackPattern);
  RestorePenAndColours();
  const Port& port = *TbxGetPort();
  EXPECT_EQ(port.pen.size, (Point{1, 1}));
  EXPECT_EQ(port.pen.pattern, kBlackPattern);
  EXPECT_EQ(port.backPattern, kWhitePattern);
  EXPECT_EQ(port.colours.fore, kBlackRGB);
  EXPECT_EQ(port.colours.back, kWhiteRGB);
}

// The strip from 15 to 5 pixels above the content, 10 pixels in from each side, must meet the
// frame: each edge of it one pixel inside the frame, then on the frame's edge.
TEST(Appearance, ATitleStripCountsWhenItMeetsTheFrame) {
  const test::ScriptedUser user;
  const Rect frame = GetFrameClientRect();
  const auto content = [&](int top, int left, int right) {
    return Rect{top, left, top + 100, right};
  };
  const int middle = frame.left + 200;
  const std::pair<Rect, bool> cases[] = {
      {content(frame.top + 6, middle, middle + 100), true},
      {content(frame.top + 5, middle, middle + 100), false},
      {content(frame.bottom + 14, middle, middle + 100), true},
      {content(frame.bottom + 15, middle, middle + 100), false},
      {content(frame.top + 50, frame.right - 11, frame.right + 100), true},
      {content(frame.top + 50, frame.right - 10, frame.right + 100), false},
      {content(frame.top + 50, frame.left - 100, frame.left + 11), true},
      {content(frame.top + 50, frame.left - 100, frame.left + 10), false},
  };
  for (const auto& [rect, meets] : cases) {
    EXPECT_EQ(TitleStripInFrame(rect), meets) << rect.top << "," << rect.left << "," << rect.right;
  }
}

}  // namespace
}  // namespace zq

/*
 * Checks palette numbers, background painting and control placement by reading back colours,
 * rectangles and pixels. The look's threeD flag is shared state that decides what an erase paints,
 * so the tests turn it off through a scoped value.
 */
#include <gmock/gmock.h>

#include "foundation/dialogs/controls_at_origin.h"
#include "foundation/drawing/backgrounds.h"
#include "foundation/drawing/colours.h"
#include "platform/ui/look_colours.h"
#include "platform/ui/windows.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

TEST(Colours, NumbersFrom256NameTheProgramsPalette) {
  // Read before the resources exist, so entry 0 still gives 0.
  EXPECT_EQ(PaletteEntryToRGB(0), 0);
  const test::ToolResources resources;
  EXPECT_EQ(ColorNumbersToRGB(256, 257).fore, 0xFFFFFF);
  EXPECT_EQ(ColorNumbersToRGB(256, 257).back, 0xFFFFCC);
  EXPECT_EQ(PaletteEntryToRGB(254), 0x111111);
  for (const int last : {255, 256, -1}) EXPECT_EQ(PaletteEntryToRGB(last), 0);
}

TEST(Backgrounds, FollowTheLook) {
  const TestCanvas canvas(8, 8);
  EraseRectGuarded({0, 0, 4, 8});
  EXPECT_EQ(canvas.At(1, 1), LookColours().buttonFace.ToPixel());
  const ScopedValue plain(LookColours().threeD, false);
  EraseRectGuarded({0, 0, 4, 8});
  FillRectGuarded(Rect{4, 0, 8, 8});
  EXPECT_EQ(canvas.At(1, 1), kWhitePixel);
  // The filled rectangle is 4 rows of 8 pixels, so 8 black ones are a quarter of it.
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, kBlackPixel), 8);
}

TEST(ControlsAtOrigin, AreDrawnWhereTheyWereAskedForInAScrolledWindow) {
  const test::ScriptedUser user;
  Window* window = TbxNewWindow({.bounds = {100, 100, 300, 300}});
  const ScopedPort port(window);
  TbxSetOrigin(500, 700);
  const Rect place{710, 520, 736, 600};
  const Control* button = NewControlAtOrigin(window, {.rect = place, .title = "OK"});
  // Rect is top, left, bottom, right and the origin is horizontal, then vertical: 710 - 700 = 10
  // and 520 - 500 = 20.
  EXPECT_EQ(button->rect, Rect(10, 20, 36, 100));
  EXPECT_EQ(window->portRect.TopLeft(), Point(500, 700));

  TbxRGBBackColor(RGBColor::FromPixel(0xFF0000));
  // With threeD on the erase would paint buttonFace, and the pixel check below would pass even if
  // no control were drawn.
  const ScopedValue plain(LookColours().threeD, false);
  EraseRectGuarded(window->portRect);
  DrawControlsAtOrigin(window);
  EXPECT_NE(PixelAt(window->portBits, place.Centre()), 0xFF0000u);
  TbxDisposeWindow(window);
}

}  // namespace
}  // namespace zq

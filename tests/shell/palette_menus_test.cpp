/*
 * Menu definitions are asked for their size and for the item under a point, first directly and
 * then through a pop-up menu with a scripted mouse. A hit test takes the menu's rectangle and a
 * point, and gives item numbers from 1, or 0 outside the rectangle.
 */
#include "shell/appearance/palette_menus.h"

#include <gtest/gtest.h>

#include "platform/ui/internal/menu_panel.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

constexpr Rect kMenuRect{0, 0, PaletteMenuProc2::kHeight, PaletteMenuProc2::kWidth};

TEST(PaletteMenusTest, ThePatternPaletteGivesTheCellAboveAndLeftOfAGap) {
  PaletteMenuProc2 palette;
  const Menu menu;
  EXPECT_EQ(palette.Size(menu), (Point{212, 122}));
  // Cells are 30 by 15, six to a row, with gaps of 4 and a margin of 6. The point 72, 42 lies in
  // the gaps right of column 2 and below row 2, so it gives 6 + 2 = 8.
  const std::pair<Point, int> cases[] = {{{6 + 15, 6 + 7}, 1},
                                         {{6 + 34 + 15, 6 + 7}, 2},
                                         {{6 + 30 + 2, 6 + 7}, 1},
                                         {{6 + 34 + 30 + 2, 6 + 19 + 15 + 2}, 8},
                                         {{2, 2}, 1},
                                         {{211, 121}, 36},
                                         {{212, 10}, 0},
                                         {{-1, 10}, 0}};
  for (const auto& [point, item] : cases) {
    EXPECT_EQ(palette.ItemAt(menu, kMenuRect, point), item) << point.h << ", " << point.v;
  }
  ColourPaletteMenuProc colours;
  EXPECT_EQ(colours.Size(menu), (Point{15 * 10 + 8 + 8, 15 * 10 + 8 + 8}));
  EXPECT_EQ(colours.ItemAt(menu, {0, 0, 166, 166}, {165, 165}), 256);
}

// Attached to a pop-up menu, as a program would attach it.
TEST(PaletteMenusTest, APopUpMenuOfPatternsIsDrivenByTheMouse) {
  const test::ToolResources resources;
  test::ScriptedUser user{{640, 480}};
  PaletteMenuProc2 palette;
  Menu* menu = TbxNewMenu(3001, "");
  for (int item = 1; item <= 36; ++item) TbxAppendMenu(menu, "x");
  menu->definition = &palette;
  TbxInsertMenu(menu, kAsSubmenu);
  // The click is scripted before the call that tracks the mouse, and its place is worked out only
  // when the panel is open.
  user.Screenshot("pattern_palette_menu").ClickAt([] {
    return layer::OpenMenuPanel()->Bounds().TopLeft() + Point{6 + 34 + 30 + 2, 6 + 19 + 15 + 2};
  });
  EXPECT_EQ(TbxPopUpMenuSelect(menu, 100, 100, 3).item, 8);
  TbxDeleteMenu(3001);

  LineWidthMenu widths;
  Menu lines;
  lines.items.resize(4);
  TestCanvas canvas(200, 100);
  widths.Draw(lines, {0, 0, 64, 80}, 2);
  SaveScreenshot(canvas.portBits, "line_width_menu");
  // 63 is the last row of pixels in a rectangle 64 high, so it still belongs to the last item.
  EXPECT_EQ(widths.ItemAt(lines, {0, 0, 64, 80}, {10, 63}), 4);
  EXPECT_GE(widths.Size(lines).h, 65);
}

}  // namespace
}  // namespace zq

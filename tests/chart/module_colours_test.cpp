/*
 * Checks the conversions between classic colour numbers, RGB and packed colours, and what drawing
 * and the colour menus do when colour is missing or scarce. The code under test reads its state
 * through gChart, so both tests point it at their own globals first. The menu test needs a started
 * chart, whose menus change as the screen's colour count does.
 */
#include <gtest/gtest.h>

#include "chart/editor/chart_menus.h"
#include "chart/editor/palette_menus.h"
#include "chart/module/chart_globals.h"
#include "chart/view/module_colours.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/menus.h"
#include "support/chart/started_chart.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

TEST(ModuleColours, WithoutColourDrawingOnlyTheClassicColoursShow) {
  ChartModuleGlobals globals;
  const ScopedValue current(gChart, &globals);
  Port port;
  const ScopedPort drawing(&port);
  EXPECT_EQ(RgbToClassicColour({56683, 2242, 1698}), 205);
  // Only an exact match has a number: one step away from white already gives 0.
  EXPECT_EQ(RgbToClassicColour({65535, 65535, 65534}), 0);
  EXPECT_EQ(ClassicColourToRgb(341), (RGBColor{0, 32768, 4528}));
  EXPECT_EQ(ClassicColourToRgb(7), kBlackRGB) << "no classic colour";
  EXPECT_EQ(PackedToClassicColour(ClassicColourToPacked(69)), 69);
  EXPECT_EQ(ColorRefToRgb(0x0000FF), (RGBColor{65535, 0, 0})) << "red in the low byte";

  SetForeColourRgb({1, 2, 3});
  EXPECT_EQ(GetForeColourRgb(), (RGBColor{1, 2, 3})) << "with colour, any colour";
  // From here a colour has to be a classic one to be kept, which is why the same call that took
  // {1, 2, 3} now turns near-white into black.
  globals.hasColour = false;
  SetForeColourRgb({65535, 65535, 65534});
  EXPECT_EQ(GetForeColourRgb(), kBlackRGB) << "nearly white is drawn black";
  SetForeColourRgb({65535, 65535, 65535});
  EXPECT_EQ(GetForeColourRgb(), kWhiteRGB);
  SetChartForeColour(ClassicColourToPacked(273));
  EXPECT_EQ(GetForeColourPacked(), ClassicColourToPacked(273)) << "the module's own cyan";
}

TEST(ModuleColours, TheColourMenusFollowTheScreensColours) {
  const ToolResources resources;
  StartedChart chart;
  ObjectId id = chart.NewArea();
  const ScopedValue current(gChart, chart.globals.get());
  ChartArea& area = *FindChartArea(id);
  ASSERT_EQ(gChart->screenColourCount, 256) << "the frame's 32 bits, at most 256";
  Menu* fills = gChart->menus[kFillColourMenu];
  ASSERT_TRUE(fills);
  EXPECT_TRUE(fills->definition) << "the colour grid";

  PackedColour colour = 0;
  ASSERT_TRUE(GetMenuItemColour(area, 3, colour));
  // Menu items count from 1 and the palette from 0, so item 3 is entry 2.
  EXPECT_EQ(colour, RgbColorToPacked(StandardPalette()[2]));

  // A screen of 8 colours: the classic colours, item 8 asks for one that cannot be given here.
  SetDeviceColourCount(area, 8);
  EXPECT_FALSE(fills->definition) << "a list of texts again";
  ASSERT_TRUE(GetMenuItemColour(area, 2, colour));
  EXPECT_EQ(colour, ClassicColourToPacked(205));
  EXPECT_FALSE(GetMenuItemColour(area, kOtherColourItem, colour));
  // Reads the real screen again, which undoes the 8 colours forced above.
  CheckScreenChange(area);
  EXPECT_EQ(gChart->screenColourCount, 256) << "the screen is looked at again";
  EXPECT_TRUE(fills->definition);

  // Without colour drawing the "other" items are disabled and no grid is put on.
  gChart->hasColour = false;
  for (const int menu : {kTextColourMenu, kFillColourMenu, kPenColourMenu})
    SetPaletteMenuProcedure(*gChart, true, menu);
  InstallPaletteMenus(*gChart);
  // The grid was on a moment ago, so these calls have to take it off, not merely decline to add
  // it.
  EXPECT_FALSE(fills->definition);
  EXPECT_FALSE(fills->items[kOtherColourItem - 1].enabled);
}

}  // namespace
}  // namespace zq::test

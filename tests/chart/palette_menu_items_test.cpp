#include <gtest/gtest.h>

#include <cstdlib>

#include "chart/editor/area_clicks.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/palette_menus.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/chart_objects.h"
#include "chartengine/commands/command_table.h"
#include "chartengine/parts/chart_parts.h"
#include "platform/ui/menus.h"
#include "chart/module/new_area.h"
#include "chart/objects/attribute_walkers.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "platform/ui/windows.h"
#include "support/chart/started_chart.h"

namespace zq::test {
namespace {

constexpr Rect kAreaRect{0, 0, 300, 400};

// A form window with one chart area, a rectangle and a line on it, both selected.
class PaletteMenuItems : public testing::Test {
 protected:
  PaletteMenuItems() {
    window_ = TbxNewWindow({.bounds = Rect::FromSize({60, 40}, 400, 300), .title = "Form"});
    TbxSetPort(window_);
    id = chart.NewArea(1, kAreaRect);
    area = chart.Area(id);
    chart.Send({kChartActivate, 0}, id, kAreaRect);
    gChart = chart.globals.get();
    const Point o = area->viewRect.TopLeft();
    EXPECT_EQ(AddObjectToArea(*area, NewShapeObjectRecord(
                                         ScreenToDocRect(*area, {o.v + 20, o.h + 20, o.v + 60,
                                                                 o.h + 80}),
                                         0)),
              kNoErr);
    shape = area->objects.back().get();
    ApplyDefaultShapeAttributes(*area, *shape);
    EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {40 * kDocUnitsPerPixel, 0})), kNoErr);
    line = area->objects.back().get();
    shape->Set(kObjectSelected, true);
    line->Set(kObjectSelected, true);
    RebuildSelection(*area);
  }
  // The module's globals die with the fixture: nothing may point at them afterwards.
  ~PaletteMenuItems() override {
    gChart = nullptr;
    TbxDisposeWindow(window_);
  }

  RectangleData& Shape() { return std::get<RectangleData>(shape->data); }
  LineData& Line() { return std::get<LineData>(line->data); }

  StartedChart chart;
  ObjectId id = 0;
  ChartArea* area = nullptr;
  DrawObject* shape = nullptr;
  DrawObject* line = nullptr;

 private:
  Window* window_ = nullptr;
};

// Items 2 and 3 of the pattern menus are the empty and the solid shade; item 1 of the pen's
// paints nothing. Each is undone as one change of the selection.
TEST_F(PaletteMenuItems, TheShadeItemsSetTheShadeOfTheSelection) {
  EXPECT_EQ(DispatchMenuCommand(*area, kFillPatternMenu, 2), 0);
  EXPECT_EQ(Shape().fill.kind, 1);
  EXPECT_EQ(Shape().fill.Shade(), 0);
  EXPECT_EQ(DispatchMenuCommand(*area, kFillPatternMenu, 3), 0);
  EXPECT_EQ(Shape().fill.Shade(), kDefaultShade);
  DoEditMenuItem(*area, kEditUndoItem);
  EXPECT_EQ(Shape().fill.Shade(), 0) << "undone";

  EXPECT_EQ(DispatchMenuCommand(*area, kPenPatternMenu, 2), 0);
  EXPECT_EQ(Shape().pen.kind, 1);
  EXPECT_EQ(Shape().pen.Shade(), 0);
  EXPECT_EQ(Line().pen.kind, 1) << "a line has a pen too";
  EXPECT_EQ(Line().pen.Shade(), 0);
  EXPECT_EQ(DispatchMenuCommand(*area, kPenPatternMenu, 3), 0);
  EXPECT_EQ(Line().pen.Shade(), kDefaultShade);
  EXPECT_EQ(DispatchMenuCommand(*area, kPenPatternMenu, 1), 0);
  EXPECT_EQ(Shape().pen.kind, 0) << "nothing painted";
  EXPECT_EQ(Line().pen.kind, 0);
  DoEditMenuItem(*area, kEditUndoItem);
  EXPECT_EQ(Line().pen.kind, 1);
  EXPECT_EQ(Line().pen.Shade(), kDefaultShade);

  // With nothing selected, the item sets what the next shape takes.
  DeselectAll(*area);
  EXPECT_EQ(DispatchMenuCommand(*area, kFillPatternMenu, 2), 0);
  EXPECT_EQ(area->settings.defaultFill.kind, 1);
  EXPECT_EQ(area->settings.defaultFill.Shade(), 0);
}

// The line ends menu: items 1 to 4 are none, the start, the end and both; only lines take them.
TEST_F(PaletteMenuItems, TheLineEndsItemsSetTheArrowsOfTheSelectedLines) {
  for (const uint8_t arrows : {3, 1, 2, 0}) {
    SCOPED_TRACE(int(arrows));
    EXPECT_EQ(DispatchMenuCommand(*area, kLineEndsMenu, arrows + 1), 0);
    EXPECT_EQ(Line().arrows, arrows);
  }
  EXPECT_EQ(DispatchMenuCommand(*area, kLineEndsMenu, 5), 0);
  EXPECT_EQ(Line().arrows, 0) << "past the menu changes nothing";
  EXPECT_EQ(DispatchMenuCommand(*area, kLineEndsMenu, 4), 0);
  DoEditMenuItem(*area, kEditUndoItem);
  EXPECT_EQ(Line().arrows, 0) << "undone";
}

// The text menus on a selected chart reach its selected part: the legend's text as the
// commands read it takes the menu's style and colour, undone by the chart.
TEST_F(PaletteMenuItems, TheTextMenusStyleASelectedChartsTexts) {
  DrawObject* object = chart.NewChart(id, kChartColumn);
  ASSERT_NE(object, nullptr);
  DeselectAll(*area);
  object->Set(kObjectSelected, true);
  RebuildSelection(*area);
  ChartOf(*object)->selectedPart = MakePartId(kPartLegend, 0);  // as a click on the legend
  const auto legendText = [&] {
    ChartCommandArguments text{{int32_t(id), object->id, int16_t(2), int32_t(0), int16_t(0),
                                int16_t(0), int16_t(0), int32_t(0)}};
    chart.Command(91, text);
    return text;
  };
  const ChartCommandArguments before = legendText();

  // Style item 2 is bold, the first of the face's bits; plain (item 1) clears them all.
  EXPECT_EQ(DispatchMenuCommand(*area, kStyleMenu, 2), 0);
  EXPECT_EQ(legendText().Short(6), 1);
  EXPECT_EQ(DispatchMenuCommand(*area, kStyleMenu, 1), 0);
  EXPECT_EQ(legendText().Short(6), 0);
  EXPECT_EQ(DispatchMenuCommand(*area, kStyleMenu, 3), 0);
  EXPECT_EQ(legendText().Short(6), 2) << "italic";

  PackedColour colour = 0;
  int colourItem = 1;
  while (GetMenuItemColour(*area, colourItem, colour) &&
         int32_t(colour >> 24 | (colour >> 16 & 0xFF) << 8 | (colour >> 8 & 0xFF) << 16) ==
             before.Long(7))
    ++colourItem;
  ASSERT_TRUE(GetMenuItemColour(*area, colourItem, colour));
  const int32_t asCommand =
      int32_t(colour >> 24 | (colour >> 16 & 0xFF) << 8 | (colour >> 8 & 0xFF) << 16);
  // The chart keeps the undo of its part's change: Undo right after the menu gives the old
  // colour back, and a second Undo the new one again. (A command ends what Undo could undo.)
  EXPECT_EQ(DispatchMenuCommand(*area, kTextColourMenu, colourItem), 0);
  EXPECT_EQ(area->undo.kind, UndoKind::kChartPartChange);
  DoEditMenuItem(*area, kEditUndoItem);
  EXPECT_EQ(legendText().Long(7), before.Long(7)) << "undone";
  EXPECT_EQ(DispatchMenuCommand(*area, kTextColourMenu, colourItem), 0);
  DoEditMenuItem(*area, kEditUndoItem);
  DoEditMenuItem(*area, kEditUndoItem);
  EXPECT_EQ(legendText().Long(7), asCommand) << "redone";
  EXPECT_EQ(legendText().Short(6), 2) << "the colour left the style";
}

}  // namespace
}  // namespace zq::test

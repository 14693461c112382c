#include <cstdlib>

#include <gtest/gtest.h>

#include "chart/editor/area_window.h"
#include "chart/editor/tool_palette.h"
#include "chart/objects/chart_objects.h"
#include "platform/graphics/port_guards.h"
#include "chart/view/coordinates.h"
#include "platform/ui/windows.h"
#include "support/chart/started_chart.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

// A column chart of two categories in an area of its own window, its bars hovered over as a user
// would: the kind names the bar under the mouse, the tip waits for its delay, and the chart's host
// procedure hears of the part.
TEST(ChartTips, HoveringOverABarTipsItsValueAndTellsTheChartsProcedure) {
  test::ScriptedUser user;
  test::StartedChart chart{18000};
  const ScopedValue current(gChart, chart.globals.get());
  Window* form = TbxNewWindow({.bounds = Rect::FromSize({60, 40}, 400, 300), .title = "Form"});
  TbxSetPort(form);
  ObjectId id = chart.NewArea(1, {0, 0, 300, 400});
  ChartArea& area = *chart.Area(id);
  chart.Send({kChartActivate, 0}, id, {0, 0, 300, 400});
  const int32_t objectId =
      chart.Command(kNewChartFromArraysSelector,
                    {int32_t(id), kChartColumn, 2, HostArray::OfTexts({"North", "South"}),
                     HostArray::OfTexts({"Sales"}), HostArray::OfReals({40, 90})});
  DrawObject* object = FindObjectById(area.objects, false, objectId);
  ASSERT_NE(object, nullptr);
  ChartRecord& record = *ChartOf(*object);
  record.tips.trigger = 1;
  record.tips.procedureName = PString<15>("OnChartPart");
  chart.host.procedures["OnChartPart"] = 7;

  OpenAreaInOwnWindow(area);
  ASSERT_NE(area.ownWindow, nullptr);
  TbxSelectWindow(area.ownWindow);
  ASSERT_EQ(record.barRects.size(), 2u);
  const ScopedPort port(area.ownWindow);
  const Point corner = DocToScreenPoint(area, {object->bounds.left, object->bounds.top});
  const Point offset = corner - record.bounds.TopLeft();
  const Rect south = record.barRects[1].Moved(offset);
  const auto hover = [&](Point local) {
    user.MoveMouse(area.ownWindow->ToGlobal(local)).WaitTicks(2);
    user.Run();
    TrackAreaHover(area);
  };

  hover(south.Centre());
  EXPECT_EQ(area.tipRect, south);
  EXPECT_NE(area.tipText.View().find("90"), std::string_view::npos) << area.tipText.View();
  EXPECT_EQ(area.tipPart, (ChartArea::TipPart{objectId, 2, 1}));
  ASSERT_FALSE(chart.host.procedureCalls.empty());
  EXPECT_EQ(chart.host.procedureCalls.back(),
            (std::vector<int32_t>{7, int32_t(id), objectId, 2, 1}));

  // Resting inside the bar shows the tip once its delay has passed, then forgets it.
  user.WaitTicks(kTipDelayTicks + 1);
  user.Run();
  TrackAreaHover(area);
  EXPECT_TRUE(area.tipText.empty());

  // Off the chart nothing is named; with tips off the part is still told, but no tip waits.
  hover({area.viewRect.right - 5, area.viewRect.bottom - 5});
  EXPECT_EQ(area.tipPart, ChartArea::TipPart{});
  record.tips.trigger = 0;
  const size_t calls = chart.host.procedureCalls.size();
  hover(south.Centre());
  EXPECT_TRUE(area.tipText.empty());
  EXPECT_EQ(area.tipPart.category, 2);
  EXPECT_EQ(chart.host.procedureCalls.size(), calls + 1);

  // A procedure that the host does not find is not called; the part is named all the same.
  record.tips.procedureName = PString<15>("Gone");
  hover({area.viewRect.right - 5, area.viewRect.bottom - 5});
  hover(south.Centre());
  EXPECT_EQ(area.tipPart, (ChartArea::TipPart{objectId, 2, 1}));
  EXPECT_EQ(chart.host.procedureCalls.size(), calls + 1);

  CloseAreaOwnWindow(area);
  TbxDisposeWindow(form);
}


// Over an XY chart's plot away from its points, the values under the mouse are told in the tool
// strip's message only while Shift is held: x growing to the right and y upward. No balloon
// waits there, since no value is hit.
TEST(ChartTips, ShiftOverAnXYPlotTipsTheValuesUnderTheMouse) {
  test::ScriptedUser user;
  test::StartedChart chart{18000};
  const ScopedValue current(gChart, chart.globals.get());
  Window* form = TbxNewWindow({.bounds = Rect::FromSize({60, 40}, 400, 300), .title = "Form"});
  TbxSetPort(form);
  ObjectId id = chart.NewArea(1, {0, 0, 300, 400});
  ChartArea& area = *chart.Area(id);
  chart.Send({kChartActivate, 0}, id, {0, 0, 300, 400});
  DrawObject* object = chart.NewChart(id, kChartXY);
  ASSERT_NE(object, nullptr);
  ChartRecord& record = *ChartOf(*object);
  record.tips.trigger = 1;
  record.tips.contents = 4;  // the values alone
  record.tips.inToolStrip = 1;

  OpenAreaInOwnWindow(area);
  ASSERT_NE(area.ownWindow, nullptr);
  TbxSelectWindow(area.ownWindow);
  const ScopedPort port(area.ownWindow);
  const Point corner = DocToScreenPoint(area, {object->bounds.left, object->bounds.top});
  const Rect plot = record.plot.Moved(corner - record.bounds.TopLeft());
  ASSERT_FALSE(plot.IsEmpty());
  const auto tipAt = [&](Point local) {
    user.MoveMouse(area.ownWindow->ToGlobal(local)).WaitTicks(2);
    user.Run();
    TrackAreaHover(area);
    EXPECT_TRUE(area.tipText.empty());
    return area.toolMessage.ToString();
  };
  // Two numbers and the separator between them, as doubles.
  const auto values = [](const std::string& text) {
    const size_t star = text.find(" * ");
    EXPECT_NE(star, std::string::npos) << text;
    if (star == std::string::npos) return std::pair{0.0, 0.0};
    return std::pair{std::atof(text.substr(0, star).c_str()),
                     std::atof(text.substr(star + 3).c_str())};
  };
  const Point lowLeft{plot.left + plot.Width() / 4, plot.bottom - plot.Height() / 4};
  const Point highRight{plot.right - plot.Width() / 4, plot.top + plot.Height() / 4};
  EXPECT_EQ(tipAt({plot.left + plot.Width() / 3, plot.top + plot.Height() / 2}), "")
      << "without Shift, no values away from the points";
  user.HoldKeys(kShiftKey).WaitTicks(2);
  user.Run();
  const auto [x1, y1] = values(tipAt(lowLeft));
  const auto [x2, y2] = values(tipAt(highRight));
  EXPECT_LT(x1, x2);
  EXPECT_LT(y1, y2);

  CloseAreaOwnWindow(area);
  TbxDisposeWindow(form);
}

}  // namespace
}  // namespace zq

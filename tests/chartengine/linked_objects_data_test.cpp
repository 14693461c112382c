#include "chartengine/editing/linked_objects_data.h"

#include <gtest/gtest.h>

#include "chart/module/chart_globals.h"
#include "platform/graphics/picture.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// Subscribing makes an object of the link's data that keeps the link; a chart text becomes a chart.
TEST(LinkedObjectsData, SubscribedDataBecomesAnObjectThatKeepsItsLink) {
  const TestCanvas canvas(300, 200);
  test::StartedChart chart;
  const ScopedValue<ChartModuleGlobals*> current(gChart, chart.globals.get());
  ChartArea& area = *chart.Area(chart.NewArea());
  Bytes logo(kPictureHeaderSize + 4, 0);
  logo[6] = 20;  // a frame of (0, 0, 20, 30)
  logo[8] = 30;
  chart.host.linkData["Logo"] = {7, std::vector<uint8_t>(logo.begin(), logo.end())};
  chart.host.linkData["Sums"] = {3, {}};
  const std::string table = "\tNorth\tSouth\rJan\t1\t2\rFeb\t3\t4\r";
  chart.host.linkData["Sums"].second.assign(table.begin(), table.end());

  DrawObject* placed = nullptr;
  ASSERT_EQ(PublishLinkedData(area, placed, 1, {kLinkPictureKind, "Logo"}), 0);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->type, DrawObjectType::kPicture);
  EXPECT_EQ(placed->link->changeStamp, 7u);
  EXPECT_EQ(placed->bounds.right - placed->bounds.left, 30 * kDocUnitsPerPixel);
  EXPECT_EQ(area.eventCode, AreaEventCode::kObjectsAdded);

  ASSERT_EQ(PublishLinkedData(area, placed, 1, {kLinkChartTextKind, "Sums"}), 0);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->type, DrawObjectType::kChart);
  EXPECT_EQ(placed->link->name.View(), "Sums");

  EXPECT_EQ(PublishLinkedData(area, placed, 1, {0x2A2A2A2A, "Logo"}), kErrUnknownLinkFormat);
  EXPECT_NE(PublishLinkedData(area, placed, 1, {kLinkPictureKind, "Gone"}), 0);

  EXPECT_FALSE(AnnounceLinkFormats(area));
  chart.host.chosenLink = LinkRecord{kLinkChartTextKind, "Sums"};
  const std::optional<LinkRecord> chosen = AnnounceLinkFormats(area);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->kind, kLinkChartTextKind);
  EXPECT_EQ(chosen->name.View(), "Sums");
}

}  // namespace
}  // namespace zq

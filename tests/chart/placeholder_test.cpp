/*
 * Sends the message that draws a placeholder and counts the pixels by colour: the host's tables
 * decide whether the name is black or red, and a preference chooses the compact form.
 */
#include <gtest/gtest.h>

#include "chart/events/area_events.h"
#include "chart/module/chart_entry.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

constexpr Pixel kRedPixel = 0xFF0000;

// The placeholder of a form's area names the field that the area would be bound to, in red when
// the table has no such field.
TEST(Placeholder, NamesTheFieldAndShowsInRedWhenItIsMissing) {
  const ToolResources resources;
  StartedChart chart;
  // The field is stored as "Photo_" but asked for as "Photo", and must still count as found.
  chart.host.tables.push_back({"Sales", {{"Photo_", HostFieldType::kPicture}}});
  const Rect rect{0, 0, 60, 300};
  // Each call draws on a fresh canvas and hands it over, so ink from one name cannot be counted
  // for another.
  const auto draw = [&](std::string_view name) {
    auto canvas = std::make_unique<TestCanvas>(300, 60);
    ObjectId none = 0;
    EXPECT_EQ(chart.Send({kChartDrawPlaceholder, 0, 0, {}, 1}, none, rect, name).message,
              kReplyPlaceholderDrawn);
    return canvas;
  };
  const auto found = draw("Photo");
  EXPECT_EQ(CountPixels(found->portBits, rect, kRedPixel), 0);
  // The inset keeps a frame along the edge out of the count.
  EXPECT_GT(CountPixels(found->portBits, rect.Inset(3), kBlackPixel), 20) << "the text";
  SaveScreenshot(found->portBits, "chart_placeholder");
  const auto missing = draw("Logo");
  EXPECT_GT(CountPixels(missing->portBits, rect, kRedPixel), 20);
}

TEST(Placeholder, SmallAreasMayShowTheCompactOne) {
  StartedChart chart;
  chart.globals->preferences.options |= kPreferCompactSmallAreas;
  const TestCanvas canvas(200, 100);
  chart.globals->savedPort = TbxGetPort();
  ObjectId none = 0;
  EXPECT_EQ(chart.Send({kChartDrawPlaceholder, 0, 0, {}, 1}, none, {0, 0, 100, 200}, "Small").message,
            kReplyPlaceholderDrawn);
  EXPECT_EQ(canvas.At(0, 0), kWhitePixel) << "the corners are rounded";
  // The middle of the top edge has ink, so the white corner is not just an empty canvas.
  EXPECT_EQ(canvas.At(100, 0), kBlackPixel);
}

}  // namespace
}  // namespace zq::test

#include "chartengine/editing/linked_objects_data.h"

#include <gtest/gtest.h>

#include "chart/links/linked_data.h"
#include "chart/module/chart_globals.h"
#include "chart/view/coordinates.h"
#include "chartengine/commands/command_routines.h"
#include "chartengine/scales/label_texts.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/graphics/picture.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resources.h"
#include "platform/ui/traps.h"
#include "support/chart/format_names.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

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

  // New text for the item: the chart takes its rows; text that makes no table drops the link.
  DrawObject& sums = *placed;
  const std::string more = "\tNorth\tSouth\tWest\rJan\t1\t2\t3\rFeb\t3\t4\t5\rMar\t5\t6\t7\r";
  chart.host.linkData["Sums"] = {4, std::vector<uint8_t>(more.begin(), more.end())};
  EXPECT_TRUE(RefreshLinkedObjects(area, area.objects));
  const ChartRecord& record = std::get<ChartRecord>(sums.data);
  EXPECT_EQ(record.series.size(), 3u);
  EXPECT_EQ(record.categories.count, 3);
  EXPECT_EQ(sums.link->changeStamp, 4u);
  chart.host.linkData["Sums"] = {5, {}};
  EXPECT_TRUE(RefreshLinkedObjects(area, area.objects));
  EXPECT_FALSE(sums.link);
  EXPECT_EQ(record.series.size(), 3u) << "the chart keeps what it had";

  EXPECT_EQ(PublishLinkedData(area, placed, 1, {0x2A2A2A2A, "Logo"}), kErrUnknownLinkFormat);
  EXPECT_NE(PublishLinkedData(area, placed, 1, {kLinkPictureKind, "Gone"}), 0);

  EXPECT_FALSE(AnnounceLinkFormats(area));
  chart.host.chosenLink = LinkRecord{kLinkChartTextKind, "Sums"};
  const std::optional<LinkRecord> chosen = AnnounceLinkFormats(area);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->kind, kLinkChartTextKind);
  EXPECT_EQ(chosen->name.View(), "Sums");
}

// New rows that make the chart larger, then smaller: each time both where it stood and where it
// stands now are redrawn.
TEST(LinkedObjectsData, AChartOfNewRowsRedrawsWhereItWasAndWhereItIs) {
  const TestCanvas canvas(300, 200);
  test::StartedChart chart;
  const ScopedValue<ChartModuleGlobals*> current(gChart, chart.globals.get());
  ChartArea& area = *chart.Area(chart.NewArea());
  const std::string small = "\tN\rJ\t1\r";
  const std::string large =
      "\tNorth\tSouth\tWest\tEast\rJanuary\t10\t20\t30\t40\rFebruary\t50\t60\t70\t80\r";
  chart.host.linkData["Sums"] = {3, std::vector<uint8_t>(small.begin(), small.end())};
  DrawObject* placed = nullptr;
  ASSERT_EQ(PublishLinkedData(area, placed, 1, {kLinkChartTextKind, "Sums"}), 0);
  ASSERT_NE(placed, nullptr);

  static Region invalid;
  const ScopedValue recorded(
      gTraps.invalRect, +[](const Rect& rect) { invalid = invalid.Union(Region(rect)); });
  uint32_t stamp = 3;
  for (const auto& [table, series] : {std::pair{large, 4u}, {small, 1u}}) {
    SCOPED_TRACE(series);
    const Rect before = DocToScreenRect(area, placed->bounds);
    invalid = Region();
    chart.host.linkData["Sums"] = {++stamp, std::vector<uint8_t>(table.begin(), table.end())};
    EXPECT_TRUE(RefreshLinkedObjects(area, area.objects));
    ASSERT_EQ(std::get<ChartRecord>(placed->data).series.size(), series);
    const Rect after = DocToScreenRect(area, placed->bounds);
    ASSERT_NE(after, before) << "the chart changed its size";
    for (const Rect& place : {before, after}) EXPECT_EQ(invalid.Intersection(place), Region(place));
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The link commands that place a subscribed item and link a text's range to a field, with the
// host's list of formats in a resource file of its own.
class LinkCommands : public testing::Test {
 protected:
  LinkCommands() {
    EXPECT_EQ(TbxCreateResFile("host.rsr"), kNoErr);
    hostFile_ = TbxOpenResFile("host.rsr");
    EXPECT_EQ(test::PutValueFormatNames(hostFile_), kNoErr);
    chart.host.tables = {{.name = "Sales",
                          .fields = {{.name = "Total"},
                                     {.name = "Photo", .type = HostFieldType::kPicture}},
                          .records = 1,
                          .current = 1}};
  }
  ~LinkCommands() override { IgnoreError(TbxCloseResFile(hostFile_)); }
  std::vector<FieldTextRecord>& LinksOf(int32_t text) {
    const ScopedValue<ChartModuleGlobals*> current(gChart, chart.globals.get());
    return std::get<TextData>(FindObjectById(chart.Area(area)->objects, true, text)->data).links;
  }

  test::TempFolder folder;
  // Put back before the folder goes: a later test of the same process needs a volume that is.
  const ScopedDefaultVolume defaultVolume{*TbxOpenVolume(folder.Path())};
  test::StartedChart chart;
  ObjectId area = chart.NewArea();
  int32_t ref = int32_t(area);

 private:
  ResFileRef hostFile_ = kNoResFile;
};

TEST_F(LinkCommands, ASubscribedItemIsPlacedByItsNameOrTheUsersChoice) {
  Bytes logo(kPictureHeaderSize + 4, 0);
  logo[6] = 20;
  logo[8] = 30;
  chart.host.links = {"Logo"};
  chart.host.linkData["Logo"] = {7, std::vector<uint8_t>(logo.begin(), logo.end())};

  const int32_t placed = chart.Command(kPlaceSubscribedLinkSelector, {ref, std::string("Logo")});
  EXPECT_EQ(chart.LastError(), 0);
  ASSERT_GT(placed, 0);
  {
    const ScopedValue<ChartModuleGlobals*> current(gChart, chart.globals.get());
    const DrawObject* object = FindObjectById(chart.Area(area)->objects, true, placed);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->type, DrawObjectType::kPicture);
    EXPECT_EQ(object->link->name.View(), "Logo");
  }
  EXPECT_EQ(chart.host.linkUpdatesAsked, (std::vector<std::string>{"Logo"}));

  EXPECT_EQ(chart.Command(kPlaceSubscribedLinkSelector, {ref, std::string("Gone")}), kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdNoSuchLink);
  // No name: the host's chooser, here left without a choice.
  EXPECT_EQ(chart.Command(kPlaceSubscribedLinkSelector, {ref, std::string()}), kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdCancelled);
}

TEST_F(LinkCommands, ARangeOfATextBecomesALinkToAFieldWithItsFormat) {
  const int32_t text =
      chart.Command(kNewTextSelector, {ref, 5.0, 5.0, 120.0, 30.0, std::string("Sum: 42 units")});
  ASSERT_GT(text, 0);
  const auto link = [&](int16_t start, int16_t end, int16_t table, int16_t field,
                        std::string format) {
    chart.Command(kLinkTextRangeSelector, {ref, text, start, end, table, field, format});
    return chart.LastError();
  };
  EXPECT_EQ(link(7, 5, 1, 1, ""), kCmdBadTextRange);
  EXPECT_EQ(link(5, 7, 0, 1, ""), kCmdNoSuchTable);
  EXPECT_EQ(link(5, 7, 1, 0, ""), kCmdNoSuchField);
  EXPECT_EQ(link(5, 7, 1, 2, ""), kCmdWrongFieldType) << "a picture field";
  EXPECT_TRUE(LinksOf(text).empty());

  // Line 20 of the format list is the second date format; a text that names a line takes it too.
  EXPECT_EQ(link(5, 7, 1, 1, "20"), 0);
  ASSERT_EQ(LinksOf(text).size(), 1u);
  EXPECT_EQ(LinksOf(text)[0].field, 1);
  EXPECT_EQ(LinksOf(text)[0].secondPart, "Format 20");
  EXPECT_EQ(LinksOf(text)[0].spare, 2 << 8);
  FieldTextRecord reference;
  {
    const ScopedValue<ChartModuleGlobals*> current(gChart, chart.globals.get());
    ApplyFieldFormat(*chart.Area(area), "format 27", reference);
    EXPECT_EQ(reference.spare, 3);
    ApplyFieldFormat(*chart.Area(area), "###.00", reference);
    EXPECT_EQ(reference.secondPart, "###.00");
    EXPECT_EQ(reference.spare, 0);
  }

  // A range that is none, or an object that is no text, takes no link.
  const int32_t rect = chart.Command(kNewRectSelector, {ref, 5.0, 40.0, 50.0, 60.0, 0.0});
  ASSERT_GT(rect, 0);
  struct Refusal {
    int32_t object;
    int16_t start, end;
    int16_t error;
  } const refusals[] = {{text, 3, 0, kCmdBadTextRange},
                        {text, -1, 3, kCmdBadTextRange},
                        {rect, 0, 3, kCmdWrongObjectType}};
  for (const Refusal& r : refusals) {
    chart.Command(kInsertLinkedTextSelector,
                  {ref, r.object, r.start, r.end, std::string("Total"), std::string()});
    EXPECT_EQ(chart.LastError(), r.error) << r.object << " " << r.start << ".." << r.end;
  }
  EXPECT_EQ(LinksOf(text).size(), 1u);

  // A text that names a field of the host becomes a link to it; the range is replaced.
  chart.Command(kInsertLinkedTextSelector, {ref, text, int16_t(0), int16_t(3), std::string("Total"),
                                            std::string()});
  EXPECT_EQ(chart.LastError(), 0);
  ASSERT_EQ(LinksOf(text).size(), 2u);
  EXPECT_EQ(LinksOf(text)[0].table, 1);
  EXPECT_EQ(LinksOf(text)[0].field, 1);
}

}  // namespace
}  // namespace zq

#include <gtest/gtest.h>

#include "chart/module/chart_globals.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/kind_registry.h"
#include "chartengine/chart_values.h"
#include "chartengine/editing/chart_editing.h"
#include "chart/view/coordinates.h"
#include "chartengine/editing/graph_window.h"
#include "support/chart/started_chart.h"
#include "support/chart/stand_in_kind.h"

namespace zq {
namespace {

TEST(ChartEditing, MenusAndPopupsMapKindsBothWays) {
  struct Case {
    int16_t graphType, kind, variant;
  };
  for (const Case& c : {Case{1, 2, 0}, {2, 2, 1}, {3, 2, 2}, {4, 4, 0}, {5, 1, 0}, {6, 5, 0},
                        {7, 6, 0}, {8, 3, 0}, {9, 9, 7}}) {
    int16_t type = c.graphType, variant = 7;
    MapGraphTypeToChartKind(type, variant);
    EXPECT_EQ(type, c.kind) << c.graphType;
    EXPECT_EQ(variant, c.variant) << c.graphType;
  }
  for (int16_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 100, 103, 105})
    EXPECT_EQ(MapPopupItemToChartKind(MapChartKindToPopupItem(kind)), kind);
  EXPECT_EQ(MapPopupItemToChartKind(0), 0);
  EXPECT_EQ(MapPopupItemToChartKind(UnusedDefaultKindItem()), 0);
  EXPECT_EQ(MenuItemTo2DKind(5), kChartPicture);
  EXPECT_EQ(MenuItemTo3DKind(6), kChartSpike);
  EXPECT_EQ(Kind2DToMenuItem(kChartMarkers), 3);
  // The figures themselves: kinds 1 to 8 are items 1 to 8 of the pop-up, 100 to 105 items 9 to 14;
  // lines win the 2D menu's item that markers share, and a kind that is only reached by changing
  // a chart has no item.
  EXPECT_EQ(MapChartKindToPopupItem(kChartXY), 8);
  EXPECT_EQ(MapChartKindToPopupItem(kChart3DColumn), 9);
  EXPECT_EQ(MapChartKindToPopupItem(kChartSpike), 14);
  EXPECT_EQ(MapChartKindToPopupItem(kChartXYFromCategories), 0);
  // The 2D kind menu's items in their order, each kind back to its item.
  const int8_t k2DMenu[] = {kChartArea,    kChartColumn,   kChartLine, kChartPie,
                            kChartPicture, kChartCircular, kChartXY};
  for (int16_t item = 1; item <= int16_t(std::size(k2DMenu)); ++item) {
    EXPECT_EQ(MenuItemTo2DKind(item), k2DMenu[item - 1]) << item;
    EXPECT_EQ(Kind2DToMenuItem(k2DMenu[item - 1]), item) << item;
  }
  EXPECT_EQ(MenuItemTo2DKind(UnusedFamilyMenuItem(ChartFamily::kTwoDimensional)), 0);
  EXPECT_EQ(MenuItemTo3DKind(1), kChart3DColumn);
  EXPECT_EQ(Kind3DToMenuItem(kChartSpike), 6);
  EXPECT_EQ(Kind2DToMenuItem(kChartXYFromCategories), 0);
  EXPECT_EQ(Kind2DToMenuItem(kChart3DColumn), 0);
}

// A palette of n colours gives n - 1 series fills: the second colour first, then the first, then
// the third on, each a full shade, so that the first series is not the palette's white; without
// a palette each pattern gives one fill.
TEST(ChartEditing, ThePaletteGivesOneFillLessThanItsColours) {
  ChartArea area;
  const std::vector<PackedColour> colours{0xFFFFFF00, 0x11111100, 0x22222200, 0x33333300};
  SetChartKindAttributes(area, {}, &colours);
  ASSERT_EQ(area.fillPalette.size(), 3u);
  const PackedColour expected[] = {0x11111100, 0xFFFFFF00, 0x22222200};
  for (size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(area.fillPalette[n].kind, 1) << n;
    EXPECT_EQ(area.fillPalette[n].colour, expected[n]) << n;
    EXPECT_EQ(area.fillPalette[n].Shade(), 10000) << n;
  }
  const std::vector<PatternBytes> patterns{{1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}};
  SetChartKindAttributes(area, patterns, nullptr);
  ASSERT_EQ(area.fillPalette.size(), 2u);
  EXPECT_EQ(area.fillPalette[1].kind, 2);
  EXPECT_EQ(area.fillPalette[1].pattern, patterns[1]);
}

class ChartEditingArea : public testing::Test {
 protected:
  ChartEditingArea() : current_(gChart, chart.globals.get()) {}
  ChartArea& Area() { return *chart.Area(area); }

  test::StartedChart chart{18000};
  test::StandInKinds kinds{{kChartColumn, kChartLine, kChart3DColumn, kChart3DLine}};
  ObjectId area = chart.NewArea();

 private:
  ScopedValue<ChartModuleGlobals*> current_;
};

TEST_F(ChartEditingArea, ANewChartGoesToTheVisibleTopLeftOfASmallDocument) {
  ChartArea& a = Area();
  // A document smaller than the view: the chart takes the view's top-left, 10 pixels inside.
  a.settings.documentRect = ScreenToDocRect(a, {a.viewRect.top + 5, a.viewRect.left + 5,
                                               a.viewRect.top + 50, a.viewRect.left + 50});
  const Rect rect = ComputeNewChartRect(a, 2);
  EXPECT_EQ(rect.left, a.viewRect.left + 10);
  EXPECT_EQ(rect.top, a.viewRect.top + 10);
  EXPECT_EQ(rect.Width(), a.viewRect.Width() - 20);
}

TEST_F(ChartEditingArea, AChartOfConstantDataIsNotReadAgainAndAKindChangeIsConfirmed) {
  const int32_t id = chart.Command(kNewChartFromArraysSelector,
                                   {int32_t(area), 2, 2, HostArray::OfTexts({"A"}),
                                    HostArray::OfTexts({"S"}), HostArray::OfReals({1})});
  DrawObject& object = *FindObjectById(Area().objects, false, id);
  const ChartRecord before = *ChartOf(object);
  Area().modified = false;
  EXPECT_EQ(RefreshChartData(Area(), false, object), 0);
  EXPECT_EQ(*ChartOf(object), before);
  EXPECT_FALSE(Area().modified);

  // With the area's alert on, a refused confirmation keeps the kind.
  Area().settings.kindChangeAlert = true;
  chart.host.confirm = false;
  EXPECT_EQ(ChangeChartTypeFromMenu(Area(), object, 3), kChartCancelled);
  EXPECT_EQ(ChartOf(object)->kind, kChartColumn);
  chart.host.confirm = true;
  EXPECT_EQ(ChangeChartTypeFromMenu(Area(), object, 3), 0);
  EXPECT_EQ(ChartOf(object)->kind, kChartLine);
  EXPECT_EQ(chart.host.alerts.size(), 2u);
  // A kind that refuses the data leaves the chart as it was.
  test::gStandInRefusal = 27;
  chart.host.alerts.clear();
  EXPECT_EQ(ChangeChartTypeFromMenu(Area(), object, 2), 27);
  EXPECT_EQ(ChartOf(object)->kind, kChartLine);
  EXPECT_EQ(chart.host.alerts.size(), 2u) << "the question, then the error";
}

// Only a 2D chart in an area whose alert is on asks before its kind changes: the alert is off
// in a new area, and a 3D chart is never asked for. A question here would be refused.
TEST_F(ChartEditingArea, OnlyA2DChartWithTheAreasAlertOnAsksBeforeItsKindChanges) {
  const auto newChart = [&](int32_t kind) -> DrawObject& {
    const int32_t id = chart.Command(kNewChartFromArraysSelector,
                                     {int32_t(area), kind, 2, HostArray::OfTexts({"A"}),
                                      HostArray::OfTexts({"S"}), HostArray::OfReals({1})});
    return *FindObjectById(Area().objects, false, id);
  };
  chart.host.confirm = false;
  EXPECT_FALSE(Area().settings.kindChangeAlert) << "off in a new area";
  DrawObject& flat = newChart(kChartColumn);
  EXPECT_EQ(ChangeChartTypeFromMenu(Area(), flat, 3), 0);
  EXPECT_EQ(ChartOf(flat)->kind, kChartLine);

  Area().settings.kindChangeAlert = true;
  DrawObject& deep = newChart(kChart3DColumn);
  EXPECT_EQ(ChangeChartTypeFromMenu(Area(), deep, 2), 0);
  EXPECT_EQ(ChartOf(deep)->kind, kChart3DLine);
  EXPECT_TRUE(chart.host.alerts.empty());
}

// A preview holds the default data, three series of three integers over the categories 1 to 3,
// and shows no axis labels and no minor grids.
TEST_F(ChartEditingArea, APreviewChartHoldsTheDefaultDataWithoutLabelsOrMinorGrids) {
  ChartRecord preview;
  ASSERT_EQ(NewPreviewChartRecord(Area(), kChart3DColumn, {0, 0, 100, 160}, preview), 0);
  ASSERT_EQ(preview.series.size(), 3u);
  const int expected[3][3] = {{50, 15, 10}, {60, 25, 20}, {70, 35, 30}};
  for (size_t s = 0; s < 3; ++s)
    for (int32_t c = 0; c < 3; ++c)
      EXPECT_EQ(GetChartDataValue(false, c, preview.series[s].values), expected[s][c])
          << s << " " << c;
  ASSERT_EQ(preview.categories.count, 3);
  EXPECT_EQ(GetChartDataValue(false, 2, preview.categories), 3);
  EXPECT_EQ(GetChartDataValue(false, 1, preview.seriesNames), 2);
  const auto& part = std::get<Chart3DPart>(preview.part);
  for (const LabelBlock& labels : part.labels) EXPECT_EQ(labels.placement, 0);
  for (size_t minor = 0; minor < part.grids.size(); minor += 2)
    EXPECT_EQ(part.grids[minor].shown, 0) << minor;
}

// Reading a chart's data again from its table gives its series the module's default fills again.
TEST_F(ChartEditingArea, DataReadAgainFromItsTableTakesTheDefaultFills) {
  chart.host.tables = {
      {.name = "Sales",
       .fields = {{.name = "Region",
                   .type = HostFieldType::kAlpha,
                   .values = {{HostFieldType::kAlpha, Str255("North")},
                              {HostFieldType::kAlpha, Str255("South")}},
                   .length = 20},
                  {.name = "Amount",
                   .type = HostFieldType::kReal,
                   .values = {{HostFieldType::kReal, 1.0}, {HostFieldType::kReal, 2.0}}}},
       .records = 2}};
  const int32_t id = chart.Command(kNewChartFromArraysSelector,
                                   {int32_t(area), 2, 2, HostArray::OfTexts({"A"}),
                                    HostArray::OfTexts({"S"}), HostArray::OfReals({1})});
  DrawObject& object = *FindObjectById(Area().objects, false, id);
  ChartRecord& record = *ChartOf(object);
  record.table = 1;
  record.categoryField = 1;
  record.series[0].sourceField = 2;
  const std::vector<FillAttributes> defaults = Area().fillPalette;
  ASSERT_FALSE(defaults.empty());
  Area().fillPalette.clear();
  EXPECT_EQ(RefreshChartData(Area(), false, object), 0);
  EXPECT_EQ(ChartOf(object)->categories.count, 2) << "the table's two records";
  EXPECT_EQ(Area().fillPalette, defaults);
}

}  // namespace
}  // namespace zq

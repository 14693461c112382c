#include <gtest/gtest.h>

#include "chart/objects/chart_objects.h"
#include "chart/objects/selection.h"
#include "chartengine/chart_values.h"
#include "support/chart/started_chart.h"
#include "support/chart/stand_in_kind.h"

namespace zq {
namespace {

using test::ChartTestHost;

class ChartBuilding : public testing::Test {
 protected:
  ChartArea& Area() { return *chart.Area(area); }
  ChartRecord* Chart(int32_t id) {
    DrawObject* object = FindObjectById(Area().objects, false, id);
    return object ? ChartOf(*object) : nullptr;
  }
  void AddTable(int32_t records) {
    ChartTestHost::Table table{.name = "Sales", .records = records};
    table.fields.push_back({.name = "Region", .type = HostFieldType::kAlpha});
    table.fields.push_back({.name = "Amount", .type = HostFieldType::kReal});
    table.fields.push_back({.name = "Note", .type = HostFieldType::kText});
    table.fields.push_back({.name = "Picture", .type = HostFieldType::kPicture});
    chart.host.tables.push_back(table);
  }

  test::StartedChart chart{18000};
  test::StandInKinds kinds{{kChartColumn, kChartPie, kChart3DColumn}};
  ObjectId area = chart.NewArea();
  int32_t ref = int32_t(area);
};

TEST_F(ChartBuilding, ArraysMakeAChartWhoseSeriesTakeTheValuesInTurn) {
  const HostArray categories = HostArray::OfTexts({"North", "South", "East"});
  const HostArray names = HostArray::OfFixedTexts(16, {"2025", "2026"});
  const int32_t none = chart.Command(kNewChartFromArraysSelector,
                                     {ref, 2, 2, categories, names,
                                      HostArray::OfReals({1, 2, 3, 4, 5})});
  EXPECT_EQ(chart.LastError(), kCmdBadValueCount);
  EXPECT_EQ(none, kNoValue);
  EXPECT_TRUE(Area().objects.empty());

  const int32_t id = chart.Command(kNewChartFromArraysSelector,
                                   {ref, 2, 2, categories, names,
                                    HostArray::OfReals({1, 2, 3, 4, 5, 6})});
  ASSERT_EQ(chart.LastError(), 0);
  ChartRecord* made = Chart(id);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->kind, kChartColumn);
  ASSERT_EQ(made->series.size(), 2u);
  EXPECT_EQ(made->series[0].values.reals, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(made->series[1].values.reals, (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(made->categories.kind, kValueText);
  EXPECT_EQ(made->categories.count, 3);
  EXPECT_EQ(made->seriesNames.kind, kValueAlpha);
  EXPECT_EQ(made->legend.shown, 1);
  EXPECT_EQ(made->placement, 2);
  // The new chart is alone in the selection, and the area reports it.
  EXPECT_EQ(CollectSelectedObjects(Area().objects).size(), 1u);
  EXPECT_TRUE(Area().modified);
  EXPECT_EQ(Area().eventCode, AreaEventCode::kObjectsAdded);
}

TEST_F(ChartBuilding, EveryArgumentIsCheckedBeforeAnyDataIsRead) {
  AddTable(3);
  const HostArray three = HostArray::OfTexts({"A", "B", "C"});
  const HostArray one = HostArray::OfTexts({"S"});
  const HostArray values = HostArray::OfReals({1, 2, 3});
  struct Case {
    const char* what;
    int32_t selector;
    std::vector<CommandValue> args;
    int16_t error;
  };
  const Case cases[] = {
      {"kind 9", kNewChartFromFieldsSelector, {ref, 9, 1, int16_t(0), int16_t(1), int16_t(1),
                                               HostArray::OfIntegers({2})}, kCmdBadChartKind},
      {"kind 80 (only a change of kind takes it)", kNewChartFromFieldsSelector,
       {ref, 80, 1, int16_t(0), int16_t(1), int16_t(1), HostArray::OfIntegers({2})},
       kCmdBadChartKind},
      {"placement 0", kNewChartFromFieldsSelector,
       {ref, 2, 0, int16_t(0), int16_t(1), int16_t(1), HostArray::OfIntegers({2})},
       kCmdBadPlacement},
      {"table 2", kNewChartFromFieldsSelector,
       {ref, 2, 1, int16_t(0), int16_t(2), int16_t(1), HostArray::OfIntegers({2})},
       kCmdNoSuchTable},
      {"a picture to label", kNewChartFromFieldsSelector,
       {ref, 2, 1, int16_t(0), int16_t(1), int16_t(4), HostArray::OfIntegers({2})},
       kCmdNotALabelField},
      {"no value fields", kNewChartFromFieldsSelector,
       {ref, 2, 1, int16_t(0), int16_t(1), int16_t(1), HostArray::OfIntegers({})},
       kCmdBadValueCount},
      {"value field 0", kNewChartFromFieldsSelector,
       {ref, 2, 1, int16_t(0), int16_t(1), int16_t(1), HostArray::OfIntegers({0})},
       kCmdNoSuchField},
      {"value field 40000 (saturated to 32767)", kNewChartFromFieldsSelector,
       {ref, 2, 1, int16_t(0), int16_t(1), int16_t(1), HostArray::OfReals({40000})},
       kCmdNoSuchField},
      {"a text as values", kNewChartFromFieldsSelector,
       {ref, 2, 1, int16_t(0), int16_t(1), int16_t(1), HostArray::OfIntegers({3})},
       kCmdNotAValueField},
      {"texts as field numbers", kNewChartFromFieldsSelector,
       {ref, 2, 1, int16_t(0), int16_t(1), int16_t(1), one}, kCmdBadArrays},
      {"booleans as values", kNewChartFromArraysSelector,
       {ref, 2, 1, three, one, HostArray::OfBooleans({true, false, true})}, kCmdBadArrays},
      {"no categories", kNewChartFromArraysSelector,
       {ref, 2, 1, HostArray::OfTexts({}), one, values}, kCmdTooFewCategories},
      {"no series", kNewChartFromArraysSelector,
       {ref, 2, 1, three, HostArray::OfTexts({}), values}, kCmdBadValueCount},
      {"a text field as values", kNewChartFromThreeFieldsSelector,
       {ref, 100, 1, int16_t(0), int16_t(0), int16_t(1), int16_t(1), int16_t(1), int16_t(3)},
       kCmdNotAValueField},
  };
  for (const Case& c : cases) {
    const size_t callsBefore = chart.host.calls.size();
    const int32_t made = chart.Command(c.selector, c.args);
    EXPECT_EQ(chart.LastError(), c.error) << c.what;
    EXPECT_EQ(made, kNoValue) << c.what;
    // No record was visited.
    for (size_t i = callsBefore; i < chart.host.calls.size(); ++i)
      EXPECT_NE(chart.host.calls[i], -int16_t(HostService::kFirstRecord)) << c.what;
  }
  EXPECT_TRUE(Area().objects.empty());
}

TEST_F(ChartBuilding, MoreThan32767CategoriesOrSeriesAreRefused) {
  std::vector<double> many(32768, 1.0);
  const HostArray manyCategories = HostArray::OfReals(many);
  EXPECT_EQ(chart.Command(kNewChartFromArraysSelector,
                          {ref, 2, 1, manyCategories, HostArray::OfTexts({"S"}),
                           HostArray::OfReals(many)}),
            kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdTooManyCategories);
  EXPECT_EQ(chart.Command(kNewChartFromArraysSelector,
                          {ref, 2, 1, HostArray::OfTexts({"A"}), manyCategories,
                           HostArray::OfReals(many)}),
            kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdTooManySeries);
  AddTable(3);
  std::vector<int16_t> fields(32768, 2);
  chart.Command(kNewChartFromFieldsSelector, {ref, 2, 1, int16_t(0), int16_t(1), int16_t(1),
                                              HostArray::OfIntegers(fields)});
  EXPECT_EQ(chart.LastError(), kCmdTooManySeries);
}

TEST_F(ChartBuilding, ATableWithoutSelectedRecordsGivesNoChart) {
  AddTable(0);
  EXPECT_EQ(chart.Command(kNewChartFromFieldsSelector, {ref, 2, 1, int16_t(0), int16_t(1),
                                                        int16_t(1), HostArray::OfIntegers({2})}),
            kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdNoSelectedRecords);
  EXPECT_TRUE(Area().objects.empty());
}

TEST(ChartBuildingHost, AnOldHostGetsNoChart) {
  test::StartedChart chart{17999};
  chart.host.version255 = 17999;
  const ObjectId area = chart.NewArea();
  EXPECT_EQ(chart.Command(500, {int32_t(area), int16_t(1)}), kCmdHostTooOld);
  EXPECT_EQ(chart.LastError(), 0) << "the creation dialog's command answers, it does not fail";
  chart.Command(kNewChartFromArraysSelector,
                {int32_t(area), 2, 1, HostArray::OfTexts({"A"}), HostArray::OfTexts({"S"}),
                 HostArray::OfReals({1})});
  EXPECT_EQ(chart.LastError(), kCmdHostTooOld);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST_F(ChartBuilding, FieldsOfTheSelectionMergeEqualCategories) {
  ChartTestHost::Table table{.name = "Sales", .records = 3, .current = 2};
  table.fields.push_back({.name = "Region", .type = HostFieldType::kAlpha});
  table.fields.push_back({.name = "Amount", .type = HostFieldType::kReal});
  table.fields.push_back({.name = "Count", .type = HostFieldType::kInteger});
  for (const char* region : {"A", "B", "A"})
    table.fields[0].values.push_back({HostFieldType::kAlpha, Str255(region)});
  for (const double amount : {1.0, 2.0, 3.0})
    table.fields[1].values.push_back({HostFieldType::kReal, amount});
  for (const int16_t count : {30000, 5, 30000})
    table.fields[2].values.push_back({HostFieldType::kInteger, count});
  chart.host.tables.push_back(table);

  const int32_t id = chart.Command(kNewChartFromFieldsSelector,
                                   {ref, 2, 3, int16_t(1), int16_t(1), int16_t(1),
                                    HostArray::OfIntegers({2, 3})});
  ASSERT_EQ(chart.LastError(), 0);
  const ChartRecord& made = *Chart(id);
  EXPECT_EQ(made.categories.count, 2);
  ASSERT_EQ(made.series.size(), 2u);
  EXPECT_EQ(made.series[0].values.reals, (std::vector<double>{4, 2}));
  EXPECT_EQ(made.series[1].values.kind, kValueLongint) << "30000 + 30000 leaves 16 bits";
  EXPECT_EQ(GetChartDataValue(false, 0, made.series[1].values), 60000);
  EXPECT_EQ(made.mergeCategories, 1);
  EXPECT_EQ(made.table, 1);
  EXPECT_EQ(chart.host.tables[0].current, 2) << "the current record is restored";
  // The series are named after their fields.
  EXPECT_EQ(std::get<Str255>(ChartElementValue(made.seriesNames, 1).value).ToString(), "Count");
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST_F(ChartBuilding, AChartOfATableReadsItsDataAgainWhenAsked) {
  ChartTestHost::Table table{.name = "Sales", .records = 2};
  table.fields.push_back({.name = "Region", .type = HostFieldType::kAlpha});
  table.fields.push_back({.name = "Amount", .type = HostFieldType::kReal});
  for (const char* region : {"A", "B"})
    table.fields[0].values.push_back({HostFieldType::kAlpha, Str255(region)});
  for (const double amount : {1.0, 2.0})
    table.fields[1].values.push_back({HostFieldType::kReal, amount});
  chart.host.tables.push_back(table);
  const int32_t id = chart.Command(kNewChartFromFieldsSelector,
                                   {ref, 2, 2, int16_t(0), int16_t(1), int16_t(1),
                                    HostArray::OfIntegers({2})});
  ASSERT_EQ(chart.LastError(), 0);

  chart.host.tables[0].fields[1].values[1] = {HostFieldType::kReal, 5.0};
  chart.host.confirm = false;
  chart.Command(29, {ref, id, int16_t(1)});
  EXPECT_EQ(chart.LastError(), kCmdCancelled);
  EXPECT_EQ(Chart(id)->series[0].values.reals, (std::vector<double>{1, 2}));
  chart.Command(29, {ref, id, int16_t(0)});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Chart(id)->series[0].values.reals, (std::vector<double>{1, 5}));

  // A table that lost its records keeps the chart's data as it was.
  chart.host.tables[0].records = 0;
  chart.Command(29, {ref, id, int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdNoSelectedRecords);
  EXPECT_EQ(Chart(id)->series[0].values.reals, (std::vector<double>{1, 5}));
}

}  // namespace
}  // namespace zq

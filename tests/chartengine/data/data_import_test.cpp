#include "chartengine/data_import.h"

#include <gtest/gtest.h>

#include "chart/chart_area.h"
#include "chart/module/chart_globals.h"
#include "chartengine/chart_values.h"
#include "support/chart/chart_test_host.h"

namespace zq {
namespace {

HostFieldValue Alpha(std::string_view text) { return {HostFieldType::kAlpha, Str255(text)}; }
HostFieldValue Real(double number) { return {HostFieldType::kReal, number}; }
HostFieldValue Integer(int16_t number) { return {HostFieldType::kInteger, number}; }

std::vector<double> Numbers(const ChartDataArray& array) {
  std::vector<double> numbers;
  for (int32_t i = 0; i < array.count; ++i) numbers.push_back(GetChartDataValue(false, i, array));
  return numbers;
}

std::vector<std::string> Texts(const ChartDataArray& array) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < array.count; ++i) {
    const HostFieldValue value = ChartElementValue(array, i);
    const auto* text = std::get_if<Str255>(&value.value);
    texts.push_back(text ? text->ToString() : "<none>");
  }
  return texts;
}

class DataImport : public testing::Test {
 protected:
  DataImport() {
    gChart = &globals;
    host.tables.push_back({.name = "Sales",
                           .fields = {{.name = "Region",
                                       .type = HostFieldType::kAlpha,
                                       .values = {Alpha("North"), Alpha("South"), Alpha("north")},
                                       .length = 20},
                                      {.name = "Amount",
                                       .type = HostFieldType::kReal,
                                       .values = {Real(1), Real(2), Real(3)}},
                                      {.name = "Units",
                                       .type = HostFieldType::kInteger,
                                       .values = {Integer(30000), Integer(5), Integer(30000)}}},
                           .records = 3,
                           .current = 2});
    host.formulas["Amount*10"] = {{HostFieldType::kLongint, int32_t(10)},
                                  {HostFieldType::kLongint, int32_t(20)},
                                  {HostFieldType::kLongint, int32_t(30)}};
  }
  ~DataImport() override { gChart = nullptr; }

  static ChartSeries FromField(int16_t field) { return {.sourceField = field}; }
  static ChartSeries FromFormula(std::string_view text) {
    return {.sourceField = 0, .formula = Bytes(text.begin(), text.end())};
  }

  ChartModuleGlobals globals;
  ChartArea area;
  test::ChartTestHost host;
};

TEST_F(DataImport, RecordsGiveCategoriesAndSeriesThenEqualCategoriesMergeAndSum) {
  std::vector<ChartSeries> series{FromField(2), FromFormula("Amount*10"), FromField(3)};
  ChartDataArray categories;
  ASSERT_EQ(ImportChartDataFromRecords(area, 3, 1, 1, series, categories), 0);
  EXPECT_EQ(host.tables[0].current, 2) << "the current record comes back";
  EXPECT_EQ(categories.kind, kValueAlpha);
  EXPECT_EQ(categories.elementSize, 21);
  EXPECT_EQ(Texts(categories), (std::vector<std::string>{"North", "South", "north"}));
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(series[1].values.kind, kValueLongint) << "a formula's type is its first value's";
  EXPECT_EQ(Numbers(series[1].values), (std::vector<double>{10, 20, 30}));

  // "North" and "north" are one category: the sums fall together, and 30000 + 30000 no longer
  // fits a 16-bit series.
  std::optional<ChartIndexMap> map;
  ASSERT_EQ(MergeEqualValues(area, map, categories), 0);
  ASSERT_TRUE(map);
  EXPECT_EQ(*map, (ChartIndexMap{1, 2, 1}));
  EXPECT_EQ(Texts(categories), (std::vector<std::string>{"North", "South"}));
  ASSERT_EQ(MergeSeriesByMap(area, categories.count, *map, series), 0);
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{4, 2}));
  EXPECT_EQ(Numbers(series[1].values), (std::vector<double>{40, 20}));
  EXPECT_EQ(series[2].values.kind, kValueLongint);
  EXPECT_EQ(Numbers(series[2].values), (std::vector<double>{60000, 5}));

  // Distinct values give no map and stay as they are.
  const ChartDataArray before = categories;
  ASSERT_EQ(MergeEqualValues(area, map, categories), 0);
  EXPECT_FALSE(map);
  EXPECT_EQ(categories, before);
}

TEST_F(DataImport, UnreadableValuesAreLeftOutAndAnUnreachableFirstRecordFails) {
  host.tables[0].fields[0].values.resize(2);  // the third record has no category
  host.tables[0].fields[1].values.resize(1);  // the second no amount
  std::vector<ChartSeries> series{FromField(2), FromField(3)};
  ChartDataArray categories;
  ASSERT_EQ(ImportChartDataFromRecords(area, 3, 1, 1, series, categories), 0);
  EXPECT_EQ(Texts(categories), (std::vector<std::string>{"North", "South", ""}));
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(Numbers(series[1].values), (std::vector<double>{30000, 0, 0}))
      << "a failed read ends the record's series";

  host.tables[0].records = 0;
  EXPECT_NE(ImportChartDataFromRecords(area, 3, 1, 1, series, categories), 0);
  EXPECT_EQ(categories, ChartDataArray{});
  EXPECT_NE(ImportChartDataFromRecords(area, 3, 1, 9, series, categories), 0) << "no such field";
}

TEST_F(DataImport, ACrossTableOfThreeFieldsAndOfArrays) {
  ChartDataArray regions, amounts, units;
  ASSERT_EQ(ImportChartDataFromRecords3(area, 3, 1, 1, 2, 3, regions, amounts, units), 0);
  EXPECT_EQ(Texts(regions), (std::vector<std::string>{"North", "South", "north"}));
  EXPECT_EQ(Numbers(units), (std::vector<double>{30000, 5, 30000}));
  EXPECT_EQ(host.tables[0].current, 2);

  // Without maps, value i goes to series i at category i + 1; a value beyond the categories is
  // dropped.
  std::vector<ChartSeries> series;
  ASSERT_EQ(ImportChartDataFromArrays(area, 3, 2, 3, nullptr, nullptr, amounts, series), 0);
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{1, 0}));
  EXPECT_EQ(Numbers(series[1].values), (std::vector<double>{0, 2}));
  EXPECT_EQ(Numbers(series[2].values), (std::vector<double>{0, 0}));

  // With maps, values that meet are summed, and a 16-bit series widens when it must.
  const ChartIndexMap categories{1, 1, 1}, names{1, 2, 1};
  ASSERT_EQ(ImportChartDataFromArrays(area, 3, 1, 2, &categories, &names, units, series), 0);
  EXPECT_EQ(series[0].values.kind, kValueLongint);
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{60000}));
  EXPECT_EQ(Numbers(series[1].values), (std::vector<double>{5}));
}

}  // namespace
}  // namespace zq

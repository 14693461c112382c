/*
 * Brings records and arrays from a simulated host into chart categories and series, then merges
 * equal categories and adds up their values. The import functions read the host's tables and
 * formulas record by record and put the current record back. MergeEqualValues shortens the
 * categories and gives a map of old to new positions, and MergeSeriesByMap then needs that map and
 * the new count to bring the series into line. ImportChartDataFromArrays does the placing and
 * adding for cross tables. Sums that outgrow their integer kind move to a wider one.
 */
#include "chartengine/data_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/chart_area.h"
#include "chart/module/chart_globals.h"
#include "chartengine/chart_values.h"
#include "platform/memory/memory.h"
#include "support/chart/chart_test_host.h"

namespace zq {
namespace {

HostFieldValue Alpha(std::string_view text) { return {HostFieldType::kAlpha, Str255(text)}; }
HostFieldValue Real(double number) { return {HostFieldType::kReal, number}; }
HostFieldValue Integer(int16_t number) { return {HostFieldType::kInteger, number}; }

// The false asks for the plain value and not its logarithm.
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

// Holds a host with one table of three records. Tables and fields are numbered from 1, so table 1
// has Region as field 1, Amount as 2 and Units as 3. The current record is 2, neither the first
// nor the last, so a walk that failed to restore it would be noticed.
class DataImport : public testing::Test {
 protected:
  DataImport() {
    // The module's globals are reached through this pointer, so it is set before a test body runs
    // and cleared before the globals go away.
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
    // The host looks a formula up by its text and has one result ready for each record.
    host.formulas["Amount*10"] = {{HostFieldType::kLongint, int32_t(10)},
                                  {HostFieldType::kLongint, int32_t(20)},
                                  {HostFieldType::kLongint, int32_t(30)}};
  }
  ~DataImport() override { gChart = nullptr; }

  // A positive sourceField names a field of the table. A formula series has 0 there and carries
  // its text as bytes.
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
  // The field is 20 characters long, and one more byte holds the length.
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
  // The map has one entry for each old category, giving its new position counted from 1. Records 1
  // and 3 share position 1, and the spelling met first, "North", is the one kept.
  EXPECT_EQ(*map, (ChartIndexMap{1, 2, 1}));
  EXPECT_EQ(Texts(categories), (std::vector<std::string>{"North", "South"}));
  ASSERT_EQ(MergeSeriesByMap(area, categories.count, *map, series), 0);
  // 1 + 3 = 4 for North, while South keeps its 2.
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{4, 2}));
  EXPECT_EQ(Numbers(series[1].values), (std::vector<double>{40, 20}));
  EXPECT_EQ(series[2].values.kind, kValueLongint);
  EXPECT_EQ(Numbers(series[2].values), (std::vector<double>{60000, 5}));

  // Distinct values give no map and stay as they are.
  const ChartDataArray before = categories;
  // The map still holds the result of the first merge here, so the call itself has to empty it
  // when there is nothing to merge.
  ASSERT_EQ(MergeEqualValues(area, map, categories), 0);
  EXPECT_FALSE(map);
  EXPECT_EQ(categories, before);
}

TEST_F(DataImport, UnreadableValuesAreLeftOutAndAnUnreachableFirstRecordFails) {
  host.tables[0].fields[0].values.resize(2);  // the third record has no category
  host.tables[0].fields[1].values.resize(1);  // the second no amount
  std::vector<ChartSeries> series{FromField(2), FromField(3)};
  ChartDataArray categories;
  // Values that cannot be read do not fail the import: it returns 0 and the elements keep their
  // empty or zero start value.
  ASSERT_EQ(ImportChartDataFromRecords(area, 3, 1, 1, series, categories), 0);
  EXPECT_EQ(Texts(categories), (std::vector<std::string>{"North", "South", ""}));
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{1, 0, 0}));
  // Record 2 does have 5 units, but its amount is read first and fails, so the 5 is never reached.
  // The order of the series therefore decides what is lost.
  EXPECT_EQ(Numbers(series[1].values), (std::vector<double>{30000, 0, 0}))
      << "a failed read ends the record's series";

  // With no record to go to, the import gives an error and also empties the categories that the
  // call before had filled.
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
  // Three values go into 2 categories and 3 series. The 1 lands in series 1 at category 1, the 2
  // in series 2 at category 2, and the 3 would need a category 3, so series 3 stays at zero.
  ASSERT_EQ(ImportChartDataFromArrays(area, 3, 2, 3, nullptr, nullptr, amounts, series), 0);
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{1, 0}));
  EXPECT_EQ(Numbers(series[1].values), (std::vector<double>{0, 2}));
  EXPECT_EQ(Numbers(series[2].values), (std::vector<double>{0, 0}));

  // With maps, values that meet are summed, and a 16-bit series widens when it must.
  const ChartIndexMap categories{1, 1, 1}, names{1, 2, 1};
  // Values 1 and 3 both map to category 1 of series 1: 30000 + 30000 = 60000, more than the 32767
  // that 16 bits hold. The vector still has the series of the call above, whose values must not be
  // added in.
  ASSERT_EQ(ImportChartDataFromArrays(area, 3, 1, 2, &categories, &names, units, series), 0);
  EXPECT_EQ(series[0].values.kind, kValueLongint);
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{60000}));
  EXPECT_EQ(Numbers(series[1].values), (std::vector<double>{5}));
}

// Texts as the host hands them: a handle a value, owned by the test until the end.
class TextValues {
 public:
  // Copies the text into a new handle and remembers it. The value returned carries the bare handle
  // and does not own it, so this object must live for as long as the host's table is read.
  HostFieldValue operator()(std::string_view text) {
    handles_.push_back(TbxNewHandleFrom(ByteSpan(reinterpret_cast<const uint8_t*>(text.data()),
                                                 text.size())));
    return {HostFieldType::kText, handles_.back()};
  }
  ~TextValues() {
    for (RawHandle handle : handles_) TbxDisposeHandle(handle);
  }

 private:
  std::vector<RawHandle> handles_;
};

std::string TextAt(const ChartDataArray& array, size_t index) {
  if (index >= array.texts.size() || !array.texts[index]) return "<none>";
  return std::string(AsText(*array.texts[index]));
}

// Text categories from their handles; a prepared formula evaluated for each record; time and
// long-integer series. Equal texts merge, and two long integers that no longer fit 32 bits sum
// as reals.
TEST_F(DataImport, TextCategoriesAndAPreparedFormulaMergeAndWiden) {
  TextValues text;
  host.tables.push_back(
      {.name = "Notes",
       .fields = {{.name = "Note",
                   .type = HostFieldType::kText,
                   .values = {text("A"), text("B"), text("A")}},
                  {.name = "Stamp",
                   .type = HostFieldType::kTime,
                   .values = {{HostFieldType::kTime, int32_t(60)},
                              {HostFieldType::kTime, int32_t(120)},
                              {HostFieldType::kTime, int32_t(180)}}},
                  {.name = "Count",
                   .type = HostFieldType::kLongint,
                   .values = {{HostFieldType::kLongint, int32_t(2000000000)},
                              {HostFieldType::kLongint, int32_t(7)},
                              {HostFieldType::kLongint, int32_t(2000000000)}}}},
       .records = 3,
       .current = 1});
  // The table just added is the second in the list, and it becomes the default table before the
  // formula is evaluated.
  host.defaultTable = 2;
  // These results are fixed and not worked out from the Count field, so they need not match its
  // values.
  host.formulas["Count/2"] = {Real(0.5), Real(1.5), Real(2.5)};
  // A prepared formula is marked by -1, where a formula given as text has 0. Both keep their bytes
  // in the same field.
  std::vector<ChartSeries> series{{.sourceField = -1, .formula = Bytes{'C', 'o', 'u', 'n', 't',
                                                                       '/', '2'}},
                                  FromField(2), FromField(3)};
  ChartDataArray categories;
  ASSERT_EQ(ImportChartDataFromRecords(area, 3, 2, 1, series, categories), 0);
  EXPECT_EQ(host.tables[1].current, 1);
  ASSERT_EQ(categories.kind, kValueText);
  EXPECT_EQ(TextAt(categories, 0) + TextAt(categories, 1) + TextAt(categories, 2), "ABA");
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{0.5, 1.5, 2.5}));
  EXPECT_EQ(series[1].values.kind, kValueTime);
  EXPECT_EQ(Numbers(series[2].values), (std::vector<double>{2000000000, 7, 2000000000}));

  std::optional<ChartIndexMap> map;
  ASSERT_EQ(MergeEqualValues(area, map, categories), 0);
  ASSERT_TRUE(map);
  EXPECT_EQ(*map, (ChartIndexMap{1, 2, 1}));
  ASSERT_EQ(categories.count, 2);
  EXPECT_EQ(TextAt(categories, 0) + TextAt(categories, 1), "AB");
  ASSERT_EQ(MergeSeriesByMap(area, categories.count, *map, series), 0);
  // Records 1 and 3 meet: 0.5 + 2.5 = 3, and the 1.5 of "B" stays alone.
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{3, 1.5}));
  // The series is still cut to the two categories, as series and categories must have equal
  // counts.
  EXPECT_EQ(series[1].values.count, 2) << "times are not summed";
  // 2000000000 twice makes 4000000000, beyond the 2147483647 of a 32-bit integer, so the whole
  // series turns to reals, the 7 included.
  EXPECT_EQ(series[2].values.kind, kValueReal);
  EXPECT_EQ(Numbers(series[2].values), (std::vector<double>{4000000000.0, 7}));

  // A formula that the host cannot evaluate gives its error before the walk, and no categories.
  series = {FromFormula("Nonsense")};
  EXPECT_NE(ImportChartDataFromRecords(area, 3, 2, 1, series, categories), 0);
  EXPECT_EQ(categories, ChartDataArray{});
  EXPECT_EQ(host.tables[1].current, 1);
}

// Equal reals merge (both zeros are one value); a number that is no number equals nothing, not
// even itself. A cross table's long integers that overflow 32 bits widen to reals.
TEST_F(DataImport, RealsMergeByValueAndLongSumsWiden) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ChartDataArray reals = NewChartDataArray(kValueReal, 6);
  // The six values have to match the count given above. There are two that are no number and two
  // zeros of opposite sign.
  reals.reals = {1.5, nan, -0.0, 1.5, nan, 0.0};
  std::optional<ChartIndexMap> map;
  ASSERT_EQ(MergeEqualValues(area, map, reals), 0);
  ASSERT_TRUE(map);
  // Positions are given out in the order in which new values appear: 1.5 is 1, the first nan 2,
  // -0.0 is 3. The second 1.5 goes back to 1, the second nan gets its own 4, and 0.0 joins -0.0 at
  // 3.
  EXPECT_EQ(*map, (ChartIndexMap{1, 2, 3, 1, 4, 3}));
  ASSERT_EQ(reals.count, 4);
  EXPECT_EQ(reals.reals[0], 1.5);
  EXPECT_TRUE(std::isnan(reals.reals[1]) && std::isnan(reals.reals[3]));

  ChartDataArray counts = NewChartDataArray(kValueLongint, 3);
  for (int32_t i = 0; i < 3; ++i)
    ASSERT_TRUE(SetChartDataItem(counts, i, {HostFieldType::kLongint, int32_t(2000000000 + i)}));
  // One map serves for both categories and series, so the three values meet in a single element:
  // 2000000000 + 2000000001 + 2000000002 = 6000000003, which a double holds exactly.
  const ChartIndexMap one{1, 1, 1};
  std::vector<ChartSeries> series;
  ASSERT_EQ(ImportChartDataFromArrays(area, 3, 1, 1, &one, &one, counts, series), 0);
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(series[0].values.kind, kValueReal);
  EXPECT_EQ(Numbers(series[0].values), (std::vector<double>{6000000003.0}));
}

// A cross-table record whose second value cannot be read keeps its first and loses the rest.
TEST_F(DataImport, ACrossTableRecordStopsAtItsFirstUnreadableValue) {
  // The third record now has no amount. Its region is read before that and stays, while its 30000
  // units come after and are left at 0.
  host.tables[0].fields[1].values.resize(2);
  ChartDataArray regions, amounts, units;
  ASSERT_EQ(ImportChartDataFromRecords3(area, 3, 1, 1, 2, 3, regions, amounts, units), 0);
  EXPECT_EQ(Texts(regions), (std::vector<std::string>{"North", "South", "north"}));
  EXPECT_EQ(Numbers(amounts), (std::vector<double>{1, 2, 0}));
  EXPECT_EQ(Numbers(units), (std::vector<double>{30000, 5, 0}));
}

}  // namespace
}  // namespace zq

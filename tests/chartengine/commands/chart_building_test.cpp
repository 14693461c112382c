/*
 * Builds charts by numbered commands from host arrays, from table fields and from three fields as
 * a cross table, and has command 29 read a chart's data again. A test fills the test host's tables
 * or passes arrays, sends a command whose first argument is the area, checks LastError, and then
 * finds the chart record by the returned id. A refused creation returns kNoValue and adds no
 * object, and a refused re-read keeps the series' old values. Argument errors must come before any
 * record is visited, while empty tables and data that a kind cannot draw are found out later. The
 * fixture replaces three kinds with StandInKinds; the tests that need another host version or more
 * kinds start a chart of their own.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "chart/objects/chart_objects.h"
#include "chart/objects/kind_registry.h"
#include "chart/objects/selection.h"
#include "chartengine/chart_values.h"
#include "chartengine/scales/label_texts.h"
#include "support/chart/started_chart.h"
#include "support/chart/stand_in_kind.h"

namespace zq {
namespace {

using test::ChartTestHost;

// "Sales": regions A and B with the amounts 1 and 2.
ChartTestHost::Table RegionsAndAmounts() {
  // The record count is stated apart from the values, so a test can later set it to 0 or 1 while
  // both value vectors keep their two entries.
  ChartTestHost::Table table{.name = "Sales", .records = 2};
  table.fields.push_back({.name = "Region", .type = HostFieldType::kAlpha});
  table.fields.push_back({.name = "Amount", .type = HostFieldType::kReal});
  // The fields vector counts from 0 but commands count fields from 1: Amount is fields[1] here and
  // field 2 in a command.
  for (const char* region : {"A", "B"})
    table.fields[0].values.push_back({HostFieldType::kAlpha, Str255(region)});
  for (const double amount : {1.0, 2.0})
    table.fields[1].values.push_back({HostFieldType::kReal, amount});
  return table;
}

// Shares one started chart with one empty area. Table tests add their own table before sending a
// command, because the host starts without the one they name.
class ChartBuilding : public testing::Test {
 protected:
  // Looks the area up by its id at each call and dereferences the result unchecked, so the area
  // must still exist.
  ChartArea& Area() { return *chart.Area(area); }
  // Gives nullptr when the area has no object with this id, as after a refused command. Tests that
  // dereference the result directly first assert that LastError is 0. After a re-read they call
  // this again instead of keeping the earlier pointer.
  ChartRecord* Chart(int32_t id) {
    DrawObject* object = FindObjectById(Area().objects, false, id);
    return object ? ChartOf(*object) : nullptr;
  }
  void AddRegionsAndAmounts() { chart.host.tables.push_back(RegionsAndAmounts()); }
  // Declares fields 1 to 4 as a label, a number, a text and a picture, one for each way a field
  // can suit or not suit its role. No values are stored, so this table fits cases that end before
  // a record is read; a test that expects data has to fill the values itself.
  void AddTable(int32_t records) {
    ChartTestHost::Table table{.name = "Sales", .records = records};
    table.fields.push_back({.name = "Region", .type = HostFieldType::kAlpha});
    table.fields.push_back({.name = "Amount", .type = HostFieldType::kReal});
    table.fields.push_back({.name = "Note", .type = HostFieldType::kText});
    table.fields.push_back({.name = "Picture", .type = HostFieldType::kPicture});
    chart.host.tables.push_back(table);
  }

  // Members are initialised in the order they are declared: NewArea needs the started chart, and
  // ref needs the area. Moving area above chart would call into an object that does not exist yet.
  // 18000 is a version that creation accepts; 17999 is refused further down.
  test::StartedChart chart{18000};
  test::StandInKinds kinds{{kChartColumn, kChartPie, kChart3DColumn}};
  ObjectId area = chart.NewArea();
  // Commands take the area as a 32-bit number, hence the cast from ObjectId.
  int32_t ref = int32_t(area);
};

// Values are laid out series by series: with 3 categories, the value at index s * 3 + c belongs to
// category c of series s, so the 4 at index 3 is the first value of the second series. Two series
// of three categories need exactly 6 values, and 5 are refused.
TEST_F(ChartBuilding, ArraysMakeAChartWhoseSeriesTakeTheValuesInTurn) {
  const HostArray categories = HostArray::OfTexts({"North", "South", "East"});
  const HostArray names = HostArray::OfFixedTexts(16, {"2025", "2026"});
  // The refused command goes first, while the area is still empty; after a successful one, the
  // check that no object was added would mean nothing.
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
  // The array's sort decides the stored kind: free texts become kValueText, and fixed-width texts,
  // as used for the series' names, become kValueAlpha.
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

// Spoils one argument per case and leaves the others acceptable, so the expected error can come
// from that argument alone. A new case should keep to this, or the order of the checks would
// decide which error is seen.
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
  // For the fields selector the arguments are area, kind, placement, merge flag, table, category
  // field and an array of value fields. Table and field numbers start at 1, which is why value
  // field 0 is refused like one past the end.
  const Case cases[] = {
      {"a number that is no kind", kNewChartFromFieldsSelector,
       {ref, int32_t(UnusedKindNumber(ChartFamily::kTwoDimensional)), 1, int16_t(0), int16_t(1),
        int16_t(1), HostArray::OfIntegers({2})}, kCmdBadChartKind},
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
      {"a number for the categories", kNewChartFromArraysSelector,
       {ref, 2, 1, int32_t(3), one, values}, kCmdBadArrays},
      {"a number for the series' names", kNewChartFromArraysSelector,
       {ref, 2, 1, three, int32_t(1), values}, kCmdBadArrays},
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
    // The host's call log grows over the whole test, so its length is noted here and just the
    // entries added by this case are searched below. The log holds service numbers negated, hence
    // the minus sign in the comparison.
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
  // 32768 is one more than a signed 16-bit count can hold. The same vector serves as the values,
  // so 32768 categories times 1 series matches the value count and kCmdBadValueCount cannot be the
  // reason for the refusal.
  std::vector<double> many(32768, 1.0);
  const HostArray manyCategories = HostArray::OfReals(many);
  EXPECT_EQ(chart.Command(kNewChartFromArraysSelector,
                          {ref, 2, 1, manyCategories, HostArray::OfTexts({"S"}),
                           HostArray::OfReals(many)}),
            kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdTooManyCategories);
  // Now the sizes are swapped: 1 category times 32768 series again matches the number of values.
  EXPECT_EQ(chart.Command(kNewChartFromArraysSelector,
                          {ref, 2, 1, HostArray::OfTexts({"A"}), manyCategories,
                           HostArray::OfReals(many)}),
            kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdTooManySeries);
  AddTable(3);
  // Field 2 is a valid value field and may be repeated, as the formula test does with {2, 2}, so
  // the length of the list is what gets refused.
  std::vector<int16_t> fields(32768, 2);
  chart.Command(kNewChartFromFieldsSelector, {ref, 2, 1, int16_t(0), int16_t(1), int16_t(1),
                                              HostArray::OfIntegers(fields)});
  EXPECT_EQ(chart.LastError(), kCmdTooManySeries);
}

TEST_F(ChartBuilding, ATableWithoutSelectedRecordsGivesNoChart) {
  // Every argument is valid here; the refusal comes from finding no records to read.
  AddTable(0);
  EXPECT_EQ(chart.Command(kNewChartFromFieldsSelector, {ref, 2, 1, int16_t(0), int16_t(1),
                                                        int16_t(1), HostArray::OfIntegers({2})}),
            kNoValue);
  EXPECT_EQ(chart.LastError(), kCmdNoSelectedRecords);
  EXPECT_TRUE(Area().objects.empty());
}

TEST(ChartBuildingHost, AnOldHostGetsNoChart) {
  // One below the fixture's 18000. The version is set on the host as well, so both agree.
  test::StartedChart chart{17999};
  chart.host.version255 = 17999;
  const ObjectId area = chart.NewArea();
  // Command 500 hands the error code back as its result and leaves LastError at 0, whereas the
  // array command below reports the same code through LastError. A caller has to look in a
  // different place for each.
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

// Regions A, B, A become two categories in order of first appearance, and the amounts of equal
// regions are added: A gets 1 + 3 = 4 and B keeps 2.
TEST_F(ChartBuilding, FieldsOfTheSelectionMergeEqualCategories) {
  ChartTestHost::Table table{.name = "Sales", .records = 3, .current = 2};
  table.fields.push_back({.name = "Region", .type = HostFieldType::kAlpha});
  table.fields.push_back({.name = "Amount", .type = HostFieldType::kReal});
  table.fields.push_back({.name = "Count", .type = HostFieldType::kInteger});
  for (const char* region : {"A", "B", "A"})
    table.fields[0].values.push_back({HostFieldType::kAlpha, Str255(region)});
  for (const double amount : {1.0, 2.0, 3.0})
    table.fields[1].values.push_back({HostFieldType::kReal, amount});
  // Each count fits 16 bits, but the sum for A, 60000, is above 32767, so the merged series has to
  // be stored in a wider kind.
  for (const int16_t count : {30000, 5, 30000})
    table.fields[2].values.push_back({HostFieldType::kInteger, count});
  chart.host.tables.push_back(table);

  // The fourth argument, 1, asks for merging, and the array {2, 3} makes one series from Amount
  // and one from Count.
  const int32_t id = chart.Command(kNewChartFromFieldsSelector,
                                   {ref, 2, 3, int16_t(1), int16_t(1), int16_t(1),
                                    HostArray::OfIntegers({2, 3})});
  ASSERT_EQ(chart.LastError(), 0);
  const ChartRecord& made = *Chart(id);
  EXPECT_EQ(made.categories.count, 2);
  ASSERT_EQ(made.series.size(), 2u);
  EXPECT_EQ(made.series[0].values.reals, (std::vector<double>{4, 2}));
  EXPECT_EQ(made.series[1].values.kind, kValueLongint) << "30000 + 30000 leaves 16 bits";
  // The index counts from 0, so this reads category A.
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

// The last argument of command 29 says whether to ask the user first: 1 asks, 0 goes straight on.
TEST_F(ChartBuilding, AChartOfATableReadsItsDataAgainWhenAsked) {
  AddRegionsAndAmounts();
  const int32_t id = chart.Command(kNewChartFromFieldsSelector,
                                   {ref, 2, 2, int16_t(0), int16_t(1), int16_t(1),
                                    HostArray::OfIntegers({2})});
  ASSERT_EQ(chart.LastError(), 0);

  // The table changes before the first re-read, so old data {1, 2} and new data {1, 5} can be told
  // apart.
  chart.host.tables[0].fields[1].values[1] = {HostFieldType::kReal, 5.0};
  chart.host.confirm = false;
  chart.Command(29, {ref, id, int16_t(1)});
  EXPECT_EQ(chart.LastError(), kCmdCancelled);
  EXPECT_EQ(Chart(id)->series[0].values.reals, (std::vector<double>{1, 2}));
  // The host would still answer no, but with 0 it is not asked, so the data is replaced.
  chart.Command(29, {ref, id, int16_t(0)});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Chart(id)->series[0].values.reals, (std::vector<double>{1, 5}));

  // A table that lost its records keeps the chart's data as it was.
  chart.host.tables[0].records = 0;
  // The host's value vector still holds 1 and 5; the record count alone makes the re-read fail.
  chart.Command(29, {ref, id, int16_t(0)});
  EXPECT_EQ(chart.LastError(), kCmdNoSelectedRecords);
  EXPECT_EQ(Chart(id)->series[0].values.reals, (std::vector<double>{1, 5}));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A series given by a formula, as a stored chart may hold one, is read through the host's
// formula for each record when the data is read again, and is named by its text; a formula that
// the host cannot evaluate leaves the chart's data as it was.
TEST_F(ChartBuilding, AFormulaSeriesIsReadAgainAndNamedByItsText) {
  AddRegionsAndAmounts();
  // Both series start out from Amount, so the second has ordinary values and a field name before a
  // formula takes its place.
  const int32_t id = chart.Command(kNewChartFromFieldsSelector,
                                   {ref, 2, 2, int16_t(0), int16_t(1), int16_t(1),
                                    HostArray::OfIntegers({2, 2})});
  ASSERT_EQ(chart.LastError(), 0);
  const std::string formula = "[Sales]Amount * 10 + [Sales]Amount * 100";
  // Assigning a fresh series also drops its earlier values, so the 110 and 220 expected below can
  // come from nowhere but the re-read. Source field 0 names no field, as fields count from 1.
  Chart(id)->series[1] = {.sourceField = 0, .formula = Bytes(formula.begin(), formula.end())};
  // Results are keyed by the exact formula text, with one value per record in record order.
  chart.host.formulas[formula] = {{HostFieldType::kReal, 110.0}, {HostFieldType::kReal, 220.0}};
  chart.Command(29, {ref, id, int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);
  const ChartRecord& read = *Chart(id);
  EXPECT_EQ(read.series[1].values.reals, (std::vector<double>{110, 220}));
  EXPECT_EQ(std::get<Str255>(ChartElementValue(read.seriesNames, 0).value).ToString(), "Amount");
  EXPECT_EQ(std::get<Str255>(ChartElementValue(read.seriesNames, 1).value).ToString(), formula);
  // The formula is 40 characters long, far more than "Amount", so the names' element size must
  // grow beyond 40 or the name would be cut.
  EXPECT_GT(read.seriesNames.elementSize, int16_t(formula.size())) << "as wide as the formula";

  // With no result registered, the host cannot evaluate the text. The test asks for some error,
  // not a particular code.
  chart.host.formulas.clear();
  chart.Command(29, {ref, id, int16_t(0)});
  EXPECT_NE(chart.LastError(), 0);
  EXPECT_EQ(Chart(id)->series[1].values.reals, (std::vector<double>{110, 220}));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// What a data label shows: the category of its value.
constexpr uint8_t kCategoryDataLabel = 2;

// Parts go in as day, month, year: DateValue(1, 2, 2025) is 1 February.
HostFieldValue DateValue(int16_t day, int16_t month, int16_t year) {
  return {HostFieldType::kDate, HostDate{day, month, year}};
}

// Lays dates out as the host's arrays do: 6 bytes an element, with element 0 in front of the first
// real one. Two dates take 18 bytes, the first at offset 6 and the second at offset 12. The count
// passed on leaves element 0 out.
HostArray DateArray(const std::vector<HostDate>& dates) {
  HostArray array{kHostArrayDate, int32_t(dates.size()), Bytes((dates.size() + 1) * 6)};
  for (size_t i = 0; i < dates.size(); ++i) {
    // Three 16-bit parts fill the 6 bytes of an element exactly; another part or a wider type
    // would run into the next element.
    const int16_t parts[3] = {dates[i].day, dates[i].month, dates[i].year};
    std::memcpy(array.elements->data() + (i + 1) * 6, parts, sizeof parts);
  }
  return array;
}

TEST_F(ChartBuilding, ACrossTableMergesBothWaysSumsIntoAWiderKindAndPlacesDates) {
  ChartTestHost::Table table{.name = "Sales", .records = 4, .current = 3};
  table.fields.push_back({.name = "Region", .type = HostFieldType::kAlpha});
  table.fields.push_back({.name = "Year", .type = HostFieldType::kInteger});
  table.fields.push_back({.name = "Units", .type = HostFieldType::kInteger});
  table.fields.push_back({.name = "Due", .type = HostFieldType::kDate});
  // Rows one and three share both region and year, so they must be added up. No row has region B
  // in 2026, which leaves one cell of the cross table without a record.
  const struct {
    const char* region;
    int16_t year, units;
    HostFieldValue due;
  } rows[] = {{"A", 2025, 30000, DateValue(1, 2, 2025)},
              {"B", 2025, 5, DateValue(3, 4, 2025)},
              {"A", 2025, 30000, DateValue(5, 6, 2025)},
              {"A", 2026, 7, DateValue(7, 8, 2026)}};
  for (const auto& row : rows) {
    table.fields[0].values.push_back({HostFieldType::kAlpha, Str255(row.region)});
    table.fields[1].values.push_back({HostFieldType::kInteger, row.year});
    table.fields[2].values.push_back({HostFieldType::kInteger, row.units});
    table.fields[3].values.push_back(row.due);
  }
  chart.host.tables.push_back(table);

  // Categories A and B, series 2025 and 2026: A of 2025 sums 60000, past 16 bits.
  const int32_t id = chart.Command(kNewChartFromThreeFieldsSelector,
                                   {ref, 100, 1, int16_t(1), int16_t(1), int16_t(1), int16_t(1),
                                    int16_t(2), int16_t(3)});
  ASSERT_EQ(chart.LastError(), 0);
  const ChartRecord& merged = *Chart(id);
  EXPECT_EQ(merged.categories.count, 2);
  EXPECT_EQ(merged.seriesNames.count, 2);
  ASSERT_EQ(merged.series.size(), 2u);
  EXPECT_EQ(merged.series[0].values.kind, kValueLongint);
  EXPECT_EQ(GetChartDataValue(false, 0, merged.series[0].values), 60000);
  EXPECT_EQ(GetChartDataValue(false, 1, merged.series[0].values), 5);
  // Widening is decided per series: 2026 holds just 7 and stays in 16 bits beside the widened
  // 2025.
  EXPECT_EQ(merged.series[1].values.kind, kValueInteger) << "only the series that overflows";
  EXPECT_EQ(GetChartDataValue(false, 0, merged.series[1].values), 7);
  // B has no record in 2026, so its cell reads as 0.
  EXPECT_EQ(GetChartDataValue(false, 1, merged.series[1].values), 0);
  EXPECT_EQ(merged.mergeCategories, 1);
  EXPECT_EQ(merged.threeFieldSource, 1);
  EXPECT_EQ(chart.host.tables[0].current, 3) << "the current record is restored";

  // Asked to read its data again, it reads the three fields again and merges as it was made.
  chart.host.tables[0].fields[2].values[1] = {HostFieldType::kInteger, int16_t(9)};
  // Command 29 is given neither fields nor merge flags, so the chart has to remember both. B in
  // 2025 changes from 5 to 9, while A's sum stays at 60000.
  chart.Command(29, {ref, id, int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);
  const ChartRecord& again = *Chart(id);
  EXPECT_EQ(again.categories.count, 2);
  ASSERT_EQ(again.series.size(), 2u);
  EXPECT_EQ(GetChartDataValue(false, 0, again.series[0].values), 60000);
  EXPECT_EQ(GetChartDataValue(false, 1, again.series[0].values), 9);

  // Unmerged, record i is category i of series i; a date is placed, not summed.
  const int32_t dates = chart.Command(kNewChartFromThreeFieldsSelector,
                                      {ref, 100, 1, int16_t(0), int16_t(0), int16_t(1),
                                       int16_t(1), int16_t(2), int16_t(4)});
  ASSERT_EQ(chart.LastError(), 0);
  const ChartRecord& placed = *Chart(dates);
  // Without merging, the four records give four series, even though regions and years repeat.
  ASSERT_EQ(placed.series.size(), 4u);
  EXPECT_EQ(placed.series[1].values.kind, kValueDate);
  const HostFieldValue second = ChartElementValue(placed.series[1].values, 1);
  ASSERT_TRUE(std::holds_alternative<HostDate>(second.value));
  // The second record lands on the diagonal, at category 1 of series 1, and keeps its date of 3
  // April 2025.
  EXPECT_EQ(std::get<HostDate>(second.value), (HostDate{3, 4, 2025}));
  EXPECT_EQ(std::get<HostDate>(ChartElementValue(placed.series[1].values, 0).value), HostDate{})
      << "the other categories of the series stay empty";

  // A table that lost its records gives no chart.
  const size_t charts = Area().objects.size();
  // The number of objects was noted just before, since the area already holds the charts made
  // above.
  chart.host.tables[0].records = 0;
  chart.Command(kNewChartFromThreeFieldsSelector, {ref, 100, 1, int16_t(1), int16_t(1),
                                                   int16_t(1), int16_t(1), int16_t(2),
                                                   int16_t(3)});
  EXPECT_EQ(chart.LastError(), kCmdNoSelectedRecords);
  EXPECT_EQ(Area().objects.size(), charts);
}

TEST_F(ChartBuilding, ArraysOfEveryLabelKindNameTheCategoriesAndTheSeries) {
  struct Case {
    const char* what;
    HostArray categories;
    int16_t kind;
    HostFieldValue second;
    const char* label;
  };
  // The last two columns are the second category as the chart should store it and as its data
  // label should print it. True prints as "1", and 2 February was picked so that "2/2/2026" reads
  // the same with day or month first.
  const Case cases[] = {
      {"integers", HostArray::OfIntegers({7, 8}), kValueInteger,
       {HostFieldType::kInteger, int16_t(8)}, "8"},
      {"longints", HostArray::OfLongints({70000, 80000}), kValueLongint,
       {HostFieldType::kLongint, int32_t(80000)}, "80000"},
      {"booleans", HostArray::OfBooleans({false, true}), kValueBoolean,
       {HostFieldType::kBoolean, true}, "1"},
      {"dates", DateArray({{1, 1, 2025}, {2, 2, 2026}}), kValueDate, DateValue(2, 2, 2026),
       "2/2/2026"},
      {"fixed texts", HostArray::OfFixedTexts(8, {"North", "South"}), kValueAlpha,
       {HostFieldType::kAlpha, Str255("South")}, "South"},
  };
  for (const Case& c : cases) {
    const int32_t id = chart.Command(kNewChartFromArraysSelector,
                                     {ref, 2, 1, c.categories, HostArray::OfTexts({"S"}),
                                      HostArray::OfLongints({1, 2})});
    ASSERT_EQ(chart.LastError(), 0) << c.what;
    const ChartRecord& made = *Chart(id);
    EXPECT_EQ(made.categories.kind, c.kind) << c.what;
    const HostFieldValue second = ChartElementValue(made.categories, 1);
    // Compares the variants, so a value of the right size in the wrong type fails as well.
    EXPECT_EQ(second.value, c.second.value) << c.what;
    EXPECT_EQ(made.series[0].values.kind, kValueLongint) << c.what;
    EXPECT_EQ(GetChartDataValue(false, 1, made.series[0].values), 2) << c.what;
    // The category's data label shows it.
    ChartRecord labelled = made;
    // The setting goes into a copy, so the chart in the area keeps its own data labels.
    std::get<Chart2DPart>(labelled.part).dataLabels.content = kCategoryDataLabel;
    // Index 1 is the second category and 0 the single series.
    EXPECT_EQ(BuildDataLabelText(Area(), 1, 0, labelled), std::string(c.label)) << c.what;
  }

  // Dates as values: each category keeps its date.
  const int32_t id = chart.Command(kNewChartFromArraysSelector,
                                   {ref, 2, 1, HostArray::OfTexts({"A", "B"}),
                                    HostArray::OfTexts({"S"}),
                                    DateArray({{1, 1, 2025}, {9, 9, 2029}})});
  ASSERT_EQ(chart.LastError(), 0);
  // Date values are stored as dates, not turned into numbers.
  EXPECT_EQ(ChartElementValue(Chart(id)->series[0].values, 1).value,
            DateValue(9, 9, 2029).value);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A kind that cannot draw the data it is given refuses it at creation: the command gives the
// kind's reason, no id, and the area no object. Data read again that the kind refuses leaves the
// chart as it was.
TEST(ChartBuildingKinds, DataThatAKindCannotDrawMakesNoChart) {
  test::StartedChart chart;
  const ObjectId area = chart.NewArea();
  struct Case {
    const char* what;
    int32_t kind;
    std::vector<std::string> categories, names;
    Error error;
  };
  // Each case has two of one thing and one of the other, so just the dimension that its kind needs
  // more of is short.
  const Case cases[] = {
      {"an area chart of one category", kChartArea, {"A"}, {"S", "T"}, kErrTooFewCategories},
      {"a circular chart of one series", kChartCircular, {"A", "B"}, {"S"}, kErrTooFewSeries},
      {"a 3D area of one category", kChart3DArea, {"A"}, {"S", "T"}, kErrTooFewCategories},
      {"a surface of one series", kChartSurface, {"A", "B"}, {"S"}, kErrTooFewSeries},
      {"an XY chart of one series", kChartXY, {"A", "B"}, {"S"}, kErrTooFewSeries},
  };
  for (const Case& c : cases) {
    // As many values as categories times series, for example 1 * 2 = 2, get the command past its
    // count check, so the refusal is the kind's own.
    std::vector<double> values(c.categories.size() * c.names.size(), 1);
    const int32_t id = chart.Command(kNewChartFromArraysSelector,
                                     {int32_t(area), c.kind, 2, HostArray::OfTexts(c.categories),
                                      HostArray::OfTexts(c.names), HostArray::OfReals(values)});
    EXPECT_EQ(chart.LastError(), c.error) << c.what;
    EXPECT_EQ(id, kNoValue) << c.what;
    EXPECT_TRUE(chart.Area(area)->objects.empty()) << c.what;
    // No case makes a chart, so the area must stay unmodified from the first to the last.
    EXPECT_FALSE(chart.Area(area)->modified) << c.what;
  }

  // Read again from a table that kept one record, an area chart keeps the data it had.
  chart.host.tables.push_back(RegionsAndAmounts());
  // Two records give two categories, enough for an area chart to be made.
  const int32_t id = chart.Command(kNewChartFromFieldsSelector,
                                   {int32_t(area), int32_t(kChartArea), 2, int16_t(0), int16_t(1),
                                    int16_t(1), HostArray::OfIntegers({2})});
  ASSERT_EQ(chart.LastError(), 0);
  chart.host.tables[0].records = 1;
  // The remaining record changes from 1 to 7, so a re-read that stored its data before the kind
  // refused it would show up in the values below.
  chart.host.tables[0].fields[1].values[0] = {HostFieldType::kReal, 7.0};
  chart.Command(29, {int32_t(area), id, int16_t(0)});
  EXPECT_EQ(chart.LastError(), kErrTooFewCategories);
  const ChartRecord* kept = ChartOf(*FindObjectById(chart.Area(area)->objects, false, id));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->series[0].values.reals, (std::vector<double>{1, 2}));
  // Categories must stay along with the values; a count of 1 beside two values would leave the
  // record inconsistent.
  EXPECT_EQ(kept->categories.count, 2);
}

}  // namespace
}  // namespace zq

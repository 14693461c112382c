/*
 * Runs language formulas over the records of a small sample database, in the three ways that take
 * one: sorting a selection, searching a table and applying a formula to the selected records. The
 * tests tokenize a formula with the fields of table 1, hand it to the engine, then read the
 * current selection back by position, counted from 0. Expected results are computed here from the
 * record number alone, so the values that fill a table and those checked must come from the same
 * function.
 */
#include <gmock/gmock.h>

#include "foundation/numbers/real_math.h"
#include "language/tokens/tokenizer.h"
#include "language/values/variables.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "selection/search/search.h"
#include "selection/sort/sort.h"
#include "storage/records/record_helpers.h"
#include "support/engine/language_host.h"

namespace zq {
namespace {

// A price that the formula folds over, so that its order is not that of the records.
double PriceOf(int32_t record) { return double((int64_t{record} * 7919) % 1000) + 0.5; }

class Formulas : public LanguageTest {
 protected:
  // Record numbers start at 0 and are stored as the Number field too, so a formula on
  // [Items]Number speaks of the record itself. Prices repeat only after 1000 records, since 7919
  // and 1000 share no factor.
  static std::vector<SampleTable> PricedItems(int32_t count) {
    std::vector<SampleTable> tables = ItemsTable(count);
    tables[0].fill = [](int32_t record, SampleRow row) {
      row.Set(1, FieldValue::Longint(record));
      row.Set(2, FieldValue::Real(PriceOf(record)));
    };
    return tables;
  }
};

// Replaces the current selection with the whole table before sorting. A failed assertion here
// returns from this helper only; the calling test goes on.
void SortBy(std::string_view formula) {
  SelectAllRecords(1);
  AddSortCriterion(
      1, {.ascending = true, .formula = TokenizeLine(formula, {.localFields = TableFields(1)})});
  ASSERT_EQ(SortSelection(1), kNoErr);
}

// The benchmark's formula sort checks the same at a million records, which takes longer under the
// sanitizers than a test may.
PROCESS_TEST(Formulas, ASortByAFormulaOrdersAsTheFormulaComputedHere) {
  constexpr int32_t kRecords = 20'000;
  OpenWithMethods({}, PricedItems(kRecords));
  SortBy("([Items]Price%10)*1000-[Items]Number");
  ASSERT_EQ(SelectionCount(1), kRecords);

  // The formula combines from left to right, as does this copy of it. Records 0 and 1000 have the
  // same price and so the same digit; the subtracted number then puts 1000 first.
  const auto key = [](int32_t record) {
    return double(RealToLong(PriceOf(record)) % 10) * 1000 - record;
  };
  // An assertion, so that a wrong order stops at its first pair instead of reporting thousands.
  for (int32_t position = 1; position < kRecords; ++position) {
    ASSERT_LE(key(GetSelectedRecord(position - 1, 1)), key(GetSelectedRecord(position, 1)))
        << position;
  }
}

PROCESS_TEST(Formulas, ASortRunsItsFormulaOnceForEachRecord) {
  constexpr int32_t kRecords = 50;
  OpenWithMethods({{"Counted", "<>runs:=<>runs+1\n$0:=$1"}}, PricedItems(kRecords));
  SetVariable("runs", TypedValue::Real(0));
  SortBy("Counted([Items]Price)");
  // A sort that ran the formula again for its comparisons would count more than 50.
  EXPECT_EQ(FindVariable("runs").AsReal(), kRecords);
  for (int32_t position = 1; position < kRecords; ++position) {
    EXPECT_LE(PriceOf(GetSelectedRecord(position - 1, 1)), PriceOf(GetSelectedRecord(position, 1)));
  }
}

PROCESS_TEST(Formulas, ASearchByAFormulaKeepsTheRecordsForWhichItHolds) {
  constexpr int32_t kRecords = 300;
  OpenWithMethods({}, PricedItems(kRecords));
  const TokenizedCode formula = TokenizeLine("[Items]Price>900", {.localFields = TableFields(1)});
  std::vector<int32_t> expected;
  for (int32_t record = 0; record < kRecords; ++record) {
    if (PriceOf(record) > 900) expected.push_back(record);
  }
  // Without a match the checks below would hold for a search that finds nothing. Record 1, at
  // 919.5, is one.
  ASSERT_FALSE(expected.empty());

  const Result<int32_t> found = SearchByCriteria(1, formula);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, std::ssize(expected));
  EXPECT_EQ(gCurrentProcess->okValue, 1);
  ASSERT_EQ(SelectionCount(1), std::ssize(expected));
  for (int32_t position = 0; position < SelectionCount(1); ++position) {
    EXPECT_EQ(GetSelectedRecord(position, 1), expected[size_t(position)]);
  }

  // Within that selection, up to a limit.
  const TokenizedCode even = TokenizeLine("[Items]Number%2=0", {.localFields = TableFields(1)});
  // Even records above 900 include 38, 50 and 62, so the limit is what ends the count at 3. The
  // loop checks both conditions, since losing the earlier selection would let cheaper records in.
  const Result<int32_t> limited = SearchByCriteria(1, even, {.inSelection = true, .limit = 3});
  ASSERT_TRUE(limited);
  EXPECT_EQ(*limited, 3);
  for (int32_t position = 0; position < SelectionCount(1); ++position) {
    const int32_t record = GetSelectedRecord(position, 1);
    EXPECT_EQ(record % 2, 0);
    EXPECT_GT(PriceOf(record), 900);
  }
}

// A formula on subfields holds for a record when it holds for any of its subrecords.
PROCESS_TEST(Formulas, ASearchByAFormulaOnSubfieldsLooksAtEachSubrecord) {
  constexpr int32_t kRecords = 60;
  constexpr int kLines = 2;  // the subtable field
  // Record r has r % 4 lines, of quantities r, r + 1, ...
  const auto quantity = [](int32_t record, int line) { return double(record + line); };
  OpenWithMethods({}, {{"Orders",
                        {SampleField("Number", FieldType::kLongint),
                         SampleSubtable("Lines", {SampleField("Qty", FieldType::kReal)})},
                        kRecords,
                        [&](int32_t record, SampleRow row) {
                          row.Set(1, FieldValue::Longint(record));
                          for (int line = 0; line < record % 4; ++line) {
                            row.AddSubrecord(kLines).Set(1,
                                                         FieldValue::Real(quantity(record, line)));
                          }
                        }}});
  const auto search = [](std::string_view formula) {
    return SearchByCriteria(1, TokenizeLine(formula, {.localFields = TableFields(1)}));
  };
  // Some line over 40: the last line of a record is its greatest.
  std::vector<int32_t> expected;
  for (int32_t record = 0; record < kRecords; ++record) {
    if (record % 4 > 0 && quantity(record, record % 4 - 1) > 40) expected.push_back(record);
  }
  const Result<int32_t> found = search("[Orders]Lines'Qty>40");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, std::ssize(expected));
  std::vector<int32_t> selected;
  for (int32_t position = 0; position < SelectionCount(1); ++position) {
    selected.push_back(GetSelectedRecord(position, 1));
  }
  EXPECT_EQ(selected, expected);
  EXPECT_EQ(LanguageError(), kNoErr);

  // Lines of 13 are in records 11 (11, 12, 13) and 13 (13); record 12 has none.
  const Result<int32_t> thirteen = search("[Orders]Lines'Qty=13");
  ASSERT_TRUE(thirteen);
  std::vector<int32_t> withThirteen;
  for (int32_t position = 0; position < SelectionCount(1); ++position) {
    withThirteen.push_back(GetSelectedRecord(position, 1));
  }
  EXPECT_EQ(withThirteen, (std::vector<int32_t>{11, 13}));
  // The formula on the record's own field still holds there.
  const Result<int32_t> own = search("[Orders]Number=12");
  ASSERT_TRUE(own);
  EXPECT_EQ(*own, 1);
}

PROCESS_TEST(Formulas, ASearchByAFormulaThatFailsStopsAtTheFirstRecord) {
  // The array has 3 elements, so the first statement fails before $0 is set. The search itself
  // still returns a count, 0, and the error is found in the language's state; a single alert for
  // 20 records shows that it did not go on.
  OpenWithMethods({{"Fails", "list{9}:=1\n$0:=True"}}, PricedItems(20));
  SetVariableInProcess("list", TypedValue(ValueArray(ValueKind::kRealArray, 3)));
  const TokenizedCode formula = TokenizeLine("Fails", {.localFields = TableFields(1)});
  const Result<int32_t> found = SearchByCriteria(1, formula);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, 0);
  EXPECT_EQ(LanguageError(), kErrIndexOutOfRange);
  EXPECT_EQ(alerts.size(), 1u);
}

PROCESS_TEST(Formulas, ApplyingAFormulaChangesAndSavesEachSelectedRecord) {
  constexpr int32_t kRecords = 30;
  OpenWithMethods({}, PricedItems(kRecords));
  const TokenizedCode raise =
      TokenizeLine("[Items]Price:=[Items]Price+1", {.localFields = TableFields(1)});
  ASSERT_TRUE(
      SearchByCriteria(1, TokenizeLine("[Items]Number<10", {.localFields = TableFields(1)})));
  ASSERT_EQ(ApplyFormulaToSelection(1, raise, false), kNoErr);
  EXPECT_EQ(gCurrentProcess->okValue, 1);
  // Its thermometer names what it does and the table.
  EXPECT_THAT(user.progressTitles, testing::Contains("Applying a formula to Items"));
  for (int32_t record = 0; record < kRecords; ++record) {
    // The records outside the selection are checked too: 0 to 9 gain 1, and 10 to 29 keep their
    // price.
    EXPECT_EQ(ValueOf(1, record, 2).real, PriceOf(record) + (record < 10 ? 1 : 0)) << record;
  }
  // Nobody else held a record, and the set says so; an empty selection still makes it.
  const NamedSet* locked = FindSet("LockedSet");
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->table, 1);
  EXPECT_EQ(CountRecordsInSet("LockedSet"), 0);
  // Deleted first, so that finding the set again proves that the call on an empty selection made
  // it.
  DeleteSet("LockedSet");
  ReplaceSelection(1, RecordList(std::vector<int32_t>{}));
  ASSERT_EQ(ApplyFormulaToSelection(1, raise, false), kNoErr);
  EXPECT_NE(FindSet("LockedSet"), nullptr);
}

}  // namespace
}  // namespace zq
